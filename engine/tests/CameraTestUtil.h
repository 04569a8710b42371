#pragma once
// Fixtures of the camera and mouse-state tests: a windowless engine of a given
// size, SDL mouse events, and an application object whose pick pass records
// where it was asked to pick and returns a result the test chose.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Camera.h"
#include "GLView.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerWindowing.h"
#include "SceneTestUtil.h"
#include "SelectionQueryResult.h"
#include "WorldList.h"

namespace NyraTest
{

/// ManagerWindowing started without a window, with the given size (once per process).
inline void startWindowless( int width = 1280, int height = 720 )
{
   Nyra::ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{createwindow=0}", "{width=" + std::to_string( width ) + "}", "{height=" + std::to_string( height ) + "}" } );
   Nyra::ManagerWindowing::init();
}

inline SDL_MouseButtonEvent buttonEvent( bool down, Uint8 button, Sint32 x = 0, Sint32 y = 0 )
{
   SDL_MouseButtonEvent e{};
   e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
   e.state = down ? SDL_PRESSED : SDL_RELEASED;
   e.button = button;
   e.x = x;
   e.y = y;
   return e;
}

inline SDL_MouseMotionEvent motionEvent( Sint32 xrel, Sint32 yrel, Sint32 x = 0, Sint32 y = 0 )
{
   SDL_MouseMotionEvent e{};
   e.type = SDL_MOUSEMOTION;
   e.xrel = xrel;
   e.yrel = yrel;
   e.x = x;
   e.y = y;
   return e;
}

inline SDL_MouseWheelEvent wheelEvent( Sint32 y )
{
   SDL_MouseWheelEvent e{};
   e.type = SDL_MOUSEWHEEL;
   e.y = y;
   return e;
}

/// A camera whose update() does nothing.
class PlainCamera : public Nyra::Camera
{
public:
   using Nyra::Camera::Camera;
   PlainCamera() : Nyra::Camera( nullptr, nullptr ) {}
   void update() override {}
   using Nyra::Camera::jointZoomFactor;
   using Nyra::Camera::mouseSensitivityDivider;
};

// The application object of the picking tests: its pick pass records the
// pixel and the camera, and stores the result the test set with willPick().
class PickingGLView : public NyraTest::TestGLView
{
public:
   PickingGLView() = default;
   ~PickingGLView() override { unloadMap(); }
   /// The next pick finds `wo` (null: nothing) at `coord`.
   void willPick( Nyra::WO* wo, std::optional< Nyra::Vector > coord = Nyra::Vector() )
   {
      nextWO = wo;
      nextCoord = coord;
   }
   void onMouseDownSelection( unsigned int x, unsigned int y, Nyra::Camera& cam ) override
   {
      picks.push_back( { x, y } );
      lastCamera = &cam;
      selectionQuery = Nyra::SelectionQueryResult();
      if( nextWO )
         selectionQuery = Nyra::SelectionQueryResult( nextWO, nullptr, -1, x, y, nextCoord.value_or( Nyra::Vector() ) );
   }
   void setSelectionEnabled( bool on ) { openGLSelectionEnabled = on; }

   struct Pick
   {
      unsigned int x, y;
   };
   std::vector< Pick > picks;
   Nyra::Camera* lastCamera = nullptr;

private:
   Nyra::WO* nextWO = nullptr;
   std::optional< Nyra::Vector > nextCoord;
};

inline bool nearVec( const Nyra::Vector& a, const Nyra::Vector& b, float tol = 1e-4f )
{
   return std::fabs( a.x - b.x ) <= tol && std::fabs( a.y - b.y ) <= tol && std::fabs( a.z - b.z ) <= tol;
}

} // namespace NyraTest
