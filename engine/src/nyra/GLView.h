#pragma once
// GLView, the engine's application object: owns the three object lists a
// module's loadMap() creates (the world list, the actor list and the
// network-object list). An application module derives from it.
#include <optional>
#include <vector>

#include "SelectionQueryResult.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class NyraGLRendererBase;
class WO;
class WorldContainer;

// The application object. The world list (getWorldContainer()) is the one
// that is updated and drawn each frame; it owns its top-level objects. The
// actor and network-object lists only point to objects. The object registers
// itself with ManagerGLView, through which the rest of the engine reaches it.
class GLView
{
public:
   GLView( const GLView& ) = delete;
   GLView& operator=( const GLView& ) = delete;

   /// Deletes every top-level object of the world list and then the three lists.
   virtual ~GLView();
   /// The module creates the three lists (WorldList) and fills the world.
   virtual void loadMap() = 0;

   WorldContainer* getWorldContainer() { return worldLst; }
   WorldContainer* getActorLst() { return actorLst; }
   WorldContainer* getNetLst() { return netLst; }
   /// The renderer that draws each frame (null until the start-up makes it).
   NyraGLRendererBase* getGLRenderer() { return glRenderer; }

   /// Runs the pick pass with the camera at window pixel (x, y), y from the
   /// top, and stores what it picked (the application object fills this in).
   virtual void onMouseDownSelection( unsigned int x, unsigned int y, Camera& cam );
   void enableOpenGLSelection() { openGLSelectionEnabled = true; }
   void disableOpenGLSelection() { openGLSelectionEnabled = false; }
   /// Picking on every mouse press (else only with left Ctrl held).
   bool getOpenGLSelectionEnabled() const { return openGLSelectionEnabled; }
   WO* getLastSelectedWO() { return selectionQuery.getLastSelectedWO(); }
   std::optional< Vector > getLastSelectedCoordinate() const { return selectionQuery.getLastSelectedCoordinate(); }

protected:
   /// Registers this object with ManagerGLView.
   GLView();

   WorldContainer* worldLst = nullptr; ///< owned, with its top-level objects
   WorldContainer* actorLst = nullptr; ///< owned; its objects are not
   WorldContainer* netLst = nullptr;   ///< owned; its objects are not
   SelectionQueryResult selectionQuery; ///< result of the last mouse pick
   bool openGLSelectionEnabled = false;
   NyraGLRendererBase* glRenderer = nullptr; ///< the frame's renderer
};

} // namespace Nyra
