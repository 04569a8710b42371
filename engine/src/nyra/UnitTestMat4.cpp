/*
 * Exercises Mat4 by printing the results of twelve numbered sections to standard output. Most
 * sections only print values for a reader to compare by eye. Sections 10 to 12 also print PASSED
 * or FAILED lines, checking Mat4 against raw float arrays rotated by NyraCoordinateTransforms and
 * against glm. The composed translate, rotate and scale transform is built twice, once through
 * Mat4 and once through glm. testMethods returns only 0, so mainMat4's final result reports no
 * failure.
 */
#include "UnitTestMat4.h"

#include <iostream>
#include <limits>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Mat4.h"
#include "NyraConstants.h"
#include "NyraCoordinateTransforms.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "Vector.h"

// Index
//   Helpers (the composed transform of sections 11 and 12, and glm's)
//   testMethods: sections 1 to 12
//   mainMat4

#define S NYRA_FILE_LINE_STR

namespace Nyra
{

namespace
{

using std::cout;

// These are unit axes, used by every rotate and rotateIdentityMat call below.
const Vector X( 1, 0, 0 );
const Vector Y( 0, 1, 0 );
const Vector Z( 0, 0, 1 );

// Heading texts are only printed around the sections and play no part in any check.
const char* const copyTestHeading =
   "TEST\nMat4T( const Mat4T& m );...\nbool operator ==( const Mat4T& m ) const;\nbool operator !=( const Mat4T<T>& m ) "
   "const; << ";
const char* const columnTestHeading =
   "VectorT<T> getX() const;\nVectorT<T> getY() const;\nVectorT<T> getZ() const;\nvoid setX( const VectorT<T>& xVec ) "
   "const;\n";
const char* const columnTestHeading2 = "void setY( const VectorT<T>& yVec ) const;\nvoid setZ( const VectorT<T>& zVec ) const;\n";
const char* const rotTestHeading1 = "Mat4T<T> operator *( const Mat4T& m )const;\n";
const char* const rotTestHeading2 = "Mat4T<T> rotate( const VectorT<T>& axisNormalized, T angleRads ) const;\n";
const char* const rotTestHeading3 = "explicit Mat4T( const T* Mat4ToBeCopied );\n";
const char* const rotTestHeading4 = "VectorT<T> operator *( const VectorT<T>& v ) const;\n";
const char* const transTestHeading =
   "Mat4T<T> translate( VectorT<T>& t ) const;\nMat4T<T> scale( VectorT<T>& s ) const;\n";
const char* const transTestHeading2 = "void setTrans( const VectorT<T>& transVec );\n";
const char* const transTestHeading3 = "VectorT<T> getTrans() const;\n";

// These are the translation and scale shared by both composed transforms, so the two builds can be
// compared.
const Vector transT( 11.111f, 22.222f, 33.333f );
const Vector scaleS( 1.2f, 1.5f, 1.7f );

// T(t) * Ry(100) * Rz(95) * Rx(90) * S(s), then translated by (5, 10, 15) and
// scaled by (18, 24, 30) in its own frame.
Mat4 composedTransform()
{
   // Applied to a column vector, the rightmost factor acts first: scale by scaleS, rotate 90
   // degrees about X, then 95 about Z, then 100 about Y, then translate by transT.
   Mat4 m = Mat4::translateIdentityMat( transT ) * Mat4::rotateIdentityMat( Y, DEGtoRAD * 100.0f ) *
            Mat4::rotateIdentityMat( Z, DEGtoRAD * 95.0f ) * Mat4::rotateIdentityMat( X, DEGtoRAD * 90.0f ) *
            Mat4::scaleIdentityMat( scaleS );
   // translate and scale here act in the matrix's own frame, which matches glm::translate and
   // glm::scale multiplying on the right of g.
   m = m.translate( Vector( 5, 10, 15 ) );
   m = m.scale( Vector( 18, 24, 30 ) );
   return m;
}

// The same with glm, each factor made from the identity.
Mat4 composedTransformGlm()
{
   // Each factor is built from the identity and then multiplied, the same way the Mat4 version
   // uses its identity-matrix builders.
   const glm::mat4 I( 1.0f );
   glm::mat4 g = glm::translate( I, glm::vec3( transT.x, transT.y, transT.z ) ) *
                 glm::rotate( I, DEGtoRAD * 100.0f, glm::vec3( 0, 1, 0 ) ) *
                 glm::rotate( I, DEGtoRAD * 95.0f, glm::vec3( 0, 0, 1 ) ) *
                 glm::rotate( I, DEGtoRAD * 90.0f, glm::vec3( 1, 0, 0 ) ) *
                 glm::scale( I, glm::vec3( scaleS.x, scaleS.y, scaleS.z ) );
   g = glm::translate( g, glm::vec3( 5, 10, 15 ) );
   g = glm::scale( g, glm::vec3( 18, 24, 30 ) );
   // glm keeps its 16 floats in column-major order, and the exact check in section 11 relies on
   // Mat4 reading the pointer in that same order.
   return Mat4( glm::value_ptr( g ) );
}

} // namespace

int testMethods()
{
   // 1. Default construction.
   cout << "TEST:\n Mat4T();..." << S << "...\n";
   // The default value is printed but not checked.
   Mat4 B;
   cout << B.toString( 3 );
   cout << "Done TEST:\n Mat4T()..." << S << "...\n\n";

   // 2. Element access.
   cout << "TEST toString(), T& operator[]( size_t i ); T operator[]( size_t i ) const; T& at( size_t i ); T at( "
           "size_t i ) const;..."
        << S << "...\n";
   cout << "\"\n" << B.toString( 3 ) << "\n\"\n";
   B[1] = 13.456f;
   B[2] = 34.9432f;
   B[4] = 123.34f;
   B[9] = 12345.43f;
   B[14] = -99.34f;
   // The at() call writes the last element, so both write paths are exercised before the matrix is
   // printed.
   B.at( size_t( 15 ) ) = 21.9f;
   cout << "\"\n" << B.toString( 4 ) << "\n\"\n";
   cout << "Elem[1] is " << B[1] << "\n";
   cout << "Elem.at(1) is " << B.at( size_t( 1 ) ) << "\n";
   cout << "Done TEST  toString(), T& operator[]( size_t i ); T operator[]( size_t i ) const; T& at( size_t i ); T "
           "at( size_t i ) const;..."
        << S << "...\n\n";

   // 3. Text form and parsing.
   cout << "TEST Mat4T<T>& fromString( const std::string& str, bool inputStringIsColumnMajor = true ); Mat4T( const "
           "std::string& str, bool inputStringIsColumnMajor = true ); Mat4T<T>& operator =( const Mat4T& m ); "
        << S << "...\n";
   cout << "From String << " << S << "...\n";
   // The text printed with toString(4) is parsed back as column-major; the result is printed for
   // comparison with B by eye.
   Mat4 b( B.toString( 4 ), true );
   cout << "Value of B's matrix should be identical to previously printed matrix (constructor test)...\n"
        << b.toString( 4 ) << "\n";
   Mat4 f = Mat4::fromString( B.toString( 3 ), true );
   cout << "Value of B's matrix should be identical to previously printed matrix (fromStringTest)...\n"
        << f.toString( 4 ) << "\n";
   cout << "Done TEST //Mat4T<T>& fromString( const std::string& str, bool inputStringIsColumnMajor = true ); "
           "Mat4T( const std::string& str, bool inputStringIsColumnMajor = true ); Mat4T<T>& operator =( const "
           "Mat4T& m ); "
        << S << "...\n\n";

   // 4. Stream output.
   cout << "TEST friend std::ostream& operator <<( std::ostream& out, const Mat4T& m ) " << S << "...\n";
   cout << "\"\n" << b << "\"\n";
   cout << "Done TEST friend std::ostream& operator <<( std::ostream& out, const Mat4T& m ) " << S << "...\n\n";

   // 5. Copy and comparison.
   cout << copyTestHeading << S << "...\n";
   // c begins as an exact copy; the next change to its last element should make == false and !=
   // true.
   Mat4 c( b );
   cout << "c should be equal to b...\n" << c.toString( 4 ) << "\n";
   cout << "c == b is " << ( c == b ) << ", c != b is " << ( c != b )
        << "...\nNow changing an element of c and testing again...\n";
   c[15] += 0.01f;
   cout << c.toString( 4 ) << "\n";
   cout << "c == b is " << ( c == b ) << ", c != b is " << ( c != b ) << "...\n";
   cout << "Done TEST Mat4T( const Mat4T& m );...\n\n";

   // 6. Construction from three columns.
   cout << "TEST Mat4T( const VectorT<T>& x, const VectorT<T>& y, const VectorT<T>& z );" << S << "...\n";
   const Vector x( 11, 22, 33 ), y( 44, 55, 66 ), z( 77, 88, 99 );
   Mat4 d( x, y, z );
   cout << "Vectors " << x << y << z << " made matrix d have value of:\n" << d << "...\n";
   cout << copyTestHeading << S << "...\n\n";

   // 7. Column access.
   cout << "TEST:\n" << columnTestHeading << columnTestHeading2 << S << "...\n";
   const Vector yPrime = d.getY();
   const Vector zPrime = d.getZ();
   const Vector xPrime = d.getX();
   Mat4 e( d );
   cout << "gonna start column vectors right: \n" << e << "\n";
   e.setX( yPrime );
   cout << "x->y\n" << e << "\n";
   e.setY( zPrime );
   cout << "y->z\n" << e << "\n";
   e.setZ( xPrime );
   cout << "z->x\n" << e << "\n";
   cout << "Done TEST:\n" << columnTestHeading << columnTestHeading2 << S << "...\n\n";

   // 8. Double and float forms.
   cout << "TEST:\nMat4T< double > toMatD() const;\nMat4T< float > toMatS() const;T* getPtr();\n" << S << "...\n";
   Mat4D md = B.toMatD();
   Mat4 mf = md.toMatS();
   cout << "ed:\n" << md.toString( 5 ) << "\nas:\n" << mf.toString( 5 ) << "\n";
   md.getPtr()[1] = 1111.111;
   mf.getPtr()[1] = 3333.333f;
   md.getPtr()[15] = 98765.4321;
   mf.getPtr()[15] = 1234.5679f;
   cout << "matD:\n" << md.toString( 5 ) << "\nmatF:\n" << mf.toString( 5 ) << "\n";
   cout << "Done TEST:\nMat4T< double > toMatD() const;\nMat4T< float > toMatS() const;\nT* getPtr();\n" << S
        << "...\n";

   // 9. Tolerant equality and validity.
   cout << "Test: bool isEqual( const Mat4T& m, T tolerance = static_cast<T>( 0.00001 ) ) const;\nbool "
           "isValidForEachComponent() const;\n"
        << S << "...\n";
   cout << "Mat4 c is\n" << c.toString( 5 ) << "\nMat4 b is\n" << b.toString( 5 ) << "\n";
   const struct
   {
      float tolerance;
      const char* text;
   } tolerances[] = { { 0.1f, "0.1" }, { 0.01f, "0.01" }, { 0.02f, "0.02" }, { 0.001f, "0.001" } };
   for( const auto& t : tolerances )
      cout << "Each element of c is within " << t.text << " of b! ==== " << c.isEqual( b, t.tolerance ) << "\n";
   cout << "Each element is valid in c " << c.isValidForEachComponent() << "\n";
   // Infinity and two kinds of NaN are written into c, so the second validity print shows the
   // check on non-finite values.
   c[0] = std::numeric_limits< float >::infinity();
   c[1] = std::numeric_limits< float >::quiet_NaN();
   c[2] = std::numeric_limits< float >::signaling_NaN();
   cout << "C has invalid NaN now:\n" << c << "\n";
   cout << "Each element is valid in c " << c.isValidForEachComponent() << "\n";

   // 10. Rotation and multiplication.
   cout << "TEST:\n"
        << rotTestHeading1 << rotTestHeading2 << rotTestHeading3 << rotTestHeading4
        << "Mat4T<T> operator *=( const Mat4T& m );\n"
        << S << "\n";
   float t[16];
   // The reference rotation is built on a raw column-major array: first -45 degrees about Y, then
   // 45 degrees about the rotated Z axis, read from elements 8 to 10.
   nyraSetIdentityMatrix( t );
   NyraCoordinateTransforms::rotateAboutArbitraryAxis( Y, -45.0f * DEGtoRAD, t );
   const Vector relZ( t[8], t[9], t[10] );
   cout << "relZ axis is " << relZ.toString( 9 ) << "\n";
   NyraCoordinateTransforms::rotateAboutArbitraryAxis( relZ, 45.0f * DEGtoRAD, t );
   const Vector V( 10, 1, 2 );
   const Vector tV = V.transformBy44ColMajorMat( t );
   cout << " rotated V Truth is " << tV.toString( 9 ) << "\n";

   // The expected values show that the parser must pass over the leading '#', the trailing 'f' and
   // the newline.
   const Vector vs( "#123.34  566.556f 83\n" );
   cout << S << "Vector is " << vs.toString( 5 ) << "\n";
   if( vs == Vector( 123.34f, 566.556f, 83.0f ) )
      cout << "PASSED: Vector String constructor " << S << "\n";
   else
      cout << "FAILED: Vector String constructor " << S << "\n";

   const Mat4 T( t );
   cout << "Truth matrix is:\n" << T.toString( 9 ) << "\n";
   cout << "nyraUtilPrint says:\n" << print4x4MatrixColumn( t ) << "\n";

   Mat4 r = Mat4().rotate( Y, -45.0f * DEGtoRAD );
   cout << "r rotated about y by -45 deg is:\n" << r.toString( 9 ) << "\n";
   // Rotating about r's own Z column mirrors the raw-array path that rotated about relZ.
   r = r.rotate( r.getZ(), 45.0f * DEGtoRAD );
   cout << "r rotated about y by -45 deg and by relZ 45 deg is:\n" << r.toString( 9 ) << "\n";
   cout << "Does Truth matrix equal r matrix: " << r.isEqual( T, 0.0001f ) << "\n";

   const Mat4 ra = Mat4().rotate( Y, -45.0f * DEGtoRAD );
   cout << "ra rotated about y by -45 deg is:\n" << ra.toString( 9 ) << "\n";
   cout << "ra's relative z axis is " << ra.getZ().toString( 9 ) << "\n";
   const Mat4 rb = Mat4().rotate( ra.getZ(), 45.0f * DEGtoRAD );
   cout << "rb rotated about ra's Z column by 45 deg is:\n" << rb.toString( 9 ) << "\n";
   // In rb * ra, ra acts first on a vector, the same order as the raw-array rotations.
   const Mat4 rc = rb * ra;
   cout << "rc accumulation of ra * rb is:\n" << rc.toString( 9 ) << "\n";
   // These are exact comparisons, unlike the tolerant isEqual printed just above.
   if( rc == T && T == r )
      cout << "\nPASSED Matrix Rotation and Multiplication!!!! r == truth == rc \n\n";
   else
      cout << "\nFAILED Matrix Rotation and Multiplication!!!!\n";

   const Vector vr = rc * V;
   cout << V << " transformed by rc accumulation is:\n" << vr.toString( 9 ) << "\n";
   // The vector check allows a tolerance of 0.00001 per component.
   if( vr.isEqual( tV, 0.00001f ) )
      cout << "\nPASSED: Vector transformed by Mat4 matches rotated V TRUTH!\n\n";
   else
      cout << "\nFAILED: Vector transformed by Mat4 does NOT rotated V TRUTH!\n";

   cout << "Testing accumulation of matrices based off init code form WORoboticArm...\n";
   float raw[16];
   nyraSetIdentityMatrix( raw );
   // Rotating the raw array by X, then Z, then Y should give Y * Z * X, the same rotation order
   // used in composedTransform.
   NyraCoordinateTransforms::rotateAboutArbitraryAxis( X, 90.0f * DEGtoRAD, raw );
   NyraCoordinateTransforms::rotateAboutArbitraryAxis( Z, 95.0f * DEGtoRAD, raw );
   NyraCoordinateTransforms::rotateAboutArbitraryAxis( Y, 100.0f * DEGtoRAD, raw );
   const Mat4 oldWay( raw );
   cout << "Old school way...\n";

   const Mat4 A = Mat4().rotate( X, 90.0f * DEGtoRAD );
   const Mat4 Bz = Mat4().rotate( Z, 95.0f * DEGtoRAD );
   const Mat4 C = Mat4().rotate( Y, 100.0f * DEGtoRAD );
   // C * Bz * A places the first rotation, A about X, rightmost, so it acts first.
   const Mat4 product = ( C * Bz ) * A;
   const Mat4 slowMathyWay( product.getPtr() );
   cout << "Slow mathy way...\n";

   Mat4 quickWayA;
   // Chained rotate calls give the same product only if rotate composes the new rotation on the
   // right.
   quickWayA = quickWayA.rotate( X, 90.0f * DEGtoRAD );
   quickWayA = quickWayA.rotate( Z, 95.0f * DEGtoRAD );
   quickWayA = quickWayA.rotate( Y, 100.0f * DEGtoRAD );
   cout << "Modern efficient school way AA...\n";

   Mat4 multEqAccumWay;
   // *= multiplies on the right, so the accumulated order is again identity * X * Z * Y as
   // written.
   multEqAccumWay *= Mat4().rotate( X, 90.0f * DEGtoRAD );
   multEqAccumWay *= Mat4().rotate( Z, 95.0f * DEGtoRAD );
   multEqAccumWay *= Mat4().rotate( Y, 100.0f * DEGtoRAD );
   cout << "*= accumulation way...\n";

   const Mat4 superQuickWay = ( Mat4::rotateIdentityMat( Y, 100.0f * DEGtoRAD ) *
                                Mat4::rotateIdentityMat( Z, 95.0f * DEGtoRAD ) ) *
                              Mat4::rotateIdentityMat( X, 90.0f * DEGtoRAD );
   cout << "Super speedy new way...\n";

   cout << "oldWay:\n"
        << oldWay.toString( 6 ) << "\nslowMathyWay:\n"
        << slowMathyWay.toString( 6 ) << "\nquickWayA:\n"
        << quickWayA.toString( 6 ) << "\nmultEqAccumWay:\n"
        << multEqAccumWay.toString( 6 ) << "\nsuperQuickWay:\n"
        << superQuickWay.toString( 6 ) << "\n";
   // All five matrices must be exactly equal for PASSED; no tolerance is used.
   if( oldWay == slowMathyWay && slowMathyWay == quickWayA && quickWayA == multEqAccumWay &&
       multEqAccumWay == superQuickWay )
      cout << "\n\nPASSED: All rotations and multiplications accumulate to the same result!" << S << "\n\n";
   else
      cout << "\n\nFAILED: Not all matrices arrived at same result..." << S << "\n\n";
   cout << "Done TEST:\n"
        << rotTestHeading1 << rotTestHeading2 << rotTestHeading3 << rotTestHeading4 << S << "\n";

   // 11. Translation, rotation and scale against glm.
   cout << "TEST:\n" << transTestHeading << transTestHeading2 << transTestHeading3 << S << "...\n";
   const Mat4 M = composedTransform();
   cout << "myDM value is:\n" << M.toString( 6 ) << "\n\n";
   const Mat4 Gm = composedTransformGlm();
   cout << "glm value is:\n" << Gm.toString( 6 ) << "\n\n";
   // The Mat4 and glm builds must agree exactly, element by element.
   if( M == Gm )
      cout << "PASSED!!! Mat4 math for trans, rot, scale matches glm...\n\n";
   else
      cout << "FAILED!!! Mat4 doesn't match GLM...\n\n";
   cout << "Done TEST:\n" << transTestHeading << transTestHeading2 << transTestHeading3 << S << "...\n";

   // 12. Transposition and the static parser.
   cout << "TEST:\nMat4T<T> transpose4x4() const;\n"
        << "Mat4T<T> transposeUpperLeft3x3() const;\n"
        << "Mat4T<T> getUpperLeft3x3AsMat4() const;\n"
        << "static Mat4T<T> fromString( const std::string& str, bool inputStringIsColumnMajor = true );\n"
        << S << "\n";
   const Mat4 m = composedTransform();
   cout << "Going to transpose:\n" << m.toString( 6 ) << "\n";
   const Mat4 tr = m.transpose4x4();
   cout << "Transpose is:\n" << tr.toString( 6 ) << "\n";
   // make_mat4 reads m's pointer as column-major, glm transposes it, and value_ptr hands the
   // result back in the same layout.
   const Mat4 g( glm::value_ptr( glm::transpose( glm::make_mat4( m.getPtr() ) ) ) );
   if( g == tr )
      cout << "\n\nPASSED: Transpose worked properly and matched glm...\n";
   else
      cout << "\n\nFAILED: Transpose failed to match glm...\n";
   // The upper-left 3x3 results are printed only, with no PASSED or FAILED check.
   cout << "Upper 3x3 of non-transposed matrix is:\n" << m.getUpperLeft3x3AsMat4().toString( 6 ) << "\n";
   cout << "Transpose of only upper left 3x3 leaving 4th column alone is:\n"
        << m.transposeUpperLeft3x3().toString( 6 ) << "\n";
   // Twenty digits are requested so that parsing the text back can reproduce m exactly for the ==
   // check.
   const std::string str = m.toString( 20 );
   cout << "stringMat is:\n\"" << str << "\"...\n";
   const Mat4 p = Mat4::fromString( str, true );
   cout << "Matrix fromString is:\n" << p.toString( 6 ) << "\n";
   if( p == m )
      cout << "\n\nPASSED: static Mat4T<T> fromString( const std::string& str, bool inputStringIsColumnMajor = true "
              ");\n\n";
   else
      cout << "\n\nFAILED: static Mat4T<T> fromString( const std::string& str, bool inputStringIsColumnMajor = true "
              ");\n\n";
   cout << "TEST Done:\nMat4T<T> transpose4x4() const;\n"
        << "Mat4T<T> transposeUpperLeft3x3() const;\n"
        << "Mat4T<T> getUpperLeft3x3AsMat4() const;\n"
        << S << "\n";
   // No section changes the return value, so failures show only in the printed lines.
   return 0;
}

int mainMat4()
{
   cout << "Beginning Tests:\n";
   // The value printed and returned is whatever testMethods returns.
   const int result = testMethods();
   cout << "Final Result for Mat4 is " << result << "\n";
   return result;
}

} // namespace Nyra

#undef S
