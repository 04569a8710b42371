/*
 * Builds a demo scene. New constructs the view, runs init with gravity, the config file and the
 * physics type, then onCreate. loadMap fills the world list with a directional light, a sky box, a
 * grass floor, an ImGui menu and a waypoint. Missing media files are reported and skipped rather
 * than loaded, and the grass material is set only once its model has finished loading. The event
 * handlers forward to GLView; the 0 key also sets one physics step per render.
 */
#include "GLViewNewModule.h"

#include <cmath>
#include <filesystem>
#include <functional>

#include <fmt/core.h>
#include <imgui.h>

#include "Axes.h"
#include "Camera.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerLight.h"
#include "ManagerOpenGLState.h"
#include "Mat4.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "NyraConstants.h"
#include "NyraGLRenderer.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include "WO.h"
#include "WOImGui.h"
#include "WOLight.h"
#include "WOSkyBox.h"
#include "WOWayPoint.h"
#include "WorldList.h"
#include "implot.h"

namespace Nyra
{

namespace
{

// True when the media file is there; otherwise names it (with what is left out).
bool mediaFileExists( const std::string& path, const char* what )
{
   // The error_code overload makes a missing path or an unreadable directory yield false instead
   // of throwing.
   std::error_code ec;
   if( std::filesystem::is_regular_file( path, ec ) )
      return true;
   fmt::print( "ERROR: {:s}: demo media file '{:s}' is missing; the {:s} is left out...\n", NYRA_FILE_LINE_STR, path,
               what );
   return false;
}

} // namespace

// Walks model, shared data, first mesh, first skin and first texture; at the first missing level
// it logs through skip and returns false, changing nothing. Only the first mesh, skin and texture
// are touched.
bool setDemoGrassSkin( WO& grass )
{
   const auto skip = [&grass]( const char* missing ) {
      fmt::print( "WARNING: {:s}: the grass object '{:s}' has no {:s}; its material settings are skipped...\n",
                  NYRA_FILE_LINE_STR, grass.getLabel(), missing );
      return false;
   };
   Model* model = grass.getModel();
   if( model == nullptr )
      return skip( "model" );
   ModelDataShared* data = model->getModelDataShared();
   if( data == nullptr || data->getModelMeshes().empty() || data->getModelMeshes().front() == nullptr )
      return skip( "mesh" );
   ModelMesh* mesh = data->getModelMeshes().front();
   if( mesh->getSkins().empty() )
      return skip( "skin" );
   ModelMeshSkin& skin = mesh->getSkins().front();
   if( skin.getMultiTextureSet().empty() )
      return skip( "texture" );
   // The repeat count is set on the first texture of the set only.
   skin.getMultiTextureSet().front().setTexRepeats( 5 );
   skin.setAmbient( nyraColor4f( 0.4f, 0.4f, 0.4f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   skin.setSpecular( nyraColor4f( 0.4f, 0.4f, 0.4f, 1.0f ) );
   skin.setSpecularCoefficient( 10 );
   return true;
}

// ---- Construction ---------------------------------------------------------------------------

GLViewNewModule* GLViewNewModule::New( const std::vector< std::string >& args )
{
   auto* module = new GLViewNewModule( args );
   // init gets gravity along (0, 0, -1), the same config file the constructor passes to GLView,
   // and the physics type; onCreate runs only after it.
   module->init( GRAVITY, Vector( 0, 0, -1 ), "nyra.conf", petODE );
   module->onCreate();
   return module;
}

// The menu and the editor are named by the titles passed here.
GLViewNewModule::GLViewNewModule( const std::vector< std::string >& args )
   : GLView( args, "nyra.conf" ), menu( "Menu Bar" ), wo_editor( "WO Editor" )
{
}

GLViewNewModule::~GLViewNewModule() = default;

void GLViewNewModule::onCreate()
{
   // No physics engine is linked, so pe is null and gravity goes nowhere.
   setActorChaseType( STANDARDEZNAV );
}

// ---- The world --------------------------------------------------------------------------------

void GLViewNewModule::loadMap()
{
   // Every object created below is pushed onto worldLst; the actor and net lists start out empty.
   worldLst = new WorldList( true );
   actorLst = new WorldList( true );
   netLst = new WorldList( true );

   // The far plane of 1000 also sets the sky box size, as noted below; frustum culling is turned
   // off for the whole scene.
   ManagerOpenGLState::GL_CLIPPING_PLANE = 1000;
   ManagerOpenGLState::GL_NEAR_PLANE = 0.1f;
   ManagerOpenGLState::enableFrustumCulling = false;
   Axes::isVisible = true;

   getGLRenderer()->isUsingShadowMapping( false );

   cam->setPosition( 15, 15, 10 );

   // Both media paths hang off the getSMM root and are checked for existence before any object is
   // built from them.
   const std::string grass( ManagerEnvironmentConfiguration::getSMM() + "/models/grassFloor400x400_pp.wrl" );
   const std::vector< std::string > skyBoxImageNames = { ManagerEnvironmentConfiguration::getSMM() +
                                                         "/images/skyboxes/sky_mountains+6.jpg" };

   ManagerLight::setGlobalAmbientLight( nyraColor4f( 0.1f, 0.1f, 0.1f, 1.0f ) );

   {
      // A directional light. Its look direction (the model's X axis) points towards the light,
      // as GL_POSITION with w = 0 takes it: turned -90 degrees about Y it points straight up,
      // so the rays fall straight down onto the floor.
      WOLight* light = WOLight::New( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ), nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ),
                                     nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ), nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
      light->isDirectionalLight( true );
      light->setPosition( Vector( 0, 0, 100 ) );
      light->getModel()->setDisplayMatrix( Mat4::rotateIdentityMat( Vector( 0, 1, 0 ), -90.0f * DEGtoRAD ) );
      light->setLabel( "Light" );
      worldLst->push_back( light );
   }

   if( mediaFileExists( skyBoxImageNames[0], "sky box" ) )
   {
      // The box follows whichever camera is current; its size comes from the far plane.
      WOSkyBox* wo = WOSkyBox::New( skyBoxImageNames.at( 0 ), getCameraPtrPtr() );
      wo->setPosition( 0, 0, 0 );
      wo->setLabel( "Sky Box" );
      wo->renderOrderType = roOPAQUE;
      worldLst->push_back( wo );
   }

   if( mediaFileExists( grass, "grass floor" ) )
   {
      // The floor is loaded at scale (1, 1, 1) with mstFLAT.
      WO* wo = WO::New( grass, Vector( 1, 1, 1 ), mstFLAT );
      wo->setPosition( 0, 0, 0 );
      wo->renderOrderType = roOPAQUE;
      // The skin is set in the load callback because the mesh and skin data are only there once
      // the asynchronous load completes; the false result of a missing part is ignored.
      wo->upon_async_model_loaded( [wo]() { setDemoGrassSkin( *wo ); } );
      wo->setLabel( "Grass" );
      worldLst->push_back( wo );
   }

   gui = WOImGui::New( nullptr, 1, 1 );
   gui->setLabel( "My Gui" );
   {
      // Each call reads the current last selection query, so the editor follows whatever is
      // selected at that frame.
      const auto woEditFunc = [this]() {
         wo_editor.draw( getLastSelectionQuery(), *getWorldContainer(), getCamera_functor() );
      };
      const auto showDemoWindow_ImGui = []() { ImGui::ShowDemoWindow(); };
      const auto showDemoWindow_NyraDemo = [this]() { WOImGui::draw_NyraImGui_Demo( gui ); };
      const auto showDemoWindow_ImGuiPlot = []() { ImPlot::ShowDemoWindow(); };
      // Runs every frame inside the host's "Menu" window; attaching keeps each item's tick.
      gui->subscribe_drawImGuiWidget( [this, woEditFunc, showDemoWindow_ImGui, showDemoWindow_NyraDemo,
                                       showDemoWindow_ImGuiPlot]() {
         // All four items are attached again in every frame before menu.draw, each with the
         // initial value false.
         menu.attach( "Edit", "Show WO Editor", woEditFunc, false );
         menu.attach( "Demos", "Show Default ImGui Demo", showDemoWindow_ImGui, false );
         menu.attach( "Demos", "Show Default ImPlot Demo", showDemoWindow_ImGuiPlot, false );
         menu.attach( "Demos", "Show Nyra ImGui w/ Markdown & File Dialogs", showDemoWindow_NyraDemo, false );
         menu.draw();
      } );
   }
   // The gui object joins the world only after its draw callback has been subscribed.
   worldLst->push_back( gui );

   createNewModuleWayPoints();
}

void GLViewNewModule::createNewModuleWayPoints()
{
   WayPointParametersBase params( this, {}, wpatREGULAR, 0, false, false, false, {} );
   // With useCamera set, the waypoint is armed by the camera; it is shown and re-arms after 5000
   // ms.
   params.frequency = 5000; // milliseconds until it re-arms
   params.useCamera = true;
   params.visible = true;
   WOWayPointSpherical* wayPt = WOWayPointSpherical::New( params, 3 );
   // It is placed 50 units along X from the origin, at height 3.
   wayPt->setPosition( 50, 0, 3 );
   worldLst->push_back( wayPt );
}

// ---- Frames and events --------------------------------------------------------------------------

void GLViewNewModule::updateWorld()
{
   GLView::updateWorld();
}

void GLViewNewModule::onResizeWindow( GLsizei width, GLsizei height )
{
   GLView::onResizeWindow( width, height );
}

void GLViewNewModule::onMouseDown( const SDL_MouseButtonEvent& e )
{
   GLView::onMouseDown( e );
}

void GLViewNewModule::onMouseUp( const SDL_MouseButtonEvent& e )
{
   GLView::onMouseUp( e );
}

void GLViewNewModule::onMouseMove( const SDL_MouseMotionEvent& e )
{
   GLView::onMouseMove( e );
}

void GLViewNewModule::onKeyDown( const SDL_KeyboardEvent& key )
{
   // The base handler runs first; the 0 key then sets physics to one step per render.
   GLView::onKeyDown( key );
   if( key.keysym.sym == SDLK_0 )
      setNumPhysicsStepsPerRender( 1 );
}

void GLViewNewModule::onKeyUp( const SDL_KeyboardEvent& key )
{
   GLView::onKeyUp( key );
}

} // namespace Nyra
