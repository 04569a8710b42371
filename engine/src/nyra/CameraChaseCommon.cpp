/*
 * Helpers shared by the chase and locked cameras: the wheel step of a velocity ratio, the no-actor
 * message, an actor's box size and orientation transform, and two builders of an orientation
 * matrix. Each frame builder checks its directions first and writes m only at the end, so a false
 * return leaves the caller's matrix as it was.
 */
#include "CameraChaseCommon.h"

#include <cmath>
#include <iostream>
#include <numbers>

#include "Camera.h"
#include "MGL.h"
#include "Model.h"
#include "NyraUtil_matrix.h"
#include "WO.h"

namespace Nyra::CameraChase
{

void stepVelocityRatio( float& ratio, int wheelY, float defaultRatio )
{
   if( wheelY > 0 )
      ratio += 0.05f;
   else if( wheelY < 0 )
      ratio -= 0.05f;
   // Tested after the step, so a ratio stepped down from 0.10 twice, which float rounding may
   // leave a hair off 0, is reset to defaultRatio.
   if( std::fabs( ratio ) < 0.0001f )
      ratio = defaultRatio;
   // A step that crosses 0 without landing near it ends here: 0.03 minus 0.05 gives -0.02, which
   // becomes 0.
   if( ratio < 0 )
      ratio = 0;
   std::cout << "Camera ratio is " << ratio << "...\n";
}

void printNoActor( const char* classLine )
{
   std::cout << "No actor has been specified to watch, so defaulting to\n"
             << "glView's current actor; however,\n"
             << "glView->getActor() returned NULL. No current Actor set.\n"
             << classLine << "Not starting to chase current actor; returning prematurely.\n";
}

Vector actorExtents( WO& actor )
{
   const Model* m = actor.getModel();
   // A file model's box lives in its shared data, which arrives some frames
   // after the object is made; a code-built model always has its own box.
   if( m == nullptr || ( dynamic_cast< const MGL* >( m ) == nullptr && m->getModelDataShared() == nullptr ) )
      return Vector( 1, 1, 1 );
   return m->getBoundingBox().getlxlylz();
}

Vector toActorFrame( WO& actor, const Vector& v )
{
   return actor.getModel()->transformVecThroughCurrentDisplayMatrix( v );
}

bool uprightFrame( const Vector& look, Mat4& m )
{
   // Rejected before normalising, which would divide by a zero length.
   if( Camera::isDegenerateDirection( look ) )
      return false;
   const Vector l = look.normalizeMe();
   const float theta = l.getTheta();
   Vector u = l.rotate( 0.0f, -theta );                              // into the XZ plane
   u = u.rotate( -std::numbers::pi_v< float > / 2.0f, 0.0f );         // pitched up a right angle
   u = u.rotate( 0.0f, theta );                                       // turned back
   // left = up x look, so look x left gives up again and the columns look, left, up form a
   // right-handed set.
   const Vector y = u.crossProduct( l );
   Mat4 f;
   f.setX( l );
   f.setY( y );
   f.setZ( u );
   m = f;
   return true;
}

bool lookGivenUpFrame( const Vector& look, const Vector& up, Mat4& m )
{
   // The third test rejects a look parallel to up, where the cross product vanishes and no side
   // axis exists.
   if( Camera::isDegenerateDirection( look ) || Camera::isDegenerateDirection( up ) ||
       Camera::isDegenerateDirection( up.normalizeMe().crossProduct( look.normalizeMe() ) ) )
      return false;
   Mat4 f;
   generateMatrixAbsoluteLookGivenUp( look, up, f.getPtr() );
   m = f;
   return true;
}

} // namespace Nyra::CameraChase
