// The solar-system model (its quad's extent, image, highlight image and
// selection passes, nothing before it has dimensions, the default texture
// for a missing file) and the hue legend (its bands' colours and places,
// one colour for equal hues, nothing for no bands), read back from the back
// buffer of a 2.1 compatibility context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "IndexedGeometryQuad.h"
#include "MGLGUIHueLegend.h"
#include "MGLGUISolarSystem.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "Tex.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;

namespace
{

constexpr int W = 320, H = 240; // the test window

using Rgb = std::array< int, 3 >;

// The pixel at window units (u, v), origin lower left.
Rgb pixelAtUnits( float u, float v )
{
   // Truncates toward zero, so u = 0.5 gives column 160 and v = 0.1 + 1.5 / 240 gives row 24 + 1.5
   // = 25.5, read as 25.
   return pixelAt< 3 >( static_cast< int >( u * W ), static_cast< int >( v * H ) );
}

// True only when every one of the three channels differs from the wanted value by at most the
// tolerance; a single channel outside it fails the pixel.
bool within( const Rgb& a, const Rgb& b, int tolerance )
{
   for( int i = 0; i < 3; ++i )
      if( std::abs( a[i] - b[i] ) > tolerance )
         return false;
   return true;
}

std::string str( const Rgb& c )
{
   // Formats a colour for the failure messages next to the within checks.
   return "(" + std::to_string( c[0] ) + ", " + std::to_string( c[1] ) + ", " + std::to_string( c[2] ) + ")";
}

// Counts back-buffer pixels with any nonzero red, green or blue. Alpha is ignored, so a buffer
// cleared to opaque black counts 0.
size_t litPixels()
{
   std::vector< GLubyte > px( static_cast< size_t >( W * H * 4 ) );
   glReadBuffer( GL_BACK );
   // Rows are read without padding, so the vector holds exactly W * H * 4 bytes whatever alignment
   // earlier code left set.
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
   size_t n = 0;
   for( size_t i = 0; i < px.size(); i += 4 )
      n += ( px[i] | px[i + 1] | px[i + 2] ) != 0;
   return n;
}

void clearTo( float r, float g, float b )
{
   // The viewport is reset on every clear so that draws cover the whole window and the pixel
   // arithmetic in the probes holds.
   glViewport( 0, 0, W, H );
   glClearColor( r, g, b, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

// Identity projection and model-view: the model's units are clip space.
void identityMatrices()
{
   // Both matrices are loaded, since render draws with whatever the fixed-function stacks hold;
   // leaving either one changed would move the quad off the probed pixels.
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
}

// Saves a 16 x 16 opaque BMP of one colour in the temporary directory and returns its path. Every
// texel is the same, so any sampled point reads back exactly r, g, b.
std::string flatImage( const NyraTest::ScopedTempDir& dir, const std::string& name, Uint8 r, Uint8 g, Uint8 b )
{
   NyraTest::SurfacePtr s = NyraTest::makeRGBASurface( 16, 16 );
   SDL_FillRect( s.get(), nullptr, SDL_MapRGBA( s->format, r, g, b, 255 ) );
   const std::string path = dir.file( name + ".bmp" );
   SDL_SaveBMP( s.get(), path.c_str() );
   return path;
}

void handOverTextures()
{
   // Repeats the hand-over until nothing is pending rather than assuming one call empties the
   // queue.
   while( ManagerTex::getNumPendingAsyncTextures() > 0 )
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
}

// Opens a 2.1 compatibility window with multisampling off, so edges are not blended and exact
// pixel comparisons hold, then initialises the texture manager. The final statement has no
// semicolon; each use supplies it.
#define NYRA_COMPAT_WINDOW()                                                                                     \
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,                                              \
                           { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );                 \
   ManagerTex::init()

// Quad of 0.5 x 0.25 about the origin in clip space: pixels x 120..199, y 105..134.
struct Probe
{
   int x, y;
   bool inside;
};
// Half extents 0.25 and 0.125 map to x = 160 ± 0.25 * 160 = 120..199 and y = 120 ± 0.125 * 120 =
// 105..134. The inside probes sit one pixel in from the edges, and the outside probes sit two or
// more pixels beyond them.
const Probe HalfByQuarter[] = { { 121, 106, true },  { 198, 133, true },  { 160, 120, true }, { 118, 120, false },
                                { 201, 120, false }, { 160, 103, false }, { 160, 136, false } };

} // namespace

TEST( MGLGUISolarSystemGL, TheQuadSpansItsDimensionsAboutTheOriginAndShowsTheImage )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::ScopedTempDir tmp;
   NyraTest::FixedCamera cam;
   MGLGUISolarSystem m( nullptr, flatImage( tmp, "red", 255, 0, 0 ) );
   handOverTextures();
   // No quad exists until dimensions are given.
   EXPECT_EQ( m.getQuad(), nullptr );
   m.changeDimensions( 0.5f, 0.25f );
   ASSERT_NE( m.getQuad(), nullptr );
   // The quad keeps half the requested size on each axis: 0.5 x 0.25 becomes 0.25, 0.125.
   EXPECT_EQ( m.getQuad()->getXYDim(), Vector( 0.25f, 0.125f, 0 ) ) << "half extents: -0.25..0.25 by -0.125..0.125";
   EXPECT_EQ( m.getDimensions(), std::make_pair( 0.5f, 0.25f ) );

   clearTo( 0, 0, 0 );
   identityMatrices();
   m.render( cam );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   for( const Probe& p : HalfByQuarter )
      EXPECT_EQ( pixelAt< 3 >( p.x, p.y ), ( p.inside ? Rgb{ 255, 0, 0 } : Rgb{ 0, 0, 0 } ) ) << p.x << ", " << p.y;
   // render must leave depth testing and blending enabled for the models drawn after it.
   EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) ) << "depth test back on";
   EXPECT_TRUE( glIsEnabled( GL_BLEND ) ) << "blending stays on";

   // A new size replaces the quad: 0.25 x 0.5 spans pixels x 140..179, y 90..149.
   m.changeDimensions( 0.25f, 0.5f );
   clearTo( 0, 0, 0 );
   m.render( cam );
   EXPECT_EQ( pixelAt< 3 >( 141, 91 ), ( Rgb{ 255, 0, 0 } ) );
   EXPECT_EQ( pixelAt< 3 >( 178, 148 ), ( Rgb{ 255, 0, 0 } ) );
   // Pixel (121, 120) lay inside the old 0.5-wide quad. Reading black there shows the old quad was
   // replaced, not drawn alongside the new one.
   EXPECT_EQ( pixelAt< 3 >( 121, 120 ), ( Rgb{ 0, 0, 0 } ) );
   EXPECT_EQ( pixelAt< 3 >( 160, 88 ), ( Rgb{ 0, 0, 0 } ) );
}

TEST( MGLGUISolarSystemGL, TheHighlightPassShowsTheFirstHighlightImage )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::ScopedTempDir tmp;
   NyraTest::FixedCamera cam;
   MGLGUISolarSystem m( nullptr, flatImage( tmp, "red", 255, 0, 0 ) );
   m.changeDimensions( 0.5f, 0.25f );
   m.addHighlightImage( flatImage( tmp, "green", 0, 255, 0 ) );
   // Before any change, the highlight size copies the model's 0.5 x 0.25.
   EXPECT_EQ( m.getHighlightDimensions(), std::make_pair( 0.5f, 0.25f ) ) << "taken from the image's";
   m.addHighlightImage( flatImage( tmp, "blue", 0, 0, 255 ) );
   handOverTextures();
   // The skins are the image followed by each highlight in the order added: red, green, blue.
   EXPECT_EQ( m.getSkins().size(), 3u );
   m.changeHighlightDimensions( 0.3f, 0.2f );
   EXPECT_EQ( m.getHighlightDimensions(), std::make_pair( 0.3f, 0.2f ) );
   // Changing the highlight size leaves the model's own size alone.
   EXPECT_EQ( m.getDimensions(), std::make_pair( 0.5f, 0.25f ) );

   clearTo( 0, 0, 0 );
   identityMatrices();
   // The highlight pass draws the first highlight added, green, not the latest one, blue.
   m.renderHighlightImage();
   EXPECT_EQ( pixelAt< 3 >( 160, 120 ), ( Rgb{ 0, 255, 0 } ) );
   m.render( cam );
   EXPECT_EQ( pixelAt< 3 >( 160, 120 ), ( Rgb{ 255, 0, 0 } ) ) << "the current skin is still the image";
   // Index 2 is the second highlight, blue, following the order of addition.
   m.useSkinAtIndex( 2 );
   m.render( cam );
   EXPECT_EQ( pixelAt< 3 >( 160, 120 ), ( Rgb{ 0, 0, 255 } ) );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}

TEST( MGLGUISolarSystemGL, SelectionPassesDrawFlatColours )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::ScopedTempDir tmp;
   NyraTest::FixedCamera cam;
   MGLGUISolarSystem m( nullptr, flatImage( tmp, "red", 255, 0, 0 ) );
   handOverTextures();
   m.changeDimensions( 0.5f, 0.25f );

   clearTo( 0, 0, 0 );
   identityMatrices();
   // The selection pass fills the quad with the given colour instead of sampling the texture.
   m.renderSelection( cam, 12, 34, 56 );
   for( const Probe& p : HalfByQuarter )
      EXPECT_EQ( pixelAt< 3 >( p.x, p.y ), ( p.inside ? Rgb{ 12, 34, 56 } : Rgb{ 0, 0, 0 } ) ) << p.x << ", " << p.y;
   // Texturing and depth testing are back on after the flat-colour pass.
   EXPECT_TRUE( glIsEnabled( GL_TEXTURE_2D ) );
   EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) );

   // Dark blue at 10 % over white.
   clearTo( 1, 1, 1 );
   // The blend function is set here because the tint read back depends on it. Red and green come
   // out near 0.9 × 255 ≈ 230, which means the tint has little or none of those channels.
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   m.renderWhileSelected();
   const Rgb tinted = pixelAt< 3 >( 160, 120 );
   EXPECT_TRUE( within( tinted, Rgb{ 230, 230, 245 }, 2 ) ) << str( tinted );
   // Outside the quad the white clear stays untouched.
   EXPECT_EQ( pixelAt< 3 >( 118, 120 ), ( Rgb{ 255, 255, 255 } ) );
   EXPECT_TRUE( glIsEnabled( GL_BLEND ) );
   EXPECT_TRUE( glIsEnabled( GL_TEXTURE_2D ) );
   EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}

TEST( MGLGUISolarSystemGL, BeforeItHasDimensionsNoPassDrawsAndWithoutAHighlightNeitherDoesThatPass )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::ScopedTempDir tmp;
   NyraTest::FixedCamera cam;
   MGLGUISolarSystem m( nullptr, flatImage( tmp, "red", 255, 0, 0 ) );
   handOverTextures();
   clearTo( 0, 0, 0 );
   identityMatrices();
   // Without dimensions there is no quad, so none of the four passes may draw.
   m.render( cam );
   m.renderHighlightImage();
   m.renderWhileSelected();
   m.renderSelection( cam, 255, 255, 255 );
   EXPECT_EQ( litPixels(), 0u );
   m.changeDimensions( 0.5f, 0.25f );
   // With a quad but no highlight image added, the highlight pass still draws nothing.
   m.renderHighlightImage();
   EXPECT_EQ( litPixels(), 0u ) << "no highlight image added";
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}

TEST( MGLGUISolarSystemGL, AMissingImageGetsTheDefaultTexture )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::ScopedTempDir tmp;
   NyraTest::FixedCamera cam;
   // Stdout is captured so the warnings printed for the missing files can be checked.
   testing::internal::CaptureStdout();
   MGLGUISolarSystem m( nullptr, tmp.file( "no-such-planet.png" ) );
   m.addHighlightImage( tmp.file( "no-such-glow.png" ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( out, HasSubstr( "MGLGUISolarSystem.cpp:" ) );
   EXPECT_THAT( out, HasSubstr( "no-such-glow.png" ) );
   // A missing file still yields a skin, one for the image and one for the highlight.
   ASSERT_EQ( m.getSkins().size(), 2u );
   const std::string defaultName = ManagerTex::getDefaultTex().getFileName();
   // Both skins fall back to the texture manager's default texture, matched by file name.
   EXPECT_EQ( m.getSkins()[0].getMultiTextureSet().at( 0 ).getFileName(), defaultName );
   EXPECT_EQ( m.getSkins()[1].getMultiTextureSet().at( 0 ).getFileName(), defaultName );
   handOverTextures();
   m.changeDimensions( 0.5f, 0.25f );
   clearTo( 0, 0, 0 );
   identityMatrices();
   m.render( cam );
   m.renderHighlightImage();
   EXPECT_GT( litPixels(), 0u ) << "the default texture is drawn";
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}

// ---- Hue legend ------------------------------------------------------------------------

namespace
{

struct LegendProbe
{
   // u and v are window units from the lower left, as pixelAtUnits reads them.
   float u, v;
   Rgb want;
};

struct LegendCase
{
   const char* name;
   // These follow the argument order of MGLGUIHueLegend::New.
   float height, width;
   size_t resolution;
   float minHue, maxHue;
   Vector position;
   std::vector< LegendProbe > probes;
};

// Rows 1.5 pixels above a band's lower edge read its lower hue within a few levels.
constexpr float Up = 1.5f / H;

} // namespace

TEST( MGLGUIHueLegendGL, BandsRunFromTheMinimumToTheMaximumHueBottomToTop )
{
   NYRA_COMPAT_WINDOW();
   const Rgb red{ 255, 0, 0 }, yellow{ 255, 255, 0 }, green{ 0, 255, 0 }, cyan{ 0, 255, 255 }, blue{ 0, 0, 255 },
      magenta{ 255, 0, 255 }, black{ 0, 0, 0 };
   const LegendCase cases[] = {
      { "six bands through the circle", 0.6f, 0.5f, 6, 0, 1, Vector( 0.25f, 0.1f, 0 ),
        { { 0.5f, 0.1f + Up, red },
          { 0.5f, 0.2f + Up, yellow },
          { 0.5f, 0.3f + Up, green },
          { 0.5f, 0.4f + Up, cyan },
          { 0.5f, 0.5f + Up, blue },
          { 0.5f, 0.6f + Up, magenta },
          { 0.5f, 0.7f - Up, red }, // the top edge is red again
          { 0.26f, 0.4f, cyan },
          { 0.74f, 0.4f, cyan },
          { 0.24f, 0.4f, black },   // left of the legend
          { 0.76f, 0.4f, black },
          { 0.5f, 0.1f - Up, black },
          { 0.5f, 0.7f + Up, black } } },
      { "one hue", 0.6f, 0.5f, 4, 1.0f / 3, 1.0f / 3, Vector( 0.25f, 0.1f, 0 ),
        { { 0.5f, 0.11f, green }, { 0.5f, 0.3f, green }, { 0.5f, 0.45f, green }, { 0.5f, 0.69f, green } } },
      { "three bands 0.2 tall", 0.6f, 0.2f, 3, 0, 1, Vector( 0.0f, 0.2f, 0 ),
        { { 0.1f, 0.2f + Up, red },
          { 0.1f, 0.4f + Up, green },
          { 0.1f, 0.6f + Up, blue },
          { 0.1f, 0.8f - Up, red },
          { 0.1f, 0.8f + Up, black },
          { 0.21f, 0.5f, black } } },
   };
   NyraTest::FixedCamera cam;
   for( const LegendCase& c : cases )
   {
      std::unique_ptr< MGLGUIHueLegend > legend(
         MGLGUIHueLegend::New( nullptr, c.height, c.width, c.resolution, c.minHue, c.maxHue ) );
      legend->setPosition( c.position );
      clearTo( 0, 0, 0 );
      identityMatrices();
      // Lighting is turned on before the draw so the check below shows that render turns it off
      // and leaves it off.
      glEnable( GL_LIGHTING );
      // Both stack depths are recorded so that every matrix pushed inside render can be shown to
      // be popped.
      GLint projectionDepth = 0, modelviewDepth = 0;
      glGetIntegerv( GL_PROJECTION_STACK_DEPTH, &projectionDepth );
      glGetIntegerv( GL_MODELVIEW_STACK_DEPTH, &modelviewDepth );
      legend->render( cam );
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u ) << c.name;
      for( const LegendProbe& p : c.probes )
      {
         const Rgb got = pixelAtUnits( p.u, p.v );
         // The tolerance of 30 absorbs the colour shift inside a band near its lower edge.
         EXPECT_TRUE( within( got, p.want, 30 ) ) << c.name << " at " << p.u << ", " << p.v << ": " << str( got )
                                                << " wanted " << str( p.want );
      }
      EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) ) << "lighting stays off";
      GLint depth = 0;
      glGetIntegerv( GL_PROJECTION_STACK_DEPTH, &depth );
      EXPECT_EQ( depth, projectionDepth );
      glGetIntegerv( GL_MODELVIEW_STACK_DEPTH, &depth );
      EXPECT_EQ( depth, modelviewDepth );
      GLfloat projection[16] = {};
      glGetFloatv( GL_PROJECTION_MATRIX, projection );
      // Element 0 of the identity projection loaded above is 1, so a projection left changed by
      // render would show here.
      EXPECT_EQ( projection[0], 1 ) << "the projection is restored";
   }
}

TEST( MGLGUIHueLegendGL, ALegendWithoutBandsDrawsNothing )
{
   NYRA_COMPAT_WINDOW();
   NyraTest::FixedCamera cam;
   // Resolution 0 means no bands. The getters still report the values passed in.
   std::unique_ptr< MGLGUIHueLegend > legend( MGLGUIHueLegend::New( nullptr, 0.6f, 0.5f, 0, 0, 1 ) );
   EXPECT_EQ( legend->getResolution(), 0u );
   EXPECT_FLOAT_EQ( legend->getHeight(), 0.6f );
   EXPECT_FLOAT_EQ( legend->getWidth(), 0.5f );
   EXPECT_FLOAT_EQ( legend->getMaxHue(), 1 );
   clearTo( 0, 0, 0 );
   identityMatrices();
   legend->render( cam );
   EXPECT_EQ( litPixels(), 0u );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}
