#pragma once
// Numeric constants shared by the whole engine, in float and double forms.

namespace Nyra
{

// Float forms (the single-precision values of pi and its kin).
inline constexpr float PI = 3.14159265358979323846f;       // 3.14159274f
inline constexpr float TWOPI = 6.28318530717958647692f;    // 6.28318548f
inline constexpr float PI_OVER_2 = 1.57079632679489661923f;
inline constexpr float DEGtoRAD = 0.01745329251994329577f;  // 0.0174532924f
inline constexpr float RADtoDEG = 57.2957795130823208768f;   // 57.29578f

// Double forms.
inline constexpr double PId = 3.141592653589793;
inline constexpr double TWOPId = 6.283185307179586;
inline constexpr double DEGtoRADd = 0.017453292519943295;
inline constexpr double RADtoDEGd = 57.29577951308232;

// Standard gravity, metres per second squared.
inline constexpr float GRAVITY = 9.807f;

} // namespace Nyra
