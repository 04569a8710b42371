#pragma once
#include <vector>

#include "IFace.h"

namespace Nyra
{

// Interface mix-in of a world object that takes part in a rigid-body physics
// simulation: marks the object with the physics bit (16) and keeps a registry
// of the live instances in construction order. The physics engine that drives
// the four callbacks is not part of this engine; a subclass implements them
// for the one it uses. Derive from WO first: WO's constructor clears the
// interface field that this one then marks.
//
//    class WOBox : public WO, public IFaceWOODE
//    {
//    public:
//       WOBox() : WO(), IFaceWOODE( this ) {}
//       void ODEinitializeInODE() override;   // create the body
//       ...
//    };
//
// The registry is a plain list without a lock: instances are made and
// destroyed on the main thread.
class IFaceWOODE : public virtual IFace
{
public:
   /// Appends itself to the registry and sets bit 16 of the interface field.
   /// The IFace part is built by the most derived class, with the object.
   explicit IFaceWOODE( WO* wo );
   IFaceWOODE( const IFaceWOODE& ) = delete;
   IFaceWOODE& operator=( const IFaceWOODE& ) = delete;

   // ---- virtual operations, in their fixed order -------------------------------------
   /// Removes the first registry entry of this instance (none: the list stays
   /// as it is) and forgets the object that carried it.
   virtual ~IFaceWOODE();
   /// Creates the object's body in the physics world.
   virtual void ODEinitializeInODE() = 0;
   /// Removes the object's body from the physics world.
   virtual void ODEdestroyInODE() = 0;
   /// Applies this step's forces and joint settings to the body.
   virtual void ODEupdateForcesAndJoints() = 0;
   /// Copies the simulated pose of the body back into the object.
   virtual void ODEupdateToNewPositionOrientation() = 0;
   // ---- end of the virtual operations --------------------------------------------------

   /// The registry of every live instance, in construction order.
   static std::vector< IFaceWOODE* >* getIFaceWOODEMemberList() { return &IFaceWOODEMemberList; }

   static constexpr uint32_t IFACE_BIT = 16;
   static std::vector< IFaceWOODE* > IFaceWOODEMemberList;

   /// True when the owner runs the callbacks itself rather than the simulation loop.
   bool ODEUserInvokesODECallbacksManuallyOnThisInstance = false;
};

} // namespace Nyra
