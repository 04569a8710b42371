/*
 * A flat square grid whose point count is set by halving: the constructor checks the extents,
 * fills vertices, normals, colours and a strip list for (2^divisions + 1)^2 points, and then runs
 * the base's triangle indices and texture coordinates; no mesh data is made here.
 */
#include "MGLGridSelfDividing.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

float extentOrZero( float v, const char* name )
{
   // NaN, infinities and negative values all fall through to 0 with a warning.
   if( std::isfinite( v ) && v >= 0 )
      return v;
   std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": grid " << name << " " << v << " is not a length; using 0...\n";
   return 0;
}

} // namespace

MGLGridSelfDividing::MGLGridSelfDividing( WO* parentWO, float length, float height, float width, float tolerance,
                                          int divisions, int style )
   : MGLGrid( parentWO ), gridLength( extentOrZero( length, "length" ) ),
     gridWidth( extentOrZero( width, "width" ) ), gridHeight( std::isfinite( height ) ? height : 0.0f ),
     tolerance( tolerance ), style( style ), divisions( std::clamp( divisions, 0, 10 ) )
{
   // Example: divisions 3 gives n = 9, so 81 points; the clamp keeps n between 2 and 1025.
   const uint64_t n = ( uint64_t( 1 ) << this->divisions ) + 1;
   numPointRows = numPointsPerRow = n;
   descriptionSize = n * n;

   vertexArray = new float[3 * descriptionSize];
   normalArray = new float[3 * descriptionSize];
   colorArray = new uint8_t[4 * descriptionSize];
   // n is at least 2, so the divisor is never 0; a zero extent puts every point at 0 on that axis.
   const float stepX = gridLength / float( n - 1 ), stepY = gridWidth / float( n - 1 );
   const nyraColor4ub c = initialColor();
   for( uint64_t r = 0; r < n; ++r )
      for( uint64_t col = 0; col < n; ++col )
      {
         const uint64_t k = r * n + col;
         vertexArray[3 * k] = float( col ) * stepX;
         vertexArray[3 * k + 1] = float( r ) * stepY;
         // gridHeight is only checked for being finite, so it may be negative.
         vertexArray[3 * k + 2] = gridHeight;
         normalArray[3 * k] = 0;
         normalArray[3 * k + 1] = 0;
         normalArray[3 * k + 2] = 1;
         colorArray[4 * k] = c.r;
         colorArray[4 * k + 1] = c.g;
         colorArray[4 * k + 2] = c.b;
         colorArray[4 * k + 3] = c.a;
      }
   vertexListSize = unsigned( 3 * descriptionSize );

   // Example: n = 3 gives strips 0, 3, 1, 4, 2, 5 and 3, 6, 4, 7, 5, 8, each zigzagging between
   // two neighbouring rows.
   stripIndexList = new int32_t[( n - 1 ) * 2 * n];
   for( uint64_t i = 0; i + 1 < n; ++i )
      for( uint64_t j = 0; j < 2 * n; ++j )
         stripIndexList[2 * n * i + j] = int32_t( ( i + j % 2 ) * n + j / 2 );

   // The base steps read numPointRows and numPointsPerRow, so they must run after the counts and
   // vertexArray are set.
   defineIndices();
   defineTextureCoords();
}

MGLGridSelfDividing::~MGLGridSelfDividing()
{
   // Only the strip list is freed here.
   delete[] stripIndexList;
}

} // namespace Nyra
