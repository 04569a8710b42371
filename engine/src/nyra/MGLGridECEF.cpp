/*
 * Earth-centred grid geometry: defineVertices turns each geodetic point into a position relative
 * to the offset, pushed by elevation times exageration and scaled per axis; texture coordinates
 * come from the base, and the terrain queries read only the grid's corner points.
 */
#include "MGLGridECEF.h"

namespace Nyra
{

MGLGridECEF::MGLGridECEF( WO* parentWO ) : MGLGrid( parentWO ) {}

MGLGridECEF::MGLGridECEF( WO* parentWO, std::vector< std::vector< VectorD > > grid, VectorD offset_ecef,
                          VectorD scale )
   : MGLGrid( parentWO, grid, scale, {} ), offset( offset_ecef )
{
}

MGLGridECEF::~MGLGridECEF() = default;

void MGLGridECEF::defineVertices()
{
   delete[] vertexArray;
   vertexArray = new float[3 * numPointRows * numPointsPerRow];
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < numPointsPerRow; ++j )
      {
         const VectorD& lla = gridPoints[i][j];
         VectorD v = lla.toECEFfromWGS84() - offset;
         const double len = v.length();
         // A point lying exactly on the offset has no direction, so it gets no elevation push
         // rather than a division by zero.
         if( len > 0 )
            v = v + v / len * ( lla.z * double( exageration ) );
         float* out = vertexArray + 3 * ( i * numPointsPerRow + j );
         out[0] = float( scale.x * v.x );
         out[1] = float( scale.y * v.y );
         out[2] = float( scale.z * v.z );
      }
}

void MGLGridECEF::defineTextureCoords()
{
   MGLGrid::defineTextureCoords();
}

bool MGLGridECEF::overTerrainLLA( Vector lla )
{
   if( numPointRows == 0 || numPointsPerRow == 0 )
      return false;
   const VectorD& first = gridPoints.front().front();
   const double x = lla.x, y = lla.y;
   return x < first.x && x > gridPoints[numPointRows - 1][0].x && y > first.y &&
          y < gridPoints[0][numPointsPerRow - 1].y;
}

double MGLGridECEF::getElevationAtLLA( Vector )
{
   return 0.0;
}

} // namespace Nyra
