// Render data generation: record layouts, index types, flat and smooth
// normals, tangents, normal lines and the no-normal topologies. CPU only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include "ModelMeshRenderDataGenerator.h"

using namespace Nyra;
using ::testing::HasSubstr;

namespace
{

// A position list and a triangle index list as plain vectors; fill copies them into a generator,
// and the reference algorithm reads them directly.
struct Mesh
{
   std::vector< Vector > verts;
   std::vector< uint32_t > idx;
};

// Owns the arrays of one generated render data for the length of a test.
struct Generated
{
   // Holds one generate() result; the destructor frees its CPU and GPU arrays, and copying is
   // deleted so that they are freed only once.
   explicit Generated( ModelMeshRenderData&& r ) : rd( r ) {}
   ~Generated() { rd.destroyAllCPUSideAndGPUSideData(); }
   Generated( const Generated& ) = delete;
   Generated& operator=( const Generated& ) = delete;

   // Records are interleaved stride bytes apart, so record k starts at k * stride; with stride 47,
   // record 1 starts at byte 47.
   const unsigned char* record( size_t k ) const
   {
      return static_cast< const unsigned char* >( rd.getVAVtx() ) + k * rd.getVtxStride();
   }
   // Copies out of the byte buffer with memcpy, because a record can start at an odd address
   // (stride 47) where reading through a float pointer would be misaligned.
   Vector vec3( size_t k, uint32_t offset ) const
   {
      float f[3];
      std::memcpy( f, record( k ) + offset, sizeof( f ) );
      return Vector( f[0], f[1], f[2] );
   }
   Vector position( size_t k ) const { return vec3( k, rd.getVertsOffset() ); }
   Vector normal( size_t k ) const { return vec3( k, rd.getNormalsOffset() ); }
   // Reads entry i with the width of the render data's index type; any type other than a byte or a
   // short is read as 32-bit.
   uint32_t index( size_t i ) const
   {
      switch( rd.getIdxMemType() )
      {
         case GL_UNSIGNED_BYTE: return static_cast< const uint8_t* >( rd.getVAIdx() )[i];
         case GL_UNSIGNED_SHORT: return static_cast< const uint16_t* >( rd.getVAIdx() )[i];
         default: return static_cast< const uint32_t* >( rd.getVAIdx() )[i];
      }
   }

   ModelMeshRenderData rd;
};

// Replaces the generator's positions and indices with the mesh's.
void fill( ModelMeshRenderDataGenerator& g, const Mesh& m )
{
   *g.getVerts() = m.verts;
   *g.getIndicies() = m.idx;
}

// A cube of 8 shared corners, 12 triangles wound counter-clockwise seen from
// outside. Corner 6 = (1, 1, 1) is used by one triangle of each of its three
// faces; corner 0 = (-1, -1, -1) by both triangles of the -Z face and one of
// each of -X and -Y.
Mesh cube()
{
   Mesh m;
   m.verts = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 },
               { -1, -1, 1 },  { 1, -1, 1 },  { 1, 1, 1 },  { -1, 1, 1 } };
   // Each quad is split along its q0 to q2 diagonal into (q0, q1, q2) and (q0, q2, q3): 6 faces
   // make 12 triangles and 36 indices.
   const uint32_t quads[6][4] = { { 2, 6, 5, 1 }, { 4, 7, 3, 0 }, { 7, 6, 2, 3 },
                                  { 1, 5, 4, 0 }, { 5, 6, 7, 4 }, { 0, 3, 2, 1 } };
   for( const auto& q : quads )
      m.idx.insert( m.idx.end(), { q[0], q[1], q[2], q[0], q[2], q[3] } );
   return m;
}

// Compares component by component within tol, and prints both vectors to 7 digits on failure.
void expectNear( const Vector& a, const Vector& b, float tol = 1e-6f )
{
   EXPECT_NEAR( a.x, b.x, tol ) << a.toString( 7 ) << " vs " << b.toString( 7 );
   EXPECT_NEAR( a.y, b.y, tol ) << a.toString( 7 ) << " vs " << b.toString( 7 );
   EXPECT_NEAR( a.z, b.z, tol ) << a.toString( 7 ) << " vs " << b.toString( 7 );
}

// Compares the vectors' bytes, which is stricter than == on floats: 0 and -0 differ, and any
// difference in the last bit fails.
bool bitEqual( const Vector& a, const Vector& b )
{
   return std::memcmp( &a, &b, sizeof( Vector ) ) == 0;
}

// Smooth normals exactly as the per-vertex lists and the ordered position map
// of the straightforward algorithm make them (the reference for the hashed one).
std::vector< Vector > referenceSmoothNormals( const Mesh& m )
{
   // Keeps one list of face normals per vertex index. Each triangle's normal comes from its two
   // edges leaving p0, each normalised before the cross product, and the product is normalised
   // again.
   std::vector< std::vector< Vector > > faceNormals( m.verts.size() );
   for( size_t t = 0; t + 2 < m.idx.size(); t += 3 )
   {
      const Vector &p0 = m.verts[m.idx[t]], &p1 = m.verts[m.idx[t + 1]], &p2 = m.verts[m.idx[t + 2]];
      Vector e1 = p1 - p0;
      e1.normalize();
      Vector e2 = p2 - p0;
      e2.normalize();
      Vector n = e1.crossProduct( e2 );
      n.normalize();
      for( int c = 0; c < 3; ++c )
         faceNormals[m.idx[t + c]].push_back( n );
   }
   // Groups vertex indices by exact position in an ordered map, so vertices sharing a position
   // pool their faces; vertices used by no triangle join no group.
   std::map< Vector, std::vector< uint32_t > > groups;
   for( uint32_t v = 0; v < m.verts.size(); ++v )
      if( !faceNormals[v].empty() )
         groups[m.verts[v]].push_back( v );
   std::vector< Vector > out( m.verts.size() );
   for( uint32_t v = 0; v < m.verts.size(); ++v )
   {
      // Vertices that no triangle uses are left default-constructed in out.
      if( faceNormals[v].empty() )
         continue;
      Vector s;
      size_t c = 0;
      // Sums every face normal of every vertex at this position, in map order, then divides by
      // their count before normalising; the bit-for-bit comparison depends on this order of
      // operations. For example, two zero normals from a degenerate triangle plus one (0, 0, 1)
      // give (0, 0, 1/3), which normalises to (0, 0, 1).
      for( uint32_t u : groups[m.verts[v]] )
         for( const Vector& n : faceNormals[u] )
         {
            s += n;
            ++c;
         }
      s = s / static_cast< float >( c );
      s.normalize();
      out[v] = s;
   }
   return out;
}

} // namespace

TEST( ModelMeshRenderDataGenerator, RecordLayoutsArePackedInFieldOrder )
{
   struct Case
   {
      const char* name;
      MESH_SHADING_TYPE shading;
      std::vector< GLuint > texTargets;
      bool tangent;
      GLenum colorChannels; // 0: no colours
      std::vector< uint32_t > texOffsets;
      std::vector< uint32_t > attrOffsets;
      uint32_t normalsOffset, colorsOffset;
      int32_t stride;
   };
   // Field sizes in bytes: position 12, normal 12, a 2D set 8, a 3D set 12, a 1D set 4, a vec3
   // attribute 12, RGB 3 and RGBA 4. In the first case the normals sit at 12, the texture at 24,
   // the tangent at 32 and the colours at 44, giving a stride of 44 + 3 = 47. An offset of 0 for
   // normals or colours means the field is absent.
   const Case cases[] = {
      { "smooth, 2D set, tangent, RGB", mstSMOOTH, { GL_TEXTURE_2D }, true, GL_RGB, { 24 }, { 32 }, 12, 44, 47 },
      { "none, positions only", mstNONE, {}, false, 0, {}, {}, 0, 0, 12 },
      { "flat, 2D set, RGBA", mstFLAT, { GL_TEXTURE_2D }, false, GL_RGBA, { 24 }, {}, 12, 32, 36 },
      { "smooth, 3D then 1D set", mstSMOOTH, { GL_TEXTURE_3D, GL_TEXTURE_1D }, false, 0, { 24, 36 }, {}, 12, 0, 40 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      ModelMeshRenderDataGenerator g;
      fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } } );
      for( GLuint target : c.texTargets )
         g.getTexCoords()->push_back( { std::vector< nyraTexture4f >( 3, nyraTexture4f( 0, 0, 0, 0 ) ), target } );
      if( c.tangent )
         g.getAttributes()->emplace_back( "tangent", atVEC3 );
      if( c.colorChannels != 0 )
      {
         g.setNumColorChannels( c.colorChannels );
         g.getColors()->assign( 3, nyraColor4ub() );
      }
      // Computes only the layout for this shading type, without generating any records.
      g.generateOffsets( c.shading );
      EXPECT_EQ( g.getVertsOffset(), 0u );
      EXPECT_EQ( g.getNormalsOffset(), c.normalsOffset );
      EXPECT_EQ( g.getTexCoordsOffset(), c.texOffsets );
      EXPECT_EQ( g.getAttributesOffset(), c.attrOffsets );
      EXPECT_EQ( g.getColorsOffset(), c.colorsOffset );
      EXPECT_EQ( g.getStride(), c.stride );
   }
}

TEST( ModelMeshRenderDataGenerator, SmoothRecordCarriesEveryFieldAtItsOffset )
{
   // Stride 47: the second record starts at byte 47, not at an aligned address.
   ModelMeshRenderDataGenerator g;
   fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } } );
   // For a 2D set only u and v are stored, 8 bytes at offset 24.
   g.getTexCoords()->push_back(
      { { nyraTexture4f( 0, 0, 9, 9 ), nyraTexture4f( 1, 0, 9, 9 ), nyraTexture4f( 0, 1, 9, 9 ) }, GL_TEXTURE_2D } );
   *g.getColors() = { nyraColor4ub( 10, 20, 30, 40 ), nyraColor4ub( 50, 60, 70, 80 ), nyraColor4ub( 1, 2, 3, 4 ) };
   g.useTangents = true;
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );

   ASSERT_EQ( r.rd.getVtxStride(), 47 );
   EXPECT_EQ( r.rd.getAttributesNameToIndex().at( "tangent" ), 0u );
   EXPECT_EQ( r.rd.getAttributesType(), std::vector< GLSLAttributeType >{ atVEC3 } );
   EXPECT_TRUE( r.rd.isUsingColorsArray() );
   EXPECT_EQ( r.position( 1 ), Vector( 1, 0, 0 ) );
   // (1, 0, 0) x (0, 1, 0) = (0, 0, 1) is the triangle's normal.
   expectNear( r.normal( 1 ), Vector( 0, 0, 1 ) );
   float uv[2];
   std::memcpy( uv, r.record( 1 ) + 24, sizeof( uv ) );
   EXPECT_EQ( uv[0], 1.0f );
   EXPECT_EQ( uv[1], 0.0f );
   expectNear( r.vec3( 1, 32 ), Vector( 1, 0, 0 ) ); // u grows along +X
   // Colours take 3 bytes: no channel count is set and the stride leaves room for 3, so the alpha
   // values 40 and 80 are not in the record.
   const unsigned char* color = r.record( 1 ) + 44;
   EXPECT_EQ( color[0], 50 );
   EXPECT_EQ( color[1], 60 );
   EXPECT_EQ( color[2], 70 );
   EXPECT_EQ( r.position( 2 ), Vector( 0, 1, 0 ) );
}

TEST( ModelMeshRenderDataGenerator, IndexTypeFitsCountAndLargestIndex )
{
   struct Case
   {
      size_t count;
      uint64_t maxIndex;
      GLenum type;
   };
   // A byte list needs both the count and the largest index at most 254, and a short list both at
   // most 65534. An int list needs a count of at most 4294967294, and past that the call answers
   // GL_OUT_OF_MEMORY. For example, 3 indices reaching 255 already need shorts.
   const Case cases[] = {
      { 0, 0, GL_UNSIGNED_BYTE },         { 254, 253, GL_UNSIGNED_BYTE },
      { 255, 254, GL_UNSIGNED_SHORT },    { 65534, 65533, GL_UNSIGNED_SHORT },
      { 65535, 65534, GL_UNSIGNED_INT },  { 3, 254, GL_UNSIGNED_BYTE },
      { 3, 255, GL_UNSIGNED_SHORT },      { 3, 65535, GL_UNSIGNED_INT },
      { 4294967294ull, 7, GL_UNSIGNED_INT }, { 4294967295ull, 7, GL_OUT_OF_MEMORY },
   };
   for( const Case& c : cases )
      EXPECT_EQ( ModelMeshRenderDataGenerator::chooseIndexType( c.count, c.maxIndex ), c.type )
         << c.count << " indices up to " << c.maxIndex;
}

TEST( ModelMeshRenderDataGenerator, GeneratedIndexArraysUseTheirThresholds )
{
   // Point lists of n indices over n vertices, drawn without normals.
   for( const auto& [n, type] : std::vector< std::pair< size_t, GLenum > >{
           { 254, GL_UNSIGNED_BYTE }, { 255, GL_UNSIGNED_SHORT }, { 65534, GL_UNSIGNED_SHORT }, { 65535, GL_UNSIGNED_INT } } )
   {
      ModelMeshRenderDataGenerator g;
      g.setIndexTopology( GL_POINTS );
      for( size_t i = 0; i < n; ++i )
      {
         g.getVerts()->push_back( Vector( static_cast< float >( i ), 0, 0 ) );
         // The indices are reversed, so the first is n - 1 and the last is 0, which checks that
         // the largest value survives in the chosen type.
         g.getIndicies()->push_back( static_cast< uint32_t >( n - 1 - i ) );
      }
      Generated r( g.generate( mstNONE, GL_POINTS ) );
      EXPECT_EQ( r.rd.getIdxMemType(), type ) << n;
      EXPECT_EQ( r.rd.getIdxSize(), static_cast< GLsizei >( n ) );
      EXPECT_EQ( r.index( 0 ), n - 1 );
      EXPECT_EQ( r.index( n - 1 ), 0u );
      EXPECT_EQ( r.rd.getNormalVAIdx(), nullptr );
      EXPECT_EQ( r.rd.getNormalIdxSize(), 0 );
   }

   // Normal-line indices follow their own count, 2 per vertex.
   for( const auto& [v, type] :
        std::vector< std::pair< uint32_t, GLenum > >{ { 127, GL_UNSIGNED_BYTE }, { 128, GL_UNSIGNED_SHORT } } )
   {
      ModelMeshRenderDataGenerator g;
      // Points on the unit circle 0.01 rad apart are all distinct, and the fan (0, i, i + 1) uses
      // every vertex.
      for( uint32_t i = 0; i < v; ++i )
         g.getVerts()->push_back( Vector( std::cos( 0.01f * i ), std::sin( 0.01f * i ), 0 ) );
      for( uint32_t i = 1; i + 1 < v; ++i )
         g.getIndicies()->insert( g.getIndicies()->end(), { 0, i, i + 1 } );
      Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
      // Normal lines have 2 line vertices and 2 indices per mesh vertex: 127 vertices give 254
      // indices, still bytes, while 128 give 256, which need shorts.
      EXPECT_EQ( r.rd.getNormalIdxSize(), static_cast< GLsizei >( 2 * v ) );
      EXPECT_EQ( r.rd.getNormalVtxSize(), static_cast< GLsizei >( 2 * v ) );
      EXPECT_EQ( r.rd.getNormalIdxMemType(), type ) << v;
   }
}

TEST( ModelMeshRenderDataGenerator, FewIndicesNamingAHighVertexKeepTheirValues )
{
   // Three indices, the last naming vertex 299: a byte would store 43.
   ModelMeshRenderDataGenerator g;
   for( int i = 0; i < 300; ++i )
      g.getVerts()->push_back( Vector( static_cast< float >( i ), static_cast< float >( i % 7 ), 0 ) );
   *g.getIndicies() = { 0, 1, 299 };
   // Both the no-normal path and the smooth path pick the type from the largest index as well as
   // from the count: there are only 3 indices, but 299 > 254, so shorts are used.
   for( MESH_SHADING_TYPE s : { mstNONE, mstSMOOTH } )
   {
      Generated r( g.generate( s, GL_TRIANGLES ) );
      EXPECT_EQ( r.rd.getIdxMemType(), static_cast< GLenum >( GL_UNSIGNED_SHORT ) );
      EXPECT_EQ( r.index( 2 ), 299u );
   }
}

TEST( ModelMeshRenderDataGenerator, FlatCubeDuplicatesSharedCornersAndRestoresItsLists )
{
   const Mesh m = cube();
   ModelMeshRenderDataGenerator g;
   fill( g, m );
   // The flat output has stride 24 (position and normal) and one vertex per index.
   Generated r( g.generate( mstFLAT, GL_TRIANGLES ) );

   ASSERT_EQ( r.rd.getVtxSize(), 36 );
   ASSERT_EQ( r.rd.getIdxSize(), 36 );
   EXPECT_EQ( r.rd.getVtxStride(), 24 );
   std::vector< uint32_t > seen;
   for( size_t i = 0; i < 36; ++i )
   {
      const uint32_t v = r.index( i );
      seen.push_back( v );
      // Same corner as before, and the normal of its own face.
      EXPECT_EQ( r.position( v ), m.verts[m.idx[i]] );
      // Triangle t = i / 3 of the input, whose normal comes from the edges p1 - p0 and p2 - p0.
      const size_t t = i / 3;
      const Vector expected = ( m.verts[m.idx[3 * t + 1]] - m.verts[m.idx[3 * t]] )
                                 .crossProduct( m.verts[m.idx[3 * t + 2]] - m.verts[m.idx[3 * t]] )
                                 .normalizeMe();
      expectNear( r.normal( v ), expected );
      // The cube's faces are axis-aligned, so each expected normal is a unit axis whose absolute
      // components sum to 1.
      EXPECT_NEAR( std::fabs( expected.x ) + std::fabs( expected.y ) + std::fabs( expected.z ), 1.0f, 1e-6f );
   }
   std::sort( seen.begin(), seen.end() );
   // All 36 index values are distinct, so no two triangle corners share a vertex.
   EXPECT_EQ( std::unique( seen.begin(), seen.end() ), seen.end() ) << "an index value repeats";
   for( uint32_t v = 0; v < 8; ++v )
      EXPECT_EQ( r.position( v ), m.verts[v] ) << "the originals keep their place";

   // After the flat generation, the generator's own lists are back to the input.
   EXPECT_EQ( *g.getVerts(), m.verts );
   EXPECT_EQ( *g.getIndicies(), m.idx );
}

TEST( ModelMeshRenderDataGenerator, SmoothCubeCornersAverageEveryFaceUseEqually )
{
   ModelMeshRenderDataGenerator g;
   fill( g, cube() );
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   // Smooth shading keeps the 8 shared vertices and the 36 indices.
   ASSERT_EQ( r.rd.getVtxSize(), 8 );
   EXPECT_EQ( r.rd.getIdxSize(), 36 );
   // Corner 6 gets one triangle from each of +X, +Y and +Z, giving (1, 1, 1) / 3, which normalises
   // to (1, 1, 1) / √3. Corner 0 sums -Z twice with -X and -Y, giving (-1, -1, -2) / 4, which
   // normalises to (-1, -1, -2) / √6.
   expectNear( r.normal( 6 ), Vector( 1, 1, 1 ) / std::sqrt( 3.0f ) );
   // Two uses of the -Z face and one of -X and -Y each.
   expectNear( r.normal( 0 ), Vector( -1, -1, -2 ) / std::sqrt( 6.0f ) );
}

TEST( ModelMeshRenderDataGenerator, SmoothNormalsEqualThoseOfTheOrderedMapAlgorithm )
{
   // A bumpy grid whose rows are split by a seam of duplicated vertices, with
   // degenerate triangles, unreferenced vertices and shuffled triangles. Grid
   // steps of 1/4 keep every coordinate exact, so the position order is a
   // proper ordering and both algorithms must agree bit for bit.
   std::mt19937 rng( 7 );
   // The fixed seed keeps the grid, the shuffle and therefore the expected normals the same on
   // every run; the bumps run from -0.5 to 0.5 in steps of 0.25.
   std::uniform_int_distribution< int > bump( -2, 2 );
   Mesh m;
   // A grid of 25 x 25 vertices, with 24 x 24 cells of two triangles each.
   const int n = 24;
   auto at = [&]( int i, int j ) { return static_cast< uint32_t >( i * ( n + 1 ) + j ); };
   for( int i = 0; i <= n; ++i )
      for( int j = 0; j <= n; ++j )
         m.verts.push_back( Vector( 0.25f * j - 3, 0.25f * i - 3, 0.25f * bump( rng ) ) );
   // (n + 1)^2 = 625, so the seam copies take indices 625..649 and the loose vertex takes 650.
   const uint32_t seamBase = static_cast< uint32_t >( m.verts.size() );
   for( int j = 0; j <= n; ++j )
      m.verts.push_back( m.verts[at( n / 2, j )] ); // same positions, other indices
   m.verts.push_back( Vector( 100, 100, 100 ) );   // referenced by nothing
   std::vector< std::array< uint32_t, 3 > > tris;
   for( int i = 0; i < n; ++i )
      for( int j = 0; j < n; ++j )
      {
         uint32_t a = at( i, j ), b = at( i, j + 1 ), c = at( i + 1, j + 1 ), d = at( i + 1, j );
         // In row 12 the cells' lower corners come from the seam copies, so those positions are
         // reached through two index sets and smooth shading has to merge them by position.
         if( i == n / 2 )
         {
            a = seamBase + j;
            b = seamBase + j + 1;
         }
         tris.push_back( { a, b, c } );
         tris.push_back( { a, c, d } );
      }
   tris.push_back( { 5, 5, 6 } ); // degenerate
   // Shuffling changes the order in which faces are met, and the generated normals must still
   // match bit for bit.
   std::shuffle( tris.begin(), tris.end(), rng );
   for( const auto& t : tris )
      m.idx.insert( m.idx.end(), t.begin(), t.end() );

   ModelMeshRenderDataGenerator g;
   fill( g, m );
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   const std::vector< Vector > expected = referenceSmoothNormals( m );
   // Smooth shading keeps one output vertex per input vertex, including the seam copies and the
   // loose one.
   ASSERT_EQ( r.rd.getVtxSize(), static_cast< GLsizei >( m.verts.size() ) );
   for( size_t v = 0; v < m.verts.size(); ++v )
      EXPECT_TRUE( bitEqual( r.normal( v ), expected[v] ) )
         << "vertex " << v << ": " << r.normal( v ).toString( 9 ) << " vs " << expected[v].toString( 9 );
   // The seam's duplicates carry their originals' normals; the loose vertex has none.
   for( int j = 0; j <= n; ++j )
      EXPECT_TRUE( bitEqual( r.normal( seamBase + j ), r.normal( at( n / 2, j ) ) ) );
   EXPECT_TRUE( bitEqual( r.normal( m.verts.size() - 1 ), Vector( 0, 0, 0 ) ) );
}

TEST( ModelMeshRenderDataGenerator, SmoothMergesOnlyExactlyEqualPositions )
{
   // Two triangles meeting along an edge at a right angle, each with its own
   // copies of the edge; the second edge copy is moved by 1e-4 in z on one end.
   Mesh m;
   // Vertices 0 and 3 share (0, 0, 0) exactly and merge: +Z plus +X normalises to (1, 0, 1) / √2.
   // Vertex 4 is 1e-4 away from vertex 2's (0, 1, 0), so the two do not merge: vertex 2 keeps +Z
   // and vertex 4 keeps its own triangle's normal.
   m.verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 },       // in z = 0, normal +Z
               { 0, 0, 0 }, { 0, 1, 1e-4f }, { 0, 0, 1 } }; // in x = 0, normal +X (about)
   m.idx = { 0, 1, 2, 3, 4, 5 };
   ModelMeshRenderDataGenerator g;
   fill( g, m );
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   EXPECT_TRUE( bitEqual( r.normal( 0 ), r.normal( 3 ) ) );
   expectNear( r.normal( 0 ), Vector( 1, 0, 1 ) / std::sqrt( 2.0f ), 1e-3f );
   expectNear( r.normal( 2 ), Vector( 0, 0, 1 ) );
   expectNear( r.normal( 4 ), Vector( 1, 0, 0 ), 1e-3f );
}

TEST( ModelMeshRenderDataGenerator, DegenerateTrianglesGiveZeroNormals )
{
   // Triangle 0 is degenerate; triangle 1 is a proper one sharing vertex 1's position.
   Mesh m;
   // Triangle 0 is (0, 0, 0) with (1, 0, 0) twice, so it has zero area. Triangle 1 is (1, 0, 0),
   // (2, 0, 0), (1, 1, 0), whose normal is (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
   m.verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 1, 0 } };
   m.idx = { 0, 1, 2, 3, 4, 5 };
   {
      ModelMeshRenderDataGenerator g;
      fill( g, m );
      Generated r( g.generate( mstFLAT, GL_TRIANGLES ) );
      for( size_t v : { 0, 1, 2 } )
      {
         EXPECT_EQ( r.normal( v ), Vector( 0, 0, 0 ) );
         float line[8];
         // Each normal-line vertex takes 16 bytes, so vertex v's line starts at byte 32 * v.
         // Floats 0..2 are the base and floats 4..6 are the tip, and a zero normal makes the two
         // equal.
         std::memcpy( line, static_cast< const unsigned char* >( r.rd.getNormalVAVtx() ) + 32 * v, sizeof( line ) );
         EXPECT_EQ( Vector( line[0], line[1], line[2] ), Vector( line[4], line[5], line[6] ) ) << "zero length";
      }
      expectNear( r.normal( 3 ), Vector( 0, 0, 1 ) );
   }
   {
      ModelMeshRenderDataGenerator g;
      fill( g, m );
      Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
      EXPECT_EQ( r.normal( 0 ), Vector( 0, 0, 0 ) ) << "used only by the degenerate triangle";
      // Position (1, 0, 0): two zero normals and one +Z count in the divisor;
      // the normalisation then makes it unit length again.
      expectNear( r.normal( 1 ), Vector( 0, 0, 1 ) );
      // Vertices 1, 2 and 3 share a position, so all three get the same merged normal, bit for
      // bit.
      EXPECT_TRUE( bitEqual( r.normal( 1 ), r.normal( 3 ) ) );
   }
}

TEST( ModelMeshRenderDataGenerator, NormalLinesRunFromEachVertexAlongItsNormal )
{
   ModelMeshRenderDataGenerator g;
   fill( g, { { { 1, 2, 3 }, { 2, 2, 3 }, { 1, 3, 3 } }, { 0, 1, 2 } } );
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   EXPECT_EQ( r.rd.getNormalVtxStride(), 16 );
   const unsigned char* lines = static_cast< const unsigned char* >( r.rd.getNormalVAVtx() );
   const unsigned char yellow[4] = { 255, 255, 0, 255 };
   float base[3], tip[3];
   // Each line vertex is 3 position floats followed by 4 colour bytes at offset 12, 16 bytes in
   // all; the base starts at byte 0 and the tip at byte 16.
   std::memcpy( base, lines, sizeof( base ) );
   std::memcpy( tip, lines + 16, sizeof( tip ) );
   EXPECT_EQ( Vector( base[0], base[1], base[2] ), Vector( 1, 2, 3 ) );
   // The tip is the base plus the unit normal: (1, 2, 3) + (0, 0, 1) = (1, 2, 4).
   EXPECT_EQ( Vector( tip[0], tip[1], tip[2] ), Vector( 1, 2, 4 ) );
   EXPECT_EQ( std::memcmp( lines + 12, yellow, 4 ), 0 );
   EXPECT_EQ( std::memcmp( lines + 28, yellow, 4 ), 0 );
   const uint8_t* idx = static_cast< const uint8_t* >( r.rd.getNormalVAIdx() );
   // The line indices run 0..5 as bytes, two per vertex in order.
   for( int i = 0; i < 6; ++i )
      EXPECT_EQ( idx[i], i );
   EXPECT_EQ( r.rd.getNormalIdxMemType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
}

TEST( ModelMeshRenderDataGenerator, NoNormalTopologiesPassOrReplaceTheIndexList )
{
   const Mesh quad{ { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 } };
   {
      ModelMeshRenderDataGenerator g;
      fill( g, quad );
      // GL_POINTS replaces the six triangle indices with one per vertex, 0..3, and leaves the
      // generator's own list as it was.
      Generated r( g.generate( mstNONE, GL_POINTS ) );
      ASSERT_EQ( r.rd.getIdxSize(), 4 );
      for( uint32_t i = 0; i < 4; ++i )
         EXPECT_EQ( r.index( i ), i );
      EXPECT_EQ( r.rd.getNormalVAVtx(), nullptr );
      EXPECT_EQ( r.rd.getNormalsOffset(), 0u );
      EXPECT_EQ( r.rd.getVtxStride(), 12 );
      EXPECT_EQ( *g.getIndicies(), quad.idx );
   }
   {
      ModelMeshRenderDataGenerator g;
      fill( g, quad );
      // A line loop passes the six given indices through unchanged.
      Generated r( g.generate( mstNONE, GL_LINE_LOOP ) );
      ASSERT_EQ( r.rd.getIdxSize(), 6 );
      for( size_t i = 0; i < 6; ++i )
         EXPECT_EQ( r.index( i ), quad.idx[i] );
   }
}

TEST( ModelMeshRenderDataGenerator, TangentsFollowTheTextureUDirection )
{
   ModelMeshRenderDataGenerator g;
   // u runs along +Y on this quad.
   fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 } } );
   // u is 0 at y = 0 and 1 at y = 1 whatever x is, so the tangent is +Y at every vertex.
   g.getTexCoords()->push_back( { { nyraTexture4f( 0, 0, 0, 0 ), nyraTexture4f( 0, 1, 0, 0 ),
                                    nyraTexture4f( 1, 1, 0, 0 ), nyraTexture4f( 1, 0, 0, 0 ) },
                                  GL_TEXTURE_2D } );
   g.useTangents = true;
   for( MESH_SHADING_TYPE s : { mstSMOOTH, mstFLAT } )
   {
      Generated r( g.generate( s, GL_TRIANGLES ) );
      ASSERT_EQ( r.rd.getAttributesOffset().size(), 1u );
      for( GLsizei v = 0; v < r.rd.getVtxSize(); ++v )
         expectNear( r.vec3( v, r.rd.getAttributesOffset()[0] ), Vector( 0, 1, 0 ) );
   }
}

TEST( ModelMeshRenderDataGenerator, CollinearTextureCoordinatesGiveAFiniteTangent )
{
   ModelMeshRenderDataGenerator g;
   const Vector p0( 0, 0, 0 ), p1( 2, 0, 0 ), p2( 0, 1, 0 );
   // All three coordinates equal, and three on one line.
   for( const auto& t : std::vector< std::array< Vector, 3 > >{ { Vector( 0.5f, 0.5f, 0 ), Vector( 0.5f, 0.5f, 0 ),
                                                                   Vector( 0.5f, 0.5f, 0 ) },
                                                                 { Vector( 0, 0, 0 ), Vector( 1, 1, 0 ),
                                                                   Vector( 2, 2, 0 ) } } )
   {
      // These coordinates give no usable u direction, being all equal or all on one line, so the
      // SQPA form falls back to the first edge p1 - p0 = (2, 0, 0), normalised to (1, 0, 0).
      const Vector sqpa = g.calculateTangentVectorSQPA( p0, p1, p2, t[0], t[1], t[2] );
      expectNear( sqpa, Vector( 1, 0, 0 ) ); // the first edge's direction
      // Here the edge form is only required to stay finite, not to match the fallback.
      const Vector edges = g.calculateTangentVector( p1 - p0, p2 - p0, t[1] - t[0], t[2] - t[0] );
      EXPECT_TRUE( std::isfinite( edges.x ) && std::isfinite( edges.y ) && std::isfinite( edges.z ) );
   }
   // A degenerate face with collinear coordinates still gives a unit vector.
   const Vector d = g.calculateTangentVectorSQPA( p0, p0, p0, Vector(), Vector(), Vector() );
   // Even with no edge to fall back on, the result is (1, 0, 0).
   EXPECT_EQ( d, Vector( 1, 0, 0 ) );

   // Through a whole smooth generation: finite tangents in the records.
   fill( g, { { p0, p1, p2 }, { 0, 1, 2 } } );
   g.getTexCoords()->push_back( { std::vector< nyraTexture4f >( 3, nyraTexture4f( 0.5f, 0.5f, 0, 0 ) ), GL_TEXTURE_2D } );
   g.useTangents = true;
   // With every coordinate equal, the tangent in each record equals the (1, 0, 0) fallback.
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   for( int v = 0; v < 3; ++v )
      expectNear( r.vec3( v, r.rd.getAttributesOffset()[0] ), Vector( 1, 0, 0 ) );
}

TEST( ModelMeshRenderDataGenerator, TangentAttributeStaysOnePerVertexAcrossGenerations )
{
   // A flat generation duplicates vertices; the tangent attribute it leaves
   // must not be longer than the mesh, or the next generation writes past
   // its vertex array (caught by the address sanitizer build).
   ModelMeshRenderDataGenerator g;
   fill( g, cube() );
   std::vector< nyraTexture4f > uv;
   for( const Vector& v : *g.getVerts() )
      uv.emplace_back( 0.5f * ( v.x + 1 ), 0.5f * ( v.y + v.z + 2 ), 0, 0 );
   g.getTexCoords()->push_back( { uv, GL_TEXTURE_2D } );
   g.useTangents = true;
   // Flat, smooth, flat again, then none. After each run there must be exactly one tangent
   // attribute with 8 elements, one per mesh vertex, even after a flat run has produced 36
   // vertices.
   for( MESH_SHADING_TYPE s : { mstFLAT, mstSMOOTH, mstFLAT, mstNONE } )
   {
      Generated r( g.generate( s, GL_TRIANGLES ) );
      ASSERT_EQ( g.getAttributes()->size(), 1u ) << "one tangent attribute, refreshed";
      EXPECT_EQ( g.getAttributes()->at( 0 ).getElements().size(), 8u );
      EXPECT_EQ( r.rd.getAttributesOffset().size(), 1u );
   }
}

TEST( ModelMeshRenderDataGenerator, FlatShadingDuplicatesExtraAttributesWithTheirVertices )
{
   ModelMeshRenderDataGenerator g;
   fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 } } );
   // Not a tangent: vertex v carries (v, 10, 20), so each record shows which input vertex it came
   // from.
   GLSLAttributeArray weights( "weight", atVEC3 );
   for( int v = 0; v < 4; ++v )
      weights.addElement( Vector( static_cast< float >( v ), 10, 20 ) );
   g.getAttributes()->push_back( weights );
   Generated r( g.generate( mstFLAT, GL_TRIANGLES ) );
   ASSERT_EQ( r.rd.getVtxSize(), 6 );
   const uint32_t offset = r.rd.getAttributesOffset()[0];
   // The input vertex behind each of the 6 indices, from the triangles (0, 1, 2) and (0, 2, 3).
   const uint32_t origin[6] = { 0, 1, 2, 0, 2, 3 };
   for( size_t i = 0; i < 6; ++i )
      EXPECT_EQ( r.vec3( r.index( i ), offset ), Vector( static_cast< float >( origin[i] ), 10, 20 ) ) << i;
   // After the flat run, the generator's attribute still has its 4 elements.
   EXPECT_EQ( g.getAttributes()->at( 0 ).getElements().size(), 4u );
}

TEST( ModelMeshRenderDataGenerator, UseTangentsWithoutTextureCoordinatesMakesNoTangent )
{
   for( MESH_SHADING_TYPE s : { mstSMOOTH, mstFLAT } )
   {
      ModelMeshRenderDataGenerator g;
      fill( g, cube() );
      g.useTangents = true;
      Generated r( g.generate( s, GL_TRIANGLES ) );
      EXPECT_TRUE( g.getAttributes()->empty() );
      EXPECT_TRUE( r.rd.getAttributesOffset().empty() );
      // A stride of 24 holds only position and normal, with no tangent field.
      EXPECT_EQ( r.rd.getVtxStride(), 24 );
   }
}

TEST( ModelMeshRenderDataGenerator, AnIndexPastTheVertexListGeneratesNothing )
{
   ModelMeshRenderDataGenerator g;
   // Index 3 names a fourth vertex where only three exist.
   fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 3 } } );
   testing::internal::CaptureStdout();
   Generated r( g.generate( mstSMOOTH, GL_TRIANGLES ) );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "index 3 is out of range of the 3 vertices" ) );
   // Nothing is generated: there is no vertex array and the counts are zero, with no partial
   // result.
   EXPECT_EQ( r.rd.getVAVtx(), nullptr );
   EXPECT_EQ( r.rd.getVtxSize(), 0 );
   EXPECT_EQ( r.rd.getIdxSize(), 0 );
}

TEST( ModelMeshRenderDataGenerator, TextFormListsTheLayoutAndTheOriginalVertexNumbers )
{
   ModelMeshRenderDataGenerator g;
   fill( g, { { { 0, 0, 0 }, { 1, 2, 3 }, { 0, 1, 0 } }, { 0, 1, 2 } } );
   g.getTexCoords()->push_back( { std::vector< nyraTexture4f >( 3, nyraTexture4f( 0, 0, 0, 0 ) ), GL_TEXTURE_2D } );
   ( *g.getVertIdxToOrigVertIdxMap() )[1] = { 4, 17 };
   // Stride 32 = position 12 + normal 12 + 2D coordinates 8.
   g.generateOffsets( mstSMOOTH );
   // 6407 is the value of GL_RGB, the channel count left at its default; the map entry prints its
   // pair as set, followed by the position of vertex 1.
   EXPECT_EQ( g.toString(), "Stride: 32\nVert Offset: 0\nColor Offset: 0\nColor Channels: 6407\nNormals Offset: 12\n"
                            "Texture Offsets: 1\n24\nAttribute Offsets: 0\n"
                            "vertIdxToOrigVertIdx[1] = (4, 17) -> (1.000, 2.000, 3.000)\n" );
}

TEST( ModelMeshRenderDataGeneratorDeathTest, UnsupportedRequestsEndTheProcess )
{
   struct Case
   {
      const char* name;
      MESH_SHADING_TYPE shading;
      GLenum prim;
      GLenum topology;
      const char* message;
   };
   // The messages are regular expressions, hence the escaped braces, and the 5 in "Recieved: 5" is
   // the value of GL_TRIANGLE_STRIP. Each case sets an index topology apart from the requested
   // primitive, so mismatched topology and primitive pairs are covered as well as unsupported
   // shadings.
   const Case cases[] = {
      { "shading auto", mstAUTO, GL_TRIANGLES, GL_TRIANGLES, "This is not acceptable behavior." },
      { "flat lines", mstFLAT, GL_LINES, GL_TRIANGLES, "currently unimplemented for generateFlat" },
      { "smooth strip", mstSMOOTH, GL_TRIANGLE_STRIP, GL_TRIANGLES, "Recieved: 5" },
      { "none strip", mstNONE, GL_TRIANGLE_STRIP, GL_TRIANGLES, "No Normals for \\{ Points, Triangles \\}" },
      { "points from lines", mstNONE, GL_POINTS, GL_LINES, "No Normals Points from \\{ Points, Triangles \\}" },
      { "lines from triangles", mstNONE, GL_LINES, GL_TRIANGLES, "No Normals Lines from \\{ Lines \\}" },
      { "loop from strip", mstNONE, GL_LINE_LOOP, GL_LINE_STRIP, "No Normals Points from \\{ LineLoop \\}" },
      { "strip from loop", mstNONE, GL_LINE_STRIP, GL_LINE_LOOP, "No Normals Line Strip from \\{ Line Strip \\}" },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      ModelMeshRenderDataGenerator g;
      fill( g, { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } } );
      g.setIndexTopology( c.topology );
      // As with the other death test, stdout is pointed at stderr inside the child, because
      // EXPECT_DEATH matches stderr only.
      EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), g.generate( c.shading, c.prim ) ), c.message );
   }
}
