// Linked into a copy of qorm_3rdlib: the camera SDK is started before main, so
// the program's own start-up finds it started.
#include "VmbCPP/VmbCPP.h"

namespace
{
[[maybe_unused]] const bool startedBeforeMain = VmbCPP::VmbSystem::GetInstance().Startup() == VmbErrorSuccess;
}
