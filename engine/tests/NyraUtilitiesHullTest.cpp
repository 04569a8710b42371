// Convex hull, Delaunay triangulation and gridded triangles of the toolbox: the small
// cases, and the hull and triangulation properties on random point sets.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "ModelMeshRenderDataGenerator.h"
#include "NyraUtilities.h"

using namespace Nyra;

namespace
{
template< typename V >
std::vector< V > hullOf( const std::vector< V >& pts, std::vector< int >* idx = nullptr )
{
   std::vector< int > local;
   testing::internal::CaptureStdout();
   auto h = NyraUtilities::convexHull( pts, idx ? *idx : local );
   testing::internal::GetCapturedStdout();
   return h;
}

template< typename V >
std::vector< std::pair< double, double > > xy( const std::vector< V >& pts )
{
   std::vector< std::pair< double, double > > out;
   for( const V& p : pts )
      out.emplace_back( p.x, p.y );
   return out;
}

using XY = std::vector< std::pair< double, double > >;

// The hull is strictly convex and counter-clockwise, and every point lies inside or on it.
template< typename V >
void expectValidHull( const std::vector< V >& pts, const std::vector< V >& hull, const std::vector< int >& idx )
{
   ASSERT_EQ( hull.size(), idx.size() );
   for( size_t i = 0; i < hull.size(); ++i )
   {
      ASSERT_EQ( hull[i].x, pts[idx[i]].x );
      ASSERT_EQ( hull[i].y, pts[idx[i]].y );
   }
   const size_t h = hull.size();
   ASSERT_GE( h, 3u );
   for( size_t i = 0; i < h; ++i )
      ASSERT_GT( ccw( VectorD( hull[i].x, hull[i].y, 0 ), VectorD( hull[( i + 1 ) % h].x, hull[( i + 1 ) % h].y, 0 ),
                      VectorD( hull[( i + 2 ) % h].x, hull[( i + 2 ) % h].y, 0 ) ),
                 0 )
         << "corner " << i;
   for( const V& p : pts )
      for( size_t i = 0; i < h; ++i )
         ASSERT_GE( ccw( VectorD( hull[i].x, hull[i].y, 0 ), VectorD( hull[( i + 1 ) % h].x, hull[( i + 1 ) % h].y, 0 ),
                         VectorD( p.x, p.y, 0 ) ),
                    0 )
            << "point (" << p.x << ", " << p.y << ") outside edge " << i;
}

struct Triangulation
{
   std::vector< Vector > verts;
   std::vector< unsigned int > topology;
   std::string output;
};

Triangulation triangulate( std::vector< Vector > verts )
{
   Triangulation t;
   t.verts = std::move( verts );
   testing::internal::CaptureStdout();
   nyraGenerateDelaunayTriangulationForVertices( t.verts, t.topology );
   t.output = testing::internal::GetCapturedStdout();
   return t;
}

double orient( const Vector& a, const Vector& b, const Vector& c )
{
   return ( double( b.x ) - a.x ) * ( double( c.y ) - a.y ) - ( double( b.y ) - a.y ) * ( double( c.x ) - a.x );
}

// Delaunay properties: triangles of real, distinct positions with non-zero area; no input
// point strictly inside a circumcircle; every edge in one or two triangles; the triangles
// tile the convex hull (areas add up to its area, and their count is 2n - 2 - h).
void expectDelaunay( const std::vector< Vector >& pts, const std::vector< unsigned int >& topology )
{
   const size_t n = pts.size();
   ASSERT_EQ( topology.size() % 3, 0u );
   std::map< std::pair< unsigned, unsigned >, int > edgeUse;
   double area = 0;
   for( size_t t = 0; t < topology.size(); t += 3 )
   {
      const unsigned a = topology[t], b = topology[t + 1], c = topology[t + 2];
      ASSERT_LT( std::max( { a, b, c } ), n );
      const double o = orient( pts[a], pts[b], pts[c] );
      ASSERT_NE( o, 0 ) << "degenerate triangle " << a << " " << b << " " << c;
      area += std::fabs( o ) / 2;
      for( const auto& e : { std::minmax( a, b ), std::minmax( b, c ), std::minmax( a, c ) } )
         ++edgeUse[e];

      // Circumcircle in double relative to a.
      const double bx = pts[b].x - double( pts[a].x ), by = pts[b].y - double( pts[a].y );
      const double cx = pts[c].x - double( pts[a].x ), cy = pts[c].y - double( pts[a].y );
      const double d = 2 * ( bx * cy - by * cx );
      const double ux = ( cy * ( bx * bx + by * by ) - by * ( cx * cx + cy * cy ) ) / d;
      const double uy = ( bx * ( cx * cx + cy * cy ) - cx * ( bx * bx + by * by ) ) / d;
      const double r2 = ux * ux + uy * uy;
      for( size_t p = 0; p < n; ++p )
      {
         // Relative to a as well: a + u rounds to a few 1e-10 far from the origin, more
         // than the tolerance for a point on the circle (a duplicate of a corner).
         const double dx = ( pts[p].x - double( pts[a].x ) ) - ux, dy = ( pts[p].y - double( pts[a].y ) ) - uy;
         ASSERT_GE( dx * dx + dy * dy, r2 * ( 1 - 1e-9 ) ) << "point " << p << " inside triangle " << t / 3;
      }
   }
   for( const auto& [e, uses] : edgeUse )
      ASSERT_TRUE( uses == 1 || uses == 2 ) << e.first << "-" << e.second << " used " << uses;

   std::vector< int > idx;
   const auto hull = hullOf( pts, &idx );
   double hullArea = 0;
   for( size_t i = 0; i < hull.size(); ++i )
      hullArea += orient( Vector(), hull[i], hull[( i + 1 ) % hull.size()] ) / 2;
   EXPECT_NEAR( area, hullArea, 1e-6 * hullArea );

   // Points on the hull's boundary, corners and points on its edges; equal points once.
   std::set< std::pair< float, float > > onBoundary;
   for( const Vector& p : pts )
      for( size_t i = 0; i < hull.size(); ++i )
         if( orient( hull[i], hull[( i + 1 ) % hull.size()], p ) == 0 )
            onBoundary.emplace( p.x, p.y );
   std::set< std::pair< float, float > > distinct;
   for( const Vector& p : pts )
      distinct.emplace( p.x, p.y );
   EXPECT_EQ( topology.size() / 3, 2 * distinct.size() - 2 - onBoundary.size() );
}

using TriangleSet = std::set< std::array< unsigned, 3 > >;

// Each triangle of a topology with its positions sorted.
TriangleSet triangleSet( const std::vector< unsigned int >& topology )
{
   TriangleSet out;
   for( size_t t = 0; t + 2 < topology.size(); t += 3 )
   {
      std::array< unsigned, 3 > tri = { topology[t], topology[t + 1], topology[t + 2] };
      std::sort( tri.begin(), tri.end() );
      out.insert( tri );
   }
   return out;
}

// The triangles of the plain sweep: vertices in ascending x, then y, then z inside a
// super-triangle; a triangle whose circle lies wholly at smaller x than the vertex retires;
// a vertex strictly inside a (shrunk) circumcircle replaces that triangle. Quadratic: for
// small sets only.
TriangleSet sweepTriangles( std::vector< Vector > v )
{
   const unsigned n = static_cast< unsigned >( v.size() );
   std::map< Vector, unsigned, NyraVectorCompartator > sorted;
   for( unsigned i = 0; i < n; ++i )
      sorted.emplace( v[i], i );
   float minY = v[0].y, maxY = v[0].y;
   for( const Vector& p : v )
      minY = std::min( minY, p.y ), maxY = std::max( maxY, p.y );
   const Vector min( sorted.begin()->first.x, minY, 0 ), max( sorted.rbegin()->first.x, maxY, 0 );
   const Vector extent = max - min;
   const float SQRT3 = 1.7320508f, ONE_OVER_SQRT3 = 0.57735026f;
   v.emplace_back( ( min.x + max.x ) / 2, ( max.x - min.x ) / 2 * SQRT3 + max.y + 0.01f * extent.y, 0.0f );
   v.emplace_back( min.x - ONE_OVER_SQRT3 * ( max.y - min.y ) - 0.01f * extent.x, min.y - 0.01f * extent.y, 0.0f );
   v.emplace_back( max.x + ONE_OVER_SQRT3 * ( max.y - min.y ) + 0.01f * extent.x, min.y - 0.01f * extent.y, 0.0f );

   struct Record
   {
      DelaunayTriangle tri;
      bool alive, active;
   };
   std::vector< Record > all = { { DelaunayTriangle( n + 2, n + 1, n, v ), true, true } };
   for( const auto& [p, pos] : sorted )
   {
      std::vector< size_t > hits;
      for( size_t i = 0; i < all.size(); ++i )
      {
         Record& r = all[i];
         if( !r.alive || !r.active )
            continue;
         if( p.x > r.tri.circumcenter.x + r.tri.radius )
            r.active = false;
         else if( r.tri.isInCircumcircle( p ) )
            hits.push_back( i );
      }
      std::map< std::pair< unsigned, unsigned >, int > edges;
      for( const size_t i : hits )
      {
         std::array< unsigned, 3 > s = { all[i].tri.a, all[i].tri.b, all[i].tri.c };
         std::sort( s.begin(), s.end() );
         ++edges[{ s[0], s[1] }];
         ++edges[{ s[0], s[2] }];
         ++edges[{ s[1], s[2] }];
         all[i].alive = false;
      }
      for( const auto& [e, count] : edges )
         if( count == 1 )
            all.push_back( { DelaunayTriangle( e.first, e.second, pos, v ), true, true } );
   }
   TriangleSet out;
   for( const Record& r : all )
   {
      std::array< unsigned, 3 > tri = { r.tri.a, r.tri.b, r.tri.c };
      std::sort( tri.begin(), tri.end() );
      if( r.alive && tri[2] < n )
         out.insert( tri );
   }
   return out;
}

std::vector< Vector > randomPoints( size_t n, unsigned seed, float scale = 100 )
{
   std::mt19937 rng( seed );
   std::uniform_real_distribution< float > u( 0, scale );
   std::vector< Vector > pts( n );
   for( Vector& p : pts )
      p = Vector{ u( rng ), u( rng ), u( rng ) }; // braces: drawn in order with every compiler
   return pts;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Convex hull

TEST( NyraUtilitiesHull, SmallCases )
{
   struct Case
   {
      const char* name;
      std::vector< Vector > pts;
      std::vector< int > want;
   } cases[] = {
      { "single", { { 3, 4, 5 } }, { 0 } },
      { "two", { { 1, 1, 0 }, { 0, 0, 0 } }, { 1, 0 } },
      { "collinear", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 2 } },
      { "square with inner point",
        { { 0, 0, 0 }, { 0.5f, 0.4f, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } },
        { 0, 4, 3, 2 } },
      // Two lowest points: the earlier is the pivot, the other a corner.
      { "two lowest, right first", { { 1, 0, 0 }, { 0, 0, 0 }, { 0.5f, 1, 0 } }, { 0, 2, 1 } },
      { "two lowest, left first", { { 0, 0, 0 }, { 1, 0, 0 }, { 0.5f, 1, 0 } }, { 0, 1, 2 } },
      // Equal polar angles, the farther first: the true corner (2, 0) stays.
      { "farther first", { { 0, 0, 0 }, { 2, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }, { 0, 1, 3 } },
      // The first lowest point lies between two others: the leftmost lowest becomes the pivot.
      { "pivot between lowest", { { 1, 0, 0 }, { 0, 0, 0 }, { 2, 0, 0 }, { 1, 1, 0 } }, { 1, 2, 3 } },
      // Points on edges, the closing edge included, are not corners.
      { "points on edges",
        { { 0, 2, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, { 2, 2, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 2, 0 } },
        { 1, 5, 3, 0 } },
      { "all equal", { { 1, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } }, { 0 } },
   };
   for( const Case& c : cases )
   {
      std::vector< int > idx;
      const auto hull = hullOf( c.pts, &idx );
      EXPECT_EQ( idx, c.want ) << c.name;
      ASSERT_EQ( hull.size(), idx.size() ) << c.name;
      for( size_t i = 0; i < hull.size(); ++i )
         EXPECT_EQ( hull[i], c.pts[idx[i]] ) << c.name;

      // The double form gives the same corners.
      std::vector< VectorD > ptsD;
      for( const Vector& p : c.pts )
         ptsD.emplace_back( p.x, p.y, p.z );
      std::vector< int > idxD;
      hullOf( ptsD, &idxD );
      EXPECT_EQ( idxD, c.want ) << c.name << " (double)";
   }
}

TEST( NyraUtilitiesHull, EmptyInputAndExistingIndices )
{
   std::vector< int > idx = { 42 };
   EXPECT_TRUE( NyraUtilities::convexHull( std::vector< Vector >(), idx ).empty() );
   EXPECT_TRUE( NyraUtilities::convexHull( std::vector< VectorD >(), idx ).empty() );
   EXPECT_EQ( idx, std::vector< int >{ 42 } );

   hullOf( std::vector< Vector >{ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, &idx );
   EXPECT_EQ( idx, ( std::vector< int >{ 42, 0, 1, 2 } ) );
}

TEST( NyraUtilitiesHull, FloatFormPrintsTheSortedOrder )
{
   std::vector< int > idx;
   testing::internal::CaptureStdout();
   NyraUtilities::convexHull( std::vector< Vector >{ { 1, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 } }, idx );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "For index: 2 values in map is 3 which maps to 2\n"
                                                      "For index: 3 values in map is 2 which maps to 0\n" );
   testing::internal::CaptureStdout();
   NyraUtilities::convexHull( std::vector< VectorD >{ { 1, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 } }, idx );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );

   testing::internal::CaptureStdout();
   const std::vector< Vector > pts = { { 1, 2, 3 } };
   EXPECT_EQ( NyraUtilities::pruneColinearPointsFromConvexHull( pts ), pts );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Warning: This function is not implemented yet.\n" );
}

TEST( NyraUtilitiesHull, RandomSetsGiveStrictlyConvexHulls )
{
   for( const unsigned seed : { 1u, 2u, 3u } )
   {
      const auto pts = randomPoints( 2000, seed );
      std::vector< VectorD > ptsD;
      for( const Vector& p : pts )
         ptsD.emplace_back( p.x, p.y, p.z );
      std::vector< int > idx, idxD;
      const auto hull = hullOf( pts, &idx );
      expectValidHull( pts, hull, idx );
      const auto hullD = hullOf( ptsD, &idxD );
      expectValidHull( ptsD, hullD, idxD );
      EXPECT_EQ( idx, idxD );
   }
   // Many collinear and repeated points: a small integer grid, shuffled.
   std::vector< VectorD > grid;
   for( int i = 0; i < 20; ++i )
      for( int j = 0; j < 15; ++j )
         for( int k = 0; k < 2; ++k )
            grid.emplace_back( i, j, k );
   std::shuffle( grid.begin(), grid.end(), std::mt19937( 5 ) );
   std::vector< int > idx;
   const auto hull = hullOf( grid, &idx );
   expectValidHull( grid, hull, idx );
   EXPECT_EQ( hull.size(), 4u );
}

// ---------------------------------------------------------------------------------------
// Delaunay triangulation

TEST( NyraUtilitiesDelaunay, FourPoints )
{
   const auto t = triangulate( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1.2f, 0 } } );
   EXPECT_EQ( t.verts.size(), 7u );
   ASSERT_EQ( t.topology.size(), 6u );
   for( const unsigned i : t.topology )
      EXPECT_LT( i, 4u );
   EXPECT_EQ( t.output, "Generating Delaunay Triangulation for 4 vertices.\nInserting vertex 0\n" );
   expectDelaunay( { t.verts.begin(), t.verts.begin() + 4 }, t.topology );
}

TEST( NyraUtilitiesDelaunay, SmallAndDegenerateSets )
{
   {
      const auto t = triangulate( { { 0, 0, 0 }, { 2, 0, 0 }, { 1, 3, 0 } } );
      std::multiset< unsigned > got( t.topology.begin(), t.topology.end() );
      EXPECT_EQ( got, ( std::multiset< unsigned >{ 0, 1, 2 } ) );
   }
   EXPECT_TRUE( triangulate( { { 5, 5, 5 } } ).topology.empty() );
   EXPECT_TRUE( triangulate( { { 1, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } } ).topology.empty() );
   EXPECT_TRUE( triangulate( { { 0, 0, 0 }, { 1, 1, 0 }, { 3, 3, 0 }, { 2, 2, 0 } } ).topology.empty() );

   // A later duplicate is never written; the first position stands for it.
   {
      const auto t = triangulate( { { 0, 0, 0 }, { 2, 0, 0 }, { 1, 3, 0 }, { 2, 0, 0 } } );
      EXPECT_EQ( t.topology.size(), 3u );
      EXPECT_EQ( std::count( t.topology.begin(), t.topology.end(), 3u ), 0 );
   }
   // Four points on one circle: a vertex on a circumcircle does not split the triangle.
   EXPECT_EQ( triangulate( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } } ).topology.size(), 6u );
   // Collinear points first, then one off the line.
   {
      const std::vector< Vector > pts = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 1, 0 } };
      const auto t = triangulate( pts );
      EXPECT_EQ( t.topology.size(), 9u );
      expectDelaunay( pts, t.topology );
   }
}

TEST( NyraUtilitiesDelaunay, EmptyListAppendsNothing )
{
   const auto t = triangulate( {} );
   EXPECT_TRUE( t.verts.empty() );
   EXPECT_TRUE( t.topology.empty() );
   EXPECT_EQ( t.output, "Generating Delaunay Triangulation for 0 vertices.\n" );
}

TEST( NyraUtilitiesDelaunay, ProgressLinesAndExistingTopology )
{
   std::vector< Vector > pts = randomPoints( 1001, 9 );
   std::vector< unsigned int > topology = { 7, 7, 7 };
   testing::internal::CaptureStdout();
   nyraGenerateDelaunayTriangulationForVertices( pts, topology );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Generating Delaunay Triangulation for 1001 vertices.\n"
                                                      "Inserting vertex 0\nInserting vertex 500\n"
                                                      "Inserting vertex 1000\n" );
   EXPECT_EQ( pts.size(), 1004u );
   EXPECT_EQ( std::vector< unsigned >( topology.begin(), topology.begin() + 3 ), ( std::vector< unsigned >{ 7, 7, 7 } ) );
}

// Random sets: the whole convex hull is triangulated (200 points give 2n - 2 - h), every
// circumcircle is empty, no triangles overlap.
TEST( NyraUtilitiesDelaunay, RandomSetsTriangulateTheWholeHull )
{
   for( const auto& [n, seed] : { std::pair< size_t, unsigned >{ 200, 1 }, { 200, 2 }, { 3000, 3 } } )
   {
      const auto pts = randomPoints( n, seed );
      const auto t = triangulate( pts );
      expectDelaunay( pts, t.topology );
   }
   // Away from the origin in a thin strip; and far away, where float spacing puts the
   // points on a few rows.
   for( const float y0 : { 2000.0f, 4000000.0f } )
   {
      std::vector< Vector > strip = randomPoints( 500, 4, 1 );
      for( Vector& p : strip )
         p = Vector( 500000 + 1000 * p.x, y0 + p.y, 0 );
      expectDelaunay( strip, triangulate( strip ).topology );
   }
}

TEST( NyraUtilitiesDelaunay, GridWithCocircularPoints )
{
   std::vector< Vector > grid;
   for( int i = 0; i < 12; ++i )
      for( int j = 0; j < 9; ++j )
         grid.emplace_back( float( i ), float( j ), 0.0f );
   std::shuffle( grid.begin(), grid.end(), std::mt19937( 3 ) );
   const auto t = triangulate( grid );
   // Cocircular quads admit either diagonal: two triangles per cell either way.
   EXPECT_EQ( t.topology.size() / 3, 2u * 11 * 8 );
   expectDelaunay( grid, t.topology );
}

// Points exactly on a circumcircle: whatever the input order, the triangles are the ones
// the sweep in ascending x, then y makes, where such a point does not split the triangle.
TEST( NyraUtilitiesDelaunay, CocircularPointsGiveTheSweepsTrianglesInAnyOrder )
{
   // The unit square in every input order: always {0, 1, 2} and {1, 2, 3} of the square.
   const std::vector< Vector > square = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };
   const TriangleSet squareTriangles = { { 0, 1, 2 }, { 1, 2, 3 } };
   EXPECT_EQ( sweepTriangles( square ), squareTriangles );
   std::array< unsigned, 4 > perm = { 0, 1, 2, 3 };
   do
   {
      std::vector< Vector > pts;
      for( const unsigned i : perm )
         pts.push_back( square[i] );
      TriangleSet got;
      for( const auto& tri : triangleSet( triangulate( pts ).topology ) )
      {
         std::array< unsigned, 3 > t = { perm[tri[0]], perm[tri[1]], perm[tri[2]] };
         std::sort( t.begin(), t.end() );
         got.insert( t );
      }
      EXPECT_EQ( got, squareTriangles ) << "order " << perm[0] << perm[1] << perm[2] << perm[3];
   } while( std::next_permutation( perm.begin(), perm.end() ) );

   // Shuffled grids (spacing and offset exact in float), and the twelve integer points of
   // the circle of radius 5 without and with its centre.
   struct Case
   {
      int nx, ny;
      float spacing, x0, y0;
   };
   const Case grids[] = { { 2, 2, 1, 0, 0 },    { 3, 3, 1, 0, 0 },      { 4, 7, 0.5f, -1, 2 },
                          { 10, 10, 1, 0, 0 }, { 12, 9, 2, 100, -50 }, { 17, 16, 0.25f, 3, 3 } };
   std::vector< std::vector< Vector > > sets;
   for( const Case& c : grids )
   {
      std::vector< Vector > grid;
      for( int i = 0; i < c.nx; ++i )
         for( int j = 0; j < c.ny; ++j )
            grid.emplace_back( c.x0 + c.spacing * float( i ), c.y0 + c.spacing * float( j ), 0.0f );
      sets.push_back( grid );
   }
   std::vector< Vector > circle;
   for( const auto& [a, b] : { std::pair{ 5, 0 }, { 0, 5 }, { 3, 4 }, { 4, 3 } } )
      for( const int sa : { -1, 1 } )
         for( const int sb : { -1, 1 } )
            if( ( a != 0 || sa > 0 ) && ( b != 0 || sb > 0 ) )
               circle.emplace_back( float( sa * a ), float( sb * b ), 0.0f );
   ASSERT_EQ( circle.size(), 12u );
   sets.push_back( circle );
   circle.emplace_back( 0.0f, 0.0f, 0.0f );
   sets.push_back( circle );

   for( size_t s = 0; s < sets.size(); ++s )
      for( const unsigned seed : { 1u, 2u, 3u } )
      {
         std::vector< Vector > pts = sets[s];
         std::shuffle( pts.begin(), pts.end(), std::mt19937( seed ) );
         const TriangleSet expected = sweepTriangles( pts );
         const auto t = triangulate( pts );
         EXPECT_EQ( triangleSet( t.topology ), expected ) << "set " << s << " seed " << seed;
         EXPECT_EQ( t.topology.size(), 3 * expected.size() ) << "set " << s << " seed " << seed;
      }
}

TEST( NyraUtilitiesDelaunay, CircumcircleOfTriangleWithCornersAAndCAtOneHeight )
{
   struct Case
   {
      std::vector< Vector > v;
      Vector centre;
   } cases[] = {
      { { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 } }, { 1, 0, 0 } },
      { { { 0, 0, 0 }, { 1, -1, 0 }, { 2, 0.00005f, 0 } }, { 1, 0.000025f, 0 } },
      { { { 0, 0, 0 }, { 2, 0, 0 }, { 1, 1, 0 } }, { 1, 0, 0 } },         // AB flat
      { { { 0, 0, 0 }, { 1, 1, 0 }, { 0, 2, 0 } }, { 0, 1, 0 } },         // general
      { { { 0, 5, 0 }, { 1, 5, 0 }, { 3, 5, 0 } }, { 1.5f, 5, 0 } },      // all at one height
   };
   for( auto& c : cases )
   {
      const DelaunayTriangle t( 0, 1, 2, c.v );
      EXPECT_TRUE( std::isfinite( t.circumcenter.x ) && std::isfinite( t.circumcenter.y ) );
      EXPECT_TRUE( t.circumcenter.isEqual( c.centre, 1e-3f ) ) << t.circumcenter.toString( 6 );
      EXPECT_TRUE( t.isInCircumcircle( c.centre ) || c.v[0].y == c.v[2].y );
   }
   const DelaunayTriangle t( 0, 1, 2, cases[0].v );
   EXPECT_NEAR( t.radiusSquarred, 0.99999988f, 1e-7f );
   EXPECT_FALSE( t.isInCircumcircle( { 0, 0, 0 } ) ); // a corner lies on the circle: outside
   EXPECT_TRUE( t.isInCircumcircle( { 1, 0.5f, 0 } ) );
   EXPECT_FALSE( t.pruned );

   NyraVectorCompartator less;
   EXPECT_TRUE( less( { 0, 5, 5 }, { 1, 0, 0 } ) );
   EXPECT_TRUE( less( { 1, 0, 5 }, { 1, 1, 0 } ) );
   EXPECT_TRUE( less( { 1, 1, 0 }, { 1, 1, 1 } ) );
   EXPECT_FALSE( less( { 1, 1, 1 }, { 1, 1, 1 } ) );
}

// ---------------------------------------------------------------------------------------
// Gridded triangles

TEST( NyraUtilitiesGrid, TwoTrianglesPerCell )
{
   float v[18];
   for( int i = 0; i < 18; ++i )
      v[i] = float( i );
   testing::internal::CaptureStdout();
   std::unique_ptr< ModelMeshRenderDataGenerator > g( NyraUtilities::convertVerticesToGridedTriangles( v, 3, 2 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Vertices: 6 Indices: 12\n" );
   ASSERT_EQ( g->getVerts()->size(), 6u );
   EXPECT_EQ( ( *g->getVerts() )[4], Vector( 12, 13, 14 ) );
   EXPECT_EQ( g->getColors()->size(), 6u );
   EXPECT_EQ( *g->getIndicies(), ( std::vector< uint32_t >{ 3, 1, 0, 1, 3, 4, 4, 2, 1, 2, 4, 5 } ) );
}

TEST( NyraUtilitiesGrid, FewerThanTwoColumnsOrRowsMakeNoCells )
{
   float v[15] = {};
   for( const auto& [x, y, verts] :
        { std::tuple{ 1, 5, 5u }, std::tuple{ 5, 1, 5u }, std::tuple{ 0, 3, 0u }, std::tuple{ -2, 3, 0u } } )
   {
      testing::internal::CaptureStdout();
      std::unique_ptr< ModelMeshRenderDataGenerator > g( NyraUtilities::convertVerticesToGridedTriangles( v, x, y ) );
      testing::internal::GetCapturedStdout();
      EXPECT_EQ( g->getVerts()->size(), verts ) << x << "x" << y;
      EXPECT_TRUE( g->getIndicies()->empty() ) << x << "x" << y;
   }
}
