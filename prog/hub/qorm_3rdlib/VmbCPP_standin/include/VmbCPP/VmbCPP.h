#pragma once
// A small stand-in for the camera SDK's object interface: the four calls the
// demo program makes of it, with the SDK's result codes. No camera is ever
// opened; the system object only records whether it was started.
//
//    VmbCPP::VmbSystem& sys = VmbCPP::VmbSystem::GetInstance();
//    if( sys.Startup() == VmbErrorSuccess ) { ... }
//    VmbVersionInfo v{};
//    sys.QueryVersion( v );   // the stand-in's own version, VMB_STANDIN_VERSION_*
//    sys.Shutdown();
#include <cstdint>

using VmbUint32_t = uint32_t;

/// Result of an SDK call: 0 on success, a negative code otherwise.
enum VmbErrorType : int32_t
{
   VmbErrorSuccess = 0,        ///< done
   VmbErrorInternalFault = -1, ///< the system could not do it
   VmbErrorAlready = -33       ///< the system was started already
};

/// Version of the SDK.
struct VmbVersionInfo
{
   VmbUint32_t major;
   VmbUint32_t minor;
   VmbUint32_t patch;
};

// The version the stand-in reports.
inline constexpr VmbUint32_t VMB_STANDIN_VERSION_MAJOR = 1;
inline constexpr VmbUint32_t VMB_STANDIN_VERSION_MINOR = 2;
inline constexpr VmbUint32_t VMB_STANDIN_VERSION_PATCH = 0;

namespace VmbCPP
{

// The process-wide system object. Startup() succeeds once and then answers
// VmbErrorAlready until Shutdown(); QueryVersion() fills the stand-in's version.
// Main thread only.
class VmbSystem
{
public:
   /// The one system object.
   static VmbSystem& GetInstance() noexcept;

   VmbSystem( const VmbSystem& ) = delete;
   VmbSystem& operator=( const VmbSystem& ) = delete;

   VmbErrorType Startup() noexcept;
   /// Fills `version` on success; leaves it untouched on failure.
   VmbErrorType QueryVersion( VmbVersionInfo& version ) const noexcept;
   VmbErrorType Shutdown() noexcept;

private:
   VmbSystem() = default;
   friend struct VmbSystemTestHook;

   bool started = false;
   VmbErrorType failure = VmbErrorSuccess; ///< non-zero: every start-up and query fails with it
};

} // namespace VmbCPP
