/*
 * Tests the matrix utilities on raw column-major arrays, where elements 12 to 14 hold the
 * translation. The view, projection and pick builders are checked against hand-worked numbers and
 * against glm. The float 4x4 inverse is checked against glm, against identity products, and bit
 * for bit against the scalar row elimination. Unproject is checked by a round trip through
 * glm::project, and the raw products by agreement with the Mat4 operators. The Gauss-Jordan solver
 * and the Householder/QL eigen solver work through RowMatrix views. Further tests cover pythag and
 * the text dumps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "NyraUtil_matrix.h"

using namespace Nyra;

namespace
{
// Column-major identity, used both as input and as the expected result of products with an
// inverse.
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// The tolerance is absolute, and a tolerance of 0 demands exact equality.
template< typename T >
void expectArrayNear( const T* actual, const T* expected, int count, double tol )
{
   for( int i = 0; i < count; ++i )
      EXPECT_NEAR( actual[i], expected[i], tol ) << "element " << i;
}

// Row-pointer view of a row-major matrix held in a vector, as the solvers take it.
template< typename T >
struct RowMatrix
{
   // data is initialised before the body runs, because members initialise in declaration order.
   // Each row pointer therefore addresses live storage, r*cols elements in. The pointers stay
   // valid only while data is not resized.
   RowMatrix( int rows, int cols, std::vector< T > values ) : cols( cols ), data( std::move( values ) )
   {
      for( int r = 0; r < rows; ++r )
         ptrs.push_back( data.data() + r * cols );
   }
   T** rows() { return ptrs.data(); }
   // Row-major lookup into the same storage that the solvers changed through the row pointers.
   T at( int r, int c ) const { return data[size_t( r * cols + c )]; }
   int cols;
   std::vector< T > data;
   std::vector< T* > ptrs;
};

// A general matrix with no zero entries on the way.
const float kGeneral[16] = { 2, -1, 0.5f, 0.1f, 3, 4, -2, 0.2f, 1, 0, 5, -0.3f, 7, -8, 9, 1.5f };
} // namespace

TEST( NyraUtilMatrix, ViewMatrixLooksFromEyeToCenter )
{
   float out[16];
   // An eye at (0,0,5) looking at the origin only translates by -5 along eye Z, which lands in
   // element 14.
   nyraComputeViewMatrix( Vector( 0, 0, 5 ), Vector( 0, 0, 0 ), Vector( 0, 1, 0 ), out );
   float expected[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1 };
   expectArrayNear( out, expected, 16, 1e-6 );

   // Engine default frame: X forward, Z up. World X goes to eye -Z, Y to eye -X, Z to eye +Y.
   nyraComputeViewMatrix( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), out );
   // Read by columns: world X maps to (0,0,-1), world Y to (-1,0,0) and world Z to (0,1,0).
   const float forward[16] = { 0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 };
   expectArrayNear( out, forward, 16, 1e-6 );

   // A general view agrees with glm's right-handed look-at; the up vector need not be unit.
   const Vector eye( 3, 4, 5 ), center( 1, -2, 0.5f ), up( 0, 0.5f, 2 );
   nyraComputeViewMatrix( eye, center, up, out );
   // glm::lookAt is right-handed, the convention the engine's view matrix must match here to 1e-5.
   const glm::mat4 ref = glm::lookAt( glm::vec3( 3, 4, 5 ), glm::vec3( 1, -2, 0.5f ), glm::vec3( 0, 0.5f, 2 ) );
   expectArrayNear( out, glm::value_ptr( ref ), 16, 1e-5 );
}

TEST( NyraUtilMatrix, FramesFromLookAndUpDirections )
{
   // x, y and z are the expected unit axes. upGivenLook chooses the builder that keeps the up
   // direction rather than the look direction.
   struct Case { Vector look, up; bool upGivenLook; Vector x, y, z; };
   const float h = std::sqrt( 0.5f );
   // For the look (2,0,2) with up (0,0,3), keeping the look gives x = (h,0,h), y = up × x =
   // (0,1,0) and z = x × y = (-h,0,h). Keeping the up gives z = (0,0,1), y = (0,1,0) and x = y × z
   // = (1,0,0).
   const Case cases[] = {
      // The engine's default frame is the identity with either builder.
      { Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), false, Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) },
      { Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), true, Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) },
      { Vector( 1, 1, 0 ), Vector( 0, 0, 1 ), false, Vector( h, h, 0 ), Vector( -h, h, 0 ), Vector( 0, 0, 1 ) },
      // Look tilted up: one builder keeps the look, the other keeps the up.
      { Vector( 2, 0, 2 ), Vector( 0, 0, 3 ), false, Vector( h, 0, h ), Vector( 0, 1, 0 ), Vector( -h, 0, h ) },
      { Vector( 2, 0, 2 ), Vector( 0, 0, 3 ), true, Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) },
   };
   for( const auto& c : cases )
   {
      float m[16];
      // The 99 sentinel exposes any element the builder leaves unwritten, including the zero and
      // one entries of the last row and column.
      std::fill( m, m + 16, 99.0f );
      if( c.upGivenLook )
         generateMatrixAbsoluteUpGivenLook( c.up, c.look, m );
      else
         generateMatrixAbsoluteLookGivenUp( c.look, c.up, m );
      // Axis k fills elements 4k to 4k+2 followed by a 0, and element 15 is 1.
      const float expected[16] = { c.x.x, c.x.y, c.x.z, 0, c.y.x, c.y.y, c.y.z, 0,
                                   c.z.x, c.z.y, c.z.z, 0, 0,     0,     0,     1 };
      SCOPED_TRACE( c.look.toString() + ( c.upGivenLook ? " up given look" : " look given up" ) );
      expectArrayNear( m, expected, 16, 1e-5 );
   }

   float m4[16];
   std::fill( m4, m4 + 16, 99.0f );
   make4x4MatrixFrom3Vectors( Vector( 1, 2, 3 ), Vector( 4, 5, 6 ), Vector( 7, 8, 9 ), m4 );
   const float e4[16] = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1 };
   expectArrayNear( m4, e4, 16, 0 );
   // The sentinel in element 9 checks that the 3x3 builder writes exactly nine floats, one vector
   // after another.
   float m3[10];
   m3[9] = 99.0f;
   make3x3MatrixFrom3Vectors( Vector( 1, 2, 3 ), Vector( 4, 5, 6 ), Vector( 7, 8, 9 ), m3 );
   const float e3[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 99 };
   expectArrayNear( m3, e3, 10, 0 );
}

TEST( NyraUtilMatrix, PerspectiveAndOrthographicProjections )
{
   float m[16];
   std::fill( m, m + 16, 99.0f );
   nyraGluPerspectiveNoGLStateModification( 90, 1, 1, 100, m );
   // fovy 90 gives f = 1/tan 45° = 1. Element 10 is (far+near)/(near-far) = -101/99, element 14 is
   // 2*far*near/(near-far) = -200/99, and element 11 is -1.
   const float persp[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0 };
   expectArrayNear( m, persp, 16, 1e-6 );

   nyraGluPerspectiveNoGLStateModification( 65, 1.6f, 0.1f, 1000, m );
   expectArrayNear( m, glm::value_ptr( glm::perspective( glm::radians( 65.0f ), 1.6f, 0.1f, 1000.0f ) ), 16, 1e-4 );

   std::fill( m, m + 16, 99.0f );
   nyraGluOrtho2DNoGLStateModification( 0, 800, 0, 600, -1, 1, m );
   // The scales are 2/800 = 0.0025, 2/600 = 1/300 and -2/(1-(-1)) = -1. The offsets are
   // -(800+0)/800 = -1, -1 for y, and 0 for z.
   const float ortho[16] = { 0.0025f, 0, 0, 0, 0, 1.0f / 300.0f, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1 };
   expectArrayNear( m, ortho, 16, 1e-7 );

   nyraGluOrtho2DNoGLStateModification( -3, 5, 2, 7, 0.5f, 40, m );
   expectArrayNear( m, glm::value_ptr( glm::ortho( -3.0f, 5.0f, 2.0f, 7.0f, 0.5f, 40.0f ) ), 16, 1e-6 );
}

TEST( NyraUtilMatrix, PickMatrixMapsTheRegionToClipSpace )
{
   int viewport[4] = { 10, 20, 800, 600 };
   testing::internal::CaptureStdout();
   // With viewport (10,20,800,600) the centre is (410,320). A region of 8 by 6 scales by 800/8 =
   // 100 and 600/6 = 100, and nothing must be printed.
   const Mat4D pick = nyraGluPickMatrix< double >( 410, 320, 8, 6, viewport );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   // The region centred on the viewport's centre fills clip space: the scale grows by
   // viewport / region and there is no offset.
   const Mat4D expected = Mat4D::scaleIdentityMat( VectorD( 100, 100, 1 ) );
   EXPECT_TRUE( pick.isEqual( expected, 1e-12 ) ) << pick.toString();

   // An off-centre region: the region's centre lands on the clip-space origin.
   const Mat4 off = nyraGluPickMatrix< float >( 110, 70, 10, 10, viewport );
   // The region centre (110,70) is 100 px right of and 50 px above the viewport origin. In
   // normalised device coordinates that is (100/400 - 1, 50/300 - 1) = (-0.75, -0.833), and the
   // pick matrix must move it to (0,0).
   const auto centre = off * std::pair< const Vector&, float >( Vector( ( 100.0f / 400.0f ) - 1.0f, ( 50.0f / 300.0f ) - 1.0f, 0 ), 1.0f );
   EXPECT_NEAR( centre.first.x, 0.0f, 1e-4f );
   EXPECT_NEAR( centre.first.y, 0.0f, 1e-4f );

   testing::internal::CaptureStdout();
   // A zero width prints the warning once and yields a matrix with at least one non-finite
   // component.
   const Mat4 garbage = nyraGluPickMatrix< float >( 5, 5, 0, 4, viewport );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( out.starts_with( "WARNING: " ) ) << out;
   EXPECT_TRUE( out.ends_with( " invalid width or height value passed in, producing garbage picking matrix...\n" ) ) << out;
   EXPECT_EQ( out.find( "WARNING" ), out.rfind( "WARNING" ) ) << "printed once";
   EXPECT_FALSE( garbage.isValidForEachComponent() );
}

TEST( NyraUtilMatrix, InverseOfInvertibleMatrices )
{
   const float translation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 };
   const float translationInv[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1 };
   // Permutations: every leading entry is zero, so the row exchange is needed.
   const float cycle[16] = { 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0 };
   const float reversal[16] = { 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0 };
   Mat4 view;
   nyraComputeViewMatrix( Vector( 3, 4, 5 ), Vector( 1, -2, 0.5f ), Vector( 0, 0, 1 ), view.data() );
   Mat4 proj;
   nyraGluPerspectiveNoGLStateModification( 65, 1.6f, 0.1f, 1000, proj.data() );

   struct Case { const char* name; const float* m; };
   const Case cases[] = {
      { "identity", kIdentity }, { "translation", translation }, { "cycle", cycle },    { "reversal", reversal },
      { "general", kGeneral },   { "view", view.data() },         { "projection", proj.data() },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.name );
      float inv[16];
      ASSERT_TRUE( nyraGluInvertMatrix( c.m, inv ) );
      const glm::mat4 ref = glm::inverse( glm::make_mat4( c.m ) );
      // The tolerance scales with the size of each reference entry, because the projection's
      // inverse has large entries.
      for( int i = 0; i < 16; ++i )
         EXPECT_NEAR( inv[i], glm::value_ptr( ref )[i], 1e-4 * std::max( 1.0f, std::abs( glm::value_ptr( ref )[i] ) ) )
            << "element " << i;
      // The product with the original must also be the identity, which checks the result
      // independently of glm.
      expectArrayNear( ( Mat4( c.m ) * Mat4( inv ) ).data(), kIdentity, 16, 1e-4 );
   }
   float inv[16];
   ASSERT_TRUE( nyraGluInvertMatrix( translation, inv ) );
   expectArrayNear( inv, translationInv, 16, 0 );

   // In place, and in double.
   double d[16];
   for( int i = 0; i < 16; ++i )
      d[i] = kGeneral[i];
   // The same array is both input and output, and the double overload must still produce the exact
   // inverse to 1e-12.
   ASSERT_TRUE( nyraGluInvertMatrix( d, d ) );
   const Mat4D product = Mat4D( d ) * Mat4( kGeneral ).toMatD();
   EXPECT_TRUE( product.isEqual( Mat4D(), 1e-12 ) ) << product.toString( 15 );
}

TEST( NyraUtilMatrix, InverseOfSingularMatricesFails )
{
   // In column-major reading, elements 4 to 7 are a zero column. In equalRows the first two groups
   // of four are equal, so both matrices have determinant 0.
   const float zeroColumn[16] = { 1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 1, 1, 1 };
   const float equalRows[16] = { 1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0 };
   const float zeros[16] = {};
   for( const float* m : { zeroColumn, equalRows, zeros } )
   {
      float inv[16];
      EXPECT_FALSE( nyraGluInvertMatrix( m, inv ) );
      double d[16];
      std::copy( m, m + 16, d );
      // Singular input must also be reported in double when the inverse is done in place.
      EXPECT_FALSE( nyraGluInvertMatrix( d, d ) );
   }
}

TEST( NyraUtilMatrix, VectorInverseIsTheScalarAlgorithmBitForBit )
{
   // The float inverse runs on vector registers; it must pick the same pivots and round the
   // same way as the plain row-by-row elimination.
   std::mt19937 rng( 7 );
   std::uniform_real_distribution< float > value( -3.0f, 3.0f );
   std::bernoulli_distribution zero( 0.3 );
   std::vector< std::array< float, 16 > > inputs;
   for( int n = 0; n < 500; ++n )
   {
      std::array< float, 16 > m;
      for( float& v : m )
         v = zero( rng ) ? 0.0f : value( rng ); // zeros force row exchanges and singular cases
      inputs.push_back( m );
   }
   // The all-zero matrix and a reversal permutation are added to the random inputs.
   inputs.push_back( {} );
   inputs.push_back( { 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0 } );
   int singular = 0;
   for( const auto& m : inputs )
   {
      float fast[16], plain[16];
      const bool okFast = nyraGluInvertMatrix( m.data(), fast );
      const bool okPlain = NyraUtilMatrixDetail::invertRowsScalar( m.data(), plain );
      ASSERT_EQ( okFast, okPlain );
      singular += okFast ? 0 : 1;
      // Partly reduced results of singular matrices included.
      ASSERT_EQ( std::memcmp( fast, plain, sizeof( fast ) ), 0 ) << Mat4( m.data() ).toString( 6 );
   }
   // Without this check, the singular branch of the comparison could go untested.
   EXPECT_GT( singular, 0 ) << "the inputs include singular matrices";
}

TEST( NyraUtilMatrix, UnProjectInvertsTheProjection )
{
   const int viewport[4] = { 0, 0, 800, 600 };
   float x = 9, y = 9, z = 9;
   // Identity matrices with window (400,300) at depth 0.5 give normalised coordinates (0,0,0) and
   // so the object origin. The outputs are preset to 9 so a write is visible.
   ASSERT_TRUE( nyraGluUnProject< float >( 400, 300, 0.5f, kIdentity, kIdentity, viewport, &x, &y, &z ) );
   EXPECT_NEAR( x, 0, 1e-6 );
   EXPECT_NEAR( y, 0, 1e-6 );
   EXPECT_NEAR( z, 0, 1e-6 );

   // A point projected through a camera comes back from its window coordinates.
   double view[16], proj[16];
   float viewF[16], projF[16];
   nyraComputeViewMatrix( Vector( 3, 4, 5 ), Vector( 0, 0, 0 ), Vector( 0, 0, 1 ), viewF );
   nyraGluPerspectiveNoGLStateModification( 65, 800.0f / 600.0f, 0.1f, 1000, projF );
   for( int i = 0; i < 16; ++i )
   {
      view[i] = viewF[i];
      proj[i] = projF[i];
   }
   // The viewport offset of (50,40) must be subtracted before normalising, or the round trip
   // misses.
   const int offsetViewport[4] = { 50, 40, 800, 600 };
   const glm::dvec3 world( 0.5, -1.0, 0.25 );
   const glm::dvec3 win = glm::project( world, glm::make_mat4( view ), glm::make_mat4( proj ),
                                        glm::dvec4( 50, 40, 800, 600 ) );
   double ox = 0, oy = 0, oz = 0;
   ASSERT_TRUE( nyraGluUnProject( win.x, win.y, win.z, view, proj, offsetViewport, &ox, &oy, &oz ) );
   EXPECT_NEAR( ox, world.x, 1e-6 );
   EXPECT_NEAR( oy, world.y, 1e-6 );
   EXPECT_NEAR( oz, world.z, 1e-6 );

   // Singular model-view, or a point that lands at w = 0: false, outputs untouched.
   const float zeros[16] = {};
   x = y = z = 9;
   EXPECT_FALSE( nyraGluUnProject< float >( 1, 2, 0.5f, zeros, kIdentity, viewport, &x, &y, &z ) );
   // Exchanges z and w, and is its own inverse: window depth 0.5 (clip z 0) ends at w = 0.
   const float wZero[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0 };
   EXPECT_FALSE( nyraGluUnProject< float >( 400, 300, 0.5f, kIdentity, wZero, viewport, &x, &y, &z ) );
   // A refusal leaves every output at its preset 9.
   EXPECT_EQ( x, 9 );
   EXPECT_EQ( y, 9 );
   EXPECT_EQ( z, 9 );
}

TEST( NyraUtilMatrix, RawProductsFollowTheColumnVectorConvention )
{
   const Mat4 rot = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), 1.5707963f );
   const Mat4 move = Mat4::translateIdentityMat( Vector( 5, 6, 7 ) );
   const Mat4 a( kGeneral );
   const Mat4 b = move * rot * Mat4::scaleIdentityMat( Vector( 1, 2, 3 ) );

   // The first argument acts first: rotate, then translate.
   Mat4 r;
   // The result is move*rot. The rotation about Z leaves the origin in place, so the translation
   // (5,6,7) comes through unchanged.
   multiply4x4Matrix( rot.data(), move.data(), r.data() );
   EXPECT_EQ( r.getPosition(), Vector( 5, 6, 7 ) );
   EXPECT_EQ( r, move * rot );

   multiply4x4Matrix( b.data(), a.data(), r.data() );
   EXPECT_EQ( r, a * b );
   // __gluMultMatricesf uses the same argument order as multiply4x4Matrix.
   __gluMultMatricesf( b.data(), a.data(), r.data() );
   EXPECT_EQ( r, a * b ) << "first argument acts first";

   // In-place form: a becomes b*a.
   Mat4 inPlace = a;
   // The two-argument form overwrites its first argument with second*first.
   multiply4x4Matrix( inPlace.data(), b.data() );
   EXPECT_EQ( inPlace, b * a );

   // With w = 1, all three matrix-by-vector forms must equal Mat4 applied to (vector, w).
   const float v[4] = { 1, -2, 0.5f, 1 };
   const auto ref = a * std::pair< const Vector&, float >( Vector( 1, -2, 0.5f ), 1.0f );
   const float expected[4] = { ref.first.x, ref.first.y, ref.first.z, ref.second };
   float out[4];
   multiply4x4MatrixBy4x1Vector( a.data(), v, out );
   expectArrayNear( out, expected, 4, 1e-5 );
   std::fill( out, out + 4, 0.0f );
   transformVector4DThrough4x4Matrix( v, out, a.data() );
   expectArrayNear( out, expected, 4, 1e-5 );
   std::fill( out, out + 4, 0.0f );
   __gluMultMatrixVecf( a.data(), v, out );
   expectArrayNear( out, expected, 4, 1e-5 );

   // The 3-D forms: the 3x3 block only, or the point with w = 1.
   float out3[3];
   // The 3-D form applies only the upper 3x3 block. The translation (5,6,7) of b comes from move,
   // which is the outermost factor, and transformVectorThrough4x4Matrix adds it.
   transformVector3DThrough4x4Matrix( v, out3, b.data() );
   const Vector dir = b * Vector( 1, -2, 0.5f );
   EXPECT_EQ( Vector( out3[0], out3[1], out3[2] ), dir );
   EXPECT_EQ( transformVectorThrough4x4Matrix( Vector( 1, -2, 0.5f ), b.data() ), dir + Vector( 5, 6, 7 ) );
}

TEST( NyraUtilMatrix, TransposeAndIdentityOnRawArrays )
{
   float m[16];
   std::copy( kGeneral, kGeneral + 16, m );
   // Transposing in place, with the same array as source and destination, must equal
   // Mat4::transpose4x4.
   transpose4x4Matrix( m, m );
   EXPECT_EQ( Mat4( m ).m, Mat4( kGeneral ).transpose4x4().m ) << "in place";
   double d[16];
   transpose4x4Matrix( Mat4( kGeneral ).toMatD().data(), d );
   EXPECT_EQ( Mat4D( d ), Mat4( kGeneral ).transpose4x4().toMatD() );

   long double l[16];
   std::fill( l, l + 16, 7.0L );
   // The template also covers long double; the 7s are a sentinel for elements left unwritten.
   nyraSetIdentityMatrix( l );
   EXPECT_EQ( Mat4T< long double >( l ).m, Mat4T< long double >().m );
   nyraSetIdentityMatrix( m );
   expectArrayNear( m, kIdentity, 16, 0 );
}

TEST( NyraUtilMatrix, GaussJordanSolvesEveryInvertibleSystem )
{
   struct Case
   {
      const char* name;
      int n, k;
      std::vector< double > lhs, rhs, solution;
   };
   // lhs is n×n and rhs is n×k, both row-major, and the solution replaces rhs. In the general case
   // the columns (8,-11,-3) and (1,0,0) solve to (2,3,-1) and (4,-2,5). For the tiny pivot,
   // elimination without a row exchange gets y ≈ 1 and then x = (1 - y)/1e-20 = 0.
   const Case cases[] = {
      { "row exchange", 2, 1, { 0, 1, 1, 0 }, { 1, 2 }, { 2, 1 } },
      // Zero pivot whose next row is zero in that column too: needs a pivot search.
      { "reversal", 3, 1, { 0, 0, 1, 0, 1, 0, 1, 0, 0 }, { 1, 2, 3 }, { 3, 2, 1 } },
      { "cycle", 3, 2, { 0, 1, 0, 0, 0, 1, 1, 0, 0 }, { 1, 4, 2, 5, 3, 6 }, { 3, 6, 1, 4, 2, 5 } },
      { "one by one", 1, 1, { 4 }, { 2 }, { 0.5 } },
      // A tiny leading pivot: elimination without pivoting loses the answer entirely.
      { "tiny pivot", 2, 1, { 1e-20, 1, 1, 1 }, { 1, 2 }, { 1, 1 } },
      { "general, two right-hand sides", 3, 2, { 2, 1, -1, -3, -1, 2, -2, 1, 2 }, { 8, 1, -11, 0, -3, 0 },
        { 2, 4, 3, -2, -1, 5 } },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.name );
      RowMatrix< double > lhs( c.n, c.n, c.lhs );
      RowMatrix< double > rhs( c.n, c.k, c.rhs );
      ASSERT_TRUE( gaussianJordanElimination( lhs.rows(), rhs.rows(), c.n, c.k ) );
      for( size_t i = 0; i < c.solution.size(); ++i )
         EXPECT_NEAR( rhs.data[i], c.solution[i], 1e-12 ) << "entry " << i;
      // The solver changes only the row pointers of lhs, not its values.
      EXPECT_EQ( lhs.data, c.lhs ) << "lhs is only read";
   }

   // Float works the same way.
   RowMatrix< float > lhs( 3, 3, { 0, 0, 2, 0, 4, 0, 8, 0, 0 } );
   RowMatrix< float > rhs( 3, 1, { 2, 4, 8 } );
   ASSERT_TRUE( gaussianJordanElimination( lhs.rows(), rhs.rows(), 3, 1 ) );
   // The equations 2z = 2, 4y = 4 and 8x = 8 need a row exchange and give exactly 1, 1, 1.
   EXPECT_EQ( rhs.data, ( std::vector< float >{ 1, 1, 1 } ) );
}

TEST( NyraUtilMatrix, GaussJordanRejectsSingularSystemsAndKeepsTheRightHandSide )
{
   struct Case { const char* name; int n; std::vector< double > lhs; };
   // In the last case row 3 is row 1 plus row 2, so the zero pivot appears only at the final step.
   const Case cases[] = {
      { "zero 1x1", 1, { 0 } },
      { "dependent rows", 2, { 1, 2, 2, 4 } },
      { "zero column", 3, { 1, 0, 2, 3, 0, 4, 5, 0, 6 } },
      { "last pivot zero", 3, { 1, 0, 1, 0, 1, 1, 1, 1, 2 } },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.name );
      RowMatrix< double > lhs( c.n, c.n, c.lhs );
      std::vector< double > rhsValues( size_t( c.n ), 7.0 );
      RowMatrix< double > rhs( c.n, 1, rhsValues );
      EXPECT_FALSE( gaussianJordanElimination( lhs.rows(), rhs.rows(), c.n, 1 ) );
      // On failure rhs keeps its 7s, even when some steps ran before the singular pivot was found.
      EXPECT_EQ( rhs.data, rhsValues );
   }

   double r0[] = { 1, 2 }, r1[] = { 3, 4 };
   double* rows[] = { r0, r1 };
   // Swapping rows exchanges the two pointers and leaves the row contents where they are.
   gaussianJordanEliminationSwapRows( rows, 0, 1 );
   EXPECT_EQ( rows[0], r1 );
   EXPECT_EQ( rows[1], r0 );
}

TEST( NyraUtilMatrix, SymmetricEigenSolverFindsEigenpairs )
{
   struct Case { const char* name; int n; std::vector< float > a; };
   const Case cases[] = {
      { "diagonal", 3, { 3, 0, 0, 0, 1, 0, 0, 0, 2 } },
      { "2x2", 2, { 2, 1, 1, 2 } },
      { "1x1", 1, { -4 } },
      { "4x4", 4, { 4, 1, -2, 2, 1, 2, 0, 1, -2, 0, 3, -2, 2, 1, -2, -1 } },
      { "repeated eigenvalue", 3, { 2, 0, 0, 0, 3, 1, 0, 1, 3 } },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.name );
      RowMatrix< float > a( c.n, c.n, c.a );
      std::vector< float > d( size_t( c.n ) ), e( size_t( c.n ) );
      // HouseholderReduction overwrites a with the transform and puts the tridiagonal form into d
      // (diagonal) and e (off-diagonal). QL then turns d into eigenvalues and the columns of a
      // into eigenvectors.
      HouseholderReduction( a.rows(), c.n, d.data(), e.data() );
      ASSERT_TRUE( QL( d.data(), e.data(), c.n, a.rows() ) );
      // Every column k of z is a unit eigenvector of the input with eigenvalue d[k].
      for( int k = 0; k < c.n; ++k )
      {
         float norm = 0;
         for( int r = 0; r < c.n; ++r )
         {
            float av = 0;
            for( int j = 0; j < c.n; ++j )
               av += c.a[size_t( r * c.n + j )] * a.at( j, k );
            // A·v = λv is checked against the original matrix values, because the RowMatrix has
            // been overwritten.
            EXPECT_NEAR( av, d[size_t( k )] * a.at( r, k ), 1e-4f ) << "row " << r << " of eigenpair " << k;
            norm += a.at( r, k ) * a.at( r, k );
         }
         EXPECT_NEAR( norm, 1.0f, 1e-5f );
      }
   }

   // The named cases: eigenvalues in some order, eigenvectors along the expected directions.
   RowMatrix< float > a( 2, 2, { 2, 1, 1, 2 } );
   float d[2], e[2];
   HouseholderReduction( a.rows(), 2, d, e );
   QL( d, e, 2, a.rows() );
   // QL does not order its eigenvalues, so the smaller one is located first.
   const int small = d[0] < d[1] ? 0 : 1;
   EXPECT_NEAR( d[small], 1.0f, 1e-6f );
   EXPECT_NEAR( d[1 - small], 3.0f, 1e-6f );
   // The eigenvector for eigenvalue 1 is ±(1,-1)/√2, whose components sum to 0. The one for 3 is
   // ±(1,1)/√2, whose components are equal.
   EXPECT_NEAR( std::abs( a.at( 0, small ) + a.at( 1, small ) ), 0.0f, 1e-6f ) << "+-(1, -1)/sqrt 2";
   EXPECT_NEAR( std::abs( a.at( 0, 1 - small ) - a.at( 1, 1 - small ) ), 0.0f, 1e-6f ) << "+-(1, 1)/sqrt 2";
}

TEST( NyraUtilMatrix, EigenSolverGivesUpOnNaNInsteadOfLooping )
{
   const float nan = std::numeric_limits< float >::quiet_NaN();
   RowMatrix< float > a( 3, 3, { 1, nan, 0, nan, 2, 1, 0, 1, 3 } );
   float d[3], e[3];
   HouseholderReduction( a.rows(), 3, d, e );
   testing::internal::CaptureStdout();
   // NaN never passes the convergence test, so QL stops at its iteration limit. It then prints the
   // message without a newline and returns false.
   EXPECT_FALSE( QL( d, e, 3, a.rows() ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Too many iterations in tqli" );

   // Tridiagonal input straight to QL, the identity as z.
   RowMatrix< float > z( 2, 2, { 1, 0, 0, 1 } );
   float d2[2] = { 1, 2 }, e2[2] = { 0, nan };
   testing::internal::CaptureStdout();
   EXPECT_FALSE( QL( d2, e2, 2, z.rows() ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Too many iterations in tqli" );
}

TEST( NyraUtilMatrix, PythagAvoidsOverflow )
{
   struct Case { float a, b, expected; };
   // Squaring 3e30 would overflow float and squaring 3e-30 would underflow to 0, yet both results
   // must come out exactly. The sign of either argument does not matter.
   const Case cases[] = {
      { 3, 4, 5 }, { 0, 0, 0 }, { -3, 0, 3 }, { 0, -2, 2 }, { 4, -3, 5 }, { 3e30f, 4e30f, 5e30f }, { 3e-30f, 4e-30f, 5e-30f },
   };
   for( const auto& c : cases )
      EXPECT_FLOAT_EQ( pythag( c.a, c.b ), c.expected ) << c.a << ", " << c.b;
}

TEST( NyraUtilMatrix, DumpsPrintRowsWithEightDecimals )
{
   const float translation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 };
   // The column dump prints the column-major array in mathematical layout, so the translation is
   // the last column. The row dump prints the array in storage order, four values per line. Both
   // print every value with eight decimals.
   EXPECT_EQ( print4x4MatrixColumn( translation ), "1.00000000 0.00000000 0.00000000 1.00000000\n"
                                                   "0.00000000 1.00000000 0.00000000 2.00000000\n"
                                                   "0.00000000 0.00000000 1.00000000 3.00000000\n"
                                                   "0.00000000 0.00000000 0.00000000 1.00000000\n" );
   EXPECT_EQ( print4x4MatrixRow( translation ), "1.00000000 0.00000000 0.00000000 0.00000000\n"
                                                "0.00000000 1.00000000 0.00000000 0.00000000\n"
                                                "0.00000000 0.00000000 1.00000000 0.00000000\n"
                                                "1.00000000 2.00000000 3.00000000 1.00000000\n" );
   double d[16];
   for( int i = 0; i < 16; ++i )
      d[i] = translation[i];
   d[4] = -0.123456789;
   // Element 4 is row 0 of column 1 and prints rounded as -0.12345679.
   EXPECT_EQ( print4x4MatrixColumn( d ), "1.00000000 -0.12345679 0.00000000 1.00000000\n"
                                         "0.00000000 1.00000000 0.00000000 2.00000000\n"
                                         "0.00000000 0.00000000 1.00000000 3.00000000\n"
                                         "0.00000000 0.00000000 0.00000000 1.00000000\n" );
   EXPECT_EQ( print4x4MatrixColumnMatlab( d ), "[1.00000000 -0.12345679 0.00000000 1.00000000; "
                                               "0.00000000 1.00000000 0.00000000 2.00000000; "
                                               "0.00000000 0.00000000 1.00000000 3.00000000; "
                                               "0.00000000 0.00000000 0.00000000 1.00000000]" );
   const double identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   EXPECT_EQ( print4x4MatrixColumnWolframAlpha( identity ),
              "{{1.00000000 0.00000000 0.00000000 0.00000000},{0.00000000 1.00000000 0.00000000 0.00000000},"
              "{0.00000000 0.00000000 1.00000000 0.00000000},{0.00000000 0.00000000 0.00000000 1.00000000}}" );

   const float packed[6] = { 1, 2.5f, 3, 4, 5, 1234567.0f };
   // The rows and columns overloads print with default stream precision, six significant digits,
   // so 1234567 becomes 1.23457e+06. Each value is followed by a space.
   EXPECT_EQ( printMxNMatrixRow( packed, 2, 3 ), "1 2.5 3 \n4 5 1.23457e+06 \n" );
   const float* rows[3] = { packed, packed + 2, packed + 4 };
   // The row-pointer overload reads 3 rows of 2 values through the pointers.
   EXPECT_EQ( printMxNMatrixRow( rows, 3, 2 ), "1 2.5 \n3 4 \n5 1.23457e+06 \n" );
}
