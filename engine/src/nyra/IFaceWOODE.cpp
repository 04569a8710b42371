/*
 * Keeps the shared registry in step with object lifetime: the constructor appends the instance and
 * sets the interface bit, and the destructor erases that instance's entry.
 */
#include "IFaceWOODE.h"

#include <algorithm>

namespace Nyra
{

std::vector< IFaceWOODE* > IFaceWOODE::IFaceWOODEMemberList;

IFaceWOODE::IFaceWOODE( WO* wo ) : IFace( wo )
{
   IFaceWOODEMemberList.push_back( this );
   ODEUserInvokesODECallbacksManuallyOnThisInstance = false;
   setIFaceBitFieldBit( IFACE_BIT );
}

IFaceWOODE::~IFaceWOODE()
{
   auto& list = IFaceWOODEMemberList;
   if( auto it = std::find( list.begin(), list.end(), this ); it != list.end() )
      list.erase( it );
   woUsingThisInterface = nullptr;
}

} // namespace Nyra
