#pragma once
#include "Mat4.h"
#include "NyraGeometryFrustum.h"
#include "WO.h"
#include <cstdint>

namespace Nyra
{

class GLView;
class HandlerMouseState;

// Base of every camera, a world object with a view matrix and a perspective
// and an orthographic projection, one of which is current. Concrete cameras
// decide in update() where they are and where they look. Its model is a
// 1 x 1 x 1 bounding shell, which holds the camera's pose and is drawn only
// when its box flag is on.
class Camera : public WO
{
public:
   enum PROJ_MATRIX_PROJ_TYPE : uint8_t
   {
      pmptPERSPECTIVE = 0,
      pmptORTHOGRAPHIC = 1
   };

   Camera( GLView* glView, HandlerMouseState* mouseHandler );
   Camera( const Camera& ) = delete;
   Camera& operator=( const Camera& ) = delete;
   ~Camera() override = default;

   /// The model's look (X) and normal (Z) directions.
   Vector getLookDirection() const override;
   Vector getNormalDirection() const override;
   /// The model, only while its box flag is on; then the joint to the parent
   /// while the camera is locked to one and the joint is visible.
   void render( const Camera& cam ) override;
   /// The model in the camera's pick colour, only while its box flag is on.
   void renderSelection( const Camera& cam ) override;
   /// Cameras take no part in the physics step.
   void onPhysicsEngineTick() override;

   virtual void update() = 0;

   void setCameraProjectionType( const PROJ_MATRIX_PROJ_TYPE& type );
   PROJ_MATRIX_PROJ_TYPE getCameraProjectionType() const { return camProjectionType; }

   /// The current projection (perspective or orthographic).
   const Mat4& getCameraProjectionMatrix() const { return *projMat; }
   Mat4& getCameraProjectionMatrix() { return *projMat; }
   const Mat4& getCameraPerspectiveProjectionMatrix() const { return perspectiveProjMat; }
   const Mat4& getCameraOrthographicProjectionMatrix() const { return orthographicProjMat; }
   /// 16 column-major values into the current projection.
   void setCameraProjectionMatrix( const float* p );
   void setCameraPerspectiveProjectionMatrix( const Mat4& m ) { perspectiveProjMat = m; }
   void setCameraOrthographicProjectionMatrix( const Mat4& m ) { orthographicProjMat = m; }

   const Mat4& getCameraViewMatrix() const { return viewMat; }
   Mat4& getCameraViewMatrix() { return viewMat; }
   /// 16 column-major values into the view matrix.
   void setCameraViewMatrix( const float* v );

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

   /// Rebuilds the frustum from the field of view, aspect, planes and the current pose.
   void updateFrustumNormals();
   const NyraGeometryFrustum& getNyraGeometryFrustum() const { return frustum; }

   bool isRenderingToShadowMap() const { return IsRenderingToShadowMap; }
   void isRenderingToShadowMap( bool b ) { IsRenderingToShadowMap = b; }

protected:
   GLView* glView = nullptr;
   HandlerMouseState* mouseHandler = nullptr;
   NyraGeometryFrustum frustum; ///< rebuilt by updateFrustumNormals()
   PROJ_MATRIX_PROJ_TYPE camProjectionType = pmptPERSPECTIVE;
   float verticalFOVDeg;
   float nearClippingPlane;
   float farClippingPlane;
   float aspectRatioWidthToHeight; ///< window width / height
   Mat4 viewMat;
   Mat4* projMat = &perspectiveProjMat;
   Mat4 perspectiveProjMat;
   Mat4 orthographicProjMat;
   bool IsRenderingToShadowMap = false;
};

} // namespace Nyra
