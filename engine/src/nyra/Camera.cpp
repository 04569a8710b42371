#include "Camera.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

Camera::Camera( GLView* glView, HandlerMouseState* mouseHandler ) : glView( glView ), mouseHandler( mouseHandler )
{
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, orthographicProjMat.getPtr() );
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
