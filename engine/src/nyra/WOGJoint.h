#pragma once
// WOGJoint, the joint that locks a world object to its parent.
#include <memory>

#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class IndexedGeometryAxes;
class WO;

// Locks a child object to its parent: while the child is locked
// (WO::lockWRTparent) every update of the child re-poses it from the parent's
// current pose, the joint's frame and two stored offsets. The joint point sits
// at an offset from the parent (parent's object frame); the joint frame
// (jointTransform: X = look direction, Z = normal, Y = normal x look) is
// relative to the parent's orientation; the child sits at an offset from the
// joint point expressed in the joint frame. Turning the joint about its own
// axes, or sliding the joint point along them, swings the child with it.
//
// The child holds its joint and deletes it; the joint keeps plain pointers to
// the child and to the parent the child had at construction, so it must not
// outlive that parent (a child moved to another parent needs a new joint).
// The child must have its parent set before the joint is made.
class WOGJoint
{
public:
   /// Joint at the parent's origin, frame normal (0, 0, 1), look (1, 0, 0);
   /// the child keeps its current offset.
   explicit WOGJoint( WO* childWithSetParent );
   /// Joint at the parent's origin with the given frame; the child keeps its current offset.
   WOGJoint( WO* childWithSetParent, const Vector& jointNormal, const Vector& jointLookDir );
   /// Joint at the given point (parent's object frame), frame normal (0, 0, 1),
   /// look (1, 0, 0); the child keeps its current offset from the joint point.
   WOGJoint( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace );
   /// Joint at the given point with the given frame; the child keeps its current
   /// offset from the joint point.
   WOGJoint( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace, const Vector& jointNormal,
             const Vector& jointLookDir );
   /// Joint point, child offset (joint frame) and frame all given.
   WOGJoint( const Vector& vecParentToJointInParentObjSpace, WO* childWithSetParent,
             const Vector& vecJointToChildInParentObjectSpace, const Vector& jointNormal, const Vector& jointLookDir );
   WOGJoint( const WOGJoint& ) = delete;
   WOGJoint& operator=( const WOGJoint& ) = delete;
   ~WOGJoint();

   /// Re-poses the child: its orientation becomes the parent's turned by the
   /// joint frame, its position the joint point plus the turned offset (the
   /// child's own children move with it).
   void updateJoint();
   /// Back to the initial frame; the offsets stay.
   void resetJoint();

   // Turns of the joint frame about its own axes (radians); the child takes
   // the new pose at its next update.
   void rotate_relZ( float delta_relZ_rad );
   void rotate_relY( float delta_relY_rad );
   void rotate_relX( float delta_relX_rad );
   void changeChildDeltaThetaWRTJoint( float deltaThetaRads ) { rotate_relZ( deltaThetaRads ); }
   void changeChildDeltaPhiWRTJoint( float deltaPhiRads ) { rotate_relY( deltaPhiRads ); }
   void changeChildDeltaRollWRTJoint( float deltaRollRads ) { rotate_relX( deltaRollRads ); }

   // Slides of the joint point along the frame's columns (not normalised).
   void moveAlongRelX( float deltaXAlongJointLookDir );
   void moveAlongRelY( float deltaYAlongJointRelY );
   void moveAlongRelZ( float deltaZAlongJointNormalDir );

   /// The joint point in world coordinates.
   Vector getJointPosition() const;
   Vector getVecFromParentToJointWorldSpace() const;
   Vector getVecFromJointToChildWorldSpace() const;
   Vector getJointLookDirWorldSpace() const;
   Vector getJointNormalDirWorldSpace() const;
   /// The frame's X and Z columns, relative to the parent's orientation.
   Vector getRelJointLookDir() const { return jointTransform.getX(); }
   Vector getRelJointNormalDir() const { return jointTransform.getZ(); }

   const Mat4& getJointTransformMatrix() const { return jointTransform; }
   void setJointTransformMatrixTo( const Mat4& newTransformMat ) { jointTransform = newTransformMat; }
   void setJointTransformMatrixToIdentity() { jointTransform.setMeToIdentity(); }
   const Vector& getVecFromParentToJointParentSpace() const { return parentToJointInParentObjSpace; }
   void setVecFromParentToJointParentSpace( const Vector& vecParentToJointInParentSpace )
   {
      parentToJointInParentObjSpace = vecParentToJointInParentSpace;
   }
   /// A distance kept for the joint's users (cameras); no pose reads it.
   float getScalarFromJointToChild() { return scaleMe; }
   void setScalarFromJointToChild( float distance ) { scaleMe = distance; }

   /// Draws the axes gizmo (length 10, made on the first call) at the joint point.
   void render( const Camera& cam );

   bool isVisible = false; ///< the holding object's render draws the gizmo while set

private:
   /// Ends the process when the child has no parent; warns (and waits for a
   /// key at a terminal) when normal and look direction are not perpendicular.
   static void verifyInput( WO* childWithSetParent, const Vector& normal, const Vector& lookDir );
   void initJointTransform();
   void simpleConstructor( WO* childWithSetParent, const Vector& normal, const Vector& lookDir );
   void complexConstructor( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace,
                            const Vector& normal, const Vector& lookDir );
   /// Parent, child and frame, common to every set-up.
   void setUp( WO* childWithSetParent, const Vector& normal, const Vector& lookDir );
   Vector transformFromWorldSpaceToParentObjSpace( const Vector& v ) const;

   // What updateJoint() reads, together, then the rest.
   WO* child = nullptr;
   WO* parent = nullptr;
   Mat4 jointTransform; ///< frame relative to the parent's orientation; 3x3 only
   Vector jointToChildInParentObjSpace;  ///< joint point to child, in the joint frame
   Vector parentToJointInParentObjSpace; ///< parent to joint point, in the parent's frame
   Vector initialJointNormal;
   Vector initialJointLookDir;
   float scaleMe = 1;
   std::unique_ptr< IndexedGeometryAxes > axes;
};

} // namespace Nyra
