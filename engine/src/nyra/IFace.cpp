/*
 * Holds the carrying object's pointer, which it does not own, and clears it on destruction.
 */
#include "IFace.h"

namespace Nyra
{

IFace::IFace( WO* woUsingThisInterface ) : woUsingThisInterface( woUsingThisInterface )
{
}

IFace::~IFace()
{
   woUsingThisInterface = nullptr;
}

} // namespace Nyra
