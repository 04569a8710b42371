// Linked into a copy of qorm_3rdlib: the camera SDK is unavailable, so its
// start-up and version query fail with VmbErrorInternalFault.
#include "VmbCPP/VmbSystemTestHook.h"

namespace
{
[[maybe_unused]] const bool unavailable = ( VmbCPP::VmbSystemTestHook::failWith( VmbErrorInternalFault ), true );
}
