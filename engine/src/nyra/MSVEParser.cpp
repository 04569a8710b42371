#include "MSVEParser.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

// The tiles of a file: R -> C -> edges, both in increasing order.
using MSVETileRow = std::map< int, FourCorners >;
using MSVETiles = std::map< int, MSVETileRow >;

// The integer of a whole name part: an optional '-' and decimal digits only.
std::optional< int > msveNamePart( std::string_view s )
{
   const std::string_view digits = !s.empty() && s.front() == '-' ? s.substr( 1 ) : s;
   if( digits.empty() || !std::all_of( digits.begin(), digits.end(), []( char c ) { return c >= '0' && c <= '9'; } ) )
      return std::nullopt;
   return toInt( s );
}

// R and C of a tile name "R_C.ext": R before the first '_', C between it and
// the first '.' after it.
std::optional< std::pair< int, int > > msveTileRowColumn( std::string_view name )
{
   const size_t underscore = name.find( '_' );
   if( underscore == std::string_view::npos )
      return std::nullopt;
   const size_t dot = name.find( '.', underscore + 1 );
   if( dot == std::string_view::npos )
      return std::nullopt;
   const auto r = msveNamePart( name.substr( 0, underscore ) );
   const auto c = msveNamePart( name.substr( underscore + 1, dot - underscore - 1 ) );
   if( !r || !c )
      return std::nullopt;
   return std::pair{ *r, *c };
}

// Reads every record of the file into tiles; prints the error and returns
// false when the file cannot be read whole.
bool msveReadTiles( const std::string& fileName, MSVETiles& tiles )
{
   std::ifstream in( fileName );
   if( !in )
   {
      fmt::print( "ERROR: {:s}: cannot open tile-corner file \"{:s}\"; returning an empty grid...\n", NYRA_FILE_LINE_STR,
                  fileName );
      return false;
   }
   std::string header;
   std::getline( in, header );

   std::string name;
   size_t record = 0;
   while( in >> name )
   {
      ++record;
      double left = 0, right = 0, top = 0, bottom = 0;
      if( !( in >> left >> right >> top >> bottom ) )
      {
         fmt::print( "ERROR: {:s}: tile-corner file \"{:s}\": record {:d} (\"{:s}\") does not hold four numbers; "
                     "returning an empty grid...\n",
                     NYRA_FILE_LINE_STR, fileName, record, name );
         return false;
      }
      const auto rc = msveTileRowColumn( name );
      if( !rc )
      {
         fmt::print( "ERROR: {:s}: tile-corner file \"{:s}\": record {:d}: tile name \"{:s}\" is not of the form "
                     "R_C.ext with decimal R and C; returning an empty grid...\n",
                     NYRA_FILE_LINE_STR, fileName, record, name );
         return false;
      }
      FourCorners& t = tiles[rc->first][rc->second];
      t.top = top;
      t.bottom = bottom;
      t.left = left;
      t.right = right;
   }
   if( !in.eof() )
   {
      fmt::print( "ERROR: {:s}: tile-corner file \"{:s}\" cannot be read; returning an empty grid...\n",
                  NYRA_FILE_LINE_STR, fileName );
      return false;
   }
   if( tiles.empty() )
   {
      fmt::print( "ERROR: {:s}: tile-corner file \"{:s}\" holds no records; returning an empty grid...\n",
                  NYRA_FILE_LINE_STR, fileName );
      return false;
   }
   return true;
}

// True when every R has exactly the C values of the smallest R; prints the
// first R that has not.
bool msveFullGrid( const std::string& fileName, const MSVETiles& tiles )
{
   const MSVETileRow& first = tiles.begin()->second;
   for( const auto& [r, row] : tiles )
   {
      const bool same = row.size() == first.size() &&
                        std::equal( row.begin(), row.end(), first.begin(),
                                    []( const auto& a, const auto& b ) { return a.first == b.first; } );
      if( !same )
      {
         fmt::print( "ERROR: {:s}: tile-corner file \"{:s}\": row {:d} does not have the {:d} columns of row {:d} "
                     "(ragged grid); returning an empty grid...\n",
                     NYRA_FILE_LINE_STR, fileName, r, first.size(), tiles.begin()->first );
         return false;
      }
   }
   return true;
}

} // namespace

std::vector< std::vector< TextureDensityDatumLLA > > MSVEParser::parse( const std::string& fileName )
{
   using Grid = std::vector< std::vector< TextureDensityDatumLLA > >;
   MSVETiles tiles;
   if( !msveReadTiles( fileName, tiles ) || !msveFullGrid( fileName, tiles ) )
      return {};

   const size_t nR = tiles.size();
   const size_t nC = tiles.begin()->second.size();
   const double dR = static_cast< double >( nR );
   const double dC = static_cast< double >( nC );
   Grid grid( nC + 1, std::vector< TextureDensityDatumLLA >( nR + 1 ) );

   // Top-left corners, R along j and C from its largest value down along i;
   // each R ends with the bottom-left corner of its smallest C.
   size_t j = 0;
   for( const auto& [r, row] : tiles )
   {
      const double texU = static_cast< double >( j ) / dR;
      size_t i = 0;
      for( auto c = row.rbegin(); c != row.rend(); ++c, ++i )
         grid[i][j] = TextureDensityDatumLLA( c->second.top, c->second.left, 1.0 - static_cast< double >( i ) / dC, texU );
      const FourCorners& lowest = row.begin()->second;
      grid[i][j] = TextureDensityDatumLLA( lowest.bottom, lowest.left, 0.0, texU );
      ++j;
   }

   // The right edge of the largest R closes every outer entry.
   const MSVETileRow& last = tiles.rbegin()->second;
   size_t i = 0;
   for( auto c = last.rbegin(); c != last.rend(); ++c, ++i )
      grid[i][nR] = TextureDensityDatumLLA( c->second.top, c->second.right, 1.0 - static_cast< double >( i ) / dC, 1.0 );
   const FourCorners& lowest = last.begin()->second;
   grid[i][nR] = TextureDensityDatumLLA( lowest.bottom, lowest.right, 0.0, 1.0 );

   const auto& ul = grid.front().front();
   const auto& ll = grid.back().front();
   const auto& ur = grid.front().back();
   const auto& lr = grid.back().back();
   std::cout << "Upper Left tdf: " << ul.texU << " " << ul.texV << "\n";
   std::cout << "Lower left tdf: " << ll.texU << " " << ll.texV << "\n";
   std::cout << "Upper right tdf: " << ur.texU << " " << ur.texV << "\n";
   std::cout << "Lower right tdf: " << lr.texU << " " << lr.texV << "\n";
   std::cout << "Returning tdf with " << grid.size() << " rows fo data\n";
   return grid;
}

} // namespace Nyra
