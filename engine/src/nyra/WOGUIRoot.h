#pragma once
// WOGUIRoot, the root of the widget tree.
#include "Mat4.h"
#include "Vector.h"
#include "WOGUI.h"

namespace Nyra
{

class Camera;
class CameraStandardEZNav;
class MGLGUIRoot;
class WOImGuiAbstract;

// The widget covering the whole window whose children are the top-level
// widgets; it also holds the process's one panel host (not a child). The
// world container makes and owns one (on contexts with frame buffer
// objects): widgets pushed into the world list become its children, a panel
// host pushed there becomes its host.
//
// Once a frame render() resets the stencil to 1 over the window, draws every
// top-level widget with the root's own orthographic GUI camera (or a custom
// projection), then the panel host over them. The root itself receives no
// events and draws no visible quad.
class WOGUIRoot : public WOGUI
{
public:
   /// Prints "Creating GUI Root", builds the root and prints "GUI Root created".
   static WOGUIRoot* New( WOGUI* parentWOGUI, float width, float height );
   /// Deletes the panel host and the GUI camera, then the widgets.
   ~WOGUIRoot() override;

   /// The camera argument is not used: the widgets draw with the GUI camera.
   void render( const Camera& cam ) override;
   /// Records the new size on the model, then tells every top-level widget and the host.
   void onResizeWindow( int widthInPixels, int heightInPixels ) override;

   // ---- virtual operations of WOGUIRoot ---------------------------------------------------
   /// Stores the flag and the 16 column-major values (nothing is copied from a null pointer).
   virtual void setOrthographicProjectionMatrix( bool useCustomOrthoProjMat, const float* orthoProj );
   /// The offset moves the GUI on contexts older than 3.2 only.
   virtual void setStereoscopicOffsetOfRoot( bool useOffsetAtRender, const Vector& offset );

protected:
   virtual void onCreate( float width, float height );
   // ---- end of WOGUIRoot's virtual operations ---------------------------------------------
   using WOGUI::onCreate;

public:
   CameraStandardEZNav* getCameraForWOGUIRendering() { return guiCameraUsedToRenderWOGUIs; }
   const CameraStandardEZNav* getCameraForWOGUIRendering() const { return guiCameraUsedToRenderWOGUIs; }
   WOImGuiAbstract* getImGui_instance() { return imgui_instance; }
   const WOImGuiAbstract* getImGui_instance() const { return imgui_instance; }
   /// Takes ownership of the one panel host; a second one prints why and aborts.
   void setImGui_instance( WOImGuiAbstract* takesOwnershipOfThisInstance );
   MGLGUIRoot* getModelGUIRoot();
   const Mat4& getOrthographicProjectionMatrix() const { return orthoProj; }
   bool isUsingCustomOrthographicProjectionMatrix() const { return UseCustomOrthographicProjectionMatrix; }

protected:
   explicit WOGUIRoot( WOGUI* parentWOGUI );

   Mat4 orthoProj; ///< custom projection of the GUI
   bool UseCustomOrthographicProjectionMatrix = false;
   Vector stereoscopicOffset{ 0, 0, 0 }; ///< GUI translation below GL 3.2
   bool UseStereoscopicOffset = false;
   /// Owned; orthographic left 0, right 1, bottom 0, top 1, near -1, far 1, at the origin.
   CameraStandardEZNav* guiCameraUsedToRenderWOGUIs = nullptr;
   WOImGuiAbstract* imgui_instance = nullptr;     ///< owned panel host, or null
};

} // namespace Nyra
