/*
 * A world object that turns its model's display matrix into a view matrix and keeps perspective
 * and orthographic projection matrices, with projMat pointing at the one in use. The display
 * matrix columns serve as look (X), left (Y) and up (Z); the orientation setters rebuild all three
 * from a direction and a hint, and moves step along them. The perspective projection reads the
 * frustum, so updateFrustumNormals must run first, as updateAllMatriciesAndFrustumInfo orders it.
 * Attaching follows a world object through a joint, and callbacks given to the watched handles
 * drop the joint, parent or actor when they fire. Mouse events drive looking, flying and picking
 * through the handler and the GLView.
 */
#include "Camera.h"

#include <SDL.h>
#include <iostream>
#include <sstream>

#include "GLView.h"
#include "HandlerMouseState.h"
#include "MGLBoundingShell.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "NyraKeyboardState.h"
#include "NyraUtil_matrix.h"
#include "WOGJoint.h"

namespace Nyra
{

namespace
{
/// Directions shorter than this (or NaN) give no orientation.
constexpr float kMinDirectionLength = 1e-5f;

/// The display matrix with columns x, y, z and no translation.
Mat4 frameFromColumns( const Vector& x, const Vector& y, const Vector& z )
{
   Mat4 m;
   m.setX( x );
   m.setY( y );
   m.setZ( z );
   return m;
}

void printLockedRefusal( const char* operation )
{
   std::cout << "Cannot set camera look at point when it is attached\n"
             << "to a parent... Returning from Nyra::Camera::" << operation << "\n"
             << "w/ no action taken...\n";
}

void printNullMouseHandler( const char* operation )
{
   std::cout << "WARNING: Camera has nullptr mouseHandler. Ignoring Nyra::Camera::" << operation << "()...\n";
}

} // namespace

bool Camera::isDegenerateDirection( const Vector& v )
{
   const float len = v.magnitude();
   // Written as !(len >= k) so that a NaN length, for which every comparison is false, counts as
   // degenerate; isfinite also rejects an infinite length.
   return !( len >= kMinDirectionLength ) || !std::isfinite( len );
}

// ---- CameraViewport ----------------------------------------------------------------------

CameraViewport::CameraViewport()
   : width( static_cast< uint32_t >( ManagerWindowing::getWindowWidth() ) ),
     height( static_cast< uint32_t >( ManagerWindowing::getWindowHeight() ) )
{
}

void CameraViewport::getGLViewportDataIntoArrayForGL( int* outViewport ) const
{
   // outViewport must hold 4 ints: x, y, width and height, the layout glViewport takes.
   outViewport[0] = x;
   outViewport[1] = y;
   outViewport[2] = static_cast< int >( width );
   outViewport[3] = static_cast< int >( height );
}

std::string CameraViewport::toString() const
{
   std::ostringstream ss;
   ss << "CameraViewport Info: Lower Left pixel is ( " << x << ", " << y << " ). Width x Height is " << width
      << " x " << height << "...\n";
   return ss.str();
}

// ---- Construction ---------------------------------------------------------------------------

std::ostream& operator<<( std::ostream& os, const Camera::PROJ_MATRIX_PROJ_TYPE& type )
{
   switch( type )
   {
   case Camera::pmptPERSPECTIVE:
      return os << "Camera::PROJ_MATRIX_PROJ_TYPE::pmptPERSPECTIVE";
   case Camera::pmptORTHOGRAPHIC:
      return os << "Camera::PROJ_MATRIX_PROJ_TYPE::pmptORTHOGRAPHIC";
   }
   // Any other value falls through the switch and prints the raw value as a char.
   return os << "Camera::PROJ_MATRIX_PROJ_TYPE::  ERROR type not found for " << static_cast< char >( type ) << ", "
             << NYRA_FILE_LINE_STR << "\n";
}

Camera::Camera( GLView* glView, HandlerMouseState* mouseHandler )
   : verticalFOVDeg( ManagerOpenGLState::vertFOV ), nearClippingPlane( ManagerOpenGLState::GL_NEAR_PLANE ),
     farClippingPlane( ManagerOpenGLState::GL_CLIPPING_PLANE ),
     aspectRatioWidthToHeight( static_cast< float >( ManagerWindowing::getWindowWidth() ) /
                               static_cast< float >( ManagerWindowing::getWindowHeight() ) )
{
   // The model comes first, because the frustum and view updates below read its look, normal and
   // position.
   setModel( MGLBoundingShell::New( this, Vector( 1, 1, 1 ) ) );
   this->glView = glView;
   this->mouseHandler = mouseHandler;
   // Until updateProjectionMatrixUsingOrthographicProjection runs, the orthographic matrix maps
   // the unit square with depth -1 to 1.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, orthographicProjMat.getPtr() );
   // Virtual calls here reach Camera's own operations, as the pose is the initial one.
   updateFrustumNormals();
   // projMat must point somewhere before anything reads it. The type is set before the projection
   // update, which needs the frustum built just above.
   setCameraProjectionType( pmptPERSPECTIVE );
   updateProjectionMatrix();
   updateViewMatrix();
}

Camera::~Camera() = default;

// ---- Overrides of WO ------------------------------------------------------------------------

Vector Camera::getLookDirection() const
{
   return model->getLookDirection();
}

Vector Camera::getNormalDirection() const
{
   return model->getNormalDirection();
}

void Camera::render( const Camera& cam )
{
   // The camera's shell model is drawn only while its renderBBox flag is set; the joint is drawn
   // only while attached, locked and visible.
   if( model->renderBBox )
      model->render( cam );
   if( parentWorldObject && IsLockedWRTparent && joint && joint->isVisible )
      joint->render( cam );
}

void Camera::renderSelection( const Camera& cam )
{
   if( !model->renderBBox )
      return;
   GLubyte red = 0, green = 0, blue = 0;
   // The unique colour derived from the ID marks this camera in the selection pass.
   convertIDtoUniqueColor( red, green, blue );
   model->renderSelection( cam, red, green, blue );
}

void Camera::onPhysicsEngineTick()
{
}

// ---- Projection -------------------------------------------------------------------------------

void Camera::setCameraProjectionType( const PROJ_MATRIX_PROJ_TYPE& type )
{
   // A value other than the two known types is stored but leaves projMat where it was.
   camProjectionType = type;
   if( type == pmptPERSPECTIVE )
      projMat = &perspectiveProjMat;
   else if( type == pmptORTHOGRAPHIC )
      projMat = &orthographicProjMat;
}

void Camera::updateProjectionMatrix()
{
   switch( camProjectionType )
   {
   case pmptPERSPECTIVE:
      updateProjectionMatrixUsingPerspectiveProjection();
      return;
   case pmptORTHOGRAPHIC:
      updateProjectionMatrixUsingOrthographicProjection();
      return;
   }
   // An out-of-range type warns and falls back to the perspective build.
   std::cout << "WARNING: Nyra::Camera::updateProjectionMatrix()... this->camProjectionType\n"
             << "   is set to an invalid value of " << camProjectionType << "\n"
             << "   valid values are " << pmptPERSPECTIVE << " or " << pmptORTHOGRAPHIC
             << ", updating using Nyra::Camera::updateProjectionMatrixUsingPerspectiveProjection()...\n";
   updateProjectionMatrixUsingPerspectiveProjection();
}

void Camera::updateProjectionMatrixUsingPerspectiveProjection()
{
   // Sizes come from the frustum's near plane, not directly from the FOV and aspect, so changes to
   // those take effect here only after updateFrustumNormals.
   const float n = frustum.getNearPlaneDistance();
   const float f = frustum.getFarPlaneDistance();
   const float r = frustum.getNearPlaneWidth() / 2.0f;
   const float l = -r;
   const float t = frustum.getNearPlaneHeight() / 2.0f;
   const float b = -t;
   Mat4& m = perspectiveProjMat;
   // Column-major (element [column * 4 + row]). Example: n = 1, f = 100 and a 2 × 1.5 near plane
   // give m[0] = 1, m[5] ≈ 1.333, m[10] = 101 / -99 ≈ -1.020 and m[14] = 200 / -99 ≈ -2.020; m[8]
   // is 0 because l = -r.
   m[0] = 2 * n / ( r - l );
   m[4] = 0;
   m[8] = ( r + l ) / ( r - l );
   m[12] = 0;
   m[1] = 0;
   m[5] = 2 * n / ( t - b );
   m[9] = 0;
   m[13] = 0;
   m[2] = 0;
   m[6] = 0;
   m[10] = ( f + n ) / ( n - f );
   m[14] = 2 * f * n / ( n - f );
   m[3] = 0;
   m[7] = 0;
   m[11] = -1;
   m[15] = 0;
}

void Camera::updateProjectionMatrixUsingPerspectiveProjection_ReversedZHighPrecDepth()
{
   // 0.017453292 is π / 180, so F is the cotangent of half the vertical FOV.
   const float F = 1.0f / std::tan( verticalFOVDeg * 0.017453292f / 2.0f );
   const float a = aspectRatioWidthToHeight;
   const float n = nearClippingPlane;
   const float d = farClippingPlane;
   Mat4& m = perspectiveProjMat;
   // Every element is zeroed first, as only five are set below.
   for( float& v : m )
      v = 0;
   m[0] = F / a;
   m[5] = F;
   // Reversed depth maps eye depth -n to 1 and -d to 0. Example: n = 1 and d = 101 give m[10] =
   // 0.01 and m[14] = 1.01; at z = -101, clip z = -1.01 + 1.01 = 0.
   m[10] = n / ( d - n );
   m[11] = -1;
   m[14] = n * d / ( d - n );
}

void Camera::updateProjectionMatrixUsingOrthographicProjection()
{
   // Uses the stored orthographic distances and the camera's near and far planes, writing straight
   // into orthographicProjMat.
   nyraGluOrtho2DNoGLStateModification( orthographicFrustumLeftDist, orthographicFrustumRightDist,
                                        orthographicFrustumBottomDist, orthographicFrustumTopDist, nearClippingPlane,
                                        farClippingPlane, orthographicProjMat.getPtr() );
}

void Camera::setCameraProjectionMatrix( const float* p )
{
   // Writes 16 floats from p into whichever matrix projMat selects; the next
   // updateProjectionMatrix overwrites them.
   for( int i = 0; i < 16; ++i )
      ( *projMat )[i] = p[i];
}

void Camera::setCameraOrthographicSymmetricFrustumLengths( float distLeftToRight, float distBottomToTop )
{
   // Example: 10 and 6 give left -5, right 5, bottom -3 and top 3. Only the distances change;
   // updateProjectionMatrix rebuilds the matrix.
   orthographicFrustumLeftDist = -distLeftToRight / 2.0f;
   orthographicFrustumRightDist = distLeftToRight / 2.0f;
   orthographicFrustumTopDist = distBottomToTop / 2.0f;
   orthographicFrustumBottomDist = -distBottomToTop / 2.0f;
}

void Camera::setCameraOrthographicFrustumLengths( float left, float right, float bottom, float top, float nearDist,
                                                  float farDist )
{
   // Unlike the symmetric setter, this also moves the near and far planes, which the perspective
   // frustum reads too.
   orthographicFrustumLeftDist = left;
   orthographicFrustumRightDist = right;
   orthographicFrustumBottomDist = bottom;
   orthographicFrustumTopDist = top;
   nearClippingPlane = nearDist;
   farClippingPlane = farDist;
}

Vector Camera::getCameraOrthographicSymmetricFrustumLengths() const
{
   // Component order follows the camera frame: X is the depth (far - near), Y the left-right width
   // and Z the bottom-top height.
   return Vector( std::fabs( farClippingPlane - nearClippingPlane ),
                  std::fabs( orthographicFrustumLeftDist - orthographicFrustumRightDist ),
                  std::fabs( orthographicFrustumTopDist - orthographicFrustumBottomDist ) );
}

float Camera::getCameraHorizontalFOVDeg() const
{
   // Example: a vertical FOV of 60° with aspect 16 / 9 gives tan 30° ≈ 0.577, times 1.778 ≈ 1.026,
   // atan ≈ 45.7°, doubled ≈ 91.5°. 57.295776 is 180 / π.
   return 2.0f * std::atan( std::tan( verticalFOVDeg * 0.017453292f / 2.0f ) * aspectRatioWidthToHeight ) *
          57.295776f;
}

void Camera::setCameraHorizontalFOV( float hFOVDeg )
{
   // This is the inverse of getCameraHorizontalFOVDeg for the current aspect, which must be
   // nonzero. The frustum and projection are not rebuilt here.
   verticalFOVDeg =
      2.0f * std::atan( std::tan( hFOVDeg * 0.017453292f / 2.0f ) / aspectRatioWidthToHeight ) * 57.295776f;
}

// ---- View ---------------------------------------------------------------------------------------

void Camera::updateViewMatrix()
{
   if( !IsUsingviewMatrixAdditionalRotationWithTranslationTransformMat )
   {
      // The look-at point is one look direction ahead of the position, and the up vector is the
      // model's normal.
      nyraComputeViewMatrix( getPosition(), getCameraLookAtPoint(), getNormalDirection(), viewMat.getPtr() );
      return;
   }
   const Mat4& add = viewMatrixAdditionalRotationalTransformMat;
   // R is the rotation part of the extra matrix and T its translation, both given in the camera's
   // own frame. D * T moves the eye in world space, and the eye looks along the X column of D * R
   // with its Z column as up.
   const Mat4 R = add.getUpperLeft3x3AsMat4();
   const Vector T = add.getPosition();
   const Mat4& D = model->getDisplayMatrix();
   const Mat4 M = D * R;
   const Vector eye = getPosition() + D * T;
   nyraComputeViewMatrix( eye, eye + M.getX(), M.getZ(), viewMat.getPtr() );
}

void Camera::setCameraViewMatrix( const float* v )
{
   // Overwritten by the next updateViewMatrix.
   for( int i = 0; i < 16; ++i )
      viewMat[i] = v[i];
}

void Camera::setCameraViewMatrixAdditionalRotationWithTranslationTransformMat( bool applyWithinUpdateViewMatrix,
                                                                                 const float* dcm4x4 )
{
   IsUsingviewMatrixAdditionalRotationWithTranslationTransformMat = applyWithinUpdateViewMatrix;
   // Takes 16 floats, which act only while the flag is set, inside updateViewMatrix.
   viewMatrixAdditionalRotationalTransformMat.set( dcm4x4 );
}

Vector Camera::getCameraLookAtPoint()
{
   return getPosition() + getLookDirection();
}

void Camera::updateAllMatriciesAndFrustumInfo()
{
   // The frustum comes first because the perspective projection reads its near-plane sizes.
   updateFrustumNormals();
   updateProjectionMatrix();
   updateViewMatrix();
}

// ---- Frustum ------------------------------------------------------------------------------------

void Camera::updateFrustumNormals()
{
   // Rebuilt from the FOV, aspect, planes and current pose, so it goes stale after any move or
   // turn until this runs again.
   frustum = NyraGeometryFrustum( aspectRatioWidthToHeight, verticalFOVDeg, nearClippingPlane, farClippingPlane,
                                  getLookDirection(), getNormalDirection(), getPosition() );
}

Vector Camera::getVectorFromCamToNearPlanePixel( unsigned int pixelX, unsigned int pixelY ) const
{
   const float n = nearClippingPlane;
   // h is 2 tan(FOV / 2), the near-plane height per unit of distance.
   const float h = 2.0f * std::tan( verticalFOVDeg * 0.017453292f / 2.0f );
   const float heightNear = n * h;
   const float widthNear = heightNear * aspectRatioWidthToHeight;
   const int w = static_cast< int >( viewportInfo.getWidth() );
   const int ht = static_cast< int >( viewportInfo.getHeight() );
   // Pixel (0, 0) is the top-left: sx and sz are positive to the left and upward, matching the
   // frame's Y and Z. Example: with width 800, pixelX 0 gives sx = 400 (half the near width to the
   // left) and pixelX 800 gives -400.
   const int sx = ( w - static_cast< int >( pixelX ) ) - w / 2;
   const int sz = ( ht - static_cast< int >( pixelY ) ) - ht / 2;
   Vector p( n, widthNear * ( static_cast< float >( sx ) / static_cast< float >( w ) ),
             heightNear * ( static_cast< float >( sz ) / static_cast< float >( ht ) ) );
   p.normalize();
   // The unit vector in camera axes (X ahead) is carried into world axes by the model's display
   // matrix.
   return model->transformVecThroughCurrentDisplayMatrix( p );
}

// ---- Diagnostics --------------------------------------------------------------------------------

std::string Camera::toString() const
{
   std::ostringstream ss;
   ss << "Camera Info:\n";
   ss << "   Vertical FOV Deg: " << verticalFOVDeg << " Aspect Ratio WidthToHeight: " << aspectRatioWidthToHeight
      << "\n";
   ss << "   Horizontal FOV Deg: " << getCameraHorizontalFOVDeg() << "\n";
   ss << "   Near Clipping Plane Dist: " << nearClippingPlane << " Far Clipping Plane Dist: " << farClippingPlane
      << "\n";
   ss << "   Projection Type is: " << camProjectionType << "\n";
   ss << "   Orthographic Frustum left, right, top, bottom: " << orthographicFrustumLeftDist << ", "
      << orthographicFrustumRightDist << ", " << orthographicFrustumTopDist << ", " << orthographicFrustumBottomDist
      << "\n";
   ss << "   Current Position: " << getPosition() << " Look Dir: " << getLookDirection()
      << " Normal Dir" << getNormalDirection() << "\n";
   ss << "   Axis of Horizontal Rotation Via Mouse Motion: " << axisOfHorizontalRotationViaMouseMotion << "\n";
   ss << "   Camera Velocity: " << cameraVelocity << "\n";
   ss << "   Actor to watch: " << static_cast< const void* >( actorToWatch );
   if( actorToWatch )
      ss << " (" << actorToWatch->getID() << " - " << actorToWatch->getLabel() << ")";
   ss << "\n";
   ss << "   Mouse sensitivity divider: " << mouseSensitivityDivider << " Joint Zoom Factor: " << jointZoomFactor
      << "\n";
   ss << "Viewport Info:\n" << viewportInfo.toString() << "\n";
   ss << "Model Matrix:\n" << model->getDisplayMatrix() << "\n";
   ss << "View Matrix:\n" << viewMat << "\n";
   ss << "Proj Matrix type: " << camProjectionType << "\n";
   ss << "Proj Matrix:\n" << *projMat << "\n";
   ss << "Current Perspective Projection Matrix:\n" << perspectiveProjMat << "\n";
   ss << "Current Orthographic Projection Matrix:\n" << orthographicProjMat << "\n";
   ss << "Frustum Info: " << frustum.toString() << "\n";
   return ss.str();
}

// ---- Orientation ---------------------------------------------------------------------------------

void Camera::setCameraLookAtPoint( const Vector& lookAtPoint )
{
   if( isLockedWRTparent() )
   {
      printLockedRefusal( "setCameraLookAtPoint" );
      return;
   }
   // The frame is rebuilt around the new look: left = up hint × look, then up = look × left, so
   // the old normal only guides the roll.
   const Vector x = lookAtPoint - getPosition();
   const Vector zHint = getNormalDirection();
   // A target at the camera's own position, or an unusable normal, leaves the pose untouched.
   if( isDegenerateDirection( x ) || isDegenerateDirection( zHint ) )
      return;
   const Vector xu = x.normalizeMe();
   const Vector yRaw = zHint.normalizeMe().crossProduct( xu );
   if( isDegenerateDirection( yRaw ) )
      return; // look parallel to the up hint: no frame
   const Vector y = yRaw.normalizeMe();
   const Vector z = xu.crossProduct( y ).normalizeMe();
   model->setDisplayMatrix( frameFromColumns( xu, y, z ) );
   // Of the orientation setters, only this one and setCameraLookDirection (through it) rebuild the
   // view matrix; the normal and axis setters leave that to updateViewMatrix.
   updateViewMatrix();
}

void Camera::setCameraLookDirection( const Vector& lookDirection )
{
   if( isLockedWRTparent() )
   {
      printLockedRefusal( "setCameraLookDirection" );
      return;
   }
   if( isDegenerateDirection( lookDirection ) )
      return;
   // Normalised so that the target is one unit ahead.
   setCameraLookAtPoint( getPosition() + lookDirection.normalizeMe() );
}

void Camera::setCameraNormalPoint( const Vector& normalPoint )
{
   if( IsLockedWRTparent )
   {
      printLockedRefusal( "setCameraNormalPoint" );
      return;
   }
   const Vector nRaw = normalPoint - getPosition();
   const Vector lHint = getLookDirection();
   if( isDegenerateDirection( nRaw ) || isDegenerateDirection( lHint ) )
      return;
   // The normal is kept exactly and the look is bent perpendicular to it. Example: normal (0, 0,
   // 1) with look (1, 0, 1) / √2 gives left (0, 1, 0) and look (1, 0, 0).
   const Vector n = nRaw.normalizeMe();
   const Vector yRaw = n.crossProduct( lHint.normalizeMe() );
   if( isDegenerateDirection( yRaw ) )
      return; // normal parallel to the look hint
   const Vector y = yRaw.normalizeMe();
   const Vector l = y.crossProduct( n );
   model->setDisplayMatrix( frameFromColumns( l, y, n ) );
}

void Camera::setCameraNormalDirection( const Vector& normalDirection )
{
   if( IsLockedWRTparent )
   {
      printLockedRefusal( "setCameraNormalDirection" );
      return;
   }
   if( isDegenerateDirection( normalDirection ) )
      return;
   setCameraNormalPoint( getPosition() + normalDirection.normalizeMe() );
}

void Camera::setCameraAxisOfHorizontalRotationViaMouseMotion( const Vector& currentSceneUpVector )
{
   if( isDegenerateDirection( currentSceneUpVector ) )
      return; // a zero axis turns nothing; keep the one there is
   // The axis is stored before the frame checks, so it changes even when the frame below cannot be
   // rebuilt.
   const Vector axis = currentSceneUpVector.normalizeMe();
   axisOfHorizontalRotationViaMouseMotion = axis;
   const Vector lHint = getLookDirection();
   if( isDegenerateDirection( lHint ) )
      return;
   // Levels the camera: up becomes the axis, and the look is the old heading with its tilt
   // removed. Example: axis (0, 0, 1) with look (1, 0, -1) gives look (1, 0, 0).
   const Vector yRaw = axis.crossProduct( lHint.normalizeMe() );
   if( isDegenerateDirection( yRaw ) )
      return; // looking along the axis: no heading to keep
   const Vector y = yRaw.normalizeMe();
   const Vector l = y.crossProduct( axis ).normalizeMe();
   model->setDisplayMatrix( frameFromColumns( l, y, axis ) );
}

// ---- Moves -----------------------------------------------------------------------------------------

void Camera::moveInLookDirection()
{
   setPosition( getPosition() + getLookDirection() * cameraVelocity );
}

void Camera::moveInLookDirection( float distance )
{
   setPosition( getPosition() + getLookDirection() * distance );
}

void Camera::moveOppositeLookDirection()
{
   setPosition( getPosition() + ( getLookDirection() * cameraVelocity ) * -1.0f );
}

void Camera::moveOppositeLookDirection( float distance )
{
   setPosition( getPosition() + ( getLookDirection() * distance ) * -1.0f );
}

void Camera::moveLeft()
{
   // The frame's Y column points left, so adding it moves left and subtracting it moves right.
   setPosition( getPosition() + model->getRelYDir() * cameraVelocity );
}

void Camera::moveRight()
{
   setPosition( getPosition() + ( model->getRelYDir() * cameraVelocity ) * -1.0f );
}

void Camera::changeLookAtViaMouse( int deltaX, int deltaY )
{
   if( deltaX == 0 && deltaY == 0 )
      return;
   const float divider = mouseSensitivityDivider;
   // Horizontal motion turns about the stored world axis by -deltaX / divider, and vertical motion
   // turns about the camera's own Y by deltaY / divider. Example: deltaX 10 with divider 5 gives
   // -2.
   model->rotateAboutGlobalAribitraryAxis( axisOfHorizontalRotationViaMouseMotion,
                                           -static_cast< float >( deltaX ) / divider );
   model->rotateAboutRelY( static_cast< float >( deltaY ) / divider );
}

// ---- Attaching to a world object ------------------------------------------------------------------

void Camera::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   if( !WOtoWatch || WOtoWatch == this )
      return;
   const Vector& g = globCoordOfIntersection;
   // The hit point in the watched object's own frame, which the joint is given as its offset.
   const Vector jointOffset =
      WOtoWatch->getModel()->transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( g );

   Vector up = getCameraAxisOfHorizontalRotationViaMouseMotion();
   if( isDegenerateDirection( up ) )
      up = Vector( 0, 0, 1 );
   up = up.normalizeMe();
   // The joint looks from the camera to the point, flattened into the plane
   // perpendicular to the axis. Seen along the axis (point straight below or
   // above) that is undefined: the camera's own look, then its normal, serve.
   const Vector toPoint = ( ( getPosition() - g ).normalizeMe() ) * -1.0f;
   Vector y;
   // up is a unit vector, so it cannot be parallel to both (1, 0, 0) and (0, 1, 0); the loop
   // always ends with a nonzero y, even when toPoint is NaN.
   for( const Vector& candidate : { toPoint, getLookDirection(), getNormalDirection(), Vector( 1, 0, 0 ),
                                    Vector( 0, 1, 0 ) } )
   {
      y = up.crossProduct( candidate );
      if( !isDegenerateDirection( y ) )
         break;
   }
   y = y.normalizeMe();
   // look = y × up is perpendicular to up: the flattened direction toward the point.
   const Vector look = y.crossProduct( up ).normalizeMe();

   // Following first registers the callback that deletes the joint if the parent's handle fires.
   followParent( WOtoWatch );
   lockWRTparent( new WOGJoint( this, jointOffset, up, look ) );
}

void Camera::detachCameraFromWO()
{
   if( !joint )
      return;
   // The world pose is saved before unlocking because resetModel runs below; the position and
   // orientation are put back after it.
   const Vector pos = getPosition();
   const Mat4 disp = model->getDisplayMatrix();
   unLockWRTparent();
   if( joint ) // held without being locked: unLockWRTparent leaves it
   {
      delete joint;
      joint = nullptr;
      IsLockedWRTparent = false;
   }
   followParent( nullptr );
   model->resetModel();
   setPosition( pos );
   model->setDisplayMatrix( disp );
}

float Camera::getDistFromJointToCam()
{
   // 0 when nothing is watched.
   return joint ? joint->getScalarFromJointToChild() : 0.0f;
}

void Camera::setDistFromJointToCam( float distance )
{
   if( !joint )
   {
      std::cout << "WARNING: CameraOLD is not watching a WO, no joint exists from which to measure distance\n"
                << "\tno value set...\n\n";
      return;
   }
   joint->setScalarFromJointToChild( distance );
   // jointZoomFactor records the last distance set.
   jointZoomFactor = distance;
}

// ---- Per-frame and start hooks ----------------------------------------------------------------------

void Camera::update()
{
   // The joint is refreshed each frame only while attached and locked.
   if( parentWorldObject && IsLockedWRTparent && joint )
      joint->updateJoint();
}

void Camera::startCameraBehavior()
{
   // This base hook only prints advice; setActorToWatch calls it after storing the actor.
   std::cout << "Overload Nyra::Camera::startCameraBehavior() within a\n"
             << "Camera that needs to compute any initial information\n"
             << "before update is invoked during each render. For example\n"
             << "if this camera chases a WO; compute any initial data that\n"
             << "Nyra::Camera::update() may utilize. If no need for this exists\n"
             << "simply overload this method with an empty body in your own\n"
             << "Camera subclass.\n";
}

void Camera::setActorToWatch( WO* actor )
{
   actorToWatch = actor;
   // When the handle's callback fires, it clears actorToWatch and does not touch the actor.
   watchedActor.reset( actor, [this]( WO* ) { actorToWatch = nullptr; } );
   startCameraBehavior();
}

WO* Camera::getActorToChase() const
{
   // Falls back to the GLView's actor, or null without a GLView.
   if( actorToWatch )
      return actorToWatch;
   return glView ? glView->getActor() : nullptr;
}

void Camera::followParent( WO* parent )
{
   parentWorldObject = parent;
   watchedParent.reset( parent, [this]( WO* ) {
      // The joint points at the parent: it goes too. The pose stays.
      IsLockedWRTparent = false;
      delete joint;
      joint = nullptr;
      parentWorldObject = nullptr;
   } );
}

// ---- Mouse events ---------------------------------------------------------------------------------------

bool Camera::pickAtMouseDownPosition()
{
   if( !mouseHandler || !glView )
      return false;
   unsigned int x = 0, y = 0;
   mouseHandler->getMouseDownPosition( x, y );
   // The matrices are refreshed first so that the selection pass draws with the current pose.
   updateProjectionMatrix();
   updateViewMatrix();
   glView->onMouseDownSelection( x, y, *this );
   return true;
}

void Camera::onMouseDown( const SDL_MouseButtonEvent& e )
{
   if( !mouseHandler )
   {
      printNullMouseHandler( "onMouseDown" );
      return;
   }
   if( !glView )
   {
      std::cout << "WARNING: Camera has nullptr glView. Ignoring Nyra::Camera::onMouseDown()...\n";
      return;
   }
   // Picking runs only when the GLView enables selection or left Ctrl is held.
   if( !glView->getOpenGLSelectionEnabled() && !isScancodeHeld( SDL_SCANCODE_LCTRL ) )
      return;
   pickAtMouseDownPosition();
   // The newly selected object, if any, gets the button event.
   if( WO* picked = glView->getLastSelectedWO() )
      picked->onMouseDownSelection( e );
}

void Camera::onMouseUp( const SDL_MouseButtonEvent& )
{
   if( !mouseHandler )
      printNullMouseHandler( "onMouseUp" );
}

void Camera::onMouseWheelScroll( const SDL_MouseWheelEvent& )
{
   if( !mouseHandler )
      printNullMouseHandler( "onMouseWheelScroll" );
}

void Camera::onMouseMove( const SDL_MouseMotionEvent& )
{
   if( !mouseHandler )
   {
      printNullMouseHandler( "onMouseMove" );
      return;
   }
   // Left and right drags are checked separately, so holding both looks and flies in one move.
   if( mouseHandler->isMouseDownLeftButton() )
      changeLookAtViaMouse( mouseHandler->getMouseMotionDeltaX(), mouseHandler->getMouseMotionDeltaY() );
   if( mouseHandler->isMouseDownRightButton() )
   {
      // One step per started 5 pixels: up flies forward, down backward.
      int dy = mouseHandler->getMouseMotionDeltaY();
      // Example: dy = -12 steps at -12, -7 and -2, three steps forward; dy = 7 steps at 7 and 2,
      // two steps back.
      if( dy < 0 )
      {
         for( ; dy < 0; dy += 5 )
            moveInLookDirection();
      }
      else
      {
         for( ; dy > 0; dy -= 5 )
            moveOppositeLookDirection();
      }
   }
}

} // namespace Nyra
