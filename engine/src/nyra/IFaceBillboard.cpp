/*
 * Builds billboard matrices from the object's position and the camera, and multiplies them onto
 * the fixed-function model-view matrix for drawing.
 */
#include "IFaceBillboard.h"

#include <GL/glew.h>

#include "Camera.h"
#include "ManagerOpenGLState.h"
#include "WO.h"

namespace Nyra
{

Mat4 IFaceBillboard::billboardMatrix( const Vector& position, const Vector& look, const Vector& up )
{
   Vector L = look;
   L.normalize();
   Vector R = up.crossProduct( L );
   R.normalize();
   Vector U = L.crossProduct( R );
   U.normalize();
   return Mat4( std::array< float, 16 >{ L.x, L.y, L.z, 0, R.x, R.y, R.z, 0, U.x, U.y, U.z, 0, position.x, position.y,
                                         position.z, 1 } );
}

Mat4 IFaceBillboard::getBillboardMatrixTowardsCamera( const Camera& cam ) const
{
   const Vector P = iFaceBillboardWO->getPosition();
   // L points from the object to the camera. With the object at the origin, the camera at
   // (0,-10,0) and up (0,0,1): L=(0,-1,0), R=(1,0,0), U=(0,0,1).
   return billboardMatrix( P, cam.getPosition() - P, cam.getNormalDirection() );
}

Mat4 IFaceBillboard::getBillboardMatrixOppositeToCamera( const Camera& cam ) const
{
   // Every object gets the same orientation here, because L comes from the camera's look
   // direction, not its position.
   return billboardMatrix( iFaceBillboardWO->getPosition(), cam.getLookDirection() * -1.0f,
                           cam.getNormalDirection() );
}

namespace
{
// Multiplies the model-view stack by m where the context has one.
void billboardMultModelView( const Mat4& m )
{
   // A core profile has no matrix stack, so nothing is multiplied.
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glMatrixMode( GL_MODELVIEW );
   glMultMatrixf( m.getPtr() );
}
} // namespace

void IFaceBillboard::billboardMeTowardsCamera( Camera* cam )
{
   billboardMultModelView( getBillboardMatrixTowardsCamera( *cam ) );
}

void IFaceBillboard::billboardMeOppositeToCamera( Camera* cam )
{
   billboardMultModelView( getBillboardMatrixOppositeToCamera( *cam ) );
}

} // namespace Nyra
