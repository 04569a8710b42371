// The texture viewer and depth-map widgets on a 1280 x 720 core context: the
// height that keeps the texture's aspect ratio at creation and after resizes,
// the vertical layouts, the planes of depth viewers, focus and event flags,
// textures and windows with a zero side, and the depth map's grey level read
// back from the back buffer; on a 2.1 compatibility context the fixed-function
// drawing. The invalid layout runs without a window (it aborts).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "GLSLShaderDefaultOrthoWOGUIDepthMapGL32.h"
#include "MGLGUI.h"
#include "MGLGUIDepthMap.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "Tex.h"
#include "TexDataShared.h"
#include "WOGUIDepthMap.h"
#include "WOGUITextureViewer.h"
#include "WidgetTestUtil.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;

namespace
{

// The window size in pixels; the window macro below opens exactly this size, and pixelAtUnits and
// drawFrame convert window units with it.
constexpr int W = 1280, H = 720;

WorldContainer& world()
{
   // Every widget in these tests is pushed into this container, so renderGUI in drawFrame draws
   // it.
   return *NyraTest::testGLView().getWorldContainer();
}

// A w x h GL texture of the given format (data may be null), sampled without mipmaps.
Tex makeTex( int w, int h, GLint internalFormat, GLenum format, GLenum type, const void* data )
{
   GLuint name = 0;
   glGenTextures( 1, &name );
   glBindTexture( GL_TEXTURE_2D, name );
   // Rows are read tightly packed: with the default alignment of 4, a row of three RGB texels (9
   // bytes) would be read with padding that the data does not have.
   glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
   glTexImage2D( GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, data );
   // The binding is reset so later GL calls in a test cannot change this texture by accident.
   glBindTexture( GL_TEXTURE_2D, 0 );
   // The GL name carries no size, so the dimensions are set explicitly; the viewers' heights
   // checked below follow from them, e.g. 512 x 256 gives an aspect ratio of 2.
   auto tds = std::make_shared< TexDataShared >( name );
   tds->setTextureDimensions( static_cast< unsigned >( w ), static_cast< unsigned >( h ) );
   Tex t( tds );
   // A nearest filter without mipmaps keeps the texture complete with its single level and shows
   // each texel as one flat colour, which the pixel reads compare against.
   t.setMinFilter( GL_NEAREST );
   t.setMagFilter( GL_NEAREST );
   return t;
}

Tex rgbTex( int w, int h )
{
   // No data: the contents are undefined, and only the size matters to the tests that use it.
   return makeTex( w, h, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, nullptr );
}

// The window depth (0..1) a perspective projection with these planes stores
// for a point at eye distance e.
float windowDepth( float n, float f, float e )
{
   // With n = 1 and f = 11: e = 1 gives 1.2 - 22/10 = -1, so depth 0; e = 11 gives 1.2 - 0.2 = 1,
   // so depth 1; e = 6 gives 1.2 - 0.3667 = 0.8333, so depth about 0.9167.
   const float ndc = ( f + n ) / ( f - n ) - 2.0f * f * n / ( ( f - n ) * e );
   return ( ndc + 1.0f ) / 2.0f;
}

Tex depthTex( int w, int h, float depth )
{
   // Every texel gets the same depth, so any pixel of the widget shows the same value.
   const std::vector< float > d( static_cast< size_t >( w * h ), depth );
   // A 32-bit float depth format, filled from the float vector.
   return makeTex( w, h, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, d.data() );
}

// The pixel at window units (u, v), origin lower left.
std::array< int, 3 > pixelAtUnits( float u, float v )
{
   // Truncates to whole pixels: (0.5, 0.5) reads pixel (640, 360).
   return pixelAt< 3 >( static_cast< int >( u * W ), static_cast< int >( v * H ) );
}

class TextureViewerGL : public ::testing::Test
{
protected:
   void drawFrame()
   {
      // The whole window, so the unit-to-pixel conversion in pixelAtUnits holds.
      glViewport( 0, 0, W, H );
      // Blue background: any pixel no widget covers reads 0, 0, 255, which the "above" and
      // "beside" checks rely on.
      glClearColor( 0, 0, 1, 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
      world().renderGUI( cam );
      // printOpenGLErrors returns how many GL errors it found; each frame must leave none.
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   }
   NyraTest::FixedCamera cam;
};

// Opens a 1280 x 720 core 3.3 window with multisampling off, so widget edges are not blended into
// the pixels read back; the shader and texture managers are initialised before any widget is made,
// and the test world lives until the end of the test.
#define OPEN_WINDOW_AND_WORLD()                                                                                    \
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false,                                                           \
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}",                           \
                             "{SDL_GL_MULTISAMPLESAMPLES=0}" } );                                                  \
   NyraTest::ShaderCacheScope shaderCache;                                                                         \
   ManagerShader::init();                                                                                          \
   ManagerTex::init();                                                                                             \
   NyraTest::ScopedTestWorld scopedWorld

} // namespace

TEST_F( TextureViewerGL, HeightKeepsTheTexturesAspectRatioAtCreationAndAfterResizes )
{
   OPEN_WINDOW_AND_WORLD();
   // The same checks run for a plain viewer and for a depth viewer.
   for( const bool depth : { false, true } )
   {
      SCOPED_TRACE( depth ? "depth viewer" : "plain viewer" );
      const Tex tex = depth ? depthTex( 512, 256, 0.5f ) : rgbTex( 512, 256 );
      // Only the depth viewer is given near and far planes.
      auto planes = depth ? std::optional( std::make_tuple( 1.0f, 10.0f ) ) : std::nullopt;
      WOGUITextureViewer* v = WOGUITextureViewer::New( nullptr, 0.5f, tex, planes );
      world().push_back( v );
      // A depth viewer gets a depth-map model, and a plain one does not.
      EXPECT_EQ( dynamic_cast< MGLGUIDepthMap* >( v->getModelGUI() ) != nullptr, depth );
      // Without setPosition the widget is centred at (0.5, 0.5).
      EXPECT_NEAR( v->getPositionAbs().x, 0.5f, 1e-6f );
      EXPECT_NEAR( v->getPositionAbs().y, 0.5f, 1e-6f );

      EXPECT_NEAR( v->getWidthGUI(), 0.5f, 1e-6f );
      // Height is width / texture aspect * window aspect: 0.5 / 2 * 1280 / 720 = 0.4444.
      EXPECT_NEAR( v->getHeightGUI(), 0.5f / 2 * 1280 / 720, 1e-5f ) << "at creation";

      struct Case
      {
         int w, h;
         float height;
      };
      // 720 x 720 gives 0.5 / 2 * 1 = 0.25; 640 x 1280 gives 0.25 * 0.5 = 0.125; returning to 1280
      // x 720 restores 0.4444, and the width stays 0.5 throughout.
      for( const Case& c : { Case{ 720, 720, 0.25f }, Case{ 640, 1280, 0.125f },
                             Case{ 1280, 720, 0.5f / 2 * 1280 / 720 } } )
      {
         v->onResizeWindow( c.w, c.h );
         EXPECT_NEAR( v->getWidthGUI(), 0.5f, 1e-6f ) << c.w << "x" << c.h;
         EXPECT_NEAR( v->getHeightGUI(), c.height, 1e-5f ) << c.w << "x" << c.h;
      }
   }
}

TEST_F( TextureViewerGL, LayoutPlacesTheWidgetAtEachResize )
{
   OPEN_WINDOW_AND_WORLD();
   struct Case
   {
      WOGUITextureViewer::Vert_Layout_on_Resize layout;
      float y;
   };
   // A square texture 0.4 wide in a square window is 0.4 high.
   for( const Case& c : { Case{ WOGUITextureViewer::vlTOP, 0.8f }, Case{ WOGUITextureViewer::vlBOTTOM, 0.2f },
                          Case{ WOGUITextureViewer::vlCENTER, 0.5f }, Case{ WOGUITextureViewer::vlKEEP, 0.35f } } )
   {
      WOGUITextureViewer* v = WOGUITextureViewer::New( nullptr, 0.4f, rgbTex( 64, 64 ), std::nullopt );
      world().push_back( v );
      // A new viewer keeps its position on resize unless told otherwise.
      EXPECT_EQ( v->getVerticalLayout_onResize(), WOGUITextureViewer::vlKEEP ) << "the default";
      v->setPosition( Vector( 0.3f, 0.35f, 0 ) );
      v->setVerticalLayout_onResize( c.layout );
      EXPECT_NEAR( v->getPositionAbs().y, 0.35f, 1e-6f ) << "no effect before the next resize";
      v->onResizeWindow( 1000, 1000 );
      EXPECT_NEAR( v->getHeightGUI(), 0.4f, 1e-6f );
      // Only the vertical position follows the layout; x stays at 0.3.
      EXPECT_NEAR( v->getPositionAbs().x, 0.3f, 1e-6f ) << c.layout;
      EXPECT_NEAR( v->getPositionAbs().y, c.y, 1e-6f ) << c.layout;
   }
}

TEST_F( TextureViewerGL, PlanesReachTheModelOfADepthViewerOnly )
{
   OPEN_WINDOW_AND_WORLD();
   WOGUITextureViewer* d =
      WOGUITextureViewer::New( nullptr, 0.3f, depthTex( 8, 8, 0.5f ), std::make_tuple( 2.0f, 20.0f ) );
   world().push_back( d );
   auto* model = dynamic_cast< MGLGUIDepthMap* >( d->getModelGUI() );
   ASSERT_NE( model, nullptr );
   ASSERT_TRUE( d->getDepthTexParams().has_value() );
   EXPECT_EQ( d->getDepthTexParams()->nearPlane, 2.0f );
   EXPECT_EQ( d->getDepthTexParams()->farPlane, 20.0f );
   // The planes passed to New are stored in the viewer's parameters, but the model keeps the
   // shader's default planes until the setter is called.
   EXPECT_EQ( model->getNearPlaneForDepthTexture(), GLSLShaderDefaultOrthoWOGUIDepthMapGL32::defaultNearPlane )
      << "the planes given to New are only remembered";
   EXPECT_EQ( model->getFarPlaneForDepthTexture(), GLSLShaderDefaultOrthoWOGUIDepthMapGL32::defaultFarPlane );

   // The setter updates both the stored parameters and the model.
   d->setNear_and_Far_Planes_ForDepthTexture( 3.0f, 30.0f );
   EXPECT_EQ( d->getDepthTexParams()->nearPlane, 3.0f );
   EXPECT_EQ( d->getDepthTexParams()->farPlane, 30.0f );
   EXPECT_EQ( model->getNearPlaneForDepthTexture(), 3.0f );
   EXPECT_EQ( model->getFarPlaneForDepthTexture(), 30.0f );

   WOGUITextureViewer* plain = WOGUITextureViewer::New( nullptr, 0.3f, rgbTex( 8, 8 ), std::nullopt );
   world().push_back( plain );
   // On a plain viewer the setter prints a message and changes nothing.
   testing::internal::CaptureStdout();
   plain->setNear_and_Far_Planes_ForDepthTexture( 3.0f, 30.0f );
   EXPECT_THAT( testing::internal::GetCapturedStdout(),
                HasSubstr( "WOGUITextureViewer is *NOT* OpenGL DEPTH TEXTURE VIEWER,\nbut the user tried to "
                           "manipulate the shader's near and far planes... Ignoring call and doing nothing...\n" ) );
   EXPECT_FALSE( plain->getDepthTexParams().has_value() );
   EXPECT_EQ( dynamic_cast< MGLGUIDepthMap* >( plain->getModelGUI() ), nullptr );

   // The depth map takes its width and height as given (0.4 x 0.2) rather than deriving the height
   // from the 8 x 8 texture.
   WOGUIDepthMap* map = WOGUIDepthMap::New( nullptr, 0.4f, 0.2f, depthTex( 8, 8, 0.5f ) );
   world().push_back( map );
   map->setNearPlaneForDepthTexture( 4.0f );
   map->setFarPlaneForDepthTexture( 40.0f );
   auto* mapModel = dynamic_cast< MGLGUIDepthMap* >( map->getModelGUI() );
   ASSERT_NE( mapModel, nullptr );
   EXPECT_EQ( mapModel->getNearPlaneForDepthTexture(), 4.0f );
   EXPECT_EQ( mapModel->getFarPlaneForDepthTexture(), 40.0f );
   EXPECT_NEAR( map->getWidthGUI(), 0.4f, 1e-6f );
   EXPECT_NEAR( map->getHeightGUI(), 0.2f, 1e-6f );
   EXPECT_NEAR( map->getPositionAbs().x, 0.5f, 1e-6f );
   EXPECT_NEAR( map->getPositionAbs().y, 0.5f, 1e-6f );

   // Neither takes the focus; the viewers also receive no events.
   EXPECT_FALSE( d->isFocusable() );
   EXPECT_FALSE( d->receivesEvents() );
   EXPECT_FALSE( plain->isFocusable() );
   EXPECT_FALSE( plain->receivesEvents() );
   EXPECT_FALSE( map->isFocusable() );
   // Unlike the viewers, the depth map receives events.
   EXPECT_TRUE( map->receivesEvents() );

   // Full brightness through ambient light alone.
   const ModelMeshSkin& skin = plain->getModelGUI()->getSkin( 0 );
   EXPECT_EQ( skin.getAmbient().r, 1.0f );
   EXPECT_EQ( skin.getDiffuse().r, 0.0f );
   EXPECT_EQ( skin.getSpecular().g, 0.0f );
   EXPECT_EQ( skin.getSpecularCoefficient(), 0.0f );
}

TEST_F( TextureViewerGL, AZeroSideKeepsTheHeightWithAWarning )
{
   OPEN_WINDOW_AND_WORLD();
   testing::internal::CaptureStdout();
   // A texture with no data has a zero side, so no aspect ratio can be formed.
   WOGUITextureViewer* empty = WOGUITextureViewer::New( nullptr, 0.3f, Tex( nullptr ), std::nullopt );
   world().push_back( empty );
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( out, HasSubstr( "has a zero side; keeping the widget's height" ) );
   // The height falls back to the width given at creation.
   EXPECT_NEAR( empty->getHeightGUI(), 0.3f, 1e-6f ) << "the width at creation";

   WOGUITextureViewer* v = WOGUITextureViewer::New( nullptr, 0.5f, rgbTex( 512, 256 ), std::nullopt );
   world().push_back( v );
   const float before = v->getHeightGUI();
   // A window with any zero side also warns; the height stays at its 0.4444 and the position stays
   // finite instead of taking an infinite or NaN value from a division by zero.
   for( const auto& [w, h] : { std::pair( 0, 720 ), std::pair( 1280, 0 ), std::pair( 0, 0 ) } )
   {
      testing::internal::CaptureStdout();
      v->onResizeWindow( w, h );
      out = testing::internal::GetCapturedStdout();
      EXPECT_THAT( out, HasSubstr( "has a zero side" ) ) << w << "x" << h;
      EXPECT_EQ( v->getHeightGUI(), before ) << w << "x" << h;
      EXPECT_TRUE( std::isfinite( v->getPositionAbs().y ) );
   }
}

TEST_F( TextureViewerGL, DepthShowsGreyBetweenThePlanes )
{
   OPEN_WINDOW_AND_WORLD();
   // Three columns at eye distances 1, 6 and 11 seen with planes 1 and 11:
   // black on the near plane, mid grey halfway, white on the far plane.
   const float n = 1, f = 11;
   // Window depths 0, about 0.9167 and 1, one per texel column.
   const std::vector< float > cols = { windowDepth( n, f, 1 ), windowDepth( n, f, 6 ), windowDepth( n, f, 11 ) };
   const Tex depth = makeTex( 3, 1, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, cols.data() );
   // Half the window wide and all of it high; centred at u 0.25, it covers u 0..0.5, so each of
   // the three texels is 1/6 of the window wide.
   WOGUIDepthMap* map = WOGUIDepthMap::New( nullptr, 0.5f, 1.0f, depth ); // u 0..0.5
   world().push_back( map );
   map->setPosition( Vector( 0.25f, 0.5f, 0 ) );
   map->setNearPlaneForDepthTexture( n );
   map->setFarPlaneForDepthTexture( f );
   WOGUITextureViewer* viewer = WOGUITextureViewer::New( nullptr, 0.5f, depth, std::make_tuple( n, f ) );
   world().push_back( viewer ); // u 0.5..1
   viewer->setPosition( Vector( 0.75f, 0.5f, 0 ) );

   drawFrame();
   // The eye distances lie 0, 0.5 and 1 of the way from near to far: 0, 0.5 * 255 = 127.5 (about
   // 128) and 255.
   const int want[3] = { 0, 128, 255 };
   // The centres of the three columns are at u = 1/12, 3/12 and 5/12.
   for( int i = 0; i < 3; ++i )
      for( int c : pixelAtUnits( ( i + 0.5f ) / 6, 0.5f ) )
         EXPECT_NEAR( c, want[i], 3 ) << "column " << i;
   // Until its planes are set the viewer's model keeps its own (0.1 and 1000),
   // where the halfway point lies right by the near plane.
   const auto initial = pixelAtUnits( 0.75f, 0.5f );
   // The point u 0.75 is the viewer's middle column; the same red and blue channels mean grey, not
   // the blue background.
   EXPECT_LT( initial[0], 10 );
   EXPECT_EQ( initial[0], initial[2] );

   // Setting the planes makes the viewer's model map the depths like the depth map does.
   viewer->setNear_and_Far_Planes_ForDepthTexture( n, f );
   drawFrame();
   for( int i = 0; i < 3; ++i )
      for( int c : pixelAtUnits( 0.5f + ( i + 0.5f ) / 6, 0.5f ) )
         EXPECT_NEAR( c, want[i], 3 ) << "viewer column " << i;
}

TEST_F( TextureViewerGL, APlainViewerShowsTheTexture )
{
   OPEN_WINDOW_AND_WORLD();
   const std::vector< unsigned char > red( 4 * 4 * 3, 0 );
   // Sets the red channel of every texel, giving a fully red texture.
   std::vector< unsigned char > px = red;
   for( size_t i = 0; i < px.size(); i += 3 )
      px[i] = 255;
   const Tex tex = makeTex( 4, 4, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, px.data() );
   WOGUITextureViewer* v = WOGUITextureViewer::New( nullptr, 0.5f, tex, std::nullopt );
   world().push_back( v );
   // The layout only takes effect on the next resize, hence the resize to the current size.
   v->setVerticalLayout_onResize( WOGUITextureViewer::vlBOTTOM );
   v->onResizeWindow( W, H );
   drawFrame();
   // 0.5 wide, 0.5 * 16 / 9 high, standing on the bottom edge.
   EXPECT_EQ( pixelAtUnits( 0.5f, 0.1f ), ( std::array< int, 3 >{ 255, 0, 0 } ) );
   // The widget spans v 0..0.889 and u 0.25..0.75, so v 0.95 is above it and u 0.2 is beside it.
   EXPECT_EQ( pixelAtUnits( 0.5f, 0.95f ), ( std::array< int, 3 >{ 0, 0, 255 } ) ) << "above the widget";
   EXPECT_EQ( pixelAtUnits( 0.2f, 0.1f ), ( std::array< int, 3 >{ 0, 0, 255 } ) ) << "beside the widget";
}

// Below 3.2 the widgets draw through the fixed-function path: the texture as
// it is, and a depth texture as its stored depth.
TEST_F( TextureViewerGL, CompatibilityContextShowsTheTextureAndTheStoredDepth )
{
   // A 2.1 compatibility context with the same size and multisampling settings as the core tests.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}", "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();
   NyraTest::ScopedTestWorld scopedWorld;
   std::vector< unsigned char > red( 4 * 4 * 3, 0 );
   for( size_t i = 0; i < red.size(); i += 3 )
      red[i] = 255;
   WOGUITextureViewer* plain = WOGUITextureViewer::New(
      nullptr, 0.4f, makeTex( 4, 4, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, red.data() ), std::nullopt );
   world().push_back( plain );
   plain->setPosition( Vector( 0.25f, 0.5f, 0 ) );
   // A uniform stored depth of 0.75.
   const std::vector< float > depth( 16, 0.75f );
   WOGUIDepthMap* map =
      WOGUIDepthMap::New( nullptr, 0.4f, 0.4f, makeTex( 4, 4, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data() ) );
   world().push_back( map );
   map->setPosition( Vector( 0.75f, 0.5f, 0 ) );
   map->setNearPlaneForDepthTexture( 1 );
   map->setFarPlaneForDepthTexture( 11 );
   drawFrame();
   EXPECT_EQ( pixelAtUnits( 0.25f, 0.5f ), ( std::array< int, 3 >{ 255, 0, 0 } ) );
   // 0.75 * 255 = 191.25: the stored depth itself, not mapped through the planes 1 and 11 set
   // above.
   for( int c : pixelAtUnits( 0.75f, 0.5f ) )
      EXPECT_NEAR( c, 191, 3 );
}

// ---- without a window -------------------------------------------------------------------

using TextureViewerNoGL = NyraTest::WidgetFixture;

TEST_F( TextureViewerNoGL, ALayoutOutsideTheTableAborts )
{
   // A 64 x 64 texture description without a GL texture, since this fixture has no window.
   auto tds = std::make_shared< TexDataShared >( "t", 64, 64, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   WOGUITextureViewer* v = WOGUITextureViewer::New( nullptr, 0.4f, Tex( tds ), std::nullopt );
   world().push_back( v );
   // Forces a layout value outside the enum's entries; onResizeWindow then prints an error and
   // terminates, which the death test matches on standard output.
   v->setVerticalLayout_onResize( static_cast< WOGUITextureViewer::Vert_Layout_on_Resize >( 4 ) );
   NYRA_EXPECT_DEATH_STDOUT( v->onResizeWindow( 800, 600 ),
                             "ERROR: .*WOGUITextureViewer.cpp:[0-9]+: Invalid Vert_Layout_onResize passed in\\.\\.\\. "
                             "Terminating\\.\\.\\." );
}
