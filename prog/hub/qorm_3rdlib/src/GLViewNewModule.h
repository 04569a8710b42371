#pragma once
// GLViewNewModule, the demo program's module: a small world of a directional
// light, a sky box, a textured grass floor, an immediate-mode panel host with a
// menu bar (world-object editor and three demo windows) and one spherical way
// point. The key '0' sets one physics step per render. Start it like any module:
//
//    GLViewNewModule* m = GLViewNewModule::New( args );   // {key=value} settings
//    m->startWorldSimulationLoop();
//    delete m;
//
// A media file that is missing (grass model, sky image) is named in an error
// line and its object left out; the world starts without it.
#include <string>
#include <vector>

#include "GLView.h"
#include "NyraImGui_MenuBar.h"
#include "NyraImGui_WO_Editor.h"

namespace Nyra
{

class WO;
class WOImGui;

/// Material of the grass floor, set on the first skin of its first mesh once its
/// model has loaded. A missing mesh, skin or texture is named in a warning and
/// nothing is set; true when the values were set.
bool setDemoGrassSkin( WO& grass );

class GLViewNewModule : public GLView
{
public:
   /// The started module (init with loadMap, then onCreate); the caller owns it.
   static GLViewNewModule* New( const std::vector< std::string >& args );
   ~GLViewNewModule() override;

   void loadMap() override;
   void updateWorld() override;
   void onResizeWindow( GLsizei width, GLsizei height ) override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// The engine's keys, then '0': one physics step per render.
   void onKeyDown( const SDL_KeyboardEvent& key ) override;
   void onKeyUp( const SDL_KeyboardEvent& key ) override;
   /// The spherical way point at (50, 0, 3), armed by the camera every 5 s.
   virtual void createNewModuleWayPoints();

protected:
   explicit GLViewNewModule( const std::vector< std::string >& args );
   /// No physics engine exists, so only the camera kind is set (standard easy navigation).
   virtual void onCreate();

   WOImGui* gui = nullptr; ///< the panel host; owned by the world list
   NyraImGui_MenuBar menu;
   NyraImGui_WO_Editor wo_editor;
};

} // namespace Nyra
