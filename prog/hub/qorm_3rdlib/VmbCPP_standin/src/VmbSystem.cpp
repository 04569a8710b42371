#include "VmbCPP/VmbCPP.h"

namespace VmbCPP
{

VmbSystem& VmbSystem::GetInstance() noexcept
{
   static VmbSystem system;
   return system;
}

VmbErrorType VmbSystem::Startup() noexcept
{
   if( failure != VmbErrorSuccess )
      return failure;
   // Repeated Startup without Shutdown answers VmbErrorAlready; the started flag is cleared only
   // by Shutdown.
   if( started )
      return VmbErrorAlready;
   started = true;
   return VmbErrorSuccess;
}

VmbErrorType VmbSystem::QueryVersion( VmbVersionInfo& version ) const noexcept
{
   if( failure != VmbErrorSuccess )
      return failure;
   version = VmbVersionInfo{ VMB_STANDIN_VERSION_MAJOR, VMB_STANDIN_VERSION_MINOR, VMB_STANDIN_VERSION_PATCH };
   return VmbErrorSuccess;
}

VmbErrorType VmbSystem::Shutdown() noexcept
{
   started = false;
   return VmbErrorSuccess;
}

} // namespace VmbCPP
