#include "Complex.h"

#include <cmath>

#include "NyraConstants.h"
#include "NyraUtil_string.h"

namespace Nyra
{

void Complex::setRoot( double root )
{
   // The float 2 pi, negated, widened to double: the transforms' accuracy is that of TWOPI.
   const double a = static_cast< double >( -TWOPI ) * root;
   real = std::cos( a );
   img = std::sin( a );
}

double Complex::magnitude()
{
   return std::sqrt( real * real + img * img );
}

double Complex::phase()
{
   return std::atan2( img, real );
}

std::string Complex::toString() const
{
   return Nyra::toString( real ) + " + " + Nyra::toString( img ) + "i";
}

} // namespace Nyra
