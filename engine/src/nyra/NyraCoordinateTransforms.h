#pragma once
#include <vector>
#include "Vector.h"

namespace Nyra
{

class Camera;
template< typename T > class Mat4T;

// Static coordinate transforms; never instantiated. Matrices are 16 values in
// column-major OpenGL order. Geodetic positions are VectorD (latitude deg, longitude
// deg, altitude m) on WGS84; the local frame at a point is North-West-Up. Roll, pitch
// and yaw travel as one vector in degrees for body axes x forward, y left, z up: yaw
// positive clockwise seen from +Z, pitch positive nose up, roll right-handed about x.
//
// The point transforms between world space and a camera's spaces take a list and
// write one result per point, in order (T float with Vector, double with
// VectorD); an input list may also be the output list. Screen space is window
// pixels from the viewport's lower-left corner, y up, with z the normalised
// depth mapped linearly onto [near, far]; clip space is P·V·(p, 1) before the
// divide, whose w is the point's perspective-divide scalar.
class NyraCoordinateTransforms
{
public:
   NyraCoordinateTransforms() = delete;

   // --- Screen, clip and eye space (T float, double) ---

   /// Screen points of the world points, and each point's clip w; when
   /// outTransformedPtsClipSpace is not null, also the clip points (x, y, z).
   /// Points behind the camera (w < 0) are divided all the same: test the w.
   template< typename T >
   static void transformFromWorldSpaceToScreenSpace( Camera* cam, const std::vector< VectorT< T > >& ptsToTransform,
                                                     std::vector< VectorT< T > >& outTransformedPts,
                                                     std::vector< T >& outPerspectiveDivideScalar,
                                                     std::vector< VectorT< T > >* outTransformedPtsClipSpace );
   /// The world points of screen points, through the inverse of the camera's
   /// perspective projection and view; the scalars are not needed (the divide
   /// uses the product's own w).
   template< typename T >
   static void transformFromScreenSpaceToWorldSpace( Camera* cam, const std::vector< VectorT< T > >& ptsToTransform,
                                                     std::vector< VectorT< T > >& outTransformedPts,
                                                     const std::vector< T >& perspectiveDivideScalars );
   /// The world points of clip points (x, y, z) with their w at the same index
   /// (1 where the list is shorter): inverts the clip list of the world-to-screen
   /// transform for a camera using its perspective projection.
   template< typename T >
   static void transformFromClipSpaceToWorldSpace( Camera* cam, const std::vector< VectorT< T > >& ptsToTransform,
                                                   std::vector< VectorT< T > >& outTransformedPts,
                                                   const std::vector< T >& perspectiveDivideScalars );
   /// The world points of eye-space points; nothing (and a message) when the
   /// view matrix has no inverse.
   template< typename T >
   static void transformFromEyeSpaceToWorldSpace( T* viewMat, const std::vector< VectorT< T > >& ptsToTransform,
                                                  std::vector< VectorT< T > >& outTransformedPts );
   /// Coordinates of the points along x, y = z × x and z, each direction turned
   /// by modelMat's 3x3 block (neither normalised nor made orthogonal; no
   /// translation); outTBNMatrix receives the untransformed columns x, y, z.
   template< typename T >
   static void transformFromWorldSpaceToTangentSpace( const VectorT< T >& tangentXdir, const VectorT< T >& tangentZdir,
                                                      const T* modelMat,
                                                      const std::vector< VectorT< T > >& ptsToTransform,
                                                      std::vector< VectorT< T > >& outTransformedPts,
                                                      T* outTBNMatrix );

   // --- Geodetic frames (T float, double) ---

   /// Writes the North-West-Up axes at lla (geocentric up) as the columns of a rotation
   /// that turns local components into ECEF directions. At the poles north and west are zero.
   template< typename T >
   static void getLocalBodySpaceToLTPSpace( const VectorD& lla, T* localBodySpaceToLTP );

   /// World (ECEF) orientation of a body oriented by localBodySpaceOrient in the
   /// North-West-Up frame of the ellipsoid normal at lla. When outRollPitchYawInDegInNAVFrame
   /// is not null it receives the roll, pitch and yaw of the local orientation.
   template< typename T >
   static void transformFromLLAToECEFOrient( const VectorD& lla, const T* localBodySpaceOrient,
                                             T* outWorldSpaceOrient, VectorD* outRollPitchYawInDegInNAVFrame );

   // --- Attitude angles (T float, double, long double unless stated) ---

   /// Rz(-yaw)·Ry(-pitch)·Rx(roll), written as 16 values.
   template< typename T >
   static void transformFromRollPitchYawToDisplayMatrix( const VectorD& rollPitchYaw, T* outDispMat );
   template< typename T >
   static Mat4T< T > transformFromRollPitchYawToDisplayMatrix( const VectorT< T >& rollPitchYawDeg );

   /// Roll and yaw in [-180, 180], pitch in [-90, 90]; within about 0.29 degrees of straight
   /// up or down the roll is 0 and the yaw takes the whole turn about the vertical.
   template< typename T >
   static VectorD transformFromDisplayMatrixToRollPitchYaw( const T* m );
   template< typename T >
   static VectorD transformFromDisplayMatrixToRollPitchYaw( const Mat4T< T >& dcm );

   /// Size of the per-component sum (difference) folded once into [0, 180] (T float, double).
   template< typename T >
   static VectorT< T > addRPY_deg( const VectorT< T >& a, const VectorT< T >& b );
   template< typename T >
   static VectorT< T > subtractRPY_deg( const VectorT< T >& a, const VectorT< T >& b );

   /// Roll and yaw folded into (-180, 180]; pitch reflected into [-90, 90].
   template< typename T >
   static VectorT< T > modulus_RPY_deg( const VectorT< T >& a );

   /// One angle in degrees folded into (-180, 180]; epsilon (radians) decides when -180 is 180.
   template< typename T >
   static T modulus_deg_180_to_neg180( T a, T epsilon );

   /// inOut becomes R·inOut with R the right-handed rotation about the axis through the
   /// origin (the position turns too). The axis is used as given (unit length expected).
   template< typename T >
   static void rotateAboutArbitraryAxis( const VectorT< T >& axisOfRotNormalized, T rotAngleRadian,
                                         Mat4T< T >& inOutAccumulatedMat4T );
   template< typename T >
   static void rotateAboutArbitraryAxis( const VectorT< T >& axisOfRotNormalized, T rotAngleRadian,
                                         T* inOutAccumulatedMatrix );
};

} // namespace Nyra
