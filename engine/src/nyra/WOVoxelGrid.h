#pragma once
// WOVoxelGrid, a world object that shows the cells of a 3D grid as points.
#include <cstdint>
#include <vector>
#include "WO.h"

namespace Nyra
{

// One cyan point (a camera-facing billboard of MGLPointSetShaderAccelerated)
// per cell of a nested grid, laid out over `extent`: cell (i, j, k) of a grid
// of n_x outer elements, element i holding n_y vectors and vector j of it n_z
// values, is drawn at (i / n_x * extent.x, j / n_y * extent.y, k / n_z * extent.z).
// Only the sizes of the nested vectors matter (the values are not read), and
// each vector uses its own size, so ragged grids work. The points lie from 0
// up to, not including, the extent. The object owns the grid.
//
//    auto* grid = new std::vector< std::vector< std::vector< float > > >( 4, { 4, std::vector< float >( 4 ) } );
//    worldLst->push_back( WOVoxelGrid::New( Vector( 10, 10, 10 ), grid ) );
//
// A null or empty grid gives a point model without points. The point model
// needs a 3.2+ context to draw.
class WOVoxelGrid : public WO
{
public:
   using Grid = std::vector< std::vector< std::vector< float > > >;

   /// Takes ownership of `voxelData` (which may be null).
   static WOVoxelGrid* New( const Vector& extent, Grid* voxelData );
   /// Deletes the grid.
   ~WOVoxelGrid() override;

   /// The point of every cell in order (i, then j, then k) and their running numbers.
   static void cellPoints( const Vector& extent, const Grid* grid, std::vector< Vector >& points,
                           std::vector< uint32_t >& indices );

   const Vector& getExtent() const { return extent; }
   const Grid* getVoxelData() const { return voxelData; }

protected:
   /// The point model over the cells.
   void onCreate() override;
   using WO::onCreate;
   WOVoxelGrid( const Vector& extent, Grid* voxelData );

   Vector extent;
   Grid* voxelData = nullptr; ///< owned
};

} // namespace Nyra
