// The demo module in-process (under xvfb-run): the world it builds, the grass
// material set when the grass model arrives, the '0' key, the menu bar, a
// frame that shows the scene, the floor lit from above, the shipped panel
// layout, and a start without its media files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GLViewNewModule.h"
#include "Camera.h"
#include "ManagerFrameCapture.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "DemoTestUtil.h"
#include "WO.h"
#include "WOImGui.h"
#include "WOWayPoint.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// The demo module made the way New makes it, opened up for the tests: runs
// `stopAfter` frames, calling `onUpdate` after each update.
class DemoModuleProbe : public GLViewNewModule
{
public:
   static DemoModuleProbe* New( const std::vector< std::string >& args, unsigned int stopAfter )
   {
      auto* m = new DemoModuleProbe( args, stopAfter );
      m->init( GRAVITY, Vector( 0, 0, -1 ), "nyra.conf", petODE );
      m->onCreate();
      return m;
   }
   void updateWorld() override
   {
      GLViewNewModule::updateWorld();
      ++updates;
      if( onUpdate )
         onUpdate( *this );
      if( updates >= stopAfter )
         shutdownEngine();
   }
   using GLViewNewModule::gui;
   using GLViewNewModule::menu;

   unsigned int stopAfter;
   unsigned int updates = 0;
   std::function< void( DemoModuleProbe& ) > onUpdate;

protected:
   DemoModuleProbe( const std::vector< std::string >& args, unsigned int stopAfter )
      : GLViewNewModule( args ), stopAfter( stopAfter )
   {
   }
};

// The settings of a small window on `kind`, a free port, unpaced frames and, when
// given, the media root `mm` (else the default one).
std::vector< std::string > demoArgs( GLContextKind kind, const std::string& mm = "" )
{
   auto args = NyraTest::glWindowArgs( kind );
   args.push_back( "{NetServerListenPort=" + std::to_string( NyraTest::freeListenPort() ) + "}" );
   args.push_back( "{minmillisecperframe=0}" );
   args.push_back( "{showfps=0}" );
   if( !mm.empty() )
      args.push_back( "{sharedmultimediapath=" + mm + "}" );
   return args;
}

WO* findLabelled( WorldContainer& wl, const std::string& label )
{
   for( size_t i = 0; i < wl.size(); ++i )
      if( wl.at( i )->getLabel() == label )
         return wl.at( i );
   return nullptr;
}

std::vector< std::string > labelsOf( WorldContainer& wl )
{
   std::vector< std::string > out;
   for( size_t i = 0; i < wl.size(); ++i )
      out.push_back( wl.at( i )->getLabel() );
   return out;
}

WOWayPointSpherical* findWayPoint( WorldContainer& wl )
{
   for( size_t i = 0; i < wl.size(); ++i )
      if( auto* wp = dynamic_cast< WOWayPointSpherical* >( wl.at( i ) ) )
         return wp;
   return nullptr;
}

// The first skin of the grass model's first mesh, once its data is there.
ModelMeshSkin* grassSkin( WO* grass )
{
   ModelDataShared* data = grass->getModel()->getModelDataShared();
   if( data == nullptr || data->getModelMeshes().empty() || data->getModelMeshes()[0]->getSkins().empty() )
      return nullptr;
   return &data->getModelMeshes()[0]->getSkins()[0];
}

bool isGrassMaterial( const ModelMeshSkin& s )
{
   const auto is = []( const nyraColor4f& c, float v ) {
      return c.r == v && c.g == v && c.b == v && c.a == 1.0f;
   };
   return is( s.getAmbient(), 0.4f ) && is( s.getDiffuse(), 1.0f ) && is( s.getSpecular(), 0.4f ) &&
          s.getSpecularCoefficient() == 10.0f && !s.getMultiTextureSet().empty() &&
          s.getMultiTextureSet()[0].getTexScaleFactor() == Vector( 5, 5, 5 );
}

SDL_Event keyDown( SDL_Keycode key )
{
   SDL_Event e{};
   e.type = SDL_KEYDOWN;
   e.key.type = SDL_KEYDOWN;
   e.key.state = SDL_PRESSED;
   e.key.keysym.sym = key;
   e.key.keysym.scancode = SDL_GetScancodeFromKey( key );
   e.key.windowID = SDL_GetWindowID( ManagerWindowing::getCurrentWindow() );
   return e;
}

// Distinct colours of a captured frame (three bytes a pixel).
size_t colourCount( const NyraFrameCapture& c )
{
   std::set< uint32_t > seen;
   const auto* p = reinterpret_cast< const unsigned char* >( c.getPixelData() );
   const size_t n = static_cast< size_t >( c.getWidth() ) * c.getHeight();
   for( size_t i = 0; i < n && seen.size() < 64; ++i )
      seen.insert( uint32_t( p[3 * i] ) | uint32_t( p[3 * i + 1] ) << 8 | uint32_t( p[3 * i + 2] ) << 16 );
   return seen.size();
}

// Makes the demo module with `args`, to stop after `updates` updates, and hides
// its window; what it printed while starting goes to `startOut`.
DemoModuleProbe* startDemo( const std::vector< std::string >& args, unsigned updates, std::string& startOut )
{
   testing::internal::CaptureStdout();
   DemoModuleProbe* m = DemoModuleProbe::New( args, updates );
   NyraTest::pinLoadedLibraries();
   startOut = testing::internal::GetCapturedStdout();
   if( ManagerWindowing::windowExists() )
      SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   return m;
}

void deleteQuietly( DemoModuleProbe* m )
{
   testing::internal::CaptureStdout();
   delete m;
   testing::internal::GetCapturedStdout();
}

class DemoModule : public ::testing::TestWithParam< GLContextKind >
{
protected:
   DemoTest::DemoRunDir dir; // the default media root works; the panel host writes imgui.ini here
};

} // namespace

INSTANTIATE_TEST_SUITE_P( Contexts, DemoModule,
                          ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Core33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( DemoModule, BuildsItsWorldAndRunsItsFrames )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   std::string startOut;
   DemoModuleProbe* m = startDemo( demoArgs( GetParam() ), 40, startOut );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << startOut;
   EXPECT_EQ( NyraTest::firstErrorIn( startOut ), std::string::npos ) << startOut;

   // The world as loadMap left it.
   WorldContainer& wl = *m->getWorldContainer();
   for( const char* label : { "Light", "Sky Box", "Grass" } )
      EXPECT_NE( findLabelled( wl, label ), nullptr ) << label << " in " << ::testing::PrintToString( labelsOf( wl ) );
   ASSERT_NE( m->gui, nullptr );
   EXPECT_EQ( m->gui->getLabel(), "My Gui" );
   WOWayPointSpherical* wayPoint = findWayPoint( wl );
   ASSERT_NE( wayPoint, nullptr );
   EXPECT_EQ( wayPoint->getPosition(), Vector( 50, 0, 3 ) );
   EXPECT_EQ( m->getActorChaseType(), STANDARDEZNAV );
   EXPECT_EQ( m->getNumPhysicsStepsPerRender(), 10 );
   WO* grass = findLabelled( wl, "Grass" );
   ASSERT_NE( grass, nullptr );
   EXPECT_EQ( grassSkin( grass ), nullptr ) << "the grass model arrives after loadMap";

   // Per frame: the grass material as soon as its data is there; '1' at frame 3
   // (the engine's alone), '0' at frame 6; the menu bar at frame 5, then every
   // item ticked; a capture of the last frame.
   std::optional< unsigned int > grassArrived;
   bool materialWhenArrived = false;
   std::vector< int > stepsPerRender;
   std::vector< std::string > menus, items;
   std::vector< bool > ticked, hasPanel;
   m->onUpdate = [&]( DemoModuleProbe& t ) {
      if( !grassArrived )
         if( const ModelMeshSkin* s = grassSkin( grass ) )
         {
            grassArrived = t.updates;
            materialWhenArrived = isGrassMaterial( *s );
         }
      if( t.updates == 3 || t.updates == 6 )
      {
         SDL_Event e = keyDown( t.updates == 3 ? SDLK_1 : SDLK_0 );
         SDL_PushEvent( &e );
      }
      if( t.updates == 5 )
      {
         // The bar as the user first sees it; then every item ticked.
         for( auto& [name, entries] : t.menu.menu )
         {
            menus.push_back( name );
            for( auto& entry : entries )
            {
               items.push_back( entry.item );
               ticked.push_back( entry.isChecked );
               hasPanel.push_back( static_cast< bool >( entry.drawFunc ) );
               entry.isChecked = true;
            }
         }
      }
      stepsPerRender.push_back( t.getNumPhysicsStepsPerRender() );
      if( t.updates == t.stopAfter )
         t.getGLRenderer()->captureNextFrame( true );
   };
   testing::internal::CaptureStdout();
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   const std::string runOut = testing::internal::GetCapturedStdout();
   EXPECT_EQ( NyraTest::firstErrorIn( runOut ), std::string::npos ) << runOut;
   EXPECT_EQ( runOut.find( "WARNING" ), std::string::npos ) << runOut;

   ASSERT_TRUE( grassArrived.has_value() ) << runOut;
   EXPECT_TRUE( materialWhenArrived ) << "set in the frame the model arrived";
   EXPECT_EQ( stepsPerRender[2], 10 ) << "'1' is the engine's key only";
   EXPECT_EQ( stepsPerRender[6], 1 ) << "'0' sets one physics step per render";
   EXPECT_EQ( stepsPerRender.back(), 1 );

   // The menu bar: "Demos" before "Edit", the items in the order attached, none
   // ticked; once ticked, each item's window is drawn every frame.
   EXPECT_EQ( menus, ( std::vector< std::string >{ "Demos", "Edit" } ) );
   EXPECT_EQ( items, ( std::vector< std::string >{ "Show Default ImGui Demo", "Show Default ImPlot Demo",
                                                   "Show Nyra ImGui w/ Markdown & File Dialogs",
                                                   "Show WO Editor" } ) );
   EXPECT_EQ( ticked, std::vector< bool >( 4, false ) );
   EXPECT_EQ( hasPanel, std::vector< bool >( 4, true ) );
   for( const char* window : { "Dear ImGui Demo", "ImPlot Demo", "Hello, world!", "WO Editor" } )
   {
      const ImGuiWindow* w = ImGui::FindWindowByName( window );
      EXPECT_TRUE( w != nullptr && w->Active ) << window << " drawn in the last frame";
   }

   ASSERT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u );
   const NyraFrameCapture& last = *ManagerFrameCapture::getFrameFromBufferAtIndex( 0 );
   EXPECT_EQ( last.getWidth(), 320u );
   EXPECT_GT( colourCount( last ), 8u ) << "the last frame is not one flat colour";
   deleteQuietly( m );
}

// The grass floor lit by the demo's directional light: a view onto the floor
// once its model and texture are there, captured before the swap. With the
// light shining from below, the grass showed only the global ambient term
// there (green at most about 30 of 255; lit, about 150 and more).
TEST_P( DemoModule, TheFloorIsLitFromAbove )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // A window large enough that the "Menu" panel at its default spot leaves the centre free.
   std::vector< std::string > args = demoArgs( GetParam() );
   args.insert( args.end(), { "{width=640}", "{height=480}" } );
   std::string startOut;
   DemoModuleProbe* m = startDemo( args, 100000, startOut ); // stopped below
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << startOut;
   WO* grass = findLabelled( *m->getWorldContainer(), "Grass" );
   ASSERT_NE( grass, nullptr );

   // Once the grass and every texture are on the GPU (or after five minutes): from
   // the start position the view's centre looks down onto the floor, clear of the
   // axes at the origin and of the way point.
   const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes( 5 );
   bool captured = false;
   m->onUpdate = [&]( DemoModuleProbe& t ) {
      const bool ready = grassSkin( grass ) != nullptr && ManagerTex::getNumPendingAsyncTextures() == 0;
      if( ready || std::chrono::steady_clock::now() > giveUpAt )
      {
         t.getCamera()->setPosition( 15, 15, 10 );
         t.getCamera()->setCameraLookAtPoint( Vector( 12, 12, 0 ) );
         t.getGLRenderer()->captureNextFrame( true );
         captured = ready;
         t.stopAfter = t.updates;
      }
   };
   testing::internal::CaptureStdout();
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   const std::string runOut = testing::internal::GetCapturedStdout();
   ASSERT_TRUE( captured ) << "the grass or its texture never arrived\n" << runOut;
   EXPECT_EQ( NyraTest::firstErrorIn( runOut ), std::string::npos ) << runOut;
   ASSERT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u );
   const NyraFrameCapture& frame = *ManagerFrameCapture::getFrameFromBufferAtIndex( 0 );
   const auto* px = reinterpret_cast< const unsigned char* >( frame.getPixelData() ) +
                    ( static_cast< size_t >( frame.getHeight() / 2 ) * frame.getWidth() + frame.getWidth() / 2 ) * 3;
   const int blue = px[0], green = px[1], red = px[2];
   EXPECT_EQ( frame.getWidth(), 640u );
   EXPECT_GE( green, 100 ) << "centre pixel (r, g, b) = " << red << ", " << green << ", " << blue;
   EXPECT_GT( green, red );
   EXPECT_GT( green, blue );
   deleteQuietly( m );
}

// The layout the demo command installs in a run folder that has none: with
// every menu item ticked, the panels sit side by side within the default
// 1280 x 720 window, the markdown panel wide enough for its text.
TEST( DemoModuleLayout, TheShippedLayoutPutsThePanelsSideBySide )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   DemoTest::DemoRunDir dir;
   std::filesystem::copy_file( QORM_3RDLIB_DEFAULT_IMGUI_INI, dir.path() / "imgui.ini" );
   std::vector< std::string > args = demoArgs( GLContextKind::Compatibility21 );
   args.insert( args.end(), { "{width=1280}", "{height=720}" } );
   std::string startOut;
   DemoModuleProbe* m = startDemo( args, 6, startOut );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << startOut;

   const char* const panels[] = { "Menu",      "Hello, world!",   "Markdown Example",
                                  "WO Editor", "Dear ImGui Demo", "ImPlot Demo" };
   struct Rect
   {
      std::string name;
      float x0, y0, x1, y1;
   };
   std::vector< Rect > rects;
   m->onUpdate = [&]( DemoModuleProbe& t ) {
      if( t.updates == 2 )
         for( auto& [name, entries] : t.menu.menu )
            for( auto& entry : entries )
               entry.isChecked = true;
      if( t.updates == t.stopAfter )
         for( const char* name : panels )
            if( const ImGuiWindow* w = ImGui::FindWindowByName( name ); w != nullptr && w->Active )
               rects.push_back( { name, w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y } );
   };
   testing::internal::CaptureStdout();
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   testing::internal::GetCapturedStdout();
   ASSERT_EQ( rects.size(), std::size( panels ) ) << "every panel drawn";
   for( size_t i = 0; i < rects.size(); ++i )
   {
      const Rect& a = rects[i];
      EXPECT_TRUE( a.x0 >= 0 && a.y0 >= 0 && a.x1 <= 1280 && a.y1 <= 720 )
         << a.name << ": " << a.x0 << ", " << a.y0 << " to " << a.x1 << ", " << a.y1;
      for( size_t j = i + 1; j < rects.size(); ++j )
      {
         const Rect& b = rects[j];
         EXPECT_TRUE( a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0 ) << a.name << " over " << b.name;
      }
      if( a.name == "Markdown Example" )
      {
         EXPECT_GE( a.x1 - a.x0, 480 );
      }
   }
   deleteQuietly( m );
}

// A media root without the grass model and the sky image: each is named in an
// error line and left out, and the world still runs.
TEST( DemoModuleMedia, MissingFilesAreNamedAndTheirObjectsLeftOut )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   NyraTest::ScopedTempDir dir;
   namespace fs = std::filesystem;
   const fs::path real = NyraTest::sharedMediaDir();
   const fs::path mm = dir.path() / "mm";
   fs::create_directories( mm / "images" );
   for( const auto& e : fs::directory_iterator( real ) )
      if( e.path().filename() != "models" && e.path().filename() != "images" )
         fs::create_directory_symlink( e.path(), mm / e.path().filename() );
   for( const auto& e : fs::directory_iterator( real / "images" ) )
      if( e.path().filename() != "skyboxes" )
         fs::create_symlink( e.path(), mm / "images" / e.path().filename() );

   testing::internal::CaptureStdout();
   DemoModuleProbe* m = DemoModuleProbe::New( demoArgs( GLContextKind::Compatibility21, mm.string() ), 3 );
   NyraTest::pinLoadedLibraries();
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << testing::internal::GetCapturedStdout();
   SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   WorldContainer& wl = *m->getWorldContainer();
   EXPECT_EQ( findLabelled( wl, "Grass" ), nullptr );
   EXPECT_EQ( findLabelled( wl, "Sky Box" ), nullptr );
   EXPECT_NE( findLabelled( wl, "Light" ), nullptr );
   EXPECT_NE( findWayPoint( wl ), nullptr );
   EXPECT_EQ( m->updates, 3u );
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();
   for( const char* file : { "/models/grassFloor400x400_pp.wrl", "/images/skyboxes/sky_mountains+6.jpg" } )
   {
      const size_t at = out.find( std::string( file ) + "' is missing" );
      ASSERT_NE( at, std::string::npos ) << file << "\n" << out;
      EXPECT_EQ( out.rfind( "ERROR: ", at ), out.rfind( '\n', at ) + 1 ) << "an error line: " << file;
   }
}

// The grass material is set only on a model with a mesh, a skin and a texture.
TEST( DemoGrassSkin, AModelWithoutAMeshIsNamedAndLeftAlone )
{
   NyraTest::ScopedTempDir dir;
   WO* wo = WO::New(); // a model with no loaded data
   wo->setLabel( "Grass" );
   testing::internal::CaptureStdout();
   EXPECT_FALSE( setDemoGrassSkin( *wo ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   EXPECT_NE( out.find( "'Grass' has no mesh" ), std::string::npos ) << out;
   delete wo;
}
