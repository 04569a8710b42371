#pragma once
// Reader of tile-corner files: a grid of texture-density samples over a tiled
// imagery area.
//
// File format (text): one header line, skipped whole; then records separated
// by any white space, each a tile name "R_C.ext" (R and C decimal integers,
// the extension not read) followed by the tile's left, right, top and bottom
// edges as decimal numbers. A later record with the same R and C replaces the
// earlier one.
#include <string>
#include <vector>

namespace Nyra
{

// One grid node: the geographic edge values of a tile corner and its texture
// coordinates across the whole tiled area.
struct TextureDensityDatumLLA
{
   TextureDensityDatumLLA() = default;
   // The texture coordinates come vertical first, then horizontal.
   TextureDensityDatumLLA( double lat, double lng, double texV, double texU )
      : lat( lat ), lng( lng ), texU( texU ), texV( texV )
   {
   }

   double lat = 0;  ///< a tile's top or bottom edge
   double lng = 0;  ///< a tile's left or right edge
   double texU = 0; ///< 0 at the left edge of the tiled area, 1 at the right
   double texV = 0; ///< 1 at the top edge of the tiled area, 0 at the bottom
};

// The edges of one tile as read.
struct FourCorners
{
   double top = 0;
   double bottom = 0;
   double left = 0;
   double right = 0;
};

// Turns a tile-corner file into its grid of corner nodes:
//
//    MSVEParser p;
//    auto grid = p.parse( "tiles.txt" );   // grid[i][j]
//
// With nR distinct rows R and nC columns C per row, the grid has nC + 1
// outer entries of nR + 1 nodes. The inner index j follows R upwards (texU
// from 0 to 1); the outer index i follows C from its largest value down
// (texV from 1 to 0). The last entry of each direction holds the far edges.
// parse prints the texture coordinates of the four outer corners and the
// number of outer entries.
//
// The tiles must form a full grid: every R with the same set of C values.
// A file that cannot be opened, a record that cannot be read, a name not of
// the form R_C.ext, a file without records or a ragged grid prints an error
// naming the file and gives an empty grid.
class MSVEParser
{
public:
   MSVEParser() = default;

   std::vector< std::vector< TextureDensityDatumLLA > > parse( const std::string& fileName );
};

} // namespace Nyra
