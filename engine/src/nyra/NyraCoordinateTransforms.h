#pragma once
#include "Vector.h"

namespace Nyra
{

template< typename T > class Mat4T;

// Static coordinate transforms; never instantiated. Matrices are 16 values in
// column-major OpenGL order. Geodetic positions are VectorD (latitude deg, longitude
// deg, altitude m) on WGS84; the local frame at a point is North-West-Up. Roll, pitch
// and yaw travel as one vector in degrees for body axes x forward, y left, z up: yaw
// positive clockwise seen from +Z, pitch positive nose up, roll right-handed about x.
class NyraCoordinateTransforms
{
public:
   NyraCoordinateTransforms() = delete;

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
