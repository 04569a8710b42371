#pragma once
// GLView, the engine's application object: owns the three object lists a
// module's loadMap() creates (the world list, the actor list and the
// network-object list). An application module derives from it.
#include <vector>

namespace Nyra
{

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

protected:
   /// Registers this object with ManagerGLView.
   GLView();

   WorldContainer* worldLst = nullptr; ///< owned, with its top-level objects
   WorldContainer* actorLst = nullptr; ///< owned; its objects are not
   WorldContainer* netLst = nullptr;   ///< owned; its objects are not
};

} // namespace Nyra
