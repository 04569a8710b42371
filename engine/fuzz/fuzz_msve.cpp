// The tile-corner reader (MSVEParser::parse) on arbitrary file bytes.
// Checked on every input:
//  - parse returns (no endless loop on a stream that fails);
//  - the grid is empty or rectangular, at least 2 x 2 nodes;
//  - its texture coordinates run from 0 to 1 along the inner index and from
//    1 to 0 along the outer one, with the exact end values at the borders.
// AddressSanitizer sees any write past the nodes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MSVEParser.h"
#include "NyraFuzzWorkDir.h"

using namespace Nyra;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string in = NyraFuzz::workDir() + "/tiles.txt";
   if( !NyraFuzz::writeFile( in, data, size ) )
      std::abort();
   // parse prints an error or its report for every input.
   static const bool quiet = std::freopen( "/dev/null", "w", stdout ) != nullptr;
   (void)quiet;

   const auto grid = MSVEParser().parse( in );
   if( grid.empty() )
      return 0;
   const size_t inner = grid.front().size();
   if( grid.size() < 2 || inner < 2 )
      std::abort();
   const double lastI = static_cast< double >( grid.size() - 1 );
   const double lastJ = static_cast< double >( inner - 1 );
   for( size_t i = 0; i < grid.size(); ++i )
   {
      if( grid[i].size() != inner )
         std::abort();
      for( size_t j = 0; j < inner; ++j )
      {
         const TextureDensityDatumLLA& d = grid[i][j];
         const double u = static_cast< double >( j ) / lastJ;
         const double v = 1.0 - static_cast< double >( i ) / lastI;
         if( d.texU < u - 1e-12 || d.texU > u + 1e-12 || d.texV < v - 1e-12 || d.texV > v + 1e-12 )
            std::abort();
      }
      if( grid[i].front().texU != 0.0 || grid[i].back().texU != 1.0 )
         std::abort();
   }
   if( grid.front().front().texV != 1.0 || grid.back().front().texV != 0.0 )
      std::abort();
   return 0;
}
