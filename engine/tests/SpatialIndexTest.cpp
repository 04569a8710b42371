// Vertex k-d tree, vertex octree and the model's nearest-vertex and line
// queries over them, without a GL context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Model.h"
#include "ModelKDTreeOfVertices.h"
#include "ModelOctreeOfVertices.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraUtilities.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::ListMGL;
using ::testing::HasSubstr;

namespace
{

// Runs f while gtest captures standard output and returns all that f printed, so constructors that
// report their progress leave the test log clean and their text can still be checked when needed.
std::string quietly( const std::function< void() >& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// Builds the tree inside quietly, which drops the "Generating KD-Tree..." lines that construction
// prints (see the exact text checked at the end of the first k-d tree test).
std::unique_ptr< ModelKDTreeOfVertices > kdTree( const std::vector< Vector >& verts,
                                                 const std::vector< unsigned int >& idx )
{
   std::unique_ptr< ModelKDTreeOfVertices > t;
   quietly( [&] { t = std::make_unique< ModelKDTreeOfVertices >( verts, idx ); } );
   return t;
}

// Same for the octree. The arguments go to the constructor in this order: centre, full dimensions,
// vertices, index triples, the per-subnode face limit and the number of subdivision levels; the
// zero-limit test's message confirms the order of the last two.
std::unique_ptr< ModelOctreeOfVertices > octree( const Vector& c, const Vector& dim, const std::vector< Vector >& verts,
                                                 const std::vector< unsigned int >& idx, unsigned int faces,
                                                 unsigned int levels )
{
   std::unique_ptr< ModelOctreeOfVertices > t;
   quietly( [&] { t = std::make_unique< ModelOctreeOfVertices >( c, dim, verts, idx, faces, levels ); } );
   return t;
}

// Collects printKDTree's text into a string, so a whole tree shape can be compared in one
// EXPECT_EQ.
std::string printed( const ModelKDTreeOfVertices& t )
{
   std::ostringstream os;
   t.printKDTree( os );
   return os.str();
}

// A model whose file data is still on its way.
class LoadingModel : public Model
{
public:
   // Marking the request as pending makes the model behave as if its data has not arrived; the
   // destructor clears the flag again before the base destructor runs.
   LoadingModel() : Model( nullptr ) { requestPending = true; }
   ~LoadingModel() override { requestPending = false; }
};

// n x n unit quads (two triangles each) in the plane z = 0 from (0, 0).
void flatGrid( int n, std::vector< Vector >& verts, std::vector< unsigned int >& idx )
{
   // Vertex (x, y) gets index y * (n + 1) + x, so a grid of n cells per side has (n + 1)^2
   // vertices.
   for( int y = 0; y <= n; ++y )
      for( int x = 0; x <= n; ++x )
         verts.emplace_back( float( x ), float( y ), 0.0f );
   for( int y = 0; y < n; ++y )
      for( int x = 0; x < n; ++x )
      {
         // a is a cell's lower-left corner, b its right neighbour, c the vertex above a and d the
         // one above b. For n = 2 and the cell at x = 1, y = 0: a = 1, b = 2, c = 4, d = 5, giving
         // the triangles (1, 2, 5) and (1, 5, 4).
         const unsigned int a = y * ( n + 1 ) + x, b = a + 1, c = a + n + 1, d = c + 1;
         idx.insert( idx.end(), { a, b, d, a, d, c } );
      }
}

} // namespace

// ---- k-d tree ---------------------------------------------------------------------------------

TEST( ModelKDTreeOfVertices, ShapeTiesDuplicatesAndText )
{
   const std::vector< Vector > line = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } };
   auto t = kdTree( line, { 0, 1, 2, 3 } );
   // Sorted on x the list is 0 1 2 3; m = 4 / 2 = 2 picks vertex 2. The left half {0, 1} splits on
   // y, where all are equal, so index order gives m = 1 and vertex 1, with 0 below it. A child of
   // -1 means none.
   EXPECT_EQ( printed( *t ), "Walking KD Tree depth first, left to right\n"
                             "Depth 0 Node Value: 2 Children: 1 3\n"
                             "Depth 1 Node Value: 1 Children: 0 -1\n"
                             "Depth 2 Node Value: 0 Children: -1 -1\n"
                             "Depth 1 Node Value: 3 Children: -1 -1\n" )
      << "upper median of four at the root";

   // Equal x: index 5 orders before 7, so 7 is the upper median and 5 its left child.
   std::vector< Vector > tie( 8, Vector( 9, 9, 9 ) );
   // Only indices 7 and 5 are given, so the filler vertices at (9, 9, 9) never enter the tree.
   tie[5] = Vector( 1, 2, 0 );
   tie[7] = Vector( 1, -2, 0 );
   // Both have x = 1, so the index breaks the tie: the order is 5, 7; m = 1 gives 7 at the root
   // and 5 as its left child.
   EXPECT_EQ( printed( *kdTree( tie, { 7, 5 } ) ), "Walking KD Tree depth first, left to right\n"
                                                    "Depth 0 Node Value: 7 Children: 5 -1\n"
                                                    "Depth 1 Node Value: 5 Children: -1 -1\n" );

   std::vector< Vector > ten( 10 );
   // The coordinates do not matter here: index 4 given three times yields a single entry, so
   // duplicates are merged before the tree is built.
   auto once = kdTree( ten, { 4, 4, 4 } );
   EXPECT_EQ( once->getUniqueIndicies(), std::vector< unsigned int >{ 4 } );
   // A single index gives a root with no children.
   EXPECT_EQ( printed( *kdTree( ten, { 9 } ) ),
              "Walking KD Tree depth first, left to right\nDepth 0 Node Value: 9 Children: -1 -1\n" );

   auto empty = kdTree( ten, {} );
   // With no vertex the search returns index 0 and FLT_MAX, so a caller can tell an empty tree
   // from a real hit on vertex 0 only by the distance.
   EXPECT_EQ( empty->findNearestPointInThisPointSet( { 1, 2, 3 } ), std::make_pair( 0u, FLT_MAX ) );
   EXPECT_EQ( printed( *empty ), "Walking KD Tree depth first, left to right\n" );

   // Indices beyond the vertex list take no part.
   auto bad = kdTree( line, { 0, 99, 3, 4 } );
   // For four vertices, 99 and 4 are out of range and are dropped; only 0 and 3 remain.
   EXPECT_EQ( bad->getUniqueIndicies(), ( std::vector< unsigned int >{ 0, 3 } ) );

   // Construction prints exactly these two lines, which is why the helpers above wrap it in
   // quietly.
   std::string out = quietly( [&] { ModelKDTreeOfVertices t2( line, { 0 } ); } );
   EXPECT_EQ( out, "Generating KD-Tree...\nDone Generating KD-Tree...\n" );
}

namespace
{

// The tree of sorting every node's list on its axis (coordinate, then vertex
// index) and splitting at the upper median, printed as printKDTree does.
void referenceWalk( const std::vector< Vector >& v, std::vector< unsigned int > list, unsigned int depth,
                    std::ostream& os, int* value )
{
   *value = -1;
   // An empty list leaves *value at -1, which the parent prints as a missing child.
   if( list.empty() )
      return;
   // The split axis cycles x, y, z, x… with depth, as the tree under test does.
   const unsigned int axis = depth % 3;
   const auto c = [&]( unsigned int i ) { return axis == 0 ? v[i].x : ( axis == 1 ? v[i].y : v[i].z ); };
   // Comparing the coordinate first and then the index makes the order total. +0 and -0 compare
   // equal under <, so they fall back to index order.
   std::sort( list.begin(), list.end(),
              [&]( unsigned int a, unsigned int b ) { return c( a ) < c( b ) || ( c( a ) == c( b ) && a < b ); } );
   // Upper median: 4 entries give m = 2 (the third), 5 give m = 2 (the middle one), and 1 gives m
   // = 0.
   const size_t m = list.size() / 2;
   *value = static_cast< int >( list[m] );
   // The children's text goes to a separate stream because the parent's line must show the
   // children's values, which are known only after the recursion. Printing the buffer after the
   // parent's line keeps the output depth-first, left before right.
   std::ostringstream below;
   int left = -1, right = -1;
   // Entries before m go left and entries after m go right; the median itself goes to neither
   // side.
   referenceWalk( v, { list.begin(), list.begin() + m }, depth + 1, below, &left );
   referenceWalk( v, { list.begin() + m + 1, list.end() }, depth + 1, below, &right );
   os << "Depth " << depth << " Node Value: " << list[m] << " Children: " << left << " " << right << "\n"
      << below.str();
}

} // namespace

TEST( ModelKDTreeOfVertices, ShapeIsThatOfSortingEveryNodesList )
{
   // Many equal coordinates (a coarse grid, +0 and -0, repeated points), and
   // indices that skip and repeat vertices.
   std::mt19937 rng( 3 );
   std::uniform_int_distribution< int > grid( -3, 3 );
   std::uniform_real_distribution< float > u( -1, 1 );
   // The sizes run from trivial trees of one to five vertices up to deep ones of 5000.
   for( size_t n : { 1u, 2u, 3u, 4u, 5u, 17u, 64u, 1000u, 5000u } )
   {
      std::vector< Vector > v;
      for( size_t i = 0; i < n; ++i )
      {
         // Every fifth z is -0 and the one after it +0, so signed zeros meet in the sort and must
         // be ordered by index.
         const float z = i % 5 == 0 ? -0.0f : ( i % 5 == 1 ? 0.0f : u( rng ) );
         // Odd i gets a continuous y and even i a grid y, so both axes carry many exact ties.
         v.emplace_back( float( grid( rng ) ), i % 2 ? u( rng ) : float( grid( rng ) ), z );
      }
      std::vector< unsigned int > idx;
      // Each kept i adds n - 1 - i and i, so the indices arrive out of order and most appear
      // twice. An i with i % 7 == 3 is skipped, but it can still arrive as the n - 1 - i of
      // another step.
      for( size_t i = 0; i < n; ++i )
         if( i % 7 != 3 )
            idx.insert( idx.end(), { static_cast< unsigned int >( n - 1 - i ), static_cast< unsigned int >( i ) } );
      // The set yields the distinct indices in ascending order, which is the input referenceWalk
      // expects.
      std::set< unsigned int > unique( idx.begin(), idx.end() );
      std::ostringstream expected;
      expected << "Walking KD Tree depth first, left to right\n";
      int rootValue = -1;
      referenceWalk( v, { unique.begin(), unique.end() }, 0, expected, &rootValue );
      EXPECT_EQ( printed( *kdTree( v, idx ) ), expected.str() ) << n << " vertices";
   }
}

TEST( ModelKDTreeOfVertices, NearestAgreesWithAFullScanIncludingTies )
{
   const std::vector< Vector > line = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } };
   auto t = kdTree( line, { 0, 1, 2, 3 } );
   // An exact hit gives a squared distance of 0.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { 1, 0, 0 } ), std::make_pair( 1u, 0.0f ) );
   // Between 1 and 2: the root (2) is met first and kept.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { 1.5f, 0, 0 } ), std::make_pair( 2u, 0.25f ) );

   std::mt19937 rng( 7 );
   std::uniform_real_distribution< float > u( -10, 10 );
   std::uniform_int_distribution< int > grid( -5, 5 ); // many equal coordinates
   std::vector< Vector > pts;
   std::vector< unsigned int > idx;
   // 3000 points; those with i % 3 == 0 are left out of the index list and must never be returned.
   for( unsigned int i = 0; i < 3000; ++i )
   {
      pts.emplace_back( i % 2 ? u( rng ) : float( grid( rng ) ), float( grid( rng ) ), u( rng ) );
      if( i % 3 )
         idx.push_back( i );
   }
   auto big = kdTree( pts, idx );
   for( int q = 0; q < 500; ++q )
   {
      // x reaches ±15 against the points' ±10, so some queries lie outside the cloud.
      const Vector p( u( rng ) * 1.5f, float( grid( rng ) ), u( rng ) );
      float best = FLT_MAX;
      // The brute-force minimum squared distance over the indexed points only.
      for( unsigned int i : idx )
         best = std::min( best, computeDistanceSquaredBetween2Points( p, pts[i] ) );
      const auto [i, d] = big->findNearestPointInThisPointSet( p );
      // The test requires the same float bit for bit, so the tree must compute the squared
      // distance the same way the scan does.
      EXPECT_EQ( d, best );
      // The returned vertex must be one of the indexed points.
      EXPECT_NE( i % 3, 0u );
      // Under ties the index may differ from a scan's first hit, so only its distance is checked
      // against the scan.
      EXPECT_EQ( computeDistanceSquaredBetween2Points( p, pts[i] ), d );
   }
}

namespace
{

// The plain recursive search over the tree's links: the answer the pruned
// search must give, ties included. A plane at a NaN coordinate bounds
// nothing, so both its sides are searched.
void plainSearch( const ModelKDTreeOfVertices::TreeNode* node, const std::vector< Vector >& v, const Vector& p,
                  unsigned int depth, std::pair< unsigned int, float >& best )
{
   // The query point p is compared with each node's own vertex, then the search recurses.
   if( node == nullptr )
      return;
   const Vector& a = v[node->value];
   const float d[3] = { p.x - a.x, p.y - a.y, p.z - a.z };
   // Squared distance, computed from the same per-axis offsets that the plane test below uses.
   const float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
   // The strict < keeps the first vertex met at a given distance, so visiting order decides ties:
   // a node reached earlier wins.
   if( d2 < best.second )
      best = { node->value, d2 };
   // The signed offset on this node's axis; a negative value puts the query on the left side. A
   // NaN offset makes s < 0 false, so the right side is taken first.
   const float s = d[depth % 3];
   plainSearch( s < 0 ? node->leftChild : node->rightChild, v, p, depth + 1, best );
   // The far side can hold a closer vertex only if the plane is nearer than the best found so far.
   // Example: with best = 0.25 and s = 0.4, 0.16 < 0.25, so the far side is searched. For NaN, s *
   // s < best is false, hence the isnan test.
   if( s * s < best.second || std::isnan( s ) )
      plainSearch( s < 0 ? node->rightChild : node->leftChild, v, p, depth + 1, best );
}

// Every vertex index held by the subtree, in pre-order.
void collect( const ModelKDTreeOfVertices::TreeNode* node, std::vector< unsigned int >& out )
{
   if( node == nullptr )
      return;
   // Pre-order: the node first, then its left subtree, then its right.
   out.push_back( node->value );
   collect( node->leftChild, out );
   collect( node->rightChild, out );
}

} // namespace

TEST( ModelKDTreeOfVertices, NearestIsThatOfThePlainSearchTiesIncluded )
{
   // A coarse grid with repeated points: queries on and between grid points
   // meet many vertices at the same distance.
   std::mt19937 rng( 5 );
   std::uniform_int_distribution< int > grid( -4, 4 );
   std::vector< Vector > pts;
   for( int i = 0; i < 4000; ++i )
      pts.emplace_back( float( grid( rng ) ), float( grid( rng ) ), 0.5f * float( grid( rng ) ) );
   std::vector< unsigned int > idx( pts.size() );
   for( unsigned int i = 0; i < idx.size(); ++i )
      idx[i] = i;
   auto t = kdTree( pts, idx );
   for( int q = 0; q < 2000; ++q )
   {
      // Half-step x and y put many queries exactly between grid points, at the same distance from
      // several vertices.
      const Vector p( 0.5f * float( grid( rng ) ), 0.5f * float( grid( rng ) ), 0.25f * float( grid( rng ) ) );
      // The search starts from (0, FLT_MAX), the same answer the tree gives when it holds nothing.
      std::pair< unsigned int, float > expected( 0u, FLT_MAX );
      plainSearch( t->getRoot(), pts, p, 0, expected );
      // Comparing the whole pair means the tree's tie-breaking must match the plain search's
      // visiting order too.
      EXPECT_EQ( t->findNearestPointInThisPointSet( p ), expected ) << p.x << " " << p.y << " " << p.z;
   }
}

TEST( ModelKDTreeOfVertices, NonFiniteCoordinatesKeepEveryVertexOnce )
{
   const float nan = std::numeric_limits< float >::quiet_NaN();
   const float inf = std::numeric_limits< float >::infinity();
   // NaN, ±infinity and a negated NaN, on different axes.
   std::vector< Vector > v = { { 0, 0, 0 }, { nan, 1, 1 }, { 2, 0, 0 }, { nan, nan, 2 }, { 3, 0, 0 },
                               { inf, 0, -inf }, { -nan, 4, 0 }, { 1, 1, 1 }, { -1, 5, nan } };
   std::vector< unsigned int > idx( v.size() );
   for( unsigned int i = 0; i < idx.size(); ++i )
      idx[i] = i;
   auto t = kdTree( v, idx );
   std::vector< unsigned int > held;
   collect( t->getRoot(), held );
   std::sort( held.begin(), held.end() );
   // NaN compares unordered with everything, yet every index must end up in the tree exactly once.
   EXPECT_EQ( held, idx );
   // Vertex 4 at (3, 0, 0) is 0.01 away; vertex 2 at (2, 0, 0) is 0.81 away.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { 2.9f, 0, 0 } ).first, 4u );
}

TEST( ModelKDTreeOfVertices, NearestIsThatOfThePlainSearchOnManyShapesOfCloud )
{
   // Clouds large enough for several levels of buckets and boxes: scattered,
   // a terrain of flat levels (many equal z), and one with non-finite
   // vertices among finite ones; queries near the vertices, far outside all
   // of them, on grid points (ties) and non-finite.
   const float nan = std::numeric_limits< float >::quiet_NaN();
   const float inf = std::numeric_limits< float >::infinity();
   std::mt19937 rng( 11 );
   std::uniform_real_distribution< float > u( -50, 50 );
   std::uniform_int_distribution< int > level( 0, 3 );
   struct Cloud
   {
      const char* name;
      std::vector< Vector > pts;
   };
   std::vector< Cloud > clouds( 3 );
   clouds[0].name = "scattered";
   clouds[1].name = "terrain";
   clouds[2].name = "non-finite";
   // 20000 points spread through a 100-unit cube.
   for( int i = 0; i < 20000; ++i )
      clouds[0].pts.emplace_back( u( rng ), u( rng ), u( rng ) );
   // A 120 x 120 grid with integer z from 0 to 3, so many vertices share z.
   for( int y = 0; y < 120; ++y )
      for( int x = 0; x < 120; ++x )
         clouds[1].pts.emplace_back( float( x ), float( y ), float( level( rng ) ) );
   for( int i = 0; i < 6000; ++i )
   {
      const float odd[] = { nan, inf, -inf, -nan };
      Vector v( u( rng ), u( rng ), u( rng ) );
      // Every thirteenth point gets a non-finite x (odd i) or z (even i), cycling through the four
      // values in odd.
      if( i % 13 == 0 )
         ( i % 2 ? v.x : v.z ) = odd[( i / 13 ) % 4];
      clouds[2].pts.push_back( v );
   }
   for( const Cloud& c : clouds )
   {
      std::vector< unsigned int > idx( c.pts.size() );
      for( unsigned int i = 0; i < idx.size(); ++i )
         idx[i] = i;
      auto t = kdTree( c.pts, idx );
      std::uniform_int_distribution< size_t > pick( 0, c.pts.size() - 1 );
      std::normal_distribution< float > jitter( 0, 0.7f );
      for( int q = 0; q < 1500; ++q )
      {
         const Vector& v = c.pts[pick( rng )];
         Vector p;
         // q % 5 picks the kind of query. Case 0 lands near a vertex. Case 1 lies at z 250..350,
         // above every finite vertex. Case 2 sits on grid points, giving ties on the terrain. Case
         // 3 puts x halfway between grid points. The default case makes x NaN or y infinite on
         // some queries (for example q = 9 gives both), but not on all of them.
         switch( q % 5 )
         {
            case 0: p = Vector( v.x + jitter( rng ), v.y + jitter( rng ), v.z + jitter( rng ) ); break;
            case 1: p = Vector( 4 * u( rng ), 4 * u( rng ), 300 + u( rng ) ); break; // far outside
            case 2: p = Vector( std::round( v.x ), std::round( v.y ), std::round( v.z ) ); break;
            case 3: p = Vector( std::round( u( rng ) ) + 0.5f, std::round( u( rng ) ), 1.5f ); break;
            default: p = Vector( q % 2 ? nan : u( rng ), q % 3 ? u( rng ) : inf, u( rng ) ); break;
         }
         std::pair< unsigned int, float > expected( 0u, FLT_MAX );
         plainSearch( t->getRoot(), c.pts, p, 0, expected );
         EXPECT_EQ( t->findNearestPointInThisPointSet( p ), expected )
            << c.name << " query " << q << ": " << p.x << " " << p.y << " " << p.z;
      }
   }
}

TEST( ModelKDTreeOfVertices, APlaneAtANaNCoordinateHidesNoVertex )
{
   // x keys order vertex 2 (x = 1) below the two NaN vertices: the root is
   // vertex 0 (NaN), vertex 2 its left child, vertex 1 its right child. Its
   // plane says nothing about where vertex 2 lies, so the search must look.
   const float nan = std::numeric_limits< float >::quiet_NaN();
   const std::vector< Vector > v = { { nan, 0, 0 }, { nan, 1, 0 }, { 1, 0, 0 } };
   auto t = kdTree( v, { 0, 1, 2 } );
   EXPECT_EQ( printed( *t ), "Walking KD Tree depth first, left to right\n"
                             "Depth 0 Node Value: 0 Children: 2 1\n"
                             "Depth 1 Node Value: 2 Children: -1 -1\n"
                             "Depth 1 Node Value: 1 Children: -1 -1\n" );
   // The search has to descend into the left child even though the root's plane is at NaN.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { 1, 0, 0 } ), std::make_pair( 2u, 0.0f ) );
   // From (3, 0, 0) to vertex 2 at (1, 0, 0): 2^2 = 4. The NaN vertices give a NaN distance, which
   // never wins.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { 3, 0, 0 } ), std::make_pair( 2u, 4.0f ) );
   // A NaN query point has no nearer vertex than the largest float.
   EXPECT_EQ( t->findNearestPointInThisPointSet( { nan, 0, 0 } ), std::make_pair( 0u, FLT_MAX ) );
}

// ---- octree -----------------------------------------------------------------------------------

TEST( ModelOctreeOfVertices, LeafCountsAndSplitRule )
{
   // Box (-2..2)^3; small triangles between 0.2 and 0.6 lie in the (+,+,+)
   // octant and, one level down, in its (-,-,-) octant only.
   std::vector< Vector > verts;
   std::vector< unsigned int > idx;
   for( unsigned int k = 0; k < 4; ++k )
   {
      // o runs 0.2, 0.3, 0.4, 0.5, so every triangle lies in 0.2..0.6. The root spans -2..2, its
      // (+,+,+) child 0..2, and that child's (-,-,-) child 0..1.
      const float o = 0.2f + 0.1f * float( k );
      verts.insert( verts.end(), { { o, o, o }, { o + 0.1f, o, o }, { o, o + 0.1f, o } } );
      idx.insert( idx.end(), { 3 * k, 3 * k + 1, 3 * k + 2 } );
   }
   struct Case
   {
      size_t faces;
      unsigned int limit, levels, leaves, contained;
   };
   // One level gives 8 leaves. With four faces at a limit of four, the (+,+,+) child splits: 7 + 8
   // = 15 leaves. Three faces stay below the limit, so it remains a leaf and 8 leaves result.
   const Case cases[] = {
      { 4, 4, 1, 8, 4 },  // one level: exactly eight leaves
      { 4, 4, 2, 15, 4 }, // four faces at a limit of four: split again
      { 3, 4, 2, 8, 3 },  // three: a leaf
   };
   for( const Case& c : cases )
   {
      // The first c.faces triangles.
      const std::vector< unsigned int > sub( idx.begin(), idx.begin() + 3 * c.faces );
      auto t = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, sub, c.limit, c.levels );
      EXPECT_FALSE( t->isLeaf() );
      EXPECT_EQ( t->getNumLeafNodes(), c.leaves ) << c.faces << " faces, " << c.levels << " levels";
      EXPECT_EQ( t->getNumContainedFaces(), c.contained );
      // Every triangle falls in the same single leaf.
      EXPECT_EQ( t->getNumLeafNodesContainingFaces(), 1u );
      // For example, 4 faces over 15 leaves.
      EXPECT_FLOAT_EQ( t->getAvgNumOfFacesPerNode(), float( c.contained ) / float( c.leaves ) );
   }
   auto one = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, idx, 4, 1 );
   // Sub-node 0 is the (+,+,+) octant spanning 0..2, where all 12 vertices lie.
   EXPECT_EQ( one->getSubNodes()[0]->getVertIndicies().size(), 12u ) << "the (+,+,+) leaf holds every vertex";
   // For this tree toStringRec gives no text, while toString reports the leaf count.
   EXPECT_EQ( one->toStringRec(), "" );
   EXPECT_THAT( one->toString(), HasSubstr( "   Num Leaf Nodes: 8\n" ) );
   ModelOctreeOfVertices* at = nullptr;
   // The lookup prints the bounds of the node it finds, the max corner first. (1, 1, 1) lies in
   // the 0..2 leaf.
   EXPECT_EQ( quietly( [&] { at = one->getOctnodeAtPoint( { 1, 1, 1 } ); } ),
              " Pt (1.000, 1.000, 1.000) lies between (2.000, 2.000, 2.000) and (0.000, 0.000, 0.000)\n" );
   EXPECT_EQ( at, one->getSubNodes()[0] );
   // A point outside the root box gives nullptr.
   EXPECT_EQ( one->getOctnodeAtPoint( { 9, 9, 9 } ), nullptr );
}

TEST( ModelOctreeOfVertices, ZeroLimitsAreReportedAndTakenAsOne )
{
   const std::vector< Vector > verts = { { -1, -1, 0 }, { 1, -1, 0 }, { 0, 1, 0.5f } };
   std::unique_ptr< ModelOctreeOfVertices > t;
   const std::string out = quietly(
      [&] { t = std::make_unique< ModelOctreeOfVertices >( Vector(), Vector( 2, 2, 2 ), verts,
                                                             std::vector< unsigned int >{ 0, 1, 2 }, 0, 0 ); } );
   // Both zero limits are reported. The zero subdivision count is replaced by 1, so one level and
   // 8 leaves result.
   EXPECT_THAT( out, HasSubstr( "Octree Public constructor for 3 vertices, at 0 faces per subnode and 0 "
                                "subdivisions.\n" ) );
   EXPECT_THAT( out, HasSubstr( "must have at least 1 face per Subnode" ) );
   EXPECT_THAT( out, HasSubstr( "must have at least 1 subdivision to form an octree.\n   Setting Octree "
                                "numSubdivisions to 1 and continuing construction.\n" ) );
   EXPECT_EQ( t->getNumLeafNodes(), 8u );
}

TEST( ModelOctreeOfVertices, LineQueries )
{
   // One triangle across the whole box at z = 0.5, and a second one below it at z = 0.25.
   const std::vector< Vector > verts = { { -1.8f, -1.8f, 0.5f }, { 1.8f, -1.8f, 0.5f }, { 0, 1.8f, 0.5f },
                                         { 0.1f, 0.1f, 0.25f },  { 0.9f, 0.1f, 0.25f }, { 0.1f, 0.9f, 0.25f } };
   // A face limit of 1 with two levels: the large triangle splits nodes down to the second level.
   auto single = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, { 0, 1, 2 }, 1, 2 );
   // The large triangle lies in many leaves, and each one counts it, so the two totals are equal
   // and exceed 1.
   EXPECT_EQ( single->getNumContainedFaces(), single->getNumLeafNodesContainingFaces() )
      << "one face, counted in every leaf that keeps it";
   EXPECT_GT( single->getNumContainedFaces(), 1u );

   // out and face are seeded with values no answer would produce, so overwrites and untouched
   // values both show.
   Vector out( 7, 7, 7 ), stats;
   NyraGeometryRayVsFace face( 99, 99, 99 );
   // A vertical line at (0.3, 0.2) from z = 5 down to -5 meets the big triangle's plane at z =
   // 0.5.
   ASSERT_EQ( single->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 0.3f, 0.2f, 5 }, { 0.3f, 0.2f, -5 }, out,
                                                                            true, &face, &stats ),
              geoSUCCESS );
   EXPECT_EQ( out, Vector( 0.3f, 0.2f, 0.5f ) );
   // compIdxA holds the hit face's first index; the later hit on the second triangle reports 3.
   EXPECT_EQ( face.compIdxA, 0u );
   EXPECT_TRUE( face.hasValidContactPt );
   EXPECT_GT( stats.x, 0 );

   // A segment that ends above the triangle: nothing, but the crossed leaves are counted.
   out = Vector( 7, 7, 7 );
   // The segment stops at z = 1.2, above the triangle at 0.5; segment mode does not extend it.
   EXPECT_EQ( single->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 0.3f, 0.2f, 1.9f }, { 0.3f, 0.2f, 1.2f },
                                                                            out, true, &face, &stats ),
              geoERROR );
   // On failure out keeps its old value, and face keeps what the previous call stored.
   EXPECT_EQ( out, Vector( 7, 7, 7 ) );
   EXPECT_EQ( face.compIdxA, 0u );
   // One leaf is crossed and nothing is hit, so the y statistic stays 0.
   EXPECT_EQ( stats.x, 1 );
   EXPECT_EQ( stats.y, 0 );

   // Both faces in the nearest leaf: from below the lower one wins, with its unnormalised normal.
   auto both = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, { 0, 1, 2, 3, 4, 5 }, 100, 1 );
   // Going up from z = -1, the line meets the lower triangle at 0.25 before the upper one at 0.5.
   ASSERT_EQ( both->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 0.2f, 0.2f, -1 }, { 0.2f, 0.2f, 1.5f }, out,
                                                                          true, &face, &stats ),
              geoSUCCESS );
   EXPECT_EQ( out, Vector( 0.2f, 0.2f, 0.25f ) );
   EXPECT_EQ( face.compIdxA, 3u );
   // The edges (0.8, 0, 0) and (0, 0.8, 0) have the cross product (0, 0, 0.64): the normal is not
   // normalised.
   EXPECT_EQ( face.n, Vector( 0, 0, 0.64f ) );
   EXPECT_EQ( stats.z, 2 ) << "both planes crossed";

   // Two indices form no complete triple, so no face is stored.
   auto few = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, { 0, 1 }, 1, 2 );
   EXPECT_EQ( few->getNumContainedFaces(), 0u );
}

TEST( ModelOctreeOfVertices, ALineEnteringOnALeafEdgeExaminesBothLeaves )
{
   // The line enters the top face exactly on the edge x = 0 shared by the
   // (+,+,+) and (-,+,+) leaves: both have the same entry distance. The
   // triangle lies in the (-,+,+) leaf only.
   const std::vector< Vector > verts = { { -1.5f, 0, 1 }, { -0.5f, 0, 1 }, { -1, 1, 1 } };
   auto t = octree( { 0, 0, 0 }, { 4, 4, 4 }, verts, { 0, 1, 2 }, 1, 1 );
   Vector out, stats;
   // The direction is (-10, 0, -10). The line enters the top face z = 2 at t = 0.3, where x = 3 -
   // 3 = 0, exactly on the shared edge. It meets the triangle's plane z = 1 at t = 0.4, where x =
   // -1.
   ASSERT_EQ( t->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 3, 0.5f, 5 }, { -7, 0.5f, -5 }, out, true,
                                                                       nullptr, &stats ),
              geoSUCCESS );
   EXPECT_EQ( out, Vector( -1, 0.5f, 1 ) );
   // Leaves keyed by entry distance, so they can be examined nearest first.
   std::multimap< float, ModelOctreeOfVertices* > leaves;
   t->getOctnodesIntersectedByLine( { 3, 0.5f, 5 }, { -7, 0.5f, -5 }, leaves, true );
   ASSERT_GE( leaves.size(), 2u );
   auto it = leaves.begin();
   // Sub-node 0 is (+,+,+) and sub-node 4 is (-,+,+). std::multimap keeps equal keys in insertion
   // order, so both tied leaves come out and the second one, which holds the triangle, is reached.
   EXPECT_EQ( it->second, t->getSubNodes()[0] ) << "equal keys keep insertion order";
   EXPECT_EQ( std::next( it )->second, t->getSubNodes()[4] );
   EXPECT_EQ( it->first, std::next( it )->first );
   // The x statistic equals the number of leaves the line crosses.
   EXPECT_EQ( stats.x, float( leaves.size() ) );
}

TEST( ModelOctreeOfVertices, AFlatGridSplitsLikeAnyOther )
{
   std::vector< Vector > verts;
   std::vector< unsigned int > idx;
   flatGrid( 32, verts, idx );
   // Unsplit faces would fill all 8^6 leaves with every face.
   auto t = octree( { 16, 16, 0 }, { 32, 32, 0 }, verts, idx, 8, 6 );
   // The octree gives the flat box some depth in z.
   EXPECT_GT( t->getDim().z, 0 );
   EXPECT_LT( t->getNumLeafNodes(), 8u * 8u * 8u * 8u * 8u );
   // On average, each face sits in fewer than 64 leaves.
   EXPECT_LT( t->getNumContainedFaces(), 64 * idx.size() / 3 );
   EXPECT_LT( t->getAvgNumOfFacesPerNode(), 8 );
   Vector out;
   NyraGeometryRayVsFace face;
   ASSERT_EQ( t->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 10.25f, 20.5f, 3 }, { 10.25f, 20.5f, -3 },
                                                                       out, true, &face, nullptr ),
              geoSUCCESS );
   // The line at (10.25, 20.5) meets the grid plane z = 0.
   EXPECT_EQ( out, Vector( 10.25f, 20.5f, 0 ) );
}

TEST( ModelOctreeOfVertices, BadIndicesAreSkipped )
{
   const std::vector< Vector > verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0.5f } };
   // A triple with an index beyond the vertices, a good triple, then an incomplete one.
   auto t = octree( { 0.5f, 0.5f, 0.25f }, { 1, 1, 0.5f }, verts, { 0, 1, 1000000, 0, 1, 2, 2, 1 }, 1, 1 );
   // Every stored face has c == 2, so only the middle triple survives.
   for( const ModelOctreeOfVertices* leaf : t->getSubNodes() )
      for( const NyraGeometryTriangleIndexed& f : leaf->getContainedFaces() )
         EXPECT_EQ( f.c, 2 );
   for( const ModelOctreeOfVertices* leaf : t->getSubNodes() )
      for( int v : leaf->getVertIndicies() )
         EXPECT_LT( v, 3 );
   Vector out;
   EXPECT_EQ( t->getNearestPointWhereLineIntersectsNearestFaceInOctee( { 0.2f, 0.2f, 2 }, { 0.2f, 0.2f, -2 }, out,
                                                                       true, nullptr, nullptr ),
              geoSUCCESS );
}

// ---- Model queries ----------------------------------------------------------------------------

TEST( Model, NearestVertexTiesKeepTheLowerIndexAndEachModelUsesItsOwnLists )
{
   std::unique_ptr< ListMGL > a( ListMGL::New( nullptr, { { 5, 0, 0 }, { 1, 0, 0 }, { -1, 0, 0 }, { 9, 9, 9 } },
                                               { 2, 1, 0, 99 } ) );
   std::unique_ptr< ListMGL > b( ListMGL::New( nullptr, { { 0, 0, 3 } }, { 0 } ) );
   // Vertices 1 at (1, 0, 0) and 2 at (-1, 0, 0) are both at distance 1; the lower index, 1, is
   // kept.
   EXPECT_EQ( a->findNearestPointInThisModel( { 0, 0, 0 } ), std::make_pair( 1, 1.0f ) ) << "1 and 2 tie";
   // Vertex 3 is not in the index list (99 is out of range). The nearest used vertex is 0 at (5,
   // 0, 0): 4^2 + 9^2 + 9^2 = 178.
   EXPECT_EQ( a->findNearestPointInThisModel( { 9, 9, 9 } ), std::make_pair( 0, 16.0f + 81 + 81 ) )
      << "vertex 3 is not used by the index list";
   // Model b answers from its own single vertex: 3^2 = 9.
   EXPECT_EQ( b->findNearestPointInThisModel( { 0, 0, 0 } ), std::make_pair( 0, 9.0f ) );
   std::unique_ptr< ListMGL > none( ListMGL::New( nullptr ) );
   // With no vertices the model gives (-1, FLT_MAX), unlike the k-d tree's (0, FLT_MAX).
   EXPECT_EQ( none->findNearestPointInThisModel( { 0, 0, 0 } ), std::make_pair( -1, FLT_MAX ) );

   a->generateKDTreeOfVerticies();
   ASSERT_NE( a->getKDTreeOfVerticies(), nullptr );
   // The tree drops index 99, leaving {0, 1, 2}.
   EXPECT_EQ( a->getKDTreeOfVerticies()->getUniqueIndicies(), ( std::vector< unsigned int >{ 0, 1, 2 } ) );
}

TEST( Model, RayQueryUsesTheOctreeOnlyWhenAsked )
{
   std::vector< Vector > verts;
   std::vector< unsigned int > idx;
   flatGrid( 8, verts, idx );
   // Two extra indices make a triple that the ray queries must ignore.
   idx.push_back( 0 ); // an incomplete last triple
   idx.push_back( 1 );
   std::unique_ptr< ListMGL > m( ListMGL::New( nullptr, verts, idx ) );
   // Sets the bounding box to fit the grid vertices before the octree is generated.
   m->getBoundingBox().setlxlylz( { 0, 0, 0 }, { 0, 0, 0 } );
   m->getBoundingBox().updateBBox( verts );
   quietly( [&] { m->generateOctreeOfVerticies( 4, 4 ); } );
   ASSERT_NE( m->getOctreeOfVertices(), nullptr );
   // The second call, with three levels, replaces the first tree.
   quietly( [&] { m->generateOctreeOfVerticies( 4, 3 ); } ); // replaces the first
   for( bool segment : { true, false } )
   {
      // Seeding with -1 shows whether a query wrote statistics at all.
      Vector viaTree, brute, stats( -1, -1, -1 ), noStats( -1, -1, -1 );
      NyraGeometryRayVsFace f1, f2;
      // The fifth argument picks the octree (true) or the brute-force search over every face
      // (false).
      ASSERT_EQ( m->getNearestPointWhereLineIntersectsMe( { 2.3f, 5.6f, 4 }, { 2.3f, 5.6f, -4 }, viaTree, segment,
                                                          true, &stats, &f1 ),
                 geoSUCCESS );
      ASSERT_EQ( m->getNearestPointWhereLineIntersectsMe( { 2.3f, 5.6f, 4 }, { 2.3f, 5.6f, -4 }, brute, segment, false,
                                                          &noStats, &f2 ),
                 geoSUCCESS );
      // Both searches must give the same point and the same face, for segments and for infinite
      // lines.
      EXPECT_EQ( viaTree, brute );
      EXPECT_EQ( f1.compIdxA, f2.compIdxA );
      EXPECT_GT( stats.x, 0 ) << "statistics come from the octree";
      // The brute-force path leaves its statistics untouched.
      EXPECT_EQ( noStats, Vector( -1, -1, -1 ) ) << "and only from it";
   }
}

TEST( Model, AModelStillLoadingAnswersNothing )
{
   LoadingModel m;
   Vector out( 7, 7, 7 );
   // Everything printed while the model is loading is captured, so the warnings can be checked
   // below.
   std::string said = quietly( [&] {
      EXPECT_EQ( m.getNearestPointWhereLineIntersectsMe( { 0, 0, 1 }, { 0, 0, -1 }, out, true, false, nullptr,
                                                         nullptr ),
                 geoERROR );
      EXPECT_EQ( m.findNearestPointInThisModel( { 0, 0, 0 } ), std::make_pair( -1, FLT_MAX ) );
      m.generateOctreeOfVerticies( 4, 4 );
      m.generateKDTreeOfVerticies();
   } );
   // out keeps its old value when the query gives geoERROR.
   EXPECT_EQ( out, Vector( 7, 7, 7 ) );
   // Neither generate call builds a tree while the request is pending.
   EXPECT_EQ( m.getOctreeOfVertices(), nullptr );
   EXPECT_EQ( m.getKDTreeOfVerticies(), nullptr );
   EXPECT_THAT( said, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( said, HasSubstr( "generateOctreeOfVerticies() called while the model data is still loading" ) );
}
