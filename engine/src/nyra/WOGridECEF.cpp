/*
 * Answers terrain queries against a grid of geodetic points. The constructor checks the grid's
 * shape once and stores the result in isRegular, which every query tests first. overTerrainLLA
 * tests the grid's outer edges. getElevationAtLLA finds the enclosing cell and blends its four
 * corner elevations.
 */
#include "WOGridECEF.h"

#include <algorithm>

namespace Nyra
{

WOGridECEF* WOGridECEF::New( std::vector< std::vector< VectorD > > gridLLA )
{
   auto* wo = new WOGridECEF( std::move( gridLLA ) );
   wo->onCreate();
   return wo;
}

WOGridECEF::WOGridECEF( std::vector< std::vector< VectorD > > grid ) : gridLLA( std::move( grid ) )
{
   // Only column 0 is checked for falling latitudes and only row 0 for rising longitudes; the
   // other points are taken to share them.
   isRegular = gridLLA.size() >= 2 && gridLLA[0].size() >= 2;
   for( const auto& row : gridLLA )
      isRegular = isRegular && row.size() == gridLLA[0].size();
   // North to south and west to east, as the cell search below assumes.
   for( size_t r = 1; isRegular && r < gridLLA.size(); ++r )
      isRegular = gridLLA[r][0].x < gridLLA[r - 1][0].x;
   for( size_t c = 1; isRegular && c < gridLLA[0].size(); ++c )
      isRegular = gridLLA[0][c].y > gridLLA[0][c - 1].y;
}

bool WOGridECEF::overTerrainLLA( const Vector& lla )
{
   if( !isRegular )
      return false;
   const double lat = lla.x;
   const double lon = lla.y;
   // The comparisons are strict, so a point exactly on an outer edge counts as not over the grid.
   return lat < gridLLA.front()[0].x && lat > gridLLA.back()[0].x && lon > gridLLA[0].front().y &&
          lon < gridLLA[0].back().y;
}

double WOGridECEF::getElevationAtLLA( const Vector& lla )
{
   if( !overTerrainLLA( lla ) )
      return 0.0;
   const double lat = lla.x;
   const double lon = lla.y;
   // The cell: rows r, r + 1 (north, south); columns c, c + 1 (west, east).
   size_t r = 0;
   // r advances while row r + 1 still lies north of lat, and never past size - 2, so rows r and r
   // + 1 always exist; c does the same eastward.
   while( r + 2 < gridLLA.size() && gridLLA[r + 1][0].x > lat )
      ++r;
   size_t c = 0;
   while( c + 2 < gridLLA[0].size() && gridLLA[0][c + 1].y < lon )
      ++c;
   // With rows at latitudes 41 and 40, columns at longitudes -100 and -99, and lla (40.5, -99.75):
   // fs = 0.5 and fe = 0.25, so north = 250*0.75 + 260*0.25 = 252.5, south = 243.75, and the
   // result is 248.125.
   const double fs = ( gridLLA[r][0].x - lat ) / ( gridLLA[r][0].x - gridLLA[r + 1][0].x );      // 0 north, 1 south
   const double fe = ( lon - gridLLA[0][c].y ) / ( gridLLA[0][c + 1].y - gridLLA[0][c].y );      // 0 west, 1 east
   const double north = gridLLA[r][c].z * ( 1 - fe ) + gridLLA[r][c + 1].z * fe;
   const double south = gridLLA[r + 1][c].z * ( 1 - fe ) + gridLLA[r + 1][c + 1].z * fe;
   return north * ( 1 - fs ) + south * fs;
}

} // namespace Nyra
