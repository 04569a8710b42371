#pragma once
// Test-only control of the camera-SDK stand-in: makes the system unavailable,
// so that every Startup() and QueryVersion() fails with the given code (the
// version is then left as the caller set it). Linked only into test programs.
#include "VmbCPP/VmbCPP.h"

namespace VmbCPP
{

struct VmbSystemTestHook
{
   /// VmbErrorSuccess makes the system available again.
   static void failWith( VmbErrorType code ) noexcept { VmbSystem::GetInstance().failure = code; }
};

} // namespace VmbCPP
