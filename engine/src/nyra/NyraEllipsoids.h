#pragma once
// Reference ellipsoids of the earth.

namespace Nyra
{

// The WGS84 ellipsoid. The geodetic conversions of VectorD (toECEFfromWGS84,
// toWGS84fromECEF) use it; their bodies are in NyraEllipsoids.cpp.
class WGS84
{
public:
   WGS84() = delete;
   static constexpr double getMajorSemiaxisInMeters() { return 6378137.0; }
   static constexpr double getMinorSemiaxisInMeters() { return 6356752.31414; }
};

} // namespace Nyra
