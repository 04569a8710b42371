#include "Vector.h"

#include <cstdlib>
#include <iostream>

namespace Nyra::VectorImpl
{

void componentIndexOutOfRange()
{
   std::cout << " User attempted to access a component outside the interval [0,2].  Exiting. \n";
   std::cout.flush();
   std::abort();
}

void printAssignFromNullVector()
{
   std::cout << "Assigning a vector to a nullptr vector is bad.\n";
}

} // namespace Nyra::VectorImpl
