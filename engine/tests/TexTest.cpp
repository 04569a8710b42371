/*
 * Tests Tex, which pairs a shared TexDataShared record with per-value texture transforms and
 * sampling settings; TexDataShared's text, equality and ordering; and the TexDataSharedID key's
 * equality and hashing. The math tests need no context. They set the GL version statics through
 * useShaderPath, and those values persist for later tests in the same process. The TexGL tests
 * need a real window of a given profile: they bind through Tex and read the GL state back to check
 * which filters, wraps, texture matrix and enable state the bind applied and the unbind restored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include <unistd.h>

#include "ManagerOpenGLState.h"
#include "NyraConstants.h"
#include "NyraGLTestUtil.h"
#include "Tex.h"
#include "TexDataShared.h"

using namespace Nyra;

namespace
{

std::shared_ptr<TexDataShared> record( const std::string& name = "a.png" )
{
   // A record with no GL name and zero size; only its file name varies.
   return std::make_shared<TexDataShared>( name, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
}

void useShaderPath() // the 3.2+ branch of every Tex operation; no GL call is made by the math
{
   // Version 4.5 makes Tex take its 3.2+ branch, where rotations only change the stored matrix.
   ManagerOpenGLState::majorGLVersion = 4;
   ManagerOpenGLState::minorGLVersion = 5;
}

void expectVec( const Vector& got, const Vector& want, const char* what )
{
   // A tolerance of 1e-5 absorbs rounding in the sines and cosines of rotations.
   EXPECT_NEAR( got.x, want.x, 1e-5f ) << what;
   EXPECT_NEAR( got.y, want.y, 1e-5f ) << what;
   EXPECT_NEAR( got.z, want.z, 1e-5f ) << what;
}

} // namespace

TEST( Tex, CopiesShareTheRecordButNotTheirTransformOrSampling )
{
   Tex a( record() );
   a.setMinFilter( GL_NEAREST );
   // The copy points to the same record and takes over the sampling settings set so far.
   Tex b = a;
   EXPECT_EQ( a.getTexDataShared(), b.getTexDataShared() );
   EXPECT_EQ( b.getMinFilter(), GL_NEAREST );

   // setTexRepeats sets all three scale components, here to 4.
   b.setTexRepeats( 4 );
   b.setWrapS( GL_CLAMP_TO_EDGE );
   expectVec( a.getTexScaleFactor(), Vector( 1, 1, 1 ), "the original keeps its scale" );
   EXPECT_EQ( a.getWrapS(), GL_REPEAT );
   expectVec( b.getTexScaleFactor(), Vector( 4, 4, 4 ), "the copy" );

   const Tex& same = b;
   b = same; // self-assignment changes nothing
   expectVec( b.getTexScaleFactor(), Vector( 4, 4, 4 ), "after self-assignment" );
   EXPECT_EQ( a.getTexDataShared().use_count(), 3 ); // a, b and this temporary

   // A reset restores scale 1, GL_LINEAR and GL_REPEAT, but keeps the record.
   b.resetTexProperties();
   expectVec( b.getTexScaleFactor(), Vector( 1, 1, 1 ), "after reset" );
   EXPECT_EQ( b.getMinFilter(), GL_LINEAR );
   EXPECT_EQ( b.getTexDataShared(), a.getTexDataShared() ) << "reset keeps the record";
}

TEST( Tex, WithoutARecord )
{
   Tex t( std::shared_ptr<TexDataShared>{} );
   EXPECT_EQ( t.getGLTex(), 0u );
   // Without a record, getFileName returns this error text rather than an empty name.
   EXPECT_EQ( t.getFileName(), "ERROR: Tex::getFileName... This Tex's texData is nullptr!!!\n" );
   EXPECT_EQ( t.getWidthInPixels(), 0u );
   EXPECT_FALSE( t.isTexFullyInitialized() );
   EXPECT_NE( t.toString().find( "Tex Data Shared Info is:" ), std::string::npos );
}

TEST( Tex, CombinedMatrixScalesAxesAndTranslation )
{
   Tex t( record() );
   EXPECT_TRUE( t.getTexMatrixWithRotScaleAndTrans().isEqual( Mat4() ) ) << "defaults give the identity";

   t.setTexScaleFactor( Vector( 2, 3, 1 ) );
   t.setTexPosition( Vector( 0.5f, 0.5f, 0 ) );
   const Mat4 m = t.getTexMatrixWithRotScaleAndTrans();
   expectVec( m.getX(), Vector( 2, 0, 0 ), "x axis" );
   expectVec( m.getY(), Vector( 0, 3, 0 ), "y axis" );
   expectVec( m.getZ(), Vector( 0, 0, 1 ), "z axis" );
   // With scale (2, 3, 1), position (0.5, 0.5, 0) comes out as (1, 1.5, 0): in this combined
   // matrix the translation is scaled.
   expectVec( m.getPosition(), Vector( 1, 1.5f, 0 ), "position" );

   Tex s( record() );
   s.scaleTex( Vector( 1, 1, 0 ) );
   // scaleTex adds (1, 1, 0) to the default (1, 1, 1).
   expectVec( s.getTexScaleFactor(), Vector( 2, 2, 1 ), "scaleTex adds" );
   s.setTexRepeatsInY( 7 );
   expectVec( s.getTexScaleFactor(), Vector( 2, 7, 1 ), "one component" );
   s.translateTex( Vector( 1, 0, 0 ) );
   s.translateTex( Vector( 1, 2, 0 ) );
   expectVec( s.getTexPosition(), Vector( 2, 2, 0 ), "translateTex accumulates" );
}

TEST( Tex, RotationAboutGlobalZKeepsTheFixedPointOnTheShaderPath )
{
   useShaderPath();
   Tex t( record() );
   // On the shader path the quarter turn is taken about (0.5, 0.5): the pure rotation stays in the
   // matrix, and the offset that keeps that point fixed goes to texTrans. R(0.5, 0.5) = (-0.5,
   // 0.5), and adding (1, 0, 0) gives (0.5, 0.5) back.
   t.rotateAboutGlobalZ( PI / 2 );
   EXPECT_TRUE( t.isUsingTexMatrix() );
   const Mat4& m = t.getTexMatrix();
   expectVec( m.getX(), Vector( 0, 1, 0 ), "x axis turns to y" );
   expectVec( m.getY(), Vector( -1, 0, 0 ), "y axis turns to -x" );
   expectVec( m.getPosition(), Vector( 0, 0, 0 ), "translation leaves the matrix" );
   expectVec( t.getTexPosition(), Vector( 1, 0, 0 ), "and goes into texTrans" );
   // The texture point (0.5, 0.5) stays where it was.
   expectVec( t.getTexMatrixWithRotScaleAndTrans() * Vector( 0.5f, 0.5f, 0 ) + t.getTexPosition(),
              Vector( 0.5f, 0.5f, 0 ), "fixed point" );

   // A second rotation applies on the right: two quarter turns are a half turn.
   t.rotateAboutGlobalZ( PI / 2 );
   expectVec( t.getTexMatrix().getX(), Vector( -1, 0, 0 ), "half turn" );
   // R180(0.5, 0.5) = (-0.5, -0.5); adding (1, 1, 0) gives (0.5, 0.5).
   expectVec( t.getTexPosition(), Vector( 1, 1, 0 ), "half turn about (0.5, 0.5)" );
}

TEST( Tex, TransformThroughTheMatrixAndItsInverseRoundTrips )
{
   useShaderPath();
   Tex t( record() );
   // Rotations about a global axis and then a relative axis make a general rotation matrix.
   t.rotateAboutGlobalAribitraryAxis( Vector( 1, 2, 3 ).normalizeMe(), 0.7f );
   t.rotateAboutRelY( -1.1f );
   t.setTexPosition( Vector( 0.25f, -2, 3 ) );
   const Vector v( 0.3f, -4, 2.5f );
   expectVec( t.transformVecThroughInverseOfCurrentTexMatrix( t.transformVecThroughCurrentTexMatrix( v ) ), v,
              "inverse of a pure rotation" );
   // The position forms undo each other when the position is taken off
   // before the inverse: M^T((M v + t) - t) = v.
   expectVec( t.transformVecThroughInverseOfCurrentTexMatrix(
                 t.transformVecThroughCurrentTexMatrixAddingCurrentPosition( v ) - t.getTexPosition() ),
              v, "position forms" );
}

TEST( TexDeathTest, RelativeRotationAboutAScaledAxisAbortsOnTheShaderPath )
{
   useShaderPath();
   Tex t( record() );
   Mat4 scaled;
   // Element 0 doubles the length of the X axis, so the matrix is no longer a pure rotation.
   scaled[0] = 2; // X axis column of length 2
   t.setTexMatrix( scaled );
   // Death tests match the child's standard error. The message is printed to standard output, so
   // the child points its standard output at standard error first. The dup2 runs only in the
   // child, so the test process keeps its own output.
   EXPECT_DEATH(
      {
         ::dup2( STDERR_FILENO, STDOUT_FILENO ); // the message goes to standard output
         t.rotateAboutRelX( 0.5f );
      },
      "Expected rotation axis must be unit length" );
}

TEST( Tex, WrapModesOutsideTheUsualSetWarnButAreStored )
{
   struct Case { GLint mode; bool warns; };
   // GL_CLAMP and an arbitrary number warn; the other five modes pass silently. All of them are
   // stored.
   const Case cases[] = { { GL_REPEAT, false },          { GL_CLAMP_TO_EDGE, false },       { GL_CLAMP_TO_BORDER, false },
                          { GL_MIRRORED_REPEAT, false }, { GL_MIRROR_CLAMP_TO_EDGE, false }, { GL_CLAMP, true },
                          { 12345, true } };
   for( const Case& c : cases )
   {
      Tex t( record() );
      testing::internal::CaptureStdout();
      t.setWrapS( c.mode );
      t.setWrapT( c.mode );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( t.getWrapS(), c.mode );
      EXPECT_EQ( t.getWrapT(), c.mode );
      // One warning line per setter, S first.
      const std::string expected = c.warns ? "Warning, setWrapS to value other than GL_CLAMP_TO_EDGE or GL_REPEAT...\n"
                                             "Warning, setWrapT to value other than GL_CLAMP_TO_EDGE or GL_REPEAT...\n"
                                           : "";
      EXPECT_EQ( out, expected ) << "mode " << c.mode;
   }
}

TEST( TexDataShared, ConstructorsAndText )
{
   const TexDataShared requested( "dir/a.png", 0, 0, false, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE );
   EXPECT_FALSE( requested.isTexFullyInitialized() );
   EXPECT_EQ( requested.getGLTexture(), 0u );
   // A 2D texture by default; the text below prints it as its enum value, 3553.
   EXPECT_EQ( requested.getTextureDimensionality(), static_cast<GLenum>( GL_TEXTURE_2D ) );
   EXPECT_TRUE( requested.isSameDimensionAsFile() );
   // The text prints the enum values as numbers: 6407 for GL_RGB and 5121 for GL_UNSIGNED_BYTE.
   EXPECT_EQ( requested.toString(), "TexDataShared Info...\n"
                                    "   FileName :'dir/a.png'...\n"
                                    "   GLuint   :'0'\n"
                                    "   Width    : 0\n"
                                    "   Height   : 0\n"
                                    "   Is Mipmapped?: 0\n"
                                    "   Done Loading?: 0\n"
                                    "   Dimensionality: 3553\n"
                                    "   OpenGL internalFormat: 6407\n"
                                    "   OpenGL raw format: 6407\n"
                                    "   OpenGL raw type: 5121\n" );
   // The default record is mipmapped RGBA of unsigned bytes.
   const TexDataShared defaults;
   EXPECT_TRUE( defaults.isMipmapped() );
   EXPECT_EQ( defaults.getGLInternalFormat(), GL_RGBA );
   EXPECT_EQ( defaults.getGLRawTexelType(), static_cast<GLenum>( GL_UNSIGNED_BYTE ) );
}

TEST( TexDataShared, EqualityIgnoresGLNameFormatsAndReadiness )
{
   // Records are never copied and their GL names are owned, so the records
   // compared here carry no name; the name itself is set and cleared below.
   TexDataShared a( "same.png", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   // b differs in its formats and is marked fully initialised, yet it compares equal to a.
   TexDataShared b( "same.png", 0, 0, true, GL_RGB, GL_RED, GL_FLOAT );
   b.setTexFullyInitializedState( true );
   EXPECT_TRUE( a == b );
   b.setGLTex( 7 );
   EXPECT_TRUE( a == b ) << "the GL name does not count";
   b.setGLTex( 0 );

   TexDataShared c( "same.png", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   // Width and height take part in equality: 4 x 4 against 0 x 0.
   c.setTextureDimensions( 4, 4 );
   EXPECT_FALSE( a == c );
   EXPECT_TRUE( a < c ) << "size orders after the file name";
   TexDataShared d( "same.png", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   // The same-dimension-as-file flag also counts.
   d.isSameDimensionAsFile( false );
   EXPECT_FALSE( a == d );
   EXPECT_TRUE( TexDataShared( "a.png" ) < TexDataShared( "b.png" ) );
}

TEST( TexDataSharedID, KeysDifferingInAnyFieldAreUnequalAndEqualKeysHashAlike )
{
   // The fields are: file name, mipmapped, dimensionality, internal format, width, height.
   const TexDataSharedID base{ "a.png", true, GL_TEXTURE_2D, GL_RGBA, 0, 0 };
   TexDataSharedID copy = base;
   EXPECT_EQ( copy, base );
   EXPECT_EQ( std::hash<TexDataSharedID>{}( copy ), std::hash<TexDataSharedID>{}( base ) );

   // Each variant changes exactly one field. "./a.png" differs only in text, so no path
   // normalisation takes place.
   std::vector<TexDataSharedID> variants = {
      { "./a.png", true, GL_TEXTURE_2D, GL_RGBA, 0, 0 }, { "a.png", false, GL_TEXTURE_2D, GL_RGBA, 0, 0 },
      { "a.png", true, GL_TEXTURE_3D, GL_RGBA, 0, 0 },   { "a.png", true, GL_TEXTURE_2D, GL_RGB, 0, 0 },
      { "a.png", true, GL_TEXTURE_2D, GL_RGBA, 64, 0 },  { "a.png", true, GL_TEXTURE_2D, GL_RGBA, 0, 64 },
   };
   std::unordered_set<TexDataSharedID> set{ base };
   for( const auto& v : variants )
   {
      EXPECT_FALSE( v == base ) << v.fileName << " " << v.width << "x" << v.height;
      set.insert( v );
   }
   // All seven keys are distinct in the set.
   EXPECT_EQ( set.size(), variants.size() + 1 );
   EXPECT_EQ( set.count( TexDataSharedID{ "a.png", true, GL_TEXTURE_2D, GL_RGBA, 64, 0 } ), 1u );
}

// ---- binding, on real contexts ----

namespace
{

GLuint makeTexture()
{
   // A 1 x 1 RGBA texture. It is unbound on return, so the test starts with nothing bound.
   GLuint name = 0;
   glGenTextures( 1, &name );
   glBindTexture( GL_TEXTURE_2D, name );
   const GLubyte px[4] = { 1, 2, 3, 4 };
   glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px );
   glBindTexture( GL_TEXTURE_2D, 0 );
   return name;
}

GLint texParam( GLenum pname )
{
   GLint v = 0;
   // Reads from whatever is bound to GL_TEXTURE_2D, so it must be called while the Tex under test
   // is bound.
   glGetTexParameteriv( GL_TEXTURE_2D, pname, &v );
   return v;
}

} // namespace

TEST( TexGL, EachBindAppliesThatValuesSamplingState )
{
   // The test is skipped unless a core 4.5 context can be made.
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core45 );
   // Both values below use this one record and its texture name.
   auto tds = std::make_shared<TexDataShared>( "shared", makeTexture() );
   Tex nearest( tds );
   nearest.setMinFilter( GL_NEAREST );
   nearest.setMagFilter( GL_NEAREST );
   nearest.setWrapS( GL_CLAMP_TO_EDGE );
   Tex linear( tds );

   nearest.bind();
   GLint bound = 0;
   glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
   EXPECT_EQ( static_cast<GLuint>( bound ), tds->getGLTexture() );
   EXPECT_EQ( texParam( GL_TEXTURE_MIN_FILTER ), GL_NEAREST );
   EXPECT_EQ( texParam( GL_TEXTURE_WRAP_S ), GL_CLAMP_TO_EDGE );
   nearest.unbind();

   // Binding applies the values' own filters and wraps each time, so the defaults replace the
   // NEAREST and CLAMP state left by the previous bind.
   linear.bind(); // the same texture object, sampled by the other value's state
   EXPECT_EQ( texParam( GL_TEXTURE_MIN_FILTER ), GL_LINEAR );
   EXPECT_EQ( texParam( GL_TEXTURE_MAG_FILTER ), GL_LINEAR );
   EXPECT_EQ( texParam( GL_TEXTURE_WRAP_S ), GL_REPEAT );
   linear.unbind();
   EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

TEST( TexGL, FixedFunctionBindLoadsTheTextureMatrixAndUnbindRestoresIt )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21 );
   // The fixed-function branch requires a version below 3.2.
   ASSERT_FALSE( ManagerOpenGLState::isGLContextProfileVersion32orGreater() );
   Tex t( std::make_shared<TexDataShared>( "shared", makeTexture() ) );
   t.setTexPosition( Vector( 0.5f, 0.25f, 0 ) );
   t.setTexScaleFactor( Vector( 2, 4, 1 ) );
   t.setEnvMode( GL_DECAL );

   GLint depthBefore = 0;
   glGetIntegerv( GL_TEXTURE_STACK_DEPTH, &depthBefore );
   t.bind();
   GLfloat m[16];
   glGetFloatv( GL_TEXTURE_MATRIX, m );
   // translation x scale: the translation is not scaled.
   EXPECT_FLOAT_EQ( m[0], 2 );
   EXPECT_FLOAT_EQ( m[5], 4 );
   EXPECT_FLOAT_EQ( m[12], 0.5f );
   EXPECT_FLOAT_EQ( m[13], 0.25f );
   GLint env = 0;
   glGetTexEnviv( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env );
   EXPECT_EQ( env, GL_DECAL );
   EXPECT_TRUE( glIsEnabled( GL_TEXTURE_2D ) );
   GLint mode = 0;
   glGetIntegerv( GL_MATRIX_MODE, &mode );
   // bind leaves the matrix mode at GL_MODELVIEW.
   EXPECT_EQ( mode, GL_MODELVIEW );

   t.unbind();
   GLint depthAfter = 0;
   glGetIntegerv( GL_TEXTURE_STACK_DEPTH, &depthAfter );
   // Equal depths mean whatever bind put on the texture matrix stack has been taken off again.
   EXPECT_EQ( depthAfter, depthBefore );
   EXPECT_FALSE( glIsEnabled( GL_TEXTURE_2D ) );
   EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

TEST( TexGL, FixedFunctionRotationKeepsTheTranslationInTheMatrix )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21 );
   Tex t( std::make_shared<TexDataShared>( "shared", makeTexture() ) );
   // On this path the quarter turn keeps its offset (1, 0, 0) in the matrix, unlike the shader
   // path, which moves it into texTrans.
   t.rotateAboutGlobalZ( PI / 2 );
   expectVec( t.getTexMatrix().getX(), Vector( 0, 1, 0 ), "x axis turns to y" );
   expectVec( t.getTexMatrix().getPosition(), Vector( 1, 0, 0 ), "translation stays in the matrix" );
   expectVec( t.getTexPosition(), Vector( 0, 0, 0 ), "texTrans untouched" );

   Mat4 scaled;
   scaled[0] = 2;
   t.setTexMatrix( scaled );
   // The same scaled matrix that aborts on the shader path is accepted here.
   t.rotateAboutRelX( 0.5f ); // no unit-axis requirement on this path
   EXPECT_TRUE( t.getTexMatrix().isValidForEachComponent() );
}
