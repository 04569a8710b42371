/*
 * HSV and RGB conversions are templated on the floating type and explicitly instantiated for
 * float, double and long double. Because of that, the header only declares them. The file also
 * converts the GL colour types to a Vector and formats a byte colour.
 */
#include "NyraUtil_color.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "NyraGLTypes.h"

namespace Nyra
{

template< typename T >
VectorT< T > convertHSVtoRGB( const VectorT< T >& hsv )
{
   const T h = hsv.x, s = hsv.y, v = hsv.z;
   const T x = static_cast< T >( 360 ) * h; // degrees
   const int n = static_cast< int >( x );   // toward zero
   const int i = n / 60;
   // Example: h=0.75 gives x=270, i=4, sector 4 and f=0.5. h=1.2 gives x=432, i=7, sector 1 and
   // f=0.2, so hues wrap.
   const int sector = i - 6 * ( n / 360 );
   // The fraction is taken against i, not against the wrapped sector.
   const T f = x / static_cast< T >( 60 ) - static_cast< T >( i );
   const T p = v * ( 1 - s );
   const T q = v * ( 1 - s * f );
   const T t = v * ( 1 - s * ( 1 - f ) );
   switch( sector )
   {
      case 0: return { v, t, p };
      case 1: return { q, v, p };
      case 2: return { p, v, t };
      case 3: return { p, q, v };
      case 4: return { t, p, v };
      case 5: return { v, p, q };
      // Negative sectors, from hues at or below -1/6, give black.
      default: return { 0, 0, 0 };
   }
}

template< typename T >
VectorT< T > convertRGBtoHSV( const VectorT< T >& rgb )
{
   const T r = rgb.x, g = rgb.y, b = rgb.z;
   const T max = std::max( { r, g, b } );
   const T min = std::min( { r, g, b } );
   VectorT< T > hsv( 0, 0, max );
   const T delta = max - min;
   // Grey returns hue 0, saturation 0 and value max.
   if( delta < static_cast< T >( 1e-5 ) )
      return hsv;
   if( max > 0 )
   {
      hsv.y = delta / max;
      T h;
      // Ties go to red, then green. For example, (1, 1, 0) takes the red branch and gives h = 60°,
      // which is hue 1/6.
      if( r >= max )
         h = ( g - b ) / delta;
      else if( g >= max )
         h = 2 + ( b - r ) / delta;
      else
         h = 4 + ( r - g ) / delta;
      h *= 60;
      // Red with b above g gives a negative angle, which wraps into 0..360.
      if( h < 0 )
         h += 360;
      hsv.x = h / 360;
   }
   else
      hsv.x = std::numeric_limits< T >::quiet_NaN();
   return hsv;
}

#define NYRA_INSTANTIATE_HSV( T )                                       \
   template VectorT< T > convertHSVtoRGB< T >( const VectorT< T >& ); \
   template VectorT< T > convertRGBtoHSV< T >( const VectorT< T >& );
// Instantiates both templates for each type listed below.
NYRA_INSTANTIATE_HSV( float )
NYRA_INSTANTIATE_HSV( double )
NYRA_INSTANTIATE_HSV( long double )
#undef NYRA_INSTANTIATE_HSV

Vector make_vec_from_color( const nyraColor4ub& c )
{
   // Dividing by 255 maps the byte range onto 0..1.
   return Vector( c.r / 255.0f, c.g / 255.0f, c.b / 255.0f );
}

Vector make_vec_from_color( const nyraColor4f& c )
{
   return Vector( c.r, c.g, c.b );
}

std::string to_string( const nyraColor4ub& c )
{
   return fmt::format( "[{:d}, {:d}, {:d}, {:d}]", c.r, c.g, c.b, c.a );
}

} // namespace Nyra
