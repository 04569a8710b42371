// The mesh splitter and its filters: octant and quadrant tables with their tie
// rules, triangles kept whole, indices naming no vertex, meshes without a
// generator, the grid filter's extents and cells, and the pieces the splitter
// makes (vertices renumbered, colours and texture coordinates carried, passes).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "ManagerModelMultiplicity.h"
#include "MeshSplitter.h"
#include "MeshSplitterFilterGridedUserSpecifiedNonRecursive.h"
#include "MeshSplitterFilterOctet.h"
#include "MeshSplitterFilterOctetPoints.h"
#include "MeshSplitterFilterQuadXYPoints.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using Lists = std::vector< std::vector< size_t > >;

namespace
{

// A mesh over its own per-mesh data (released with the mesh).
struct TestMesh
{
   // Builds per-mesh data from the vertices and indices, then a mesh that points at that data and
   // has a skin with the given primitive type.
   TestMesh( const std::vector< Vector >& verts, const std::vector< uint32_t >& idx, GLenum prim = GL_POINTS )
      : data( NyraTest::meshData( verts, idx ) )
   {
      ModelMeshSkin skin;
      skin.setGLPrimType( prim );
      mesh = std::make_unique< ModelMesh >( std::move( skin ), data.get() );
   }
   // Generator of the owned data; tests add colours and texture coordinates through it before
   // splitting.
   ModelMeshRenderDataGenerator& gen() { return *data->getRenderDataGenerator(); }
   // Declared before mesh, so destruction removes mesh first and the data it points to afterwards.
   std::unique_ptr< ModelMeshDataShared > data;
   std::unique_ptr< ModelMesh > mesh;
};

// Frees what the splitter returned: each piece's per-mesh data and the piece itself are deleted
// here, and the data pointer is read before its piece is gone.
void release( std::vector< ModelMesh* >& pieces )
{
   for( ModelMesh* p : pieces )
   {
      delete p->getMeshDataShared();
      delete p;
   }
   pieces.clear();
}

// The whole vertex array of a piece, whether or not every vertex in it is indexed.
const std::vector< Vector >& vertsOf( ModelMesh* m )
{
   return *m->getMeshDataShared()->getRenderDataGenerator()->getVerts();
}

// The positions of lists, each one's content.
std::vector< Vector > pointsOf( ModelMesh* piece )
{
   // Walks the index list, so a repeated index yields its position once more.
   std::vector< Vector > pts;
   const auto* g = piece->getMeshDataShared()->getRenderDataGenerator();
   for( uint32_t i : *g->getIndicies() )
      pts.push_back( ( *g->getVerts() )[i] );
   return pts;
}

} // namespace

// ---- Filters ---------------------------------------------------------------------------

TEST( MeshSplitterFilterOctet, OctantTableAndItsTieRules )
{
   // The centre is at the origin, so the sign of each coordinate picks the octant.
   const Vector c( 0, 0, 0 );
   struct Case
   {
      Vector p;
      int list;
   };
   const float nan = std::numeric_limits< float >::quiet_NaN();
   // Off the planes, the list number is 4 for x above the centre, plus 2 for y above, plus 1 for z
   // above; for example, (1, -1, 1) gives 4 + 0 + 1 = 5. On a plane, lists are tried in order and
   // the first whose tests pass wins; a NaN coordinate gives -1.
   const Case cases[] = {
      { { -1, -1, -1 }, 0 }, { { -1, -1, 1 }, 1 }, { { -1, 1, -1 }, 2 }, { { -1, 1, 1 }, 3 },
      { { 1, -1, -1 }, 4 },  { { 1, -1, 1 }, 5 },  { { 1, 1, -1 }, 6 },  { { 1, 1, 1 }, 7 },
      { { 0, 0, 0 }, 1 },    // the centre: list 0's strict y test fails
      { { -1, 0, -1 }, 2 },  // on the y plane, below in z
      { { 0, -1, -1 }, 0 },  // on the x plane: the first list whose tests pass
      { { 1, 0, 1 }, 5 },    { { 1, 1, 0 }, 6 }, { { 0, 1, 1 }, 3 },
      { { nan, 0, 0 }, -1 }, { { 1, 1, nan }, -1 },
   };
   for( const Case& k : cases )
      EXPECT_EQ( MeshSplitterFilterOctet::octantOf( k.p, c ), k.list ) << k.p;
}

TEST( MeshSplitterFilterOctetPoints, SortsIndexPositionsAroundTheBoxCentre )
{
   // Box (0..4)^3, centre (2, 2, 2). Vertex 1 is named twice; index 9 names no vertex.
   TestMesh m( { { 0, 0, 0 }, { 4, 4, 4 }, { 2, 2, 2 }, { 0, 4, 0 }, { 4, 0, 4 } }, { 0, 1, 2, 3, 9, 4, 1 } );
   MeshSplitterFilterOctetPoints f;
   const Lists lists = f.filter( m.mesh.get() );
   EXPECT_EQ( f.getCenter(), Vector( 2, 2, 2 ) );
   // Lists hold index positions, not vertex numbers. Position 0 names (0,0,0) and goes to list 0;
   // position 2 is the centre and goes to list 1; position 3 is (0,4,0) and goes to list 2.
   // Position 4 names vertex 9 and is dropped; position 5 is (4,0,4) and goes to list 5. Positions
   // 1 and 6 both name (4,4,4) and go to list 7.
   EXPECT_EQ( lists, ( Lists{ { 0 }, { 2 }, { 3 }, {}, {}, { 5 }, {}, { 1, 6 } } ) );
}

TEST( MeshSplitterFilterOctetPoints, EmptyOrMissingDataGivesEightEmptyLists )
{
   TestMesh empty( { { 1, 2, 3 } }, {} );
   MeshSplitterFilterOctetPoints f;
   // A mesh with vertices but no indices, a null mesh and a mesh without per-mesh data all give
   // eight empty lists.
   EXPECT_EQ( f.filter( empty.mesh.get() ), Lists( 8 ) );
   EXPECT_EQ( f.filter( nullptr ), Lists( 8 ) );
   ModelMesh bare; // no per-mesh data
   EXPECT_EQ( f.filter( &bare ), Lists( 8 ) );
}

TEST( MeshSplitterFilterOctet, KeepsTrianglesWholeByTheirCentroid )
{
   // Two triangles on either side of x = 2, one naming a missing vertex, and a trailing pair.
   TestMesh m( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 4, 4, 4 }, { 3, 4, 4 }, { 4, 3, 4 } },
               { 0, 1, 2, 3, 4, 5, 0, 7, 1, 3, 4 }, GL_TRIANGLES );
   MeshSplitterFilterOctet f;
   const Lists lists = f.filter( m.mesh.get() );
   EXPECT_EQ( f.getCenter(), Vector( 2, 2, 2 ) );
   // Each complete triangle is placed by its centroid, with all three of its index positions. The
   // centroid (1/3, 1/3, 0) puts positions 0 to 2 in list 0, and (11/3, 11/3, 4) puts positions 3
   // to 5 in list 7. Positions 6 to 8 name vertex 7 and are dropped, as is the trailing pair at
   // positions 9 and 10.
   EXPECT_EQ( lists, ( Lists{ { 0, 1, 2 }, {}, {}, {}, {}, {}, {}, { 3, 4, 5 } } ) );
}

TEST( MeshSplitterFilterQuadXYPoints, QuadrantsOfTheXYPlaneIgnoringZ )
{
   // Box x 0..4, y 0..2: centre (2, 1). Points on a dividing line go to the lower side.
   TestMesh m( { { 0, 0, 9 }, { 4, 0, -9 }, { 0, 2, 0 }, { 4, 2, 0 }, { 2, 1, 0 }, { 2, 2, 0 },
                 { std::nanf( "" ), 1, 0 } },
               { 0, 1, 2, 3, 4, 5, 6 } );
   MeshSplitterFilterQuadXYPoints f;
   // The list number is 2 for x above the centre plus 1 for y above. So (0,0) and the centre (2,1)
   // go to list 0, (0,2) and (2,2) go to list 1, (4,0) goes to list 2 and (4,2) goes to list 3. z
   // plays no part, and the NaN point is in no list.
   EXPECT_EQ( f.filter( m.mesh.get() ), ( Lists{ { 0, 4 }, { 2, 5 }, { 1 }, { 3 } } ) );
   EXPECT_EQ( f.filter( nullptr ), Lists( 4 ) );
}

TEST( MeshSplitterFilterGridedUserSpecifiedNonRecursive, ExtentsAndCells )
{
   // Two bins along x and three along y.
   MeshSplitterFilterGridedUserSpecifiedNonRecursive f( 2, 3 );
   TestMesh one( { { 1, 2, 3 } }, { 0 } );
   f.calculateExtents( one.mesh.get() );
   EXPECT_EQ( f.min, Vector( 1, 2, 3 ) );
   EXPECT_EQ( f.max, Vector( 1, 2, 3 ) );
   // A single vertex gives equal min and max, and filtering that mesh yields no cells at all.
   EXPECT_TRUE( f.filter( one.mesh.get() ).empty() );

   const float big = std::numeric_limits< float >::max();
   TestMesh none( {}, {} );
   // With no vertices, the extents keep their starting values: min at the largest float and max at
   // its negative.
   f.calculateExtents( none.mesh.get() );
   EXPECT_EQ( f.min, Vector( big, big, big ) );
   EXPECT_EQ( f.max, Vector( -big, -big, -big ) );

   // x 0..4 in 2 bins, y 0..3 in 3 bins; the upper edge goes to the last cell.
   TestMesh m( { { 0, 0, 0 }, { 4, 3, 0 }, { 3, 1.5f, 7 }, { 1, 2.5f, -1 } }, { 0, 1, 2, 3 } );
   GridTopology topo;
   // filter recomputes the extents from this mesh and reports them in topo. Each cell is y bin ×
   // binsx + x bin, with bins 2 wide in x and 1 wide in y. So (3, 1.5) → 1·2 + 1 = 3 and (1, 2.5)
   // → 2·2 + 0 = 4. The point (4, 3) lies on the upper edges, falls into x bin 1 and y bin 2, and
   // lands in cell 5.
   const Lists cells = f.filter( m.mesh.get(), topo );
   EXPECT_EQ( topo.binsx, 2 );
   EXPECT_EQ( topo.binsy, 3 );
   EXPECT_EQ( topo.min, Vector( 0, 0, -1 ) );
   EXPECT_EQ( topo.max, Vector( 4, 3, 7 ) );
   EXPECT_EQ( cells, ( Lists{ { 0 }, {}, {}, { 2 }, { 3 }, { 1 } } ) );
}

// ---- Splitter --------------------------------------------------------------------------

TEST( MeshSplitter, PiecesHoldTheirPointsRenumberedWithColoursAndTextureCoordinates )
{
   TestMesh m( { { 0, 0, 0 }, { 4, 0, 0 }, { 0, 4, 0 }, { 4, 4, 0 }, { 1, 1, 0 } }, { 4, 0, 1, 2, 3, 0 } );
   // Colour k has red k and texture coordinate k has u = k, so each piece's colours and
   // coordinates show which input vertex they came from.
   for( int k = 0; k < 5; ++k )
      m.gen().getColors()->push_back( nyraColor4ub( k, k, k, 255 ) );
   m.gen().getTexCoords()->emplace_back( std::vector< nyraTexture4f >(), GL_TEXTURE_2D );
   for( int k = 0; k < 5; ++k )
      m.gen().getTexCoords()->back().first.emplace_back( float( k ), 0.0f, 0.0f, 0.0f );
   m.gen().setNumColorChannels( GL_RGBA );

   MeshSplitterFilterQuadXYPoints f;
   // With the centre at (2, 2), positions 0, 1 and 5 go to list 0, position 3 to list 1, position
   // 2 to list 2 and position 4 to list 3.
   std::vector< ModelMesh* > pieces = MeshSplitter().splitMesh( m.mesh.get(), &f, 1 );
   ASSERT_EQ( pieces.size(), 4u ) << "one piece per non-empty list";
   // Piece 0: positions 0, 1, 5 -> vertices 4, 0, 0: two vertices, the repeat shares its number.
   auto* g = pieces[0]->getMeshDataShared()->getRenderDataGenerator();
   EXPECT_EQ( *g->getVerts(), ( std::vector< Vector >{ { 1, 1, 0 }, { 0, 0, 0 } } ) );
   EXPECT_EQ( *g->getIndicies(), ( std::vector< uint32_t >{ 0, 1, 1 } ) );
   EXPECT_EQ( ( *g->getColors() )[0].r, 4 );
   EXPECT_EQ( ( *g->getColors() )[1].r, 0 );
   ASSERT_EQ( g->getTexCoords()->size(), 1u );
   EXPECT_EQ( g->getTexCoords()->at( 0 ).first.at( 0 ).u, 4.0f );
   EXPECT_EQ( g->getTexCoords()->at( 0 ).second, static_cast< GLuint >( GL_TEXTURE_2D ) );
   EXPECT_EQ( g->getNumColorChannels(), static_cast< GLenum >( GL_RGBA ) );
   EXPECT_EQ( pieces[0]->getSkin().getGLPrimType(), static_cast< GLenum >( GL_POINTS ) ) << "the skin is cloned";
   EXPECT_EQ( pointsOf( pieces[3] ), ( std::vector< Vector >{ { 4, 4, 0 } } ) );
   release( pieces );

   // A null filter or a null mesh gives no pieces.
   EXPECT_TRUE( MeshSplitter().splitMesh( m.mesh.get(), nullptr, 1 ).empty() );
   EXPECT_TRUE( MeshSplitter().splitMesh( nullptr, &f, 1 ).empty() );
}

TEST( MeshSplitter, PassesSplitEachPieceAgainAndKeepEveryPoint )
{
   // An 8 x 8 lattice: two passes of quadrants give 16 pieces of 4 points.
   std::vector< Vector > verts;
   std::vector< uint32_t > idx;
   for( int y = 0; y < 8; ++y )
      for( int x = 0; x < 8; ++x )
      {
         // Every vertex is indexed once, so the 64 positions are all distinct.
         idx.push_back( uint32_t( verts.size() ) );
         verts.emplace_back( float( x ), float( y ), 0.0f );
      }
   TestMesh m( verts, idx );
   MeshSplitterFilterQuadXYPoints f;
   for( int passes : { 0, 1, 2, 3 } )
   {
      // Zero passes gives the same four pieces as one pass; each further pass splits every piece
      // into four, down to 64 single points after three passes.
      std::vector< ModelMesh* > pieces = MeshSplitter().splitMesh( m.mesh.get(), &f, passes );
      const size_t expected[] = { 4, 4, 16, 64 };
      EXPECT_EQ( pieces.size(), expected[passes] ) << passes << " passes";
      std::set< std::pair< float, float > > seen;
      for( ModelMesh* p : pieces )
         for( const Vector& v : vertsOf( p ) )
            seen.emplace( v.x, v.y );
      EXPECT_EQ( seen.size(), 64u ) << "every point in exactly one piece";
      release( pieces );
   }
}

TEST( MeshSplitter, ModelDataSplitsPointAndTriangleMeshesAndCopiesOthers )
{
   std::vector< ModelMesh* > meshes;
   TestMesh points( { { 0, 0, 0 }, { 2, 2, 0 } }, { 0, 1 }, GL_POINTS );
   TestMesh tris( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 4, 4, 4 }, { 3, 4, 4 }, { 4, 3, 4 } },
                  { 0, 1, 2, 3, 4, 5 }, GL_TRIANGLES );
   TestMesh lines( { { 0, 0, 0 }, { 1, 1, 1 } }, { 0, 1 }, GL_LINES );
   ModelDataShared data( std::vector< ModelMesh* >{ new ModelMesh( *points.mesh ), new ModelMesh( *tris.mesh ),
                                                    new ModelMesh( *lines.mesh ) } );
   // One pass splits the point mesh and the triangle mesh into two pieces each, and the line mesh
   // is carried over whole as the last mesh.
   ModelDataShared* split = MeshSplitter().splitMesh( &data, 1 );
   ASSERT_NE( split, nullptr );
   ASSERT_EQ( split->getModelMeshes().size(), 5u ) << "2 point pieces, 2 triangle pieces, the lines whole";
   EXPECT_EQ( vertsOf( split->getModelMeshes()[4] ).size(), 2u );
   EXPECT_EQ( split->getModelMeshes()[4]->getSkin().getGLPrimType(), static_cast< GLenum >( GL_LINES ) );
   EXPECT_EQ( data.getModelMeshes().size(), 3u ) << "the input is left as it was";
   // The split result is a new model, which the caller frees through the manager.
   ManagerModelMultiplicity::destroyModelSharedData( split );
   EXPECT_EQ( MeshSplitter().splitMesh( static_cast< ModelDataShared* >( nullptr ), 1 ), nullptr );
}
