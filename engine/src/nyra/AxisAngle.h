#pragma once
#include <cstddef>
#include <string>
#include "Vector.h"

namespace Nyra
{

template< typename T > class AxisAngleT;

// Helpers of AxisAngleT (float, double, long double).
namespace AxisAngleImpl
{
   /// deg folded into (-180, 180]; within 1e-5 radians of -180 it becomes 180.
   template< typename T > T modulus_deg_180_to_neg180( T deg );
   /// "[<deg> deg, Axis (x, y, z)]" with len decimals.
   template< typename T > std::string toString( const AxisAngleT< T >& a, size_t len );
   /// True when a and b are the same rotation: equal axes and angles, the same rotation
   /// written with the opposite axis and angle (a half turn included), or both no rotation.
   /// epsilon bounds each axis component and the angles in degrees.
   template< typename T > bool isEqual( const AxisAngleT< T >& a, const AxisAngleT< T >& b, T epsilon );
} // namespace AxisAngleImpl

// A rotation by an angle in degrees, right-handed about a unit axis.
template< typename T >
class AxisAngleT
{
public:
   /// No rotation: 0 degrees about (0, 0, 1).
   AxisAngleT() = default;
   /// The axis is normalised (one shorter than 1e-5 is kept as the zero vector) and the
   /// angle folded into [0, 180] by reversing the axis where it comes out negative.
   AxisAngleT( const VectorT< T >& axis, T angleDeg );
   /// From a Rodrigues vector (axis times angle in radians); the angle is folded into
   /// (-180, 180] without reversing the axis; a zero vector gives (0, 0, 1), 0 degrees.
   explicit AxisAngleT( const VectorT< T >& rodrigues_rot_vec );

   const VectorT< T >& axis() const { return axis_; }
   T deg() const { return deg_; }
   T rad() const;
   /// Where this rotation sends the X axis.
   VectorT< T > toVec() const;
   /// Axis times angle in radians.
   VectorT< T > toRodrigues() const { return axis_ * rad(); }
   std::string toString( size_t length ) const { return AxisAngleImpl::toString( *this, length ); }
   bool isEqual( const AxisAngleT& other, T epsilon ) const { return AxisAngleImpl::isEqual( *this, other, epsilon ); }

private:
   VectorT< T > axis_{ T( 0 ), T( 0 ), T( 1 ) };
   T deg_ = T( 0 );
};

using AxisAngle = AxisAngleT< float >;

} // namespace Nyra

#include "AxisAngleImpl.h"
