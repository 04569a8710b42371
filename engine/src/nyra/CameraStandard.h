#pragma once
#include <optional>
#include "Camera.h"

namespace Nyra
{

// A free-flying camera that can also orbit a world object. Free, it turns with a
// left drag and flies with a right drag (the base camera's handling). Holding
// left Alt and left-clicking an object attaches the camera to the clicked
// point; then a sideways drag circles around it, a vertical drag zooms, left
// Ctrl with a vertical drag changes the elevation, and releasing any button
// lets go. Each frame update() places the camera on its orbit, facing the point.
class CameraStandard : public Camera
{
public:
   CameraStandard( GLView* glView, HandlerMouseState* mouseHandler );

   // ---- overrides ------------------------------------------------------------------------
   /// Base picking, then the attach gesture (left button, left Alt, free camera).
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   /// Releasing any button ends an orbit.
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   /// Orbit control while attached, base mouse look and drag flying while free.
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// Base attach, then the orbit starts at the camera's own distance from the point.
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;
   /// Places the camera on its orbit while attached; nothing while free.
   void update() override;

   // ---- CameraStandard's own virtual operations -----------------------------------------
   virtual void startChasingCurrentActor() {}

   void changeJointTheta( float deltaTheta ) { jointTheta -= deltaTheta; }
   void changeJointPhi( float deltaPhi ) { jointPhi -= deltaPhi; }
   void setJointMouseMotionSensitivity( float radiansPerPixel ) { jointMouseMotionSensitivity = radiansPerPixel; }
   float getJointMouseMotionSensitivity() const { return jointMouseMotionSensitivity; }
   float getJointTheta() const { return jointTheta; }
   float getJointPhi() const { return jointPhi; }
   float getJointRho() const { return jointRho; }
   float getJointZoomFactor() const { return jointZoomFactor; }

protected:
   /// True while the camera orbits a world object (parent set and locked).
   bool isOrbiting() { return parentWorldObject != nullptr && isLockedWRTparent(); }
   /// Attaches to a picked object at the pick's coordinate; a pick without a
   /// coordinate orbits the object's own position.
   void attachToPick( WO* picked, const std::optional< Vector >& coord );
   /// Orbit steps of a left drag while attached.
   void orbitByMouseMotion( int deltaX, int deltaY );

   float jointTheta = 0;                      ///< azimuth around the orbit point, radians
   float jointPhi = 0;                        ///< elevation turn of the orbit, radians
   float jointRho = 0;                        ///< distance from the point when the orbit began
   float jointMouseMotionSensitivity = 0.0055f; ///< radians of orbit per pixel
   Mat4 m;                                    ///< orbit frame built in each update
};

} // namespace Nyra
