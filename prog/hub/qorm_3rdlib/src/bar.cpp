/*
 * Builds an engine vector, scales it, and prints its text form through fmt.
 */
#include "bar.h"

#include <fmt/core.h>

#include "Vector.h"

void bar( const std::vector< std::string >& /*args*/ )
{
   // Each component doubles, so the printed line reads (2.000, 2.000, 2.000).
   const Nyra::Vector v = Nyra::Vector( 1, 1, 1 ) * 2.0f;
   fmt::print( "V is {:s}\n", v.toString() );
}
