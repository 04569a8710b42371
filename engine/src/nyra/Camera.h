#pragma once
// Camera, the base of every camera, and the viewport it draws into.
//
// Index
//   CameraViewport         pixel rectangle a camera draws into (lower-left origin)
//   Camera                 projection, view, frustum and viewport of a world object
//                          that looks; navigation primitives and base mouse handling
//   cursor-motion helpers  pixel deltas to radians, rotations and translations
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>
#include "Mat4.h"
#include "NyraConstants.h"
#include "NyraGeometryFrustum.h"
#include "Vector.h"
#include "WO.h"

namespace Nyra
{

class GLView;
class HandlerMouseState;

// ---- CameraViewport ------------------------------------------------------------------

// The pixel rectangle a camera draws into: lower-left corner (y counted from the
// bottom of the window, as OpenGL does) and size. A default one covers the window.
class CameraViewport
{
public:
   /// (0, 0) and the current window size.
   CameraViewport();
   CameraViewport( const CameraViewport& ) = default;
   CameraViewport& operator=( const CameraViewport& ) = default;
   virtual ~CameraViewport() = default;

   int getX() const { return x; }
   int getY() const { return y; }
   unsigned int getWidth() const { return width; }
   unsigned int getHeight() const { return height; }
   void setX( int newX ) { x = newX; }
   void setY( int newY ) { y = newY; }
   void setWidth( unsigned int newWidth ) { width = newWidth; }
   void setHeight( unsigned int newHeight ) { height = newHeight; }
   void setSize( unsigned int newWidth, unsigned int newHeight )
   {
      width = newWidth;
      height = newHeight;
   }
   /// Moves the lower-left corner, keeping the size.
   void setLowerLeftCorner( int newX, int newY )
   {
      x = newX;
      y = newY;
   }
   /// x, y, width, height, in the order glViewport takes them.
   void getGLViewportDataIntoArrayForGL( int* outViewport ) const;
   std::string toString() const;

private:
   int32_t x = 0;
   int32_t y = 0;
   uint32_t width = 1;
   uint32_t height = 1;
};

// ---- Camera --------------------------------------------------------------------------

// Base of every camera: a world object with a view matrix, a perspective and an
// orthographic projection (one of them current), a view frustum and a viewport.
// Its frame is X = look direction, Y = left, Z = normal (up); its pose is its
// model's pose. Concrete cameras decide in update() where they are and where
// they look. Each frame the renderer calls update(), updateFrustumNormals(),
// updateProjectionMatrix() and updateViewMatrix() in this order (the
// perspective projection is computed from the frustum) and then reads the
// matrices and the viewport.
//
// The model is a 1 x 1 x 1 bounding shell, drawn only while its box flag is on.
// The camera owns neither the view, nor the mouse state, nor the watched actor.
// A camera is never a child of a world object: attaching it sets only its
// parent pointer and a joint.
class Camera : public WO
{
public:
   enum PROJ_MATRIX_PROJ_TYPE : uint8_t
   {
      pmptPERSPECTIVE = 0,
      pmptORTHOGRAPHIC = 1
   };

   /// Builds the matrices and the frustum for the initial pose (at the origin,
   /// looking along +X, +Z up); mouseHandler may be null.
   Camera( GLView* glView, HandlerMouseState* mouseHandler );
   Camera( const Camera& ) = delete;
   Camera& operator=( const Camera& ) = delete;
   ~Camera() override;

   // ---- overrides of WO --------------------------------------------------------------
   /// The model's look (X) and normal (Z) directions.
   Vector getLookDirection() const override;
   Vector getNormalDirection() const override;
   /// Picks with selection enabled or left Ctrl held.
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   /// Left button: mouse look; right button: flies one step per started 5 pixels.
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// The model, only while its box flag is on; then the joint to the parent
   /// while the camera is locked to one and the joint is visible.
   void render( const Camera& cam ) override;
   /// The model in the camera's pick colour, only while its box flag is on.
   void renderSelection( const Camera& cam ) override;
   /// Cameras take no part in the physics step.
   void onPhysicsEngineTick() override;

   // ---- Camera's own virtual operations, in their fixed order ------------------------
   virtual void moveInLookDirection();
   virtual void moveInLookDirection( float distance );
   virtual void moveOppositeLookDirection();
   virtual void moveOppositeLookDirection( float distance );
   virtual void moveLeft();
   virtual void moveRight();
   /// Turns about the horizontal-rotation axis by -deltaX / divider radians,
   /// then about the own Y axis by deltaY / divider radians.
   virtual void changeLookAtViaMouse( int deltaX, int deltaY );
   /// Parent pointer and a new joint at the world point; the camera is locked.
   virtual void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection );
   /// Unlocks and drops the parent, keeping the current world pose exactly.
   virtual void detachCameraFromWO();
   /// The joint's distance factor, 0 without a joint.
   virtual float getDistFromJointToCam();
   virtual void setDistFromJointToCam( float distance );
   /// Places the camera for this frame. The base body updates the joint while locked.
   virtual void update() = 0;
   virtual void setCameraVelocity( float velocityScalar ) { cameraVelocity = velocityScalar; }
   virtual float getCameraVelocity() { return cameraVelocity; }
   /// These four refuse to act while locked to a parent, and leave the pose as
   /// it was for a degenerate direction (zero length, or parallel to the hint).
   virtual void setCameraLookAtPoint( const Vector& lookAtPoint );
   virtual void setCameraLookDirection( const Vector& lookDirection );
   virtual void setCameraNormalPoint( const Vector& normalPoint );
   virtual void setCameraNormalDirection( const Vector& normalDirection );
   virtual void setCameraMouseSensitivity( float mouseSensitivityDivider )
   {
      this->mouseSensitivityDivider = mouseSensitivityDivider;
   }
   /// Hook run once on every camera the view makes, after it took over the old pose.
   virtual void startCameraBehavior();
   /// Stores the actor, then startCameraBehavior().
   virtual void setActorToWatch( WO* actorToWatch );
   virtual WO* getActorToWatch() { return actorToWatch; }
   /// The field-of-view, aspect and plane setters only store; the next update uses them.
   virtual void setCameraVerticalFOV( float vFOVDeg ) { verticalFOVDeg = vFOVDeg; }
   virtual void setCameraHorizontalFOV( float hFOVDeg );
   virtual void setCameraAspectRatioWidthToHeight( float aspect ) { aspectRatioWidthToHeight = aspect; }
   virtual void setCameraNearClippingPlaneDistance( float n ) { nearClippingPlane = n; }
   virtual void setCameraFarClippingPlaneDistance( float f ) { farClippingPlane = f; }
   /// Stores the normalised axis and turns the camera upright about it,
   /// keeping its heading (the pose stays for a look parallel to the axis).
   virtual void setCameraAxisOfHorizontalRotationViaMouseMotion( const Vector& currentSceneUpVector );
   virtual Vector getCameraAxisOfHorizontalRotationViaMouseMotion() { return axisOfHorizontalRotationViaMouseMotion; }
   /// With the flag set, updateViewMatrix() offsets the eye by the transform's
   /// position (in the camera's frame) and turns the view by its rotation.
   virtual void setCameraViewMatrixAdditionalRotationWithTranslationTransformMat( bool applyWithinUpdateViewMatrix,
                                                                                   const float* dcm4x4 );
   /// One unit ahead of the camera.
   virtual Vector getCameraLookAtPoint();
   /// updateFrustumNormals(), updateProjectionMatrix(), updateViewMatrix().
   virtual void updateAllMatriciesAndFrustumInfo();
   // ---- end of Camera's virtual operations --------------------------------------------

   void setMouseHandler( HandlerMouseState* handler ) { mouseHandler = handler; }
   HandlerMouseState* getMouseHandler() { return mouseHandler; }

   // ---- Projection ---------------------------------------------------------------------
   /// Any other value is stored while the current matrix stays as it was.
   void setCameraProjectionType( const PROJ_MATRIX_PROJ_TYPE& type );
   PROJ_MATRIX_PROJ_TYPE getCameraProjectionType() const { return camProjectionType; }
   /// Recomputes the current projection (an unknown type warns and uses the perspective).
   void updateProjectionMatrix();
   /// From the frustum (its near and far distances and near-plane size).
   void updateProjectionMatrixUsingPerspectiveProjection();
   /// Reversed depth (near maps to 1) from the camera's own values; only a direct call uses it.
   void updateProjectionMatrixUsingPerspectiveProjection_ReversedZHighPrecDepth();
   void updateProjectionMatrixUsingOrthographicProjection();

   /// The current projection (perspective or orthographic).
   const Mat4& getCameraProjectionMatrix() const { return *projMat; }
   Mat4& getCameraProjectionMatrix() { return *projMat; }
   Mat4D getCameraProjectionMatrixD() const { return projMat->toMatD(); }
   const Mat4& getCameraPerspectiveProjectionMatrix() const { return perspectiveProjMat; }
   const Mat4& getCameraOrthographicProjectionMatrix() const { return orthographicProjMat; }
   /// 16 column-major values into the current projection.
   void setCameraProjectionMatrix( const float* p );
   void setCameraPerspectiveProjectionMatrix( const Mat4& m ) { perspectiveProjMat = m; }
   void setCameraOrthographicProjectionMatrix( const Mat4& m ) { orthographicProjMat = m; }

   /// Left/right and bottom/top symmetric about the view axis.
   void setCameraOrthographicSymmetricFrustumLengths( float distLeftToRight, float distBottomToTop );
   /// The four extents and the camera's near and far distances.
   void setCameraOrthographicFrustumLengths( float left, float right, float bottom, float top, float nearDist,
                                             float farDist );
   /// (|far - near|, |left - right|, |top - bottom|): depth, width, height.
   Vector getCameraOrthographicSymmetricFrustumLengths() const;

   float getCameraVerticalFOVDeg() const { return verticalFOVDeg; }
   float getCameraHorizontalFOVDeg() const;
   float getCameraAspectRatioWidthToHeight() const { return aspectRatioWidthToHeight; }
   float getCameraNearClippingPlaneDistance() const { return nearClippingPlane; }
   float getCameraFarClippingPlaneDistance() const { return farClippingPlane; }

   // ---- View ---------------------------------------------------------------------------
   /// From the pose (through the virtual look, normal and position reads).
   void updateViewMatrix();
   const Mat4& getCameraViewMatrix() const { return viewMat; }
   Mat4& getCameraViewMatrix() { return viewMat; }
   Mat4D getCameraViewMatrixD() const { return viewMat.toMatD(); }
   /// 16 column-major values into the view matrix, until the next update.
   void setCameraViewMatrix( const float* v );

   // ---- Matrices as arrays, and their inverses (float and double) ---------------------
   template< typename T >
   void getCameraProjectionMatrix( T* outMatrix ) const
   {
      for( int i = 0; i < 16; ++i )
         outMatrix[i] = static_cast< T >( ( *projMat )[i] );
   }
   template< typename T >
   void getCameraViewMatrix( T* outMatrix ) const
   {
      for( int i = 0; i < 16; ++i )
         outMatrix[i] = static_cast< T >( viewMat[i] );
   }
   /// The inverse of the perspective projection of the camera's field of view
   /// and planes, whatever the current projection type.
   template< typename T >
   void getCameraProjectionMatrixInverse( T* mat ) const;
   template< typename T >
   Mat4T< T > getCameraProjectionMatrixInverse() const;
   /// The inverse of the (rigid) view matrix.
   template< typename T >
   void getCameraViewMatrixInverse( T* mat ) const;
   template< typename T >
   Mat4T< T > getCameraViewMatrixInverse() const;
   /// The inverse of (perspective projection) x view.
   template< typename T >
   void getCameraProjectionViewMatrixInverse( T* outMatrix ) const;
   template< typename T >
   Mat4T< T > getCameraProjectionViewMatrixInverse() const;

   // ---- Frustum ------------------------------------------------------------------------
   /// Rebuilds the frustum from the field of view, aspect, planes and the current pose.
   void updateFrustumNormals();
   const NyraGeometryFrustum& getNyraGeometryFrustum() const { return frustum; }
   Vector getFrustumPlaneNormal( unsigned int i ) const { return frustum.getPlaneNormal( i ); }
   float getFrustumPlaneCoef( unsigned int i ) const { return frustum.getPlaneCoef( i ); }
   std::string getFrustumToString() const { return frustum.toString(); }
   /// Unit world direction from the camera through a window pixel (x from the
   /// left, y from the top) on the near plane.
   Vector getVectorFromCamToNearPlanePixel( unsigned int pixelX, unsigned int pixelY ) const;

   // ---- Viewport -----------------------------------------------------------------------
   const CameraViewport& getCameraViewport() const { return viewportInfo; }
   CameraViewport& getCameraViewport() { return viewportInfo; }
   CameraViewport getCameraViewportCopy() const { return viewportInfo; }
   void setCameraViewport( const CameraViewport& vp ) { viewportInfo = vp; }

   // ---- Shadow map and diagnostics -----------------------------------------------------
   bool isRenderingToShadowMap() const { return IsRenderingToShadowMap; }
   void isRenderingToShadowMap( bool b ) { IsRenderingToShadowMap = b; }
   /// Multi-line dump of the settings, pose, viewport, matrices and frustum.
   std::string toString() const;

   /// True for a direction too short (below 1e-5) or not finite to give an orientation.
   static bool isDegenerateDirection( const Vector& v );

protected:
   /// Picks at the mouse-down position with this camera: the view runs the pick
   /// pass and stores the selection. False without a view or mouse handler.
   bool pickAtMouseDownPosition();
   /// The actor a chase camera follows: actorToWatch, else the view's current actor.
   WO* getActorToChase() const;
   /// Makes `parent` the camera's parent (pointer only; null drops it) and
   /// watches it: when the parent is destroyed the camera drops it and its
   /// joint and stays where it is.
   void followParent( WO* parent );

   GLView* glView = nullptr;
   HandlerMouseState* mouseHandler = nullptr; ///< may be null
   NyraGeometryFrustum frustum;               ///< rebuilt by updateFrustumNormals()
   CameraViewport viewportInfo;
   PROJ_MATRIX_PROJ_TYPE camProjectionType = pmptPERSPECTIVE;
   /// Axis horizontal mouse motion turns about; also the up hint of several cameras.
   Vector axisOfHorizontalRotationViaMouseMotion{ 0, 0, 1 };
   float cameraVelocity = 0.35f;            ///< world units per move step
   float mouseSensitivityDivider = 285.0f;  ///< pixels of motion per radian of turn
   float jointZoomFactor = 0.7f;            ///< distance factor while orbiting a world object
   WO* actorToWatch = nullptr;              ///< not owned
   bool IsUsingviewMatrixAdditionalRotationWithTranslationTransformMat = false;
   float verticalFOVDeg;
   float nearClippingPlane;
   float farClippingPlane;
   float aspectRatioWidthToHeight; ///< window width / height when made
   Mat4 viewMatrixAdditionalRotationalTransformMat;
   Mat4 viewMat;
   Mat4* projMat = &perspectiveProjMat; ///< always one of the two below
   Mat4 perspectiveProjMat;
   Mat4 orthographicProjMat;
   float orthographicFrustumLeftDist = -10.0f;
   float orthographicFrustumRightDist = 10.0f;
   float orthographicFrustumTopDist = 10.0f;
   float orthographicFrustumBottomDist = -10.0f;
   bool IsRenderingToShadowMap = false;

private:
   WOWatch watchedActor;  ///< clears actorToWatch when the actor is destroyed
   WOWatch watchedParent; ///< see followParent()
};

/// "Camera::PROJ_MATRIX_PROJ_TYPE::pmptPERSPECTIVE" and so on.
std::ostream& operator<<( std::ostream& os, const Camera::PROJ_MATRIX_PROJ_TYPE& type );

// ---- Inverse matrices -------------------------------------------------------------------

template< typename T >
void Camera::getCameraProjectionMatrixInverse( T* mat ) const
{
   const T degToRad = std::is_same_v< T, double > ? T( 0.017453292519943295 ) : T( 0.017453292f );
   const T n = static_cast< T >( nearClippingPlane );
   const T f = static_cast< T >( farClippingPlane );
   const T r = n * std::tan( static_cast< T >( getCameraHorizontalFOVDeg() ) * degToRad / T( 2 ) );
   const T t = n * std::tan( static_cast< T >( verticalFOVDeg ) * degToRad / T( 2 ) );
   const T l = -r;
   const T b = -t;
   for( int i = 0; i < 16; ++i )
      mat[i] = T( 0 );
   mat[0] = ( r - l ) / ( T( 2 ) * n );
   mat[5] = ( t - b ) / ( T( 2 ) * n );
   mat[12] = ( r + l ) / ( T( 2 ) * n );
   mat[13] = ( t + b ) / ( T( 2 ) * n );
   mat[14] = T( -1 );
   mat[11] = -( f - n ) / ( T( 2 ) * f * n );
   mat[15] = ( f + n ) / ( T( 2 ) * f * n );
}

template< typename T >
Mat4T< T > Camera::getCameraProjectionMatrixInverse() const
{
   Mat4T< T > m;
   getCameraProjectionMatrixInverse( m.getPtr() );
   return m;
}

template< typename T >
void Camera::getCameraViewMatrixInverse( T* mat ) const
{
   // Transposed rotation, then the translation -R^T t.
   for( int c = 0; c < 3; ++c )
      for( int r = 0; r < 3; ++r )
         mat[c * 4 + r] = static_cast< T >( viewMat[r * 4 + c] );
   mat[3] = mat[7] = mat[11] = T( 0 );
   mat[15] = T( 1 );
   const T tx = static_cast< T >( viewMat[12] );
   const T ty = static_cast< T >( viewMat[13] );
   const T tz = static_cast< T >( viewMat[14] );
   for( int r = 0; r < 3; ++r )
      mat[12 + r] = -( mat[r] * tx + mat[4 + r] * ty + mat[8 + r] * tz );
}

template< typename T >
Mat4T< T > Camera::getCameraViewMatrixInverse() const
{
   Mat4T< T > m;
   getCameraViewMatrixInverse( m.getPtr() );
   return m;
}

template< typename T >
void Camera::getCameraProjectionViewMatrixInverse( T* outMatrix ) const
{
   // (P V)^-1 = V^-1 P^-1
   const Mat4T< T > projInv = getCameraProjectionMatrixInverse< T >();
   const Mat4T< T > viewInv = getCameraViewMatrixInverse< T >();
   const Mat4T< T > pv = viewInv * projInv;
   for( int i = 0; i < 16; ++i )
      outMatrix[i] = pv[i];
}

template< typename T >
Mat4T< T > Camera::getCameraProjectionViewMatrixInverse() const
{
   Mat4T< T > m;
   getCameraProjectionViewMatrixInverse( m.getPtr() );
   return m;
}

// ---- Cursor-motion helpers ----------------------------------------------------------------

/// pixel_delta / (0.8 * sensitivityDivider).
template< typename T >
T pixel_delta_to_radian( int pixel_delta, T sensitivityDivider )
{
   return static_cast< T >( pixel_delta ) / ( T( 0.8 ) * sensitivityDivider );
}

/// Identity for no motion; else a turn about Z by the x delta, then about Y by the y delta.
template< typename T >
Mat4T< T > rotation_from_cursor_motion_delta_about_zy( int pixel_x_delta, int pixel_y_delta )
{
   if( pixel_x_delta == 0 && pixel_y_delta == 0 )
      return Mat4T< T >();
   const Mat4T< T > aboutZ =
      Mat4T< T >::rotateIdentityMat( VectorT< T >( 0, 0, 1 ), pixel_delta_to_radian< T >( pixel_x_delta, T( 285 ) ) );
   return aboutZ.rotate( VectorT< T >( 0, 1, 0 ), pixel_delta_to_radian< T >( pixel_y_delta, T( 285 ) ) );
}

/// Identity for no motion; else a turn about X by the delta.
template< typename T >
Mat4T< T > rotation_from_cursor_motion_delta_about_x( int pixel_x_delta )
{
   if( pixel_x_delta == 0 )
      return Mat4T< T >();
   return Mat4T< T >::rotateIdentityMat( VectorT< T >( 1, 0, 0 ), pixel_delta_to_radian< T >( pixel_x_delta, T( 285 ) ) );
}

/// (radians of x, radians of y, 0) in degrees times 1.5; zero for no motion.
template< typename T >
VectorT< T > translation_from_cursor_motion( int pixel_x_delta, int pixel_y_delta )
{
   if( pixel_x_delta == 0 && pixel_y_delta == 0 )
      return VectorT< T >( 0, 0, 0 );
   const T k = static_cast< T >( RADtoDEG ) * T( 1.5 );
   return VectorT< T >( pixel_delta_to_radian< T >( pixel_x_delta, T( 285 ) ) * k,
                        pixel_delta_to_radian< T >( pixel_y_delta, T( 285 ) ) * k, T( 0 ) );
}

} // namespace Nyra
