/*
 * Both constructors fold the angle with one shared helper. The axis-and-angle constructor then
 * reverses a negative result, while the Rodrigues one keeps it, so only the first guarantees an
 * angle in [0, 180].
 */
#pragma once
// Template bodies of AxisAngleT; included at the end of AxisAngle.h. The text form is
// in AxisAngle.cpp.
#include <cmath>
#include "AxisAngle.h"
#include "NyraConstants.h"
#include "NyraCoordinateTransforms.h"
#include "NyraNumeric.h"

namespace Nyra
{

template< typename T >
AxisAngleT< T >::AxisAngleT( const VectorT< T >& axis, T angleDeg )
   : axis_( axis.normalizeMe() ), deg_( AxisAngleImpl::modulus_deg_180_to_neg180( angleDeg ) )
{
   // Example: axis (0, 0, 2) and 270 degrees fold to -90, then become 90 about (0, 0, -1).
   if( deg_ < T( 0 ) )
   {
      deg_ = -deg_;
      axis_ = -axis_;
   }
}

template< typename T >
AxisAngleT< T >::AxisAngleT( const VectorT< T >& rodrigues_rot_vec )
{
   // Example: a length of 4 radians is about 229.2 degrees, folded to about -130.8 with the axis
   // left as it is.
   deg_ = AxisAngleImpl::modulus_deg_180_to_neg180( rodrigues_rot_vec.magnitude() * static_cast< T >( RADtoDEGd ) );
   axis_ = rodrigues_rot_vec.normalizeMe();
   // A zero vector normalises to zero, which is caught here and replaced by (0, 0, 1).
   if( axis_.isEqual( VectorT< T >( 0, 0, 0 ), static_cast< T >( 1e-5f ) ) )
      axis_ = VectorT< T >( 0, 0, 1 );
}

template< typename T >
T AxisAngleT< T >::rad() const
{
   return deg_ * static_cast< T >( DEGtoRADd );
}

template< typename T >
VectorT< T > AxisAngleT< T >::toVec() const
{
   return VectorT< T >( 1, 0, 0 ).rotate( axis_, rad() );
}

namespace AxisAngleImpl
{

template< typename T >
T modulus_deg_180_to_neg180( T deg )
{
   return NyraCoordinateTransforms::modulus_deg_180_to_neg180( deg, T( 1e-5 ) );
}

template< typename T >
bool isEqual( const AxisAngleT< T >& a, const AxisAngleT< T >& b, T epsilon )
{
   const bool sameAxis = a.axis().isEqual( b.axis(), epsilon );
   const bool oppositeAxis = a.axis().isEqual( -b.axis(), epsilon );
   if( sameAxis && isFloatEqual< T >( a.deg(), b.deg(), epsilon ) )
      return true;
   if( oppositeAxis && isFloatEqual< T >( a.deg(), -b.deg(), epsilon ) )
      return true;
   // A half turn is the same about u and about -u, and in either sense.
   if( ( sameAxis || oppositeAxis ) && isFloatEqual< T >( std::fabs( a.deg() ), T( 180 ), epsilon ) &&
       isFloatEqual< T >( std::fabs( b.deg() ), T( 180 ), epsilon ) )
      return true;
   // Last case: two near-zero angles match whatever their axes.
   return isFloatZero< T >( a.deg(), epsilon ) && isFloatZero< T >( b.deg(), epsilon );
}

} // namespace AxisAngleImpl

} // namespace Nyra
