#include "Camera.h"
#include "MGLBoundingShell.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraUtil_matrix.h"
#include "WOGJoint.h"

namespace Nyra
{

Camera::Camera( GLView* glView, HandlerMouseState* mouseHandler )
   : glView( glView ), mouseHandler( mouseHandler ), verticalFOVDeg( ManagerOpenGLState::vertFOV ),
     nearClippingPlane( ManagerOpenGLState::GL_NEAR_PLANE ), farClippingPlane( ManagerOpenGLState::GL_CLIPPING_PLANE ),
     aspectRatioWidthToHeight( static_cast< float >( ManagerWindowing::getWindowWidth() ) /
                               static_cast< float >( ManagerWindowing::getWindowHeight() ) )
{
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, orthographicProjMat.getPtr() );
   setModel( MGLBoundingShell::New( this, Vector( 1, 1, 1 ) ) );
   updateFrustumNormals();
}

void Camera::updateFrustumNormals()
{
   frustum = NyraGeometryFrustum( aspectRatioWidthToHeight, verticalFOVDeg, nearClippingPlane, farClippingPlane,
                                  getLookDirection(), getNormalDirection(), getPosition() );
}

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
   convertIDtoUniqueColor( red, green, blue );
   model->renderSelection( cam, red, green, blue );
}

void Camera::onPhysicsEngineTick()
{
}

void Camera::setCameraProjectionType( const PROJ_MATRIX_PROJ_TYPE& type )
{
   camProjectionType = type;
   if( type == pmptPERSPECTIVE )
      projMat = &perspectiveProjMat;
   else if( type == pmptORTHOGRAPHIC )
      projMat = &orthographicProjMat;
}

void Camera::setCameraProjectionMatrix( const float* p )
{
   for( int i = 0; i < 16; ++i )
      ( *projMat )[i] = p[i];
}

void Camera::setCameraViewMatrix( const float* v )
{
   for( int i = 0; i < 16; ++i )
      viewMat[i] = v[i];
}

} // namespace Nyra
