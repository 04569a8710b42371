#pragma once
#include <string>
#include "Vector.h"

namespace Nyra
{

// A perspective view volume bounded by six planes: 0 top, 1 bottom, 2 left,
// 3 right, 4 near, 5 far. Plane i holds the points p with normal_i . p = coef_i;
// every normal points out of the volume, so p is outside plane i when
// normal_i . p > coef_i.
class NyraGeometryFrustum
{
public:
   /// The frustum of the window's aspect ratio and the render state's default field of
   /// view and clipping distances, looking along +X with +Z up from the origin.
   NyraGeometryFrustum();
   NyraGeometryFrustum( float aspectRatioWidthToHeight, float verticalFOVDeg, float nearPlaneDist,
                        float farPlaneDist, const Vector& lookDirection, const Vector& normalDirection,
                        const Vector& cameraPos );
   NyraGeometryFrustum( const NyraGeometryFrustum& ) = default;
   NyraGeometryFrustum& operator=( const NyraGeometryFrustum& ) = default;
   virtual ~NyraGeometryFrustum() = default;

   /// Recomputes every field. The look and up directions are expected to be unit length.
   void init( float aspectRatioWidthToHeight, float verticalFOVDeg, float nearPlaneDist, float farPlaneDist,
              const Vector& lookDirection, const Vector& normalDirection, const Vector& cameraPos );

   /// True when the point is inside or on all six planes.
   bool isInFrustum( const Vector& point_worldSpace ) const;

   /// Normal and coefficient of plane i, i in [0,5]; any other index ends the process.
   Vector getPlaneNormal( unsigned int i ) const
   {
      switch( i )
      {
         case 0: return top;
         case 1: return bottom;
         case 2: return left;
         case 3: return right;
         case 4: return nearer;
         case 5: return farther;
         default: badPlaneIndex( "getPlaneNormal", i );
      }
   }
   float getPlaneCoef( unsigned int i ) const
   {
      switch( i )
      {
         case 0: return topCoef;
         case 1: return bottomCoef;
         case 2: return leftCoef;
         case 3: return rightCoef;
         case 4: return nearCoef;
         case 5: return farCoef;
         default: badPlaneIndex( "getPlaneCoef", i );
      }
   }

   float getNearPlaneWidth() const { return nearPlaneWidth; }
   float getNearPlaneHeight() const { return nearPlaneHeight; }
   float getFarPlaneWidth() const { return farPlaneWidth; }
   float getFarPlaneHeight() const { return farPlaneHeight; }
   float getNearPlaneDistance() const { return nearPlaneDistance; }
   float getFarPlaneDistance() const { return farPlaneDistance; }

   std::string toString() const;

protected:
   [[noreturn]] static void badPlaneIndex( const char* getter, unsigned int i );

   float topCoef = 0.0f;
   float bottomCoef = 0.0f;
   float leftCoef = 0.0f;
   float rightCoef = 0.0f;
   float nearCoef = 0.0f;
   float farCoef = 0.0f;
   Vector top;
   Vector bottom;
   Vector left;
   Vector right;
   Vector nearer;  ///< the look direction negated (not normalised)
   Vector farther; ///< the look direction (not normalised)
   float nearPlaneWidth = 0.0f;
   float nearPlaneHeight = 0.0f;
   float farPlaneWidth = 0.0f;
   float farPlaneHeight = 0.0f;
   float nearPlaneDistance = 0.0f;
   float farPlaneDistance = 0.0f;
};

} // namespace Nyra
