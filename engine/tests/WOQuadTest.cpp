// The quad world object and its model: what each form builds, the size and
// scale operations on the quad primitive, placing a quad into a plane and
// back into its initial plane, and drawing and picking on a core and a 2.1
// context (back buffer read before any swap; run under xvfb-run).
#include <gtest/gtest.h>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "IndexedGeometryQuad.h"
#include "MGLQuad.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelViewTestUtil.h"
#include "NyraGLTestUtil.h"
#include "NyraGeometryPlane.h"
#include "NyraShaderTestUtil.h"
#include "WOQuad.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::quietly;

namespace
{

// Compares two vectors within 1e-4 using isEqual, and on failure streams both vectors so the
// message shows which one drifted.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-4f ) ) << ( a ) << " vs " << ( b )

// Image loaded by the file forms of WOQuad::New; the first case also expects this exact path as
// the file name of skin texture 0.
std::string quadImage()
{
   return NyraTest::sharedMediaDir() + "images/DefaultTexture512.bmp";
}

// Pushes pending asynchronous textures to graphics memory until none are pending or 20 seconds
// have passed, polling every millisecond. The deadline stops a stalled load from hanging the test,
// and nothing afterwards reports whether it was reached.
void handOverQuadTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
}

// A window with the shaders and managers a quad needs, for the length of a test.
#define QUAD_CONTEXT( kind )                                                                                 \
   NYRA_REQUIRE_GL_WINDOW( kind, false, { NyraTest::sharedMediaArg() } );                                   \
   NyraTest::ShaderCacheScope shaderCache;                                                                   \
   quietly( [] {                                                                                             \
      ManagerShader::init();                                                                                 \
      ManagerTex::init();                                                                                    \
      ManagerModelMultiplicity::init();                                                                      \
   } )

// Reaches the quad primitive through the object's MGLQuad; the two non-null checks are recorded as
// failures in the calling test.
IndexedGeometryQuad& quadOf( WOQuad& wo )
{
   MGLQuad* m = wo.getQuadModel();
   EXPECT_NE( m, nullptr );
   EXPECT_NE( m->getQuad(), nullptr );
   return *m->getQuad();
}

// The four corners of the quad in world space.
std::array< Vector, 4 > worldCorners( WOQuad& wo )
{
   // The vertices are packed as x, y, z per corner, so corner i is at v[3i], v[3i+1] and v[3i+2].
   const GLfloat* v = quadOf( wo ).getVertices();
   const Mat4 m = wo.getModel()->getModelMatrix();
   std::array< Vector, 4 > out;
   for( size_t i = 0; i < 4; ++i )
      out[i] = m * Vector( v[3 * i], v[3 * i + 1], v[3 * i + 2] ) + m.getPosition();
   return out;
}

// Every corner lies in the plane n . p = d, and the quad spans a real area there.
void expectInPlane( WOQuad& wo, const NyraGeometryPlane& plane )
{
   // Both sides are divided by |n| so the check compares distances in world units: for plane (3,
   // 0, 4, 10), |n| = 5 and each corner must have (3x + 4z) / 5 = 2. A normal of (0, 0, -2)
   // therefore gets the same 1e-4 tolerance as a unit one.
   const Vector n = plane.getNormal();
   const float len = n.magnitude();
   const std::array< Vector, 4 > c = worldCorners( wo );
   for( const Vector& p : c )
      EXPECT_NEAR( n.dotProduct( p ) / len, plane.getDisplacement() / len, 1e-4f ) << p;
   // Uses the cross product of the edges from corner 0 to corners 1 and 3. It is zero when the
   // corners are collinear or coincide, so the 0.1 bound rejects a quad collapsed onto a line or a
   // point.
   EXPECT_GT( ( c[1] - c[0] ).crossProduct( c[3] - c[0] ).magnitude(), 0.1f );
}

} // namespace

// ---- What each form builds -------------------------------------------------------------------

TEST( WOQuad, EachFormBuildsItsQuadWithItsColourAndAttributes )
{
   QUAD_CONTEXT( GLContextKind::Core33 );
   const Tex tex = ManagerTex::getDefaultTex();
   // One case per factory form. Each case gives the quad it builds and the orientation, half
   // sizes, colour, optional arrays and skin texture it should end up with.
   struct Case
   {
      const char* what;
      std::unique_ptr< WOQuad > wo;
      QuadOrientation orientation;
      Vector halfSizes, color;
      bool texCoords, normals, colors;
      std::string texture; ///< file of skin texture 0; empty: not checked
   };
   std::vector< Case > cases;
   quietly( [&] {
      // The file-only form takes height then width, so (2, 6) gives half sizes X 3, Y 1. Every
      // other form takes width first: (4, 2) gives X 2, Y 1, and (1, 5) gives X 0.5, Y 2.5.
      cases.push_back( { "file, height then width", std::unique_ptr< WOQuad >( WOQuad::New( quadImage(), 2, 6 ) ),
                         qoXY, Vector( 3, 1, 0 ), Vector( 1, 1, 1 ), true, true, false, quadImage() } );
      cases.push_back( { "orientation and file", std::unique_ptr< WOQuad >( WOQuad::New( qoXZ, quadImage(), 4, 2 ) ),
                         qoXZ, Vector( 2, 1, 0 ), Vector( 1, 1, 1 ), true, true, false, quadImage() } );
      cases.push_back( { "orientation and Tex", std::unique_ptr< WOQuad >( WOQuad::New( qoYZ, tex, 1, 5 ) ), qoYZ,
                         Vector( 0.5f, 2.5f, 0 ), Vector( 1, 1, 1 ), true, true, false, tex.getFileName() } );
      cases.push_back( { "plane", std::unique_ptr< WOQuad >( WOQuad::New( NyraGeometryPlane( 0, 1, 0, 2 ), 3, 7 ) ),
                         qoXY, Vector( 1.5f, 3.5f, 0 ), Vector( 1, 1, 1 ), true, true, false, "" } );
      // The three flags map to the texCoords, normals and colors fields of the case. The colour
      // (1, 0, 0.5) is expected as bytes 255, 0, 127, 255, because 0.5 * 255 = 127.5 ends up as
      // 127.
      cases.push_back( { "coloured, vertex colours only",
                         std::unique_ptr< WOQuad >( WOQuad::New( qoXZ, 2, 8, Vector( 1, 0, 0.5f ), false, false, true ) ),
                         qoXZ, Vector( 1, 4, 0 ), Vector( 1, 0, 0.5f ), false, false, true, "" } );
   } );
   for( Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      ASSERT_NE( c.wo, nullptr );
      MGLQuad* m = c.wo->getQuadModel();
      ASSERT_NE( m, nullptr );
      EXPECT_EQ( m->getParentWO(), c.wo.get() );
      IndexedGeometryQuad& q = quadOf( *c.wo );
      EXPECT_EQ( q.getOrientation(), c.orientation );
      EXPECT_VEC( q.getXYDim(), c.halfSizes );
      EXPECT_VEC( m->getColor(), c.color );
      EXPECT_EQ( q.getTextureCoords() != nullptr, c.texCoords );
      EXPECT_EQ( q.getNormals() != nullptr, c.normals );
      // ASSERT rather than EXPECT, because the next block reads four bytes from the colour array
      // and needs it to exist.
      ASSERT_EQ( q.getColors() != nullptr, c.colors );
      if( c.colors )
      {
         const GLubyte* rgba = q.getColors();
         EXPECT_EQ( ( std::array< int, 4 >{ rgba[0], rgba[1], rgba[2], rgba[3] } ),
                    ( std::array< int, 4 >{ 255, 0, 127, 255 } ) );
      }
      const ModelMeshSkin& skin = m->getSkin( 0 );
      // Only the green channel is compared against the colour, which is enough to tell the white
      // forms from the coloured one, where green is 0.
      EXPECT_FLOAT_EQ( skin.getColor().g, c.color.y ) << "the skin is tinted by the colour";
      if( !c.texture.empty() )
      {
         ASSERT_FALSE( skin.getMultiTextureSet().empty() );
         EXPECT_EQ( skin.getMultiTextureSet()[0].getFileName(), c.texture );
      }
      // Only the plane form, built on y = 2, reports the plane's normal. Every form made without a
      // plane reports (0, 0, 1) whatever its orientation, including the qoXZ and qoYZ ones.
      EXPECT_VEC( c.wo->getInitialPlaneNormal(), c.orientation == qoXY && std::string( c.what ) == "plane"
                                                    ? Vector( 0, 1, 0 )
                                                    : Vector( 0, 0, 1 ) );
   }
   // The three file and Tex forms queued textures, so they are handed over before the test ends.
   handOverQuadTextures();
}

// qoMAX_TYPES lies past the valid orientations. The object and its MGLQuad are still made, but
// with no quad, and each size, scale and render call below must return without touching it.
TEST( WOQuad, AnOrientationOutsideThePlanesMakesNoQuadAndTheOperationsDoNothing )
{
   QUAD_CONTEXT( GLContextKind::Core33 );
   // Capture must start before New so that its "ERROR: " line is caught rather than printed.
   testing::internal::CaptureStdout();
   std::unique_ptr< WOQuad > wo( WOQuad::New( qoMAX_TYPES, 2, 2, Vector( 1, 1, 1 ), true, true, false ) );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "ERROR: " ), std::string::npos );
   ASSERT_NE( wo->getQuadModel(), nullptr );
   EXPECT_EQ( wo->getQuadModel()->getQuad(), nullptr );
   wo->setSizeScale( 2 );
   wo->setNewSize( 1, 1 );
   wo->incrementScaleOfBothSizeAndTexture( Vector( 1, 1, 0 ) );
   wo->setScaleOfBothSizeAndTexture( Vector( 2, 2, 2 ) );
   NyraTest::StillCamera cam;
   wo->getModel()->render( cam );
}

// ---- Size and scale --------------------------------------------------------------------------

TEST( WOQuad, SizeAndScaleOperationsReachTheQuad )
{
   // Each case starts from a fresh qoXY quad made as 4 by 2, so the half sizes are (2, 1) and both
   // scales are (1, 1, 1) before the operation runs.
   QUAD_CONTEXT( GLContextKind::Core33 );
   struct Case
   {
      const char* what;
      void ( *op )( WOQuad& );
      Vector halfSizes, sizeScale, textureScale;
      float cornerX, cornerY; ///< |x| and |y| of every corner
   };
   // The corners are the half sizes times the size scale. setSizeScale(3) keeps halves (2, 1) and
   // moves the corners to 6 and 3. Two increments of (1, 1, 0) take both scales from (1, 1, 1) to
   // (3, 3, 1). Scaling by (0.5, 2, 1) gives corners 1 and 2. A texture-only scale leaves the
   // corners at 2 and 1.
   const Case cases[] = {
      { "setNewSize( 2, 6 ): X 6, Y 2", []( WOQuad& q ) { q.setNewSize( 2, 6 ); }, Vector( 3, 1, 0 ), Vector( 1, 1, 1 ),
        Vector( 1, 1, 1 ), 3, 1 },
      { "setSizeScale( 3 )", []( WOQuad& q ) { q.setSizeScale( 3 ); }, Vector( 2, 1, 0 ), Vector( 3, 3, 1 ),
        Vector( 1, 1, 1 ), 6, 3 },
      { "increment by (1, 1, 0) twice",
        []( WOQuad& q ) {
           q.incrementScaleOfBothSizeAndTexture( Vector( 1, 1, 0 ) );
           q.incrementScaleOfBothSizeAndTexture( Vector( 1, 1, 0 ) );
        },
        Vector( 2, 1, 0 ), Vector( 3, 3, 1 ), Vector( 3, 3, 1 ), 6, 3 },
      { "setScaleOfBothSizeAndTexture( (0.5, 2, 1) )",
        []( WOQuad& q ) { q.setScaleOfBothSizeAndTexture( Vector( 0.5f, 2, 1 ) ); }, Vector( 2, 1, 0 ),
        Vector( 0.5f, 2, 1 ), Vector( 0.5f, 2, 1 ), 1, 2 },
      { "the quad's setScaleOfTexture( (2, 0.5, 1) )",
        []( WOQuad& q ) { quadOf( q ).setScaleOfTexture( Vector( 2, 0.5f, 1 ) ); }, Vector( 2, 1, 0 ),
        Vector( 1, 1, 1 ), Vector( 2, 0.5f, 1 ), 2, 1 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      std::unique_ptr< WOQuad > wo( quietly( [] { return WOQuad::New( qoXY, 4, 2, Vector( 1, 1, 1 ), true, true, false ); } ) );
      c.op( *wo );
      IndexedGeometryQuad& q = quadOf( *wo );
      EXPECT_VEC( q.getXYDim(), c.halfSizes );
      EXPECT_VEC( q.getSizeScale(), c.sizeScale );
      EXPECT_VEC( q.getTextureScale(), c.textureScale );
      const GLfloat* v = q.getVertices();
      for( int i = 0; i < 4; ++i )
      {
         EXPECT_FLOAT_EQ( std::fabs( v[3 * i] ), c.cornerX ) << "corner " << i;
         EXPECT_FLOAT_EQ( std::fabs( v[3 * i + 1] ), c.cornerY ) << "corner " << i;
      }
      // Texture coordinates spread about 0.5 by the texture scale.
      const GLfloat* uv = q.getTextureCoords();
      ASSERT_NE( uv, nullptr );
      for( int i = 0; i < 4; ++i )
      {
         EXPECT_FLOAT_EQ( std::fabs( uv[2 * i] - 0.5f ), c.textureScale.x / 2 );
         EXPECT_FLOAT_EQ( std::fabs( uv[2 * i + 1] - 0.5f ), c.textureScale.y / 2 );
      }
      // ... and reach the buffer the 3.2+ drawing reads.
      GLfloat sent[8] = {};
      glBindBuffer( GL_ARRAY_BUFFER, q.getTextureBuffer() );
      glGetBufferSubData( GL_ARRAY_BUFFER, 0, sizeof( sent ), sent );
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
      for( int i = 0; i < 8; ++i )
         EXPECT_FLOAT_EQ( sent[i], uv[i] ) << "texture coordinate " << i << " in the buffer";
      // The model's box (used by culling and picking) spans the corners as they are now.
      EXPECT_VEC( wo->getModel()->getBoundingBox().getlxlylz(), Vector( 2 * c.cornerX, 2 * c.cornerY, 0 ) );
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ---- Planes ------------------------------------------------------------------------------------

TEST( WOQuad, APlaneQuadLiesInItsPlaneAndComesBackToIt )
{
   QUAD_CONTEXT( GLContextKind::Core33 );
   // An arbitrary target plane with a non-unit normal, used to move the quad away before it is
   // reset.
   const NyraGeometryPlane elsewhere( 1, -2, 0.5f, -3 );
   // Includes non-unit normals. (0, 0, -2, 4) must be stored as normal (0, 0, -1) with
   // displacement 2, and (3, 0, 4, 10) as (0.6, 0, 0.8) with displacement 2.
   for( const NyraGeometryPlane& plane :
        { NyraGeometryPlane( 0, 0, 1, 0 ), NyraGeometryPlane( 0, 1, 0, 3 ), NyraGeometryPlane( 1, 1, 0, 2 ),
          NyraGeometryPlane( 0, 0, -1, 4 ), NyraGeometryPlane( 0, 0, -2, 4 ), NyraGeometryPlane( 3, 0, 4, 10 ) } )
   {
      SCOPED_TRACE( plane.toString() );
      std::unique_ptr< WOQuad > wo( quietly( [&] { return WOQuad::New( plane, 2, 3 ); } ) );
      const Vector unit = plane.getNormal() / plane.getNormal().magnitude();
      EXPECT_VEC( wo->getInitialPlaneNormal(), unit );
      EXPECT_NEAR( wo->getInitialPlaneDisplacement(), plane.getDisplacement() / plane.getNormal().magnitude(), 1e-5f )
         << "the same plane with the normal made unit";
      expectInPlane( *wo, plane );
      EXPECT_VEC( wo->getModel()->getDisplayMatrix().getZ(), unit ) << "the quad faces along the normal";

      wo->setToPlane( elsewhere );
      expectInPlane( *wo, elsewhere );
      EXPECT_VEC( wo->getInitialPlaneNormal(), unit ) << "setToPlane keeps the initial plane";

      // resetToPlane must bring back both the corners and the facing recorded at construction, not
      // just the position.
      wo->resetToPlane();
      expectInPlane( *wo, plane );
      EXPECT_VEC( wo->getModel()->getDisplayMatrix().getZ(), unit );
   }
}

TEST( WOQuad, QuadsInEachOrientationTurnTheirOwnNormalOntoThePlane )
{
   QUAD_CONTEXT( GLContextKind::Core33 );
   // The normal has length 3, so every corner must end up at distance 6 / 3 = 2 along (-1, 2, 2) /
   // 3.
   const NyraGeometryPlane plane( -1, 2, 2, 6 );
   for( QuadOrientation o : { qoXY, qoXZ, qoYZ } )
   {
      SCOPED_TRACE( o );
      std::unique_ptr< WOQuad > wo( quietly( [&] { return WOQuad::New( o, 2, 3, Vector( 1, 1, 1 ), true, true, false ); } ) );
      wo->setToPlane( plane );
      expectInPlane( *wo, plane );
      wo->resetToPlane();
      // For all three orientations the reset leaves every corner in z = 0. This shows the quad's
      // own facing, not a fixed axis, is what gets turned onto the plane.
      expectInPlane( *wo, NyraGeometryPlane( 0, 0, 1, 0 ) ); // made without a plane: back to z = 0
   }
}

TEST( WOQuad, APlaneWithoutNormalWarnsAndLeavesTheQuad )
{
   QUAD_CONTEXT( GLContextKind::Core33 );
   testing::internal::CaptureStdout();
   // A zero normal gives no direction to turn onto, so the quad is left as built in z = 0 and a
   // warning is printed.
   std::unique_ptr< WOQuad > wo( WOQuad::New( NyraGeometryPlane( 0, 0, 0, 5 ), 2, 2 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << out;
   EXPECT_NE( out.find( "the quad stays where it is...\n" ), std::string::npos ) << out;
   expectInPlane( *wo, NyraGeometryPlane( 0, 0, 1, 0 ) );
   EXPECT_VEC( wo->getInitialPlaneNormal(), Vector( 0, 0, 1 ) );
   EXPECT_FLOAT_EQ( wo->getInitialPlaneDisplacement(), 0 );
   // Moves to y = 2 first, so the next call, which also has a zero normal, can be seen to leave
   // the quad there rather than reset it.
   wo->setToPlane( NyraGeometryPlane( 0, 1, 0, 2 ) );
   quietly( [&] { wo->setToPlane( NyraGeometryPlane( 0, 0, 0, 1 ) ); } );
   expectInPlane( *wo, NyraGeometryPlane( 0, 1, 0, 2 ) );
}

// ---- Drawn and picked -----------------------------------------------------------------------

namespace
{

// Runs the drawing test once per context kind; the generator names each instance after the
// context.
class QuadOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, QuadOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( QuadOnContext, DrawsAndPicksAtItsSizeAndFollowsTheScale )
{
   QUAD_CONTEXT( GetParam() );
   NyraTest::ModelViewRig rig;
   quietly( [] { ManagerLight::init(); } );
   // No lights: the colour shows through the ambient term.
   ManagerLight::setGlobalAmbientLight( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   // Facing the camera, which looks along +X with Z up: Y runs across the screen.
   WOQuad* plain = quietly( [] { return WOQuad::New( qoYZ, 2, 2, Vector( 1, 0, 0 ), true, true, false ); } );
   // This 2 by 2 quad is centred at z = 3, well clear of the plain quad, which spans -1 to 1 in Y
   // and Z.
   WOQuad* textured = quietly( [] { return WOQuad::New( qoYZ, quadImage(), 2, 2 ); } );
   textured->setPosition( Vector( 0, 0, 3 ) );
   rig.add( plain );
   rig.add( textured );
   // The textured quad would draw with its texture not yet uploaded unless the hand-over comes
   // before the first draw.
   handOverQuadTextures();
   // inside lies within the plain quad's half size of 1, and outside, at y = 1.5, lies beyond it
   // until the quad is scaled.
   const Vector inside( 0, 0.5f, 0.5f ), outside( 0, 1.5f, 0 ), texturedCentre( 0, 0, 3 );
   rig.draw();
   EXPECT_NE( rig.pixelAt( inside ), rig.clear );
   EXPECT_EQ( rig.pixelAt( outside ), rig.clear );
   EXPECT_NE( rig.pixelAt( texturedCentre ), rig.clear );
   const NyraTest::RGB red = rig.pixelAt( inside );
   // A red quad under white ambient should show red well above green.
   EXPECT_GT( red[0], red[1] + 20 ) << "the plain quad shows its colour";
   EXPECT_EQ( rig.pick( inside ), plain );
   EXPECT_EQ( rig.pick( outside ), nullptr );
   EXPECT_EQ( rig.pick( texturedCentre ), textured );

   // A size scale of 2 makes the half extent 2, so y = 1.5 now falls on the quad both when drawn
   // and when picked.
   plain->setSizeScale( 2 );
   rig.draw();
   EXPECT_NE( rig.pixelAt( outside ), rig.clear ) << "the scaled vertices reach the drawing";
   EXPECT_EQ( rig.pick( outside ), plain );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}
