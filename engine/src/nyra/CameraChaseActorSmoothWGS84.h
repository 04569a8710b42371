#pragma once
#include "Camera.h"

namespace Nyra
{

class WOGridECEF;

// A smoothed chase at an offset in the actor's frame (behind and above the
// actor at start), with a mouse orbit and an optional terrain floor. The
// actor (actorToWatch, else the view's current actor) becomes the camera's
// parent without a joint; each frame the camera covers chaseModeVelocityRatio
// of the gap to parent + offset and looks at the parent, up along the
// horizontal-rotation axis.
//
// Orbit: while left Ctrl or left Alt is held the target is the point
// pivotRadius behind the parent along a direction turned by pivotPhiRad (about
// Y) and pivotThetaRad (about Z) in the parent's frame, approached at 0.75 a
// frame. Dragging with left Alt turns theta and scales the radius; with left
// Ctrl only it turns phi. A middle click resets ratio and orbit.
//
// Terrain: with a grid set (setStayAboveTerrain), a camera that would be at
// or below the terrain is put 1 m above it. centerOfWorldLLA is added to a
// camera position to give its earth-centred position (and taken off again).
class CameraChaseActorSmoothWGS84 : public Camera
{
public:
   CameraChaseActorSmoothWGS84( GLView* glView, HandlerMouseState* mouseHandler );

   /// One smoothed step (orbit and terrain rules included), then a look at the parent.
   void update() override;
   /// Behind and above the actor, which becomes the parent; then one update.
   void startCameraBehavior() override;
   /// Base picking; the middle button resets ratio and orbit.
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   /// Changes the ratio and prints it.
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   /// The orbit keys (left Alt, left Ctrl) with the handler's drag deltas.
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;

   // ---- own virtual operations -------------------------------------------------------------
   /// The offset from the parent, in the parent's frame.
   virtual void setOffsetFromParent( const Vector& offset );
   virtual Vector getOffsetFromParent();
   /// Keeps the camera above `grid` (not owned; null: no floor; forgotten
   /// when the grid is destroyed).
   virtual void setStayAboveTerrain( WOGridECEF* grid, const VectorD& centerOfWorldInLLA );

   void setChaseModeVelocityRatio( float ratio ) { chaseModeVelocityRatio = ratio; }
   float getChaseModeVelocityRatio() const { return chaseModeVelocityRatio; }
   float getPivotThetaRad() const { return pivotThetaRad; }
   float getPivotPhiRad() const { return pivotPhiRad; }
   float getPivotRadius() const { return pivotRadius; }

protected:
   float chaseModeVelocityRatio = 0.06f;     ///< fraction of the gap covered per frame
   Vector offsetFromParent{ 0, 0, 0 };       ///< in the parent's frame
   float pivotThetaRad = 0;                  ///< orbit turn about Z
   float pivotPhiRad = 0;                    ///< orbit turn about Y
   float pivotRadius = 10;                   ///< orbit distance
   float jointMouseMotionSensitivity = 0.0055f; ///< radians of orbit per pixel
   VectorD centerOfWorldLLA{ 0, 0, 0 };      ///< added to a position to make it earth-centred
   WOGridECEF* grid = nullptr;               ///< not owned

private:
   WOWatch watchedGrid; ///< clears grid when it is destroyed
};

} // namespace Nyra
