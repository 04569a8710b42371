#pragma once
#include <vector>

#include "Vector.h"
#include "WO.h"

namespace Nyra
{

// A terrain grid on the WGS84 globe, as the world object a camera asks to stay
// above (CameraChaseActorSmoothWGS84::setStayAboveTerrain). It holds a regular
// grid of geodetic points (latitude and longitude in degrees, elevation in
// metres): the first row is the northern edge, rows run southward, each row
// runs eastward, every row has the same longitudes and every point of a row
// the same latitude. It answers whether a point lies over the grid and the
// terrain elevation there, interpolated bilinearly within the grid cell. Its
// model draws nothing; subclasses may answer from other terrain data.
//
//    auto* grid = WOGridECEF::New( { { { 41, -100, 250 }, { 41, -99, 260 } },
//                                    { { 40, -100, 240 }, { 40, -99, 255 } } } );
//    if( grid->overTerrainLLA( lla ) ) floor = grid->getElevationAtLLA( lla );
class WOGridECEF : public WO
{
public:
   /// A grid of at least 2 x 2 points; any other shape covers nothing.
   static WOGridECEF* New( std::vector< std::vector< VectorD > > gridLLA );

   // ---- own virtual operations -------------------------------------------------------------
   /// True when (latitude, longitude) of lla lies strictly inside the grid;
   /// the altitude is not looked at.
   virtual bool overTerrainLLA( const Vector& lla );
   /// Terrain elevation in metres under lla; 0 where the grid does not cover it.
   virtual double getElevationAtLLA( const Vector& lla );

   const std::vector< std::vector< VectorD > >& getGridLLA() const { return gridLLA; }

protected:
   explicit WOGridECEF( std::vector< std::vector< VectorD > > gridLLA );
   using WO::onCreate;

   std::vector< std::vector< VectorD > > gridLLA; ///< rows north to south, columns west to east
   bool isRegular = false;                        ///< at least 2 x 2 and rectangular
};

} // namespace Nyra
