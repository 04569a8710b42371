/*
 * Shows a nested grid as a point model with one point per cell, placed by the cell's indices
 * scaled to the extent. The object owns the grid and deletes it.
 */
#include "WOVoxelGrid.h"
#include "MGLPointSetShaderAccelerated.h"

namespace Nyra
{

WOVoxelGrid* WOVoxelGrid::New( const Vector& extent, Grid* voxelData )
{
   WOVoxelGrid* wo = new WOVoxelGrid( extent, voxelData );
   wo->onCreate();
   return wo;
}

WOVoxelGrid::WOVoxelGrid( const Vector& extent, Grid* voxelData ) : extent( extent ), voxelData( voxelData )
{
}

WOVoxelGrid::~WOVoxelGrid()
{
   delete voxelData;
   voxelData = nullptr;
}

void WOVoxelGrid::cellPoints( const Vector& extent, const Grid* grid, std::vector< Vector >& points,
                              std::vector< uint32_t >& indices )
{
   points.clear();
   indices.clear();
   if( grid == nullptr )
      return;
   // Each level divides by its own size, so for nx = 4 and extent.x = 10, i = 3 lands at 3 / 4 *
   // 10 = 7.5 and no point reaches the extent.
   const float nx = static_cast< float >( grid->size() );
   for( size_t i = 0; i < grid->size(); ++i )
   {
      const auto& plane = ( *grid )[i];
      const float ny = static_cast< float >( plane.size() );
      for( size_t j = 0; j < plane.size(); ++j )
      {
         const float nz = static_cast< float >( plane[j].size() );
         for( size_t k = 0; k < plane[j].size(); ++k )
         {
            points.emplace_back( static_cast< float >( i ) / nx * extent.x, static_cast< float >( j ) / ny * extent.y,
                                 static_cast< float >( k ) / nz * extent.z );
            // Indices count up from 0 in the same order as the points, so each index names its own
            // point.
            indices.push_back( static_cast< uint32_t >( indices.size() ) );
         }
      }
   }
}

void WOVoxelGrid::onCreate()
{
   std::vector< Vector > points;
   std::vector< uint32_t > indices;
   // The points come from the grid as it stands at creation.
   cellPoints( extent, voxelData, points, indices );
   model = MGLPointSetShaderAccelerated::New( this, points, indices, GL_POINTS, false, 5,
                                              nyraColor4ub( 0, 255, 255, 255 ) );
}

} // namespace Nyra
