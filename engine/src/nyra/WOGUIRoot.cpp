/*
 * Roots the widget tree in a unit-square orthographic view. The constructor builds and owns the
 * GUI camera, and onCreate makes the root model from the panel image. render draws every child and
 * then the optional ImGui host through that camera, swapping in a custom projection for the frame
 * when one is set. The destructor deletes the host and the camera.
 */
#include "WOGUIRoot.h"

#include <cstdlib>
#include <iostream>

#include <GL/glew.h>

#include "CameraStandardEZNav.h"
#include "MGLGUIRoot.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "NyraUtil_string.h"
#include "WOGUILabel.h"
#include "WOImGuiAbstract.h"

namespace Nyra
{

WOGUIRoot* WOGUIRoot::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* root = new WOGUIRoot( parentWOGUI );
   std::cout << "Creating GUI Root\n";
   root->onCreate( width, height );
   std::cout << "GUI Root created\n";
   return root;
}

WOGUIRoot::WOGUIRoot( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   ReceivesEvents = false;
   // The orthographic window square, seen from the origin.
   auto* cam = new CameraStandardEZNav( nullptr, nullptr );
   cam->setCameraProjectionType( Camera::pmptORTHOGRAPHIC );
   // Widget positions live in this 0..1 square, so the (0.5, 0.5) used for labels is the window
   // centre.
   cam->setCameraOrthographicFrustumLengths( 0, 1, 0, 1, -1, 1 );
   cam->setPosition( Vector( 0, 0, 0 ) );
   guiCameraUsedToRenderWOGUIs = cam;
}

WOGUIRoot::~WOGUIRoot()
{
   delete imgui_instance;
   imgui_instance = nullptr;
   delete guiCameraUsedToRenderWOGUIs;
   guiCameraUsedToRenderWOGUIs = nullptr;
}

void WOGUIRoot::onCreate( float width, float height )
{
   model = MGLGUIRoot::New( this, ManagerEnvironmentConfiguration::getSMM() + "/images/gui/panel.png", width, height );
   text = WOGUILabel::New( this ); // whatever the GL version: null
   // Runs only if a label back end yields a label; the label then becomes a child with the root as
   // its proxy.
   if( text != nullptr )
   {
      text->setText( "" );
      text->setColor( 0, 255, 0, 255 );
      children.push_back( text );
      text->setProxyWOGUI( this );
      text->setLabel( "Root WOGUI's WOGUI::text instance" );
      text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   }
   setLabel( "WOGuiRoot" );
}

MGLGUIRoot* WOGUIRoot::getModelGUIRoot()
{
   return static_cast< MGLGUIRoot* >( model );
}

void WOGUIRoot::setOrthographicProjectionMatrix( bool useCustomOrthoProjMat, const float* proj )
{
   UseCustomOrthographicProjectionMatrix = useCustomOrthoProjMat;
   // A null proj changes only the flag, so the matrix stored earlier is used again when the flag
   // is turned back on.
   if( proj != nullptr )
      orthoProj.set( proj );
}

void WOGUIRoot::setStereoscopicOffsetOfRoot( bool useOffsetAtRender, const Vector& offset )
{
   UseStereoscopicOffset = useOffsetAtRender;
   stereoscopicOffset = offset;
}

void WOGUIRoot::setImGui_instance( WOImGuiAbstract* host )
{
   // The test is on the stored pointer alone, so any second call aborts, even one with the same
   // host or with null.
   if( imgui_instance == nullptr )
   {
      imgui_instance = host;
      return;
   }
   std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": ERROR: Much like,\n"
             << "\"The Highlander\", there can be only one WOImGui instance per module...\n"
             << "Although this may make you feel sad, no functionality is truly lost\n"
             << "because a user (you) may subscribe as many draw calls as you would like...\n"
             << "This abort occurs because ImGui requires a context initialization that\n"
             << "takes place within the WOImGuiAbstract::onCreate() and calling\n"
             << "this twice causes input events to not propagate into Dear ImGui correctly.\n"
             << "Since desirable ImGui output can still be achieved\n"
             << "via the WOImGui->subscribe_drawImGuiWidget(...) combined with as many independent classes that "
                "simply invoke ImGui draw commands\n"
             << "Adding support for multiple WOImGui instances is not high on the priority list.\n"
             << "Enjoy this exception, prepared just for you and have a wonderful day...\n\n"
             << std::flush;
   std::abort();
}

void WOGUIRoot::onResizeWindow( int widthInPixels, int heightInPixels )
{
   std::cout << NYRA_FILE_LINE_STR << ": onResizeWindow() - Updating FBO Size\n";
   getModelGUIRoot()->updateFBOSize( widthInPixels, heightInPixels );
   WOGUI::onResizeWindow( widthInPixels, heightInPixels );
   if( imgui_instance != nullptr )
      imgui_instance->onResizeWindow( widthInPixels, heightInPixels );
}

void WOGUIRoot::render( const Camera& )
{
   if( !isVisible )
      return;
   glClearColor( 0, 0, 0, 0 );
   Camera& gui = *guiCameraUsedToRenderWOGUIs;
   gui.updateAllMatriciesAndFrustumInfo();
   Mat4 P = gui.getCameraProjectionMatrix();
   // With a custom projection the camera's view matrix is left as it is. Otherwise update runs and
   // the view is forced to identity.
   if( UseCustomOrthographicProjectionMatrix )
      P = orthoProj;
   else
   {
      gui.update();
      gui.getCameraViewMatrix().setMeToIdentity();
   }

   // Widgets draw through the GUI camera's projection: the custom one when set.
   const Mat4 cameraProj = gui.getCameraProjectionMatrix();
   gui.getCameraProjectionMatrix() = P;
   auto drawTree = [&] {
      // The stencil is reset before the children draw, and the host draws after them, so it lies
      // on top.
      getModelGUI()->setStencilBufferToAllOnes( P );
      for( WO* child : children )
         child->render( gui );
      if( imgui_instance != nullptr )
         imgui_instance->render( gui );
   };

   // Contexts at 3.2 or newer use only the matrices carried by the camera. Older contexts also set
   // up the fixed-function matrices, apply the stereoscopic offset and re-enable lighting
   // afterwards.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      drawTree();
      glDisable( GL_STENCIL_TEST );
   }
   else
   {
      const ScopedOrthoMatrices unitSquare( UseCustomOrthographicProjectionMatrix ? orthoProj.getPtr() : nullptr );
      if( UseStereoscopicOffset )
         glTranslatef( stereoscopicOffset.x, stereoscopicOffset.y, stereoscopicOffset.z );
      drawTree();
      glEnable( GL_LIGHTING );
      glDisable( GL_STENCIL_TEST );
   }
   // Restores the camera's own projection, so the custom matrix applies only while this frame
   // draws.
   gui.getCameraProjectionMatrix() = cameraProj;
}

} // namespace Nyra
