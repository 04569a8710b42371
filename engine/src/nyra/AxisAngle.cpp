/*
 * Builds the text form of an AxisAngleT with fmt, passing len as the decimal count to both the
 * angle and the axis.
 */
#include "AxisAngle.h"
#include <fmt/format.h>

namespace Nyra
{

namespace AxisAngleImpl
{

template< typename T >
std::string toString( const AxisAngleT< T >& a, size_t len )
{
   return fmt::format( "[{:.{}f} deg, Axis {:s}]", a.deg(), len, a.axis().toString( static_cast< int >( len ) ) );
}

// The body lives only here, so only these three types link.
template std::string toString< float >( const AxisAngleT< float >&, size_t );
template std::string toString< double >( const AxisAngleT< double >&, size_t );
template std::string toString< long double >( const AxisAngleT< long double >&, size_t );

} // namespace AxisAngleImpl

} // namespace Nyra
