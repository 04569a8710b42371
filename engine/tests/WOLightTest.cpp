// Lights and their registry. Without GL: numbering in registration order,
// leaving the registry on destruction, the first light as the renderer's
// shadow light. On GL (Xvfb): the "LightInfo" bytes at the offsets the
// default material program reports (3.3 core), the fixed-function lights of a
// 2.1 context (state, eye-space position, the GL_MAX_LIGHTS cut), lighting in
// preserveState before and after a light is deleted, the debug sphere, and a
// white quad under a red light; a directional light casting a shadow (core).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "GLSLShaderDefaultGL32.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOLight.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// kRed serves as both colour and diffuse in the lights built by light(); kBlack fills their
// ambient and specular terms.
const nyraColor4f kRed( 1.0f, 0.0f, 0.0f, 1.0f );
const nyraColor4f kBlack( 0.0f, 0.0f, 0.0f, 1.0f );

using NyraTest::quietly;

// Builds a light whose colour and diffuse are both `color`, with black ambient and specular.
// WOLight::New takes colour, diffuse, ambient, specular in that order, as the getters in the first
// test confirm. Creating it registers it with ManagerLight, and the caller must delete it.
WOLight* light( const nyraColor4f& color = kRed )
{
   return WOLight::New( color, color, kBlack, kBlack );
}

// Deletes the lights a test made, last first.
struct Lights
{
   // Lights in creation order, which is also their registration order. Tests index into this to
   // reach the i-th light they made.
   std::vector< WOLight* > all;
   WOLight* add( const nyraColor4f& color = kRed )
   {
      // The light is registered as soon as it is made, so its number is its place among the live
      // lights at that moment.
      all.push_back( light( color ) );
      return all.back();
   }
   // Deletes in reverse creation order, so the registry is emptied from its tail. Lights pushed
   // straight into `all` are deleted here too.
   ~Lights()
   {
      for( auto it = all.rbegin(); it != all.rend(); ++it )
         delete *it;
   }
};

// The renderer with its shadow light open to the test.
class ShadowLightRenderer : public NyraGLRenderer
{
public:
   using NyraGLRendererBase::getShadowCastingLight;
};

// A camera with no parent objects whose update() does nothing. The view matrix a test writes
// through getCameraViewMatrix() is therefore not recomputed by update().
class LightCamera : public Camera
{
public:
   LightCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

// Starts the shader, texture, model-sharing and light managers in that order, with their console
// output suppressed. Tests that call this end with ManagerLight::shutdown().
void startManagers()
{
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
      ManagerLight::init();
   } );
}

// Empties the GL error queue and returns the first error found, or GL_NO_ERROR if there was none.
// Draining the whole queue keeps a stale error from failing a later check.
GLenum drainGLErrors()
{
   GLenum first = GL_NO_ERROR;
   for( GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError() )
      if( first == GL_NO_ERROR )
         first = e;
   return first;
}

// A quad in the plane x = 0, 4 x 4, facing -X.
const char* const kQuadOBJ = "v 0 -2 -2\nv 0 2 -2\nv 0 2 2\nv 0 -2 2\nvn -1 0 0\nf 1//1 4//1 3//1 2//1\n";

// Makes an object from a model file at unit scale with flat shading. The model arrives
// asynchronously, so pending shared model data is loaded once per millisecond until the callback
// has fired or 30 seconds have passed. The object is returned even on timeout, after the
// expectation has already failed.
WO* loadModel( const std::string& file )
{
   int arrived = 0;
   // The callback must be set right after creation so that no arrival is missed while polling.
   WO* wo = quietly( [&] { return WO::New( file, Vector( 1, 1, 1 ), mstFLAT ); } );
   wo->upon_async_model_loaded( [&] { ++arrived; } );
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( arrived == 0 && std::chrono::steady_clock::now() < end )
   {
      quietly( [] { ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(); } );
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   EXPECT_EQ( arrived, 1 ) << file << " did not arrive";
   return wo;
}

using RGB = std::array< int, 3 >;

} // namespace

// ---- Without GL -------------------------------------------------------------------------------

TEST( WOLight, StartsWithItsDefaultsAndRegistersInOrder )
{
   // A fresh registry holds no lights and reports -1 as its last light number.
   EXPECT_EQ( ManagerLight::getNumLightsTotal(), 0u );
   EXPECT_EQ( ManagerLight::getLastLightNumber(), -1 );
   Lights lights;
   const nyraColor4f amb( 0.1f, 0.2f, 0.3f, 1.0f ), spec( 0.4f, 0.5f, 0.6f, 1.0f ), diff( 0.7f, 0.8f, 0.9f, 1.0f );
   // Distinct ambient, specular and diffuse values show which constructor argument lands in which
   // getter.
   WOLight* first = WOLight::New( kRed, diff, amb, spec );
   lights.all.push_back( first );
   EXPECT_EQ( first->getLight(), 0 );
   EXPECT_EQ( first->getLightEnum(), static_cast< GLenum >( GL_LIGHT0 ) );
   EXPECT_EQ( first->getColor().r, 1.0f );
   EXPECT_EQ( first->getDiffuse().g, 0.8f );
   EXPECT_EQ( first->getAmbient().b, 0.3f );
   EXPECT_EQ( first->getSpecular().r, 0.4f );
   // Defaults: a point light that casts no shadow, attenuation 1 constant with no linear or
   // quadric term, drawn in the light render order, never frustum-culled, and with a model that
   // has no shared model data.
   EXPECT_TRUE( first->isPointLight() );
   EXPECT_FALSE( first->isShadowGenerator() );
   EXPECT_EQ( first->getConstantAttenuation(), 1.0f );
   EXPECT_EQ( first->getLinearAttenuation(), 0.0f );
   EXPECT_EQ( first->getQuadricAttenuation(), 0.0f );
   EXPECT_EQ( first->renderOrderType, roLIGHT );
   EXPECT_FALSE( first->useFrustumCulling );
   ASSERT_NE( first->getModel(), nullptr );
   EXPECT_EQ( first->getModel()->getModelDataShared(), nullptr );

   // Three more lights take numbers 1, 2 and 3 after the first light's 0.
   for( int i = 1; i < 4; ++i )
      EXPECT_EQ( lights.add()->getLight(), i ) << "numbered in registration order";
   EXPECT_EQ( ManagerLight::getNumLightsTotal(), 4u );
   EXPECT_EQ( ManagerLight::getLights(), lights.all );

   // The point and directional setters exclude each other: setting one clears the other.
   first->isDirectionalLight( true );
   EXPECT_FALSE( first->isPointLight() );
   first->isPointLight( true );
   EXPECT_FALSE( first->isDirectionalLight() );
}

TEST( WOLight, ADestroyedLightLeavesTheRegistry )
{
   WOLight* a = light();
   WOLight* b = light();
   WOLight* c = light();
   // Removing the middle light keeps the others in their original order.
   delete b;
   EXPECT_EQ( ManagerLight::getLights(), ( std::vector< WOLight* >{ a, c } ) );
   // Both remaining lights are visible, so both count as on even though no GL context exists.
   ManagerLight::synchronizeLights( LightCamera() ); // no context: nothing drawn, nothing touched
   EXPECT_EQ( ManagerLight::getNumLightsOn(), 2 );
   delete a;
   delete c;
   // Once the last light is gone, every count resets to its empty value.
   EXPECT_EQ( ManagerLight::getNumLightsTotal(), 0u );
   EXPECT_EQ( ManagerLight::getNumLightsOn(), 0 );
   EXPECT_EQ( ManagerLight::getLastLightNumber(), -1 );
   WOLight* d = light();
   EXPECT_EQ( d->getLight(), 0 ) << "an emptied registry numbers from 0 again";
   // shutdown empties the registry even while d is still alive.
   ManagerLight::shutdown();
   EXPECT_EQ( ManagerLight::getNumLightsTotal(), 0u );
   delete d; // after clearAllLights: leaving an empty registry is harmless
}

TEST( WOLight, TheShadowLightIsTheFirstRegisteredAndNoneWithoutLights )
{
   // With no light registered, there is no shadow-casting light.
   ShadowLightRenderer renderer;
   EXPECT_FALSE( renderer.getShadowCastingLight().has_value() );
   WOLight* l = light();
   // The first light is made directional and placed at (1, 2, 30). The second stays a default
   // point light.
   l->setPosition( Vector( 1, 2, 30 ) );
   l->isDirectionalLight( true );
   WOLight* second = light();
   // The shadow light is the first one registered, not the most recent.
   auto shadow = renderer.getShadowCastingLight();
   ASSERT_TRUE( shadow.has_value() );
   EXPECT_EQ( shadow->position, Vector( 1, 2, 30 ) );
   EXPECT_TRUE( shadow->directional );
   EXPECT_EQ( shadow->displayMatrix.getX(), Vector( -1, 0, 0 ) ) << "looks along the rays, away from the light";
   // The light's display matrix keeps +Z as its up axis.
   EXPECT_EQ( shadow->displayMatrix.getZ(), Vector( 0, 0, 1 ) );
   delete l;
   // After the first light is deleted, the point light becomes the shadow light.
   shadow = renderer.getShadowCastingLight();
   ASSERT_TRUE( shadow.has_value() );
   EXPECT_FALSE( shadow->directional ) << "the deleted light is gone; the next one casts";
   delete second;
   EXPECT_FALSE( renderer.getShadowCastingLight().has_value() );
}

// ---- The "LightInfo" block (3.3 core) -------------------------------------------------------

namespace
{
// Byte offsets inside the LightInfo uniform block; -1 means the value was not read. `stride` is
// the array stride of the light positions.
struct BlockOffsets
{
   GLint pos = -1, irgb = -1, ambient = -1, count = -1, stride = -1;
};

// Looks up four uniforms of the default material program by name and asks GL for their block
// offsets and array strides. Only the position array's stride is kept. The shader copy is freed on
// return.
BlockOffsets defaultProgramOffsets()
{
   std::unique_ptr< GLSLShaderDefaultGL32 > shader( ManagerShader::getDefaultShaderCopy() );
   const GLuint program = shader->getHandle();
   const char* names[] = { "PosEyeSpace[0]", "Irgb[0]", "GlobalAmbient", "NumActiveLights" };
   GLuint indices[4];
   // Names the first element of each array, because GL reports an array uniform's offset and
   // stride through that element.
   glGetUniformIndices( program, 4, names, indices );
   GLint offsets[4] = { -1, -1, -1, -1 }, strides[4] = {};
   glGetActiveUniformsiv( program, 4, indices, GL_UNIFORM_OFFSET, offsets );
   glGetActiveUniformsiv( program, 4, indices, GL_UNIFORM_ARRAY_STRIDE, strides );
   return { offsets[0], offsets[1], offsets[2], offsets[3], strides[0] };
}

// The bytes of the buffer bound to the light binding point.
std::vector< unsigned char > lightBlockBytes()
{
   // Finds the buffer bound to LightInfo's indexed uniform binding point, reads all of it back,
   // and unbinds the generic target afterwards.
   GLint buffer = 0;
   glGetIntegeri_v( GL_UNIFORM_BUFFER_BINDING, ManagerShader::getUniformBlockBindingLightInfo(), &buffer );
   EXPECT_NE( buffer, 0 );
   glBindBuffer( GL_UNIFORM_BUFFER, static_cast< GLuint >( buffer ) );
   GLint size = 0;
   glGetBufferParameteriv( GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size );
   // At least 276 bytes: the light count is an int at offset 272, so the block must reach at least
   // 272 + 4.
   EXPECT_GE( size, 276 );
   std::vector< unsigned char > bytes( static_cast< size_t >( size ) );
   glGetBufferSubData( GL_UNIFORM_BUFFER, 0, size, bytes.data() );
   glBindBuffer( GL_UNIFORM_BUFFER, 0 );
   return bytes;
}

// Copies 16 bytes at `offset` into four floats. memcpy avoids misaligned or type-punned reads. The
// caller must keep offset + 16 within the buffer.
std::array< float, 4 > vec4At( const std::vector< unsigned char >& bytes, size_t offset )
{
   std::array< float, 4 > v{};
   std::memcpy( v.data(), bytes.data() + offset, sizeof( v ) );
   return v;
}

// Reads one int at `offset` the same way as vec4At, with the same bounds rule.
int intAt( const std::vector< unsigned char >& bytes, size_t offset )
{
   int v = 0;
   std::memcpy( &v, bytes.data() + offset, sizeof( v ) );
   return v;
}
} // namespace

TEST( WOLightGL, TheBlockCarriesTheVisibleLightsAtTheProgramsOffsets )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   ASSERT_NE( ManagerLight::getUniformBlockLightInfo(), nullptr );
   const BlockOffsets off = defaultProgramOffsets();
   // Expected layout: eight vec4 positions at 0..127 with stride 16, eight vec4 colours at
   // 128..255, the global ambient at 256 and the light count at 272. Eight slots means at most
   // eight lights are published.
   EXPECT_EQ( off.pos, 0 );
   EXPECT_EQ( off.irgb, 128 );
   EXPECT_EQ( off.ambient, 256 );
   EXPECT_EQ( off.count, 272 );
   EXPECT_EQ( off.stride, 16 );

   LightCamera cam;
   // An identity view means a point light's eye-space position is its world position with w = 1.
   cam.getCameraViewMatrix() = Mat4(); // identity view: eye space is world space
   // Each index gets its own red and blue values, so a slot's colour shows which light filled it.
   auto colour = []( int i ) { return nyraColor4f( i / 10.0f, 0.5f, 1.0f - i / 10.0f, 1.0f ); };

   struct Case
   {
      const char* name;
      int lights;
      std::vector< int > invisible;
      // Visible lights fill the slots in registration order. Invisible ones are skipped without
      // leaving gaps.
      std::vector< int > published; // light index per slot
   };
   const Case cases[] = {
      { "two lights, the first invisible", 2, { 0 }, { 1 } },
      { "nine visible lights: the first eight", 9, {}, { 0, 1, 2, 3, 4, 5, 6, 7 } },
      { "none visible", 3, { 0, 1, 2 }, {} },
      { "three, the middle invisible", 3, { 1 }, { 0, 2 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      Lights lights;
      for( int i = 0; i < c.lights; ++i )
      {
         WOLight* l = lights.add( colour( i ) );
         // Light i is placed at (i, 0, 100), so slot k should read (published[k], 0, 100, 1).
         l->setPosition( Vector( static_cast< float >( i ), 0, 100 ) );
      }
      for( int i : c.invisible )
         lights.all[static_cast< size_t >( i )]->isVisible = false;
      ManagerLight::synchronizeLights( cam );
      const auto bytes = lightBlockBytes();
      // Both the block's count and getNumLightsOn() equal the number of published lights. With
      // nine visible lights, both stop at eight.
      EXPECT_EQ( intAt( bytes, 272 ), static_cast< int >( c.published.size() ) );
      EXPECT_EQ( ManagerLight::getNumLightsOn(), static_cast< int >( c.published.size() ) );
      for( size_t slot = 0; slot < c.published.size(); ++slot )
      {
         const int i = c.published[slot];
         EXPECT_EQ( vec4At( bytes, 16 * slot ), ( std::array< float, 4 >{ static_cast< float >( i ), 0, 100, 1 } ) )
            << "slot " << slot;
         const nyraColor4f col = colour( i );
         EXPECT_EQ( vec4At( bytes, 128 + 16 * slot ), ( std::array< float, 4 >{ col.r, col.g, col.b, col.a } ) );
      }
      // Until setGlobalAmbientLight is called, the block carries a 0.3 grey ambient.
      EXPECT_EQ( vec4At( bytes, 256 ), ( std::array< float, 4 >{ 0.3f, 0.3f, 0.3f, 1.0f } ) );
   }

   // A directional light sends its look direction with w = 0, seen by the view.
   {
      Lights lights;
      WOLight* sun = lights.add();
      sun->isDirectionalLight( true );
      sun->setPosition( Vector( 5, 5, 5 ) );
      ManagerLight::setGlobalAmbientLight( nyraColor4f( 0.1f, 0.1f, 0.1f, 1.0f ) );
      ManagerLight::synchronizeLights( cam );
      auto bytes = lightBlockBytes();
      // The sun is at (5, 5, 5), yet the slot reads (1, 0, 0, 0): its look direction with w = 0,
      // not its position.
      EXPECT_EQ( vec4At( bytes, 0 ), ( std::array< float, 4 >{ 1, 0, 0, 0 } ) );
      EXPECT_EQ( vec4At( bytes, 256 ), ( std::array< float, 4 >{ 0.1f, 0.1f, 0.1f, 1.0f } ) );
      Mat4 view;
      view.setPosition( Vector( 0, 0, -10 ) );
      cam.getCameraViewMatrix() = view;
      sun->isPointLight( true );
      sun->setPosition( Vector( 0, 0, 100 ) );
      ManagerLight::synchronizeLights( cam );
      bytes = lightBlockBytes();
      // The view translates by -10 along Z, so a point light at z = 100 lands at 100 - 10 = 90 in
      // eye space.
      EXPECT_EQ( vec4At( bytes, 0 ), ( std::array< float, 4 >{ 0, 0, 90, 1 } ) ) << "the full view product";
   }
   EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Shutting down here lets the next test start with an empty registry.
   ManagerLight::shutdown();
}

// ---- Fixed-function lights (2.1) ------------------------------------------------------------

TEST( WOLightGL, CompatibilityDrivesTheVisibleLightsBelowTheLimit )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   // A 2.1 context has no LightInfo uniform block; lights go through fixed-function state instead.
   EXPECT_EQ( ManagerLight::getUniformBlockLightInfo(), nullptr );
   LightCamera cam;
   {
      Lights lights;
      const nyraColor4f diff( 0.25f, 0.5f, 0.75f, 1.0f );
      for( int i = 0; i < 3; ++i )
      {
         WOLight* l = WOLight::New( kRed, diff, kBlack, kBlack );
         lights.all.push_back( l );
      }
      lights.all[0]->setPosition( Vector( 1, 2, 3 ) );
      lights.all[1]->isVisible = false;
      // With the middle light hidden, the two visible lights take GL_LIGHT0 and GL_LIGHT1 and
      // GL_LIGHT2 stays off.
      ManagerLight::synchronizeLights( cam );
      EXPECT_TRUE( glIsEnabled( GL_LIGHTING ) );
      EXPECT_TRUE( glIsEnabled( GL_LIGHT0 ) );
      EXPECT_TRUE( glIsEnabled( GL_LIGHT1 ) );
      EXPECT_FALSE( glIsEnabled( GL_LIGHT2 ) );
      EXPECT_EQ( ManagerLight::getLastLightNumber(), 1 );
      EXPECT_EQ( lights.all[2]->getLight(), 1 ) << "renumbered by its place among the visible";
      EXPECT_EQ( ManagerLight::getNumLightsOn(), 2 );

      // Positions go through the model-view matrix loaded when they are issued.
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
      glTranslatef( 0, 0, -10 );
      // GL stores each light position transformed by the current model-view matrix. Light 0 at (1,
      // 2, 3) under a -10 Z translation reads back as (1, 2, -7, 1).
      ManagerLight::syncLightPositionsFromWOToOpenGL();
      GLfloat p[4] = {}, d[4] = {}, att = 0;
      glGetLightfv( GL_LIGHT0, GL_POSITION, p );
      EXPECT_EQ( ( std::array< float, 4 >{ p[0], p[1], p[2], p[3] } ), ( std::array< float, 4 >{ 1, 2, -7, 1 } ) );
      // GL_LIGHT1 now belongs to the third light, so it carries that light's diffuse colour.
      glGetLightfv( GL_LIGHT1, GL_DIFFUSE, d );
      EXPECT_EQ( ( std::array< float, 4 >{ d[0], d[1], d[2], d[3] } ), ( std::array< float, 4 >{ 0.25f, 0.5f, 0.75f, 1 } ) );
      // The attenuation setter writes to GL immediately; no synchronize call is needed before
      // reading it back.
      lights.all[0]->setLinearAttenuation( 0.5f );
      glGetLightfv( GL_LIGHT0, GL_LINEAR_ATTENUATION, &att );
      EXPECT_EQ( att, 0.5f );

      // A directional light's position is its look direction with w = 0.
      lights.all[0]->isDirectionalLight( true );
      glLoadIdentity();
      // With a directional light, setting a position writes the look direction (1, 0, 0, 0) at
      // once, and the (4, 4, 4) position is not used.
      lights.all[0]->setPosition( Vector( 4, 4, 4 ) );
      glGetLightfv( GL_LIGHT0, GL_POSITION, p );
      EXPECT_EQ( ( std::array< float, 4 >{ p[0], p[1], p[2], p[3] } ), ( std::array< float, 4 >{ 1, 0, 0, 0 } ) );
      EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) );
   }

   // More visible lights than GL_MAX_LIGHTS: the lights beyond it drive nothing.
   const int maxLights = ManagerLight::getMaxFixedFunctionLights();
   // GL 2.1 requires at least eight fixed-function lights.
   ASSERT_GE( maxLights, 8 );
   Lights many;
   for( int i = 0; i < maxLights + 3; ++i )
      many.add();
   ManagerLight::synchronizeLights( cam );
   ManagerLight::syncLightPositionsFromWOToOpenGL();
   // The last light sits past GL_MAX_LIGHTS. Changing its diffuse must not produce an invalid-enum
   // error.
   many.all.back()->setDiffuse( kRed );
   EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) ) << "no invalid enum for lights past the limit";
   for( int i = 0; i < maxLights; ++i )
      EXPECT_TRUE( glIsEnabled( static_cast< GLenum >( GL_LIGHT0 + i ) ) ) << i;
   // getNumLightsOn() counts every visible light, including those beyond the fixed-function limit.
   EXPECT_EQ( ManagerLight::getNumLightsOn(), maxLights + 3 );
   ManagerLight::shutdown();
}

TEST( WOLightGL, PreserveStateLightsUpOnlyWhileALightIsRegistered )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   struct Case
   {
      bool lightExists;
      bool globalAmbient;
      bool lighting;
   };
   // Lighting and colour material are on when a light exists or the global ambient flag is set.
   // After the light is deleted, only the flag keeps lighting on.
   const Case cases[] = { { false, false, false }, { true, false, true }, { false, true, true }, { true, true, true } };
   for( const Case& c : cases )
   {
      ManagerOpenGLState::globalAmbient = c.globalAmbient;
      // With no light, l is null and the later delete does nothing.
      WOLight* l = c.lightExists ? light() : nullptr;
      ManagerOpenGLState::preserveState();
      EXPECT_EQ( glIsEnabled( GL_LIGHTING ), c.lighting ) << c.lightExists << c.globalAmbient;
      EXPECT_EQ( glIsEnabled( GL_COLOR_MATERIAL ), c.lighting );
      delete l;
      ManagerOpenGLState::preserveState();
      EXPECT_EQ( glIsEnabled( GL_LIGHTING ), c.globalAmbient ) << "after the light is deleted";
   }
   // globalAmbient is static state, so it is reset here to keep it from leaking into later tests.
   ManagerOpenGLState::globalAmbient = false;
}

// ---- Drawn ------------------------------------------------------------------------------------

class WOLightOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

// Runs the drawn test once on a 3.3 core context and once on a 2.1 compatibility context, each
// named after its kind.
INSTANTIATE_TEST_SUITE_P( Contexts, WOLightOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( WOLightOnContext, AWhiteQuadUnderARedLightIsRedAndAmbientOnlyWithoutIt )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   NyraTest::ScopedTestWorld scopedWorld;
   // The quad is written into the temporary directory and loaded by its bare file name below.
   std::ofstream( tmp.file( "quad.obj" ) ) << kQuadOBJ;
   startManagers();
   Axes::isVisible = false;
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();

   LightCamera cam;
   // The quad lies in x = 0 facing -X, so the centre pixel shows it. The red light at x = -5 sits
   // between the camera and the quad.
   cam.setPosition( Vector( -10, 0, 0 ) ); // looking along +X at the quad
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   WorldList world( true );
   WOLight* red = WOLight::New( kRed, kRed, kBlack, kBlack );
   red->setPosition( Vector( -5, 0, 0 ) );
   world.push_back( red );
   WO* quad = loadModel( "quad.obj" );
   world.push_back( quad );

   // Clears to black, sets up the camera, draws the world and returns the centre pixel's RGB.
   auto frame = [&] {
      glClearColor( 0, 0, 0, 1 );
      quietly( [&] {
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
      return pixelAt< 3 >( W / 2, H / 2 );
   };
   const RGB lit = frame();
   // A white surface under a red light should read strongly red, with green and blue low and about
   // equal.
   EXPECT_GT( lit[0], 150 ) << lit[0] << " " << lit[1] << " " << lit[2];
   EXPECT_GT( lit[0], lit[1] + 80 );
   EXPECT_NEAR( lit[1], lit[2], 4 );

   // Hiding the light leaves only ambient light, which is grey: all three channels are about equal
   // and red is far below the lit value.
   red->isVisible = false;
   const RGB ambient = frame();
   EXPECT_LT( ambient[0], lit[0] - 80 ) << ambient[0] << " " << ambient[1] << " " << ambient[2];
   EXPECT_NEAR( ambient[0], ambient[1], 4 ) << "grey: ambient only";
   EXPECT_NEAR( ambient[1], ambient[2], 4 );

   // The debug sphere draws without a GL error on either context.
   red->isVisible = true;
   // Turning on lighting mode draws the light's debug sphere in the frame and lets the sphere be
   // drawn for selection.
   ManagerOpenGLState::lightingModeEnabled = true;
   drainGLErrors();
   frame();
   // Draws the sphere for picking with colour (1, 2, 3). Any GL error from either pass shows up in
   // the drain that follows.
   red->getModel()->renderSelection( cam, 1, 2, 3 );
   EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) );
   if( !NyraTest::isCore( GetParam() ) )
   {
      // Under the camera's matrices again (the widget pass leaves its own) with nothing in front.
      renderer->setUpSingleCamera( cam, true );
      glClear( GL_DEPTH_BUFFER_BIT );
      EXPECT_FALSE( red->isOccluded() ) << "nothing in front of it";
   }
   // lightingModeEnabled is static, so it is switched off again before the test ends.
   ManagerOpenGLState::lightingModeEnabled = false;
   // The world list is cleared first so it holds no pointers to the objects deleted next.
   world.clear();
   delete red;
   delete quad;
   ManagerLight::shutdown();
}

// ---- Shadow (core) ------------------------------------------------------------------------------

namespace
{

// A 2 x 2 x 2 cube centred on the origin.
const char* const kCubeOBJ =
   "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
   "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
   "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
   "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";

// A white directional sun up and towards -X: its rays fall towards +X and down at 45 degrees.
WOLight* newSun()
{
   // A white directional light with black ambient and specular.
   const nyraColor4f white( 1.0f, 1.0f, 1.0f, 1.0f );
   WOLight* sun = WOLight::New( white, white, kBlack, kBlack );
   sun->isDirectionalLight( true );
   // towardsSun is (-1, 0, 1)/√2. The pose's third axis is towardsSun × (0, 1, 0) = (-1, 0,
   // -1)/√2. The position (-20, 0, 20) lies 20√2 along towardsSun from the origin.
   const Vector towardsSun = Vector( -1, 0, 1 ).normalizeMe();
   sun->setPose( Mat4( towardsSun, Vector( 0, 1, 0 ), towardsSun.crossProduct( Vector( 0, 1, 0 ) ), Vector( -20, 0, 20 ) ) );
   return sun;
}

// The shadow scene: the sun, a surface read from `surfaceFile` (written with
// `surfaceOBJ`) and the cube at `cubeAt`, in a world that a renderer draws
// for `cam`, which the test places. Made after the window and its temporary
// directory; takes the world and the lights down at its end.
struct SunlitScene
{
   // Writes both model files, starts the managers, hides the axes, then builds the renderer, the
   // sun, the surface and the cube. The world holds them in the order sun, surface, cube. The
   // members below are initialised before this body runs.
   SunlitScene( const NyraTest::ScopedTempDir& tmp, const std::string& surfaceFile, const char* surfaceOBJ,
                const Vector& cubeAt )
   {
      std::ofstream( tmp.file( surfaceFile ) ) << surfaceOBJ;
      std::ofstream( tmp.file( "cube.obj" ) ) << kCubeOBJ;
      startManagers();
      Axes::isVisible = false;
      renderer.reset( quietly( [] { return NyraGLRenderer::New(); } ) );
      sun = newSun();
      world.push_back( sun );
      surface = loadModel( surfaceFile );
      cube = loadModel( "cube.obj" );
      cube->setPosition( cubeAt );
      world.push_back( surface );
      world.push_back( cube );
   }
   // Clears the world before deleting the three objects it listed, then shuts down the light
   // manager.
   ~SunlitScene()
   {
      world.clear();
      delete sun;
      delete surface;
      delete cube;
      ManagerLight::shutdown();
   }
   // Copying is deleted because the destructor deletes raw pointers; a copy would delete them
   // twice.
   SunlitScene( const SunlitScene& ) = delete;
   SunlitScene& operator=( const SunlitScene& ) = delete;

   /// Draws one frame into the back buffer, cleared to black.
   void frame()
   {
      glClearColor( 0, 0, 0, 1 );
      // Unlike the earlier frame lambda, this draws through renderSingular, which takes the camera
      // and the world in one call.
      quietly( [&] { renderer->renderSingular( cam, world ); } );
   }

   LightCamera cam;
   std::unique_ptr< NyraGLRenderer > renderer;
   WorldList world{ true };
   WOLight* sun = nullptr;
   WO* surface = nullptr;
   WO* cube = nullptr;
};

} // namespace

// The wall in x = 0 faces the camera; the cube at x = -3 sits between them. A ray leaving the
// cube's centre moves 3 along +X to reach the wall and drops 3 on the way, so the shadow centres
// on (0, 0, -3).
TEST( WOLightGL, ADirectionalLightMakesACubeCastADarkerPatchOnAPlane )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   NyraTest::ScopedTestWorld scopedWorld;
   // A wall in the plane x = 0 facing the camera, which looks along +X from 10 in front of it.
   // The sun up and behind the camera: rays fall towards +X and down, so the
   // cube's shadow lies on the wall around (0, 0, -3), below the cube as seen.
   SunlitScene scene( tmp, "plane.obj",
                      "v 0 -20 -20\nv 0 20 -20\nv 0 20 20\nv 0 -20 20\nvn -1 0 0\nf 1//1 4//1 3//1 2//1\n",
                      Vector( -3, 0, 0 ) );
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   scene.cam.setPosition( Vector( -10, 0, 0 ) );

   // The shadowed sample is 56 pixels below the centre and the open sample 56 above it, both on
   // the wall and away from the cube's own image.
   scene.renderer->isUsingShadowMapping( true );
   scene.frame();
   // 56 pixels are 3 units on the wall.
   const RGB shadowed = pixelAt< 3 >( W / 2, H / 2 - 56 ), open = pixelAt< 3 >( W / 2, H / 2 + 56 );
   // Only the red channel is compared, since the light and the surface are white and the channels
   // rise together.
   EXPECT_GT( open[0], shadowed[0] + 40 ) << "open " << open[0] << ", in the shadow " << shadowed[0];
   EXPECT_GT( shadowed[0], 10 ) << "ambient light remains in the shadow";

   scene.renderer->isUsingShadowMapping( false );
   // With shadow mapping off, the same pixel must match the open one to within 4.
   scene.frame();
   const RGB noShadow = pixelAt< 3 >( W / 2, H / 2 - 56 );
   EXPECT_NEAR( noShadow[0], open[0], 4 ) << "without shadow mapping the patch is lit like the rest";
   EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( WOLightGL, ACameraLookingStraightDownSeesTheCubesShadowOnTheGround )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   NyraTest::ScopedTestWorld scopedWorld;
   // The ground z = 0, facing up. Model files are read as y-up and turned to z-up: a plane
   // written at z = 0 would stand on edge in the plane y = 0 and be seen edge-on from above.
   // The cube at height 3 casts its shadow around (3, 0, 0); (-3, 0, 0) lies in the open.
   SunlitScene scene( tmp, "ground.obj",
                      "v -20 0 -20\nv -20 0 20\nv 20 0 20\nv 20 0 -20\nvn 0 1 0\nf 1//1 2//1 3//1 4//1\n",
                      Vector( 0, 0, 3 ) );
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();

   // 10 above the ground, looking straight down with +X up on the screen.
   scene.cam.setPosition( Vector( 0, 0, 10 ) );
   // The camera is 10 above the ground, looking along -Z with +X as its up axis, so world +X runs
   // up the screen.
   scene.cam.setDisplayMatrix( Mat4( Vector( 0, 0, -1 ), Vector( 0, 1, 0 ), Vector( 1, 0, 0 ) ) );
   // Runs without shadows first and then with them, checking both that the ground is drawn and
   // that only the second run darkens the patch.
   for( const bool shadows : { false, true } )
   {
      scene.renderer->isUsingShadowMapping( shadows );
      scene.frame();
      // 56 pixels are 3 units on the ground.
      const RGB shadowed = pixelAt< 3 >( W / 2, H / 2 + 56 ), open = pixelAt< 3 >( W / 2, H / 2 - 56 );
      EXPECT_GT( open[0], 60 ) << "shadow mapping " << shadows << ": the lit ground is drawn";
      // A pixel near the window corner must be lit too, showing the ground covers the whole view.
      EXPECT_GT( pixelAt< 3 >( 5, 5 )[0], 60 ) << "shadow mapping " << shadows << ": the ground fills the view";
      if( shadows )
      {
         EXPECT_GT( open[0], shadowed[0] + 40 ) << "open " << open[0] << ", in the shadow " << shadowed[0];
         EXPECT_GT( shadowed[0], 10 ) << "ambient light remains in the shadow";
      }
      else
         EXPECT_NEAR( shadowed[0], open[0], 4 ) << "without shadow mapping the patch is lit like the rest";
   }
   // Any GL error raised by either pass fails here.
   EXPECT_EQ( drainGLErrors(), static_cast< GLenum >( GL_NO_ERROR ) );
}
