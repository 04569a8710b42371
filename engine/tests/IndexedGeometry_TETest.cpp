// Callback-filled geometry without a GL context: index types and limits, the
// lists a fill leaves wrong, copies and moves of the lists, the type-erasing
// holder, and the model over it (box, fixed point, ray query, aborting
// composite getters).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IndexedGeometry_TE.h"
#include "MGLIndexedGeometry_TE.h"
#include "NyraGeometryRayVsFace.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{

using IndexList = IndexedGeometry_TE::INDEX_LIST_VARIANT;

// Runs f while gtest's internal capture holds stdout and returns everything f printed, so the
// warnings and errors the geometry prints can be matched.
std::string captured( const std::function< void() >& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// A geometry over the given positions and index list (and optional lists).
IndexedGeometry_TE geometry( std::vector< Vector > verts, IndexList ilist, std::vector< nyraColor4ub > colors = {},
                             std::vector< Vector > normals = {} )
{
   // The fill callback receives the lists by reference. This lambda captures the by-value
   // parameters by reference and moves them in, so it depends on the callback running inside the
   // constructor, before this function returns. The checks made right after construction bear that
   // out. The texture-coordinate list is left as the constructor hands it over.
   return IndexedGeometry_TE( [&]( std::vector< Vector >& v, IndexList& i, std::vector< Vector >& n,
                                   std::vector< std::array< float, 2 > >&, std::vector< nyraColor4ub >& c ) {
      v = std::move( verts );
      i = std::move( ilist );
      n = std::move( normals );
      c = std::move( colors );
   } );
}

// Makes n positions whose coordinates cycle through 0..6, 0..4 and 0..2; for example, i = 8 gives
// (1, 3, 2). Only their count matters, so that indices have something to refer to.
std::vector< Vector > points( size_t n )
{
   std::vector< Vector > v;
   for( size_t i = 0; i < n; ++i )
      v.emplace_back( float( i % 7 ), float( i % 5 ), float( i % 3 ) );
   return v;
}

// Gives the address of the first element of whichever vector the variant holds, for comparison
// with the cache's saved pointer. For an empty list this is whatever data() of an empty vector
// returns.
const void* listData( const IndexList& l )
{
   return std::visit( []( const auto& v ) -> const void* { return v.data(); }, l );
}

} // namespace

// Each vector type maps to its GL index type, and the byte size is the count times the element
// size: 6 shorts give 12 bytes and 36 ints give 144.
TEST( IndexedGeometry_TE, IndexTypesCountsAndBytes )
{
   struct Case
   {
      const char* what;
      IndexList list;
      GLenum type;
      GLsizei count, bytes;
   };
   // A default-constructed variant reports GL_UNSIGNED_BYTE with zero count and zero bytes.
   const Case cases[] = {
      { "36 bytes", std::vector< GLubyte >( 36, 1 ), GL_UNSIGNED_BYTE, 36, 36 },
      { "255 bytes, the most a byte list may hold", std::vector< GLubyte >( 255, 2 ), GL_UNSIGNED_BYTE, 255, 255 },
      { "6 shorts", std::vector< GLushort >( 6, 3 ), GL_UNSIGNED_SHORT, 6, 12 },
      { "36 ints", std::vector< GLuint >( 36, 4 ), GL_UNSIGNED_INT, 36, 144 },
      { "an index list left untouched", IndexList(), GL_UNSIGNED_BYTE, 0, 0 },
   };
   for( const Case& c : cases )
   {
      // check_idx_size is static and returns the GL type together with a cache of count, byte size
      // and data pointer.
      const auto [type, cache] = IndexedGeometry_TE::check_idx_size( c.list );
      EXPECT_EQ( type, c.type ) << c.what;
      EXPECT_EQ( cache.saved_idx_size, c.count ) << c.what;
      EXPECT_EQ( cache.saved_idx_buffer_size_bytes, c.bytes ) << c.what;
      // The pointer equals the data of the list that was passed in, so the cache refers to that
      // list in place rather than to a copy.
      EXPECT_EQ( cache.saved_idx_ptr, listData( c.list ) ) << c.what;

      // Eight positions keep every index used here (at most 4) in range, so no list is rejected.
      const IndexedGeometry_TE g = geometry( points( 8 ), c.list );
      EXPECT_EQ( g.getIndexMemoryType(), c.type ) << c.what;
      EXPECT_EQ( g.getIndexCount(), size_t( c.count ) ) << c.what;
      EXPECT_EQ( g.getCache().saved_idx_size, c.count ) << c.what;
      // After construction the cache points at the geometry's own list, not at c.list, which the
      // fill moved from a copy.
      EXPECT_EQ( g.getCache().saved_idx_ptr, listData( g.getIndexListVariant() ) ) << c.what << ": its own list";
   }
   // getIndicesCopy widens every index type to unsigned int; 65535, the largest short, survives
   // unchanged.
   EXPECT_EQ( geometry( points( 3 ), std::vector< GLushort >{ 0, 1, 65535 } ).getIndicesCopy(),
              ( std::vector< unsigned int >{ 0, 1, 65535 } ) );
   EXPECT_EQ( geometry( points( 3 ), std::vector< GLubyte >{ 2, 0, 1 } ).getIndicesCopy(),
              ( std::vector< unsigned int >{ 2, 0, 1 } ) );
}

TEST( IndexedGeometry_TEDeath, TooManyIndicesForTheirTypeAbort )
{
   // The pattern is a regular expression, which is why '*', '(' and '.' are escaped. The message
   // reaches stdout before the process dies.
   NYRA_EXPECT_DEATH_STDOUT( IndexedGeometry_TE::check_idx_size( std::vector< GLubyte >( 300 ) ),
                             "MAX_SUPPORTED_INDICES is 255 \\*BUT\\* the specified ilist.size\\(\\) is 300\\.\\.\\.\n"
                             "For your index list in your IndexedGeometry_TE" );
   // 65536 shorts is one more than the 65535 a short list may hold.
   NYRA_EXPECT_DEATH_STDOUT( IndexedGeometry_TE::check_idx_size( std::vector< GLushort >( 65536 ) ),
                             "MAX_SUPPORTED_INDICES is 65535 \\*BUT\\* the specified ilist.size\\(\\) is 65536" );
}

TEST( IndexedGeometry_TE, WrongListsAreReportedAndLeftOut )
{
   // Two colours for three positions: an upload would read past them.
   IndexedGeometry_TE* g = nullptr;
   // g is a raw pointer so that it can be created inside the captured lambda and inspected
   // afterwards.
   std::string said = captured( [&] {
      g = new IndexedGeometry_TE( geometry( points( 3 ), std::vector< GLubyte >{ 0, 1, 2 },
                                            { nyraColor4ub( 1, 2, 3, 4 ), nyraColor4ub( 5, 6, 7, 8 ) },
                                            { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } } ) );
   } );
   EXPECT_THAT( said, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( said, HasSubstr( "2 colours for 3 vertices" ) );
   // A colour list whose length does not match the position count is emptied, not truncated.
   EXPECT_TRUE( g->getColors().empty() );
   EXPECT_EQ( g->getNormals().size(), 3u ) << "a list of the right length stays";
   // The indices are still drawn, because only the bad list is dropped.
   EXPECT_EQ( g->getCache().saved_idx_size, 3 );
   delete g;

   // An index beyond the positions: reported, and nothing is drawn.
   said = captured( [&] { g = new IndexedGeometry_TE( geometry( points( 3 ), std::vector< GLuint >{ 0, 1, 3 } ) ); } );
   // An out-of-range index is an error, not a warning.
   EXPECT_THAT( said, HasSubstr( "ERROR: " ) );
   EXPECT_THAT( said, HasSubstr( "index 3 for 3 vertices" ) );
   // A cached count of 0 is what stops any drawing. getIndexCount still reports the three stored
   // indices.
   EXPECT_EQ( g->getCache().saved_idx_size, 0 );
   EXPECT_EQ( g->getIndexCount(), 3u ) << "the list itself stays";
   delete g;
}

TEST( IndexedGeometry_TE, CopiesWarnTwiceAndMovesEmptyTheSource )
{
   IndexedGeometry_TE a = geometry( points( 4 ), std::vector< GLushort >{ 0, 1, 2, 2, 3, 0 } );
   a.setGLPrimType( GL_LINES );
   std::unique_ptr< IndexedGeometry_TE > copy;
   // Making the copy through make_unique keeps the copy constructor's printing inside the capture.
   const std::string said = captured( [&] { copy = std::make_unique< IndexedGeometry_TE >( a ); } );
   // Position 0 means the output begins with the warning.
   EXPECT_EQ( said.find( "WARNING: " ), 0u );
   EXPECT_THAT( said, HasSubstr( "A copy of IndexedGeometry_TE is being made - this is expensive if it happens each "
                                 "frame...\n" ) );
   // Searching again from position 1 finds a second warning.
   EXPECT_NE( said.find( "WARNING: ", 1 ), std::string::npos ) << "construction prints it twice";
   EXPECT_EQ( copy->getIndicesCopy(), a.getIndicesCopy() );
   EXPECT_EQ( copy->getGLPrimType(), static_cast< GLenum >( GL_LINES ) );
   EXPECT_EQ( copy->getIndexMemoryType(), static_cast< GLenum >( GL_UNSIGNED_SHORT ) );
   EXPECT_EQ( copy->getCache().saved_idx_ptr, listData( copy->getIndexListVariant() ) ) << "its own list";
   // The copy owns a separate index list, so the two cached pointers differ.
   EXPECT_NE( copy->getCache().saved_idx_ptr, a.getCache().saved_idx_ptr );

   // The source's data pointer is recorded before the move, so it can be compared with the
   // destination's afterwards.
   const void* indices = a.getCache().saved_idx_ptr;
   IndexedGeometry_TE moved( std::move( a ) );
   // An equal pointer shows that the vector's storage was handed over, not reallocated.
   EXPECT_EQ( moved.getCache().saved_idx_ptr, indices ) << "the list moved with its storage";
   EXPECT_EQ( moved.getCache().saved_idx_size, 6 );
   // The moved-from source is reset to a zero count and a null pointer, so it draws nothing.
   EXPECT_EQ( a.getCache().saved_idx_size, 0 );
   EXPECT_EQ( a.getCache().saved_idx_ptr, nullptr );
   // Going through a reference turns the next line into a self-move assignment, which must leave
   // the count at 6.
   IndexedGeometry_TE& self = moved;
   moved = std::move( self );
   EXPECT_EQ( moved.getCache().saved_idx_size, 6 ) << "moving onto itself changes nothing";
}

TEST( IndexedGeometry_TEIFace, HoldsByMoveForwardsAndCopiesThroughClone )
{
   // A default holder is empty and false in a boolean context. Its render and renderSelection
   // return without drawing.
   IndexedGeometry_TEIFace empty;
   EXPECT_FALSE( empty );
   EXPECT_TRUE( empty.empty() );
   empty.render(); // nothing held, nothing drawn
   empty.renderSelection( 1, 2, 3 );

   IndexedGeometry_TE g = geometry( points( 3 ), std::vector< GLubyte >{ 0, 1, 2 } );
   const void* indices = g.getCache().saved_idx_ptr;
   IndexedGeometry_TEIFace held;
   // Moving a geometry into the holder prints nothing, which shows the copy constructor, with its
   // warning, never ran.
   EXPECT_THAT( captured( [&] { held = IndexedGeometry_TEIFace( std::move( g ) ); } ), IsEmpty() ) << "no copy";
   ASSERT_TRUE( held );
   // The same data pointer shows that the held geometry is the moved one.
   EXPECT_EQ( held.get_erased_type< IndexedGeometry_TE >().getCache().saved_idx_ptr, indices );
   EXPECT_NE( held.get_if< IndexedGeometry_TE >(), nullptr );
   // get_if with a type other than the held one gives nullptr.
   EXPECT_EQ( held.get_if< int >(), nullptr );

   IndexedGeometry_TEIFace copy;
   // Copying the holder copies the geometry, so the copy warning appears and the copy gets new
   // storage.
   EXPECT_THAT( captured( [&] { copy = held; } ), HasSubstr( "A copy of IndexedGeometry_TE" ) );
   EXPECT_NE( copy.get_erased_type< IndexedGeometry_TE >().getCache().saved_idx_ptr, indices );
   // Moving the holder transfers the held geometry without copying and leaves the source empty.
   IndexedGeometry_TEIFace taken( std::move( held ) );
   EXPECT_TRUE( held.empty() );
   EXPECT_EQ( taken.get_erased_type< IndexedGeometry_TE >().getCache().saved_idx_ptr, indices );
}

TEST( MGLIndexedGeometry_TE, BoxSpansTheOriginAndThePositions )
{
   // A model with no geometry yet has a unit box centred on the origin and one skin.
   std::unique_ptr< MGLIndexedGeometry_TE > m( MGLIndexedGeometry_TE::New( nullptr ) );
   EXPECT_EQ( m->getBoundingBox().getMin(), Vector( -0.5f, -0.5f, -0.5f ) );
   EXPECT_EQ( m->getBoundingBox().getMax(), Vector( 0.5f, 0.5f, 0.5f ) );
   EXPECT_EQ( m->getSkins().size(), 1u );

   // Setting an empty holder leaves the previous box unchanged.
   m->setIndexedGeometry( IndexedGeometry_TEIFace() );
   EXPECT_EQ( m->getBoundingBox().getMax(), Vector( 0.5f, 0.5f, 0.5f ) ) << "an empty holder leaves the box";
   EXPECT_TRUE( m->getIndexedGeometry().empty() );

   struct Case
   {
      std::vector< Vector > verts;
      Vector min, max, fixed;
   };
   // The box always includes the origin: in the second case every position is at least 1, yet the
   // minimum is (0, 0, 0). The fixed point is the box centre: ((-1+4)/2, (-2+5)/2, (-3+6)/2) =
   // (1.5, 1.5, 1.5), and (0+2)/2 = 1 in the second case.
   const Case cases[] = {
      { { { -1, -2, -3 }, { 4, 5, 6 }, { 0, 0, 0 } }, { -1, -2, -3 }, { 4, 5, 6 }, { 1.5f, 1.5f, 1.5f } },
      { { { 1, 1, 1 }, { 2, 2, 2 }, { 1.5f, 2, 1 } }, { 0, 0, 0 }, { 2, 2, 2 }, { 1, 1, 1 } },
   };
   for( const Case& c : cases )
   {
      m->setIndexedGeometry( geometry( c.verts, std::vector< GLubyte >{ 0, 1, 2 } ) );
      EXPECT_EQ( m->getBoundingBox().getMin(), c.min );
      EXPECT_EQ( m->getBoundingBox().getMax(), c.max );
      EXPECT_EQ( m->getFixedPoint(), c.fixed );
   }
   // After the last case the box runs from 0 to 2 on each axis, so its extents are 2.
   EXPECT_EQ( m->getBoundingBox().getlxlylz(), Vector( 2, 2, 2 ) );
   EXPECT_EQ( m->getIndexedGeometryT< IndexedGeometry_TE >().getVertexCount(), 3u );
}

TEST( MGLIndexedGeometry_TE, RayQueryReadsTheGeometrysOwnLists )
{
   // Triangle A at z = 0, B at z = 2, C coinciding with B; then a triple with
   // an index beyond the positions and an incomplete one.
   std::unique_ptr< MGLIndexedGeometry_TE > m( MGLIndexedGeometry_TE::New( nullptr ) );
   // The output is preset to (7, 7, 7) so that a query which writes nothing leaves a recognisable
   // value.
   Vector out( 7, 7, 7 );
   // With no geometry set, the query fails straight away.
   EXPECT_EQ( m->getNearestPointWhereLineIntersectsMe( { 0.2f, 0.2f, 5 }, { 0.2f, 0.2f, -5 }, out, false, false,
                                                       nullptr, nullptr ),
              geoERROR )
      << "no geometry yet";
   // Positions 0 to 2 form triangle A at z = 0, and positions 3 to 5 form B at z = 2.
   const std::vector< Vector > verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 2 }, { 1, 0, 2 }, { 0, 1, 2 } };
   captured( [&] {
      // The 14 indices make the triangles (0,1,2), (3,4,5), the reversed copy (5,4,3), then
      // (0,1,9) with 9 beyond the six positions, and a trailing (0,1). The error the bad index
      // prints is swallowed. The cached count drops to 0 in that case, yet hits are still found
      // below, so the query reads the stored lists and not the draw cache.
      m->setIndexedGeometry( geometry( verts, std::vector< GLushort >{ 0, 1, 2, 3, 4, 5, 5, 4, 3, 0, 1, 9, 0, 1 } ) );
   } );
   // faceA is compIdxA: 3 for B and 0 for A, where for both the first index-list entry equals the
   // first vertex. For the tie at z = 2, the earlier triangle B wins over its reversed copy C.
   // With segment true, a segment ending at z = -1 misses A at z = 0; as a whole line it reaches
   // A. The point (0.9, 0.9) lies outside every triangle, because 0.9 + 0.9 > 1.
   const NyraTest::LineQueryCase cases[] = {
      { "from above: B, before the equally near C", { 0.2f, 0.2f, 5 }, { 0.2f, 0.2f, -5 }, true, geoSUCCESS,
        { 0.2f, 0.2f, 2 }, 3 },
      { "from below: A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, 5 }, true, geoSUCCESS, { 0.2f, 0.2f, 0 }, 0 },
      { "a segment ending before A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, -1 }, true, geoERROR, { 7, 7, 7 }, 99 },
      { "the line through it reaches A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, -1 }, false, geoSUCCESS,
        { 0.2f, 0.2f, 0 }, 0 },
      { "beside every triangle", { 0.9f, 0.9f, 5 }, { 0.9f, 0.9f, -5 }, false, geoERROR, { 7, 7, 7 }, 99 },
   };
   for( const auto& c : cases )
   {
      // The output is reset each case, so a miss is seen as (7, 7, 7) rather than as a previous
      // hit.
      out = Vector( 7, 7, 7 );
      // The face starts at 99 so that a miss visibly leaves it untouched.
      NyraGeometryRayVsFace face( 99, 99, 99 );
      EXPECT_EQ( m->getNearestPointWhereLineIntersectsMe( c.tail, c.head, out, c.segment, true, nullptr, &face ),
                 c.result )
         << c.what;
      EXPECT_EQ( out, c.hit ) << c.what;
      EXPECT_EQ( face.compIdxA, c.faceA ) << c.what;
      // No case reports tangent data, whether it hits or misses.
      EXPECT_FALSE( face.hasValidTangentData ) << c.what;
   }
}

TEST( MGLIndexedGeometry_TEDeath, CompositeListGettersAbort )
{
   std::unique_ptr< MGLIndexedGeometry_TE > m( MGLIndexedGeometry_TE::New( nullptr ) );
   // Both composite getters print a message naming the model class and then terminate.
   NYRA_EXPECT_DEATH_STDOUT( m->getCompositeVertexList(),
                             "getCompositeVertexList\\(\\.\\.\\.\\) is being called on MGLIndexedGeometry_TE class" );
   NYRA_EXPECT_DEATH_STDOUT( m->getCompositeIndexList(),
                             "getCompositeIndexList\\(\\.\\.\\.\\) is being called on MGLIndexedGeometry_TE class" );
}
