/*
 * Builds a perspective view volume from a field of view, an aspect ratio, two clip distances and a
 * camera frame, and tests points against it. Both value constructors go through init, which sizes
 * the near and far rectangles, builds their eight corners, and turns those corners into six
 * outward plane normals with one coefficient each. isInFrustum, the getters and toString only read
 * what init stored. A point is rejected as soon as it lies strictly beyond any one plane.
 */
#include "NyraGeometryFrustum.h"
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraConstants.h"

namespace Nyra
{

NyraGeometryFrustum::NyraGeometryFrustum()
{
   // The aspect is taken from the window size at construction time and is not updated when the
   // window later resizes.
   const float aspect = static_cast< float >( ManagerWindowing::getWindowWidth() ) /
                        static_cast< float >( ManagerWindowing::getWindowHeight() );
   init( aspect, ManagerOpenGLState::vertFOV, ManagerOpenGLState::GL_NEAR_PLANE,
         ManagerOpenGLState::GL_CLIPPING_PLANE, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector( 0, 0, 0 ) );
}

NyraGeometryFrustum::NyraGeometryFrustum( float aspectRatioWidthToHeight, float verticalFOVDeg,
                                          float nearPlaneDist, float farPlaneDist, const Vector& lookDirection,
                                          const Vector& normalDirection, const Vector& cameraPos )
{
   init( aspectRatioWidthToHeight, verticalFOVDeg, nearPlaneDist, farPlaneDist, lookDirection, normalDirection,
         cameraPos );
}

void NyraGeometryFrustum::init( float aspect, float verticalFOVDeg, float nearPlaneDist, float farPlaneDist,
                                const Vector& lookDirection, const Vector& normalDirection,
                                const Vector& cameraPos )
{
   // h is the rectangle height per unit of distance, 2·tan(fov/2). With a 90° field of view h = 2,
   // so a near distance of 1 gives a height of 2, and an aspect of 1.5 gives a width of 3.
   const float h = 2.0f * std::tan( DEGtoRAD * verticalFOVDeg / 2.0f );
   nearPlaneHeight = nearPlaneDist * h;
   farPlaneHeight = farPlaneDist * h;
   nearPlaneWidth = nearPlaneHeight * aspect;
   farPlaneWidth = farPlaneHeight * aspect;
   nearPlaneDistance = nearPlaneDist;
   farPlaneDistance = farPlaneDist;

   const Vector& up = normalDirection;
   const Vector& forward = lookDirection;
   const Vector& origin = cameraPos;
   // Only the right vector is normalised; forward and up are used as given. With the default look
   // +X and up +Z, forward × up = (0, -1, 0), so right is -Y.
   Vector rightDir = forward.crossProduct( up );
   rightDir.normalize();

   // Corners of the rectangle at distance dist whose width and height are given.
   struct Rectangle
   {
      Vector ul, ur, ll, lr;
   };
   // Returns the four corners of the rectangle centred on the look axis at distance dist. ul/ur
   // are the top edge and ll/lr the bottom, left and right taken along rightDir.
   const auto rectangle = [&]( float dist, float width, float height ) {
      const Vector halfWidth = rightDir * ( width / 2.0f );
      const Vector halfHeight = up * ( height / 2.0f );
      const Vector centre = origin + forward * dist;
      const Vector topCentre = centre + halfHeight;
      const Vector bottomCentre = centre - halfHeight;
      return Rectangle{ topCentre - halfWidth, topCentre + halfWidth, bottomCentre - halfWidth,
                        bottomCentre + halfWidth };
   };
   const Rectangle f = rectangle( farPlaneDist, farPlaneWidth, farPlaneHeight );
   const Rectangle n = rectangle( nearPlaneDist, nearPlaneWidth, nearPlaneHeight );
   const Vector &ful = f.ul, &fur = f.ur, &fll = f.ll, &flr = f.lr;
   const Vector &nul = n.ul, &nur = n.ur, &nll = n.ll, &nlr = n.lr;

   // Each operand order is chosen so the normal points out of the volume. For the top plane with
   // look +X and up +Z, the result has +Z and -X components. Swapping the two operands of any
   // cross product flips that plane and makes isInFrustum reject the points inside it.
   top = ( nul - ful ).crossProduct( fur - ful );
   bottom = ( flr - fll ).crossProduct( nll - fll );
   left = ( fll - ful ).crossProduct( nul - ful );
   right = ( nur - fur ).crossProduct( flr - fur );
   // The near and far normals are the look direction itself, unnormalised. Their coefficients
   // below are computed with the same vectors, so the comparisons in isInFrustum stay consistent
   // whatever its length.
   nearer = lookDirection * -1.0f;
   farther = lookDirection;
   top.normalize();
   bottom.normalize();
   left.normalize();
   right.normalize();

   // Each coefficient is the dot product of the normal with a corner lying on that plane. Example:
   // with the camera at the origin, look (1,0,0) and near distance 1, nearCoef = -1. The point
   // (0.5,0,0) gives -0.5 > -1, so it lies in front of the near plane and is outside.
   topCoef = nur.dotProduct( top );
   bottomCoef = nll.dotProduct( bottom );
   leftCoef = nul.dotProduct( left );
   rightCoef = nlr.dotProduct( right );
   nearCoef = nll.dotProduct( nearer );
   farCoef = fll.dotProduct( farther );
}

// Only a strictly greater dot product rejects, so points exactly on a plane count as inside.
// Evaluation stops at the first plane the point lies beyond.
bool NyraGeometryFrustum::isInFrustum( const Vector& p ) const
{
   return !( farther.dotProduct( p ) > farCoef || nearer.dotProduct( p ) > nearCoef ||
             left.dotProduct( p ) > leftCoef || right.dotProduct( p ) > rightCoef ||
             top.dotProduct( p ) > topCoef || bottom.dotProduct( p ) > bottomCoef );
}

// Writes the message to standard output, flushes it, and then ends the process at once with status
// -1.
void NyraGeometryFrustum::badPlaneIndex( const char* getter, unsigned int i )
{
   std::cout << "ERROR: NyraGeometryFrustum::" << getter << "( unsigned int i )\n"
             << "User must pass value such that i is [0,5]. Invalid value was\n"
             << "passed in of " << i << "...\n"
             << "Press ENTER to exit...\n"
             << std::flush;
   std::exit( -1 );
}

// Lists the planes in getter index order, top through far, and then the rectangle sizes and
// distances.
std::string NyraGeometryFrustum::toString() const
{
   std::stringstream ss;
   ss << "Top   : " << top.toString() << ", dist: " << topCoef << "\n"
      << "Bottom: " << bottom.toString() << ", dist: " << bottomCoef << "\n"
      << "Left  : " << left.toString() << ", dist: " << leftCoef << "\n"
      << "Right : " << right.toString() << ", dist: " << rightCoef << "\n"
      << "Near  : " << nearer.toString() << ", dist: " << nearCoef << "\n"
      << "Far   : " << farther.toString() << ", dist: " << farCoef << "\n"
      << "Near Plane Width: " << nearPlaneWidth << ", Near Plane Height: " << nearPlaneHeight
      << ", Near Plane Distance: " << nearPlaneDistance << "\n"
      << " Far Plane Width: " << farPlaneWidth << ",  Far Plane Height: " << farPlaneHeight
      << ",  Far Plane Distance: " << farPlaneDistance << "\n";
   return ss.str();
}

} // namespace Nyra
