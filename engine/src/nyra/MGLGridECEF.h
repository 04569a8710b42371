#pragma once
// MGLGridECEF: a grid of geodetic points (x latitude and y longitude in
// degrees, z elevation in metres on WGS84) drawn as a triangle surface in
// Earth-centred Earth-fixed coordinates, made relative to an Earth-centred
// origin and scaled per axis: terrain or a surface patch on the globe. The
// first row is the grid's northern edge, rows run southward and each row runs
// eastward. The geometry is built by the base's onCreate().
//
//    auto* g = new MGLGridECEF( wo, rowsOfLLA, VectorD( 0, 0, 0 ).toECEFfromWGS84(), VectorD( 1, 1, 1 ) );
//    g->onCreate();
#include "MGLGrid.h"

namespace Nyra
{

class MGLGridECEF : public MGLGrid
{
public:
   explicit MGLGridECEF( WO* parentWO );
   /// `offset_ecef` is the origin in Earth-centred metres, subtracted from every point.
   MGLGridECEF( WO* parentWO, std::vector< std::vector< VectorD > > grid, VectorD offset_ecef, VectorD scale );
   ~MGLGridECEF() override;

   /// Point (i, j): its Earth-centred position minus the origin, pushed along
   /// its own direction by elevation x exaggeration, then scaled per axis.
   void defineVertices() override;
   /// Row after row: point (i, j) gets (j / (points per row - 1), 1 - i / (rows - 1));
   /// a single row or column gives 0 on that axis.
   void defineTextureCoords() override;

   // ---- virtual operations added after MGLGrid's ---------------------------------------
   /// Strictly inside the grid's edges: south of the first row, north of the
   /// last, east of the first column and west of the last; false for an empty grid.
   virtual bool overTerrainLLA( Vector lla );
   /// 0 for every point.
   virtual double getElevationAtLLA( Vector lla );
   // ---- end of the virtual operations ------------------------------------------------

   const VectorD& getOffset() const { return offset; }
   void setExageration( float e ) { exageration = e; }
   float getExageration() const { return exageration; }

protected:
   VectorD offset;           ///< Earth-centred position subtracted from every point
   float exageration = 0.0f; ///< factor of the elevation push along each point's direction
};

} // namespace Nyra
