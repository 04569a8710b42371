#pragma once
// Fixtures of the widget tests: an 800 x 600 window size without a window
// (or a real window, for the GL tests), frame-buffer-object support so that
// every world list makes its widget root, the test application object's
// world lists, and a widget that records its input hooks.
#include <gtest/gtest.h>
#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOGUI.h"
#include "WOGUIRoot.h"
#include "WorldContainer.h"

namespace NyraTest
{

inline GLenum GLAPIENTRY fakeFramebufferStatus( GLenum )
{
   return GL_FRAMEBUFFER_COMPLETE;
}

// For the length of a scope the GL state manager reports frame buffer
// objects (a widget root needs them) although no context exists.
class ScopedFBOSupport
{
public:
   ScopedFBOSupport() : previous( glCheckFramebufferStatusEXT ) { glCheckFramebufferStatusEXT = fakeFramebufferStatus; }
   ~ScopedFBOSupport() { glCheckFramebufferStatusEXT = previous; }
   ScopedFBOSupport( const ScopedFBOSupport& ) = delete;
   ScopedFBOSupport& operator=( const ScopedFBOSupport& ) = delete;

private:
   PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC previous;
};

// Widgets without a GL context: an 800 x 600 window size ("createwindow" =
// "0"), the media root of the repository, and fresh world lists with roots.
class WidgetFixture : public ::testing::Test
{
protected:
   void SetUp() override
   {
      Nyra::ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
         { "{createwindow=0}", "{width=800}", "{height=600}", "{sharedmultimediapath=" + sharedMediaDir() + "}" } );
      Nyra::ManagerWindowing::init();
      Nyra::ManagerTex::init();
      fbo = std::make_unique< ScopedFBOSupport >();
      scopedWorld = std::make_unique< ScopedTestWorld >();
   }
   void TearDown() override
   {
      scopedWorld.reset();
      fbo.reset();
   }

   static Nyra::WorldContainer& world() { return *testGLView().getWorldContainer(); }
   static Nyra::WOGUIRoot& root() { return *world().getWOGUIRoot(); }

private:
   std::unique_ptr< ScopedFBOSupport > fbo;
   std::unique_ptr< ScopedTestWorld > scopedWorld;
};

// A widget that appends "<label>:<hook>" to a shared log for each input hook,
// focus change and resize it gets.
class RecordingWidget : public Nyra::WOGUI
{
public:
   static RecordingWidget* New( Nyra::WOGUI* parent, float w, float h, const std::string& label,
                                std::vector< std::string >* log )
   {
      auto* r = new RecordingWidget( parent, log );
      r->onCreate( w, h, "" );
      r->setLabel( label );
      return r;
   }
   void onKeyDown( const SDL_KeyboardEvent& ) override { note( "keydown" ); }
   void onKeyUp( const SDL_KeyboardEvent& ) override { note( "keyup" ); }
   void onMouseDown( const SDL_MouseButtonEvent& ) override { note( "down" ); }
   void onMouseUp( const SDL_MouseButtonEvent& ) override { note( "up" ); }
   void onMouseMove( const SDL_MouseMotionEvent& ) override { note( "move" ); }
   void onMouseClicked( const SDL_MouseButtonEvent& ) override { note( "click" ); }
   void onMouseEnter( const SDL_MouseMotionEvent& ) override { note( "enter" ); }
   void onMouseLeave( const SDL_MouseMotionEvent& ) override { note( "leave" ); }
   void onHasFocus() override
   {
      HasFocus = true;
      note( "focus" );
   }
   void onLostFocus() override
   {
      HasFocus = false;
      note( "blur" );
   }
   void onResizeWindow( int w, int h ) override
   {
      note( "resize " + std::to_string( w ) + "x" + std::to_string( h ) );
      WOGUI::onResizeWindow( w, h );
   }

private:
   RecordingWidget( Nyra::WOGUI* parent, std::vector< std::string >* log ) : WOGUI( parent ), log( log ) {}
   void note( const std::string& what ) { log->push_back( getLabel() + ":" + what ); }
   std::vector< std::string >* log;
};

} // namespace NyraTest
