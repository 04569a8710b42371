// Render data held in client memory: text forms, copies, single-vertex
// access, normal-line rescaling and the ASCII STL export. The buffer-object
// paths are exercised with a GL context in ModelMeshDataSharedTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "ModelMeshRenderDataGenerator.h"

using namespace Nyra;
using ::testing::HasSubstr;

namespace
{

// Render data of a mesh generated without normals (or with them), destroyed at the end.
struct Holder
{
   // Fills the generator's vertex and index lists before generating. A non-zero colorChannels also
   // sets the channel count and gives every vertex the colour (1, 2, 3, 4), so the colours list is
   // as long as the vertex list.
   Holder( const std::vector< Vector >& verts, const std::vector< uint32_t >& idx, MESH_SHADING_TYPE shading,
           GLenum colorChannels = 0 )
   {
      *g.getVerts() = verts;
      *g.getIndicies() = idx;
      // Zero skips all colour setup and leaves the generator's own colour defaults in place.
      if( colorChannels != 0 )
      {
         g.setNumColorChannels( colorChannels );
         g.getColors()->assign( verts.size(), nyraColor4ub( 1, 2, 3, 4 ) );
      }
      rd = g.generate( shading, GL_TRIANGLES );
   }
   // Frees the generated data once, when the holder goes out of scope. Copying is deleted so that
   // two holders never free the same arrays.
   ~Holder() { rd.destroyAllCPUSideAndGPUSideData(); }
   Holder( const Holder& ) = delete;
   Holder& operator=( const Holder& ) = delete;

   // Gives the byte address of the k-th interleaved vertex record: the base of the client vertex
   // array plus k strides. For example, with a 16-byte stride, record(2) is base + 32.
   unsigned char* record( size_t k ) { return static_cast< unsigned char* >( rd.getVAVtx() ) + k * rd.getVtxStride(); }

   ModelMeshRenderDataGenerator g;
   ModelMeshRenderData rd;
};

// A right triangle in the z = 0 plane, wound counter-clockwise as seen from +Z. That winding is
// why its facet normal and its normal lines point along +Z below.
const std::vector< Vector > tri = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };

} // namespace

TEST( ModelMeshRenderData, DefaultTextForm )
{
   ModelMeshRenderData r;
   EXPECT_EQ( r.toString(), "ModelMeshRenderData:\n   VAIdx: 0\n   VAVtx: 0\n   VBOIdx: 0\n   VBOVtx: 0\n"
                            "   idxSize: 0\n   vtxSize: 0\n   idxMemType: 5121\n   IsLoaded: 0\n   vtxStride: 0\n"
                            "   IsUsingColorsArray: 0\n   numColorChannels: 6407\n   vertsOffset: 0\n"
                            "   colorsOffset: 0\n   normalsOffset: 0\n   attributesNameToIndex:\n" );
}

TEST( ModelMeshRenderData, TextFormListsOffsetsTypesAndNames )
{
   ModelMeshRenderDataGenerator g;
   *g.getVerts() = tri;
   *g.getIndicies() = { 0, 1, 2 };
   // The GL_TEXTURE_2D set takes 8 bytes and the tangent takes 12. So stride 44 = 12 position + 12
   // normal + 8 texture + 12 tangent, with texture at offset 24 and tangent at 32.
   g.getTexCoords()->push_back( { std::vector< nyraTexture4f >( 3, nyraTexture4f( 0, 0, 0, 0 ) ), GL_TEXTURE_2D } );
   g.useTangents = true;
   ModelMeshRenderData r = g.generate( mstSMOOTH, GL_TRIANGLES );
   // The text is taken before the data is freed, so the checks see the generated state.
   const std::string s = r.toString();
   r.destroyAllCPUSideAndGPUSideData();
   EXPECT_THAT( s, HasSubstr( "   vtxStride: 44\n" ) );
   EXPECT_THAT( s, HasSubstr( "   IsLoaded: 1\n" ) );
   EXPECT_THAT( s, HasSubstr( "   texCoordsOffset[0]: 24\n   attributesOffset[0]: 32\n   attributesType[0]: 4\n"
                              "   attributesNameToIndex:\n      'tangent' <-> '0'\n" ) );
}

TEST( ModelMeshRenderData, AssignmentSharesArraysButKeepsTheTargetsOwnObjectNames )
{
   Holder h( tri, { 0, 1, 2 }, mstSMOOTH );
   h.rd.setVBOVtx( 11 );
   h.rd.setVBOIdx( 12 );
   h.rd.setVAOHandle( 13 );
   ModelMeshRenderData target;
   target.setVAOHandle( 7 );
   target.setNormalVAOHandle( 8 );
   target.setNormalVBOIdx( 9 );
   target.setNormalVBOVtx( 10 );
   // Assignment copies the array pointers, buffer names and stride from the source. The target's
   // VAO handle and normal-line object names stay as they were.
   target = h.rd;
   EXPECT_EQ( target.getVAVtx(), h.rd.getVAVtx() );
   EXPECT_EQ( target.getVAIdx(), h.rd.getVAIdx() );
   EXPECT_EQ( target.getNormalVAVtx(), h.rd.getNormalVAVtx() );
   EXPECT_EQ( target.getVBOVtx(), 11u );
   EXPECT_EQ( target.getVBOIdx(), 12u );
   EXPECT_EQ( target.getVtxStride(), h.rd.getVtxStride() );
   EXPECT_EQ( target.getVAOHandle(), 7u );
   EXPECT_EQ( target.getNormalVAOHandle(), 8u );
   EXPECT_EQ( target.getNormalVBOIdx(), 9u );
   EXPECT_EQ( target.getNormalVBOVtx(), 10u );
   // Copy construction takes the source's buffer name 11 but not its VAO handle 13, which comes
   // out as 0.
   const ModelMeshRenderData copy( h.rd );
   EXPECT_EQ( copy.getVAOHandle(), 0u );
   EXPECT_EQ( copy.getVBOVtx(), 11u );
   // Zeroing the made-up names keeps the holder's destructor from treating them as buffer objects.
   h.rd.setVBOVtx( 0 ); // nothing to delete without a context
   h.rd.setVBOIdx( 0 );
}

TEST( ModelMeshRenderData, ColourWritesCoverOnlyTheColourChannels )
{
   for( GLenum channels : { GL_RGB, GL_RGBA } )
   {
      Holder h( tri, { 0, 1, 2 }, mstNONE, channels );
      const size_t n = channels == GL_RGB ? 3 : 4;
      // With mstNONE there are no normals, so each record is 12 position bytes plus one byte per
      // channel: 15 for GL_RGB and 16 for GL_RGBA.
      ASSERT_EQ( h.rd.getVtxStride(), static_cast< GLsizei >( 12 + n ) );
      const nyraColor4ub red( 255, 0, 0, 128 );
      ASSERT_TRUE( h.rd.setColorArrayAtIndexInVertexList( 0, &red ) );
      const unsigned char* c = h.record( 0 ) + h.rd.getColorsOffset();
      EXPECT_EQ( c[0], 255 );
      EXPECT_EQ( c[1], 0 );
      EXPECT_EQ( c[2], 0 );
      if( channels == GL_RGBA )
      {
         EXPECT_EQ( c[3], 128 );
      }
      // The next record's first byte (its position) is untouched.
      float x1;
      // With stride 15, the colour bytes end exactly where record 1 begins. A fourth byte written
      // for GL_RGB would show up here as a changed x.
      std::memcpy( &x1, h.record( 1 ), sizeof( x1 ) );
      EXPECT_EQ( x1, 1.0f );

      // By index-list position: position 2 names vertex 2.
      const nyraColor4ub green( 0, 255, 0, 255 );
      // Index-list position 2 holds index 2, so this writes vertex 2's record, where byte 1 of the
      // colour is green.
      ASSERT_TRUE( h.rd.setColorArrayAtIndexInIndexList( 2, &green ) );
      EXPECT_EQ( h.record( 2 )[h.rd.getColorsOffset() + 1], 255 );
   }
}

TEST( ModelMeshRenderData, SingleVertexAccessRefusesOutOfRangeAndUnmappedBuffers )
{
   Holder h( tri, { 0, 1, 2 }, mstSMOOTH, GL_RGBA );
   const nyraColor4ub c;
   // The output is matched exactly, so the wording and order of every message are part of the
   // check.
   testing::internal::CaptureStdout();
   // Index 3 is one past the last of the three vertices.
   EXPECT_EQ( h.rd.getVertexPtrAtIndexInVertexList( 3 ), nullptr );
   EXPECT_FALSE( h.rd.setColorArrayAtIndexInVertexList( 3, &c ) );
   EXPECT_FALSE( h.rd.setColorArrayAtIndexInIndexList( 3, &c ) );
   nyraVertexData d;
   EXPECT_FALSE( h.rd.getVertexDataAtIndexInVertexList( 3, &d ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: ModelMeshRenderData::setColorArrayAtIndexInVertexList()... Index out of range,\n"
              "not setting color array...\n"
              "ModelMeshRenderData::setColorArrayAtIndexInVertexList()... Index out of range,\n"
              "not setting color array...\n"
              "ModelMeshRenderData::setColorArrayAtIndex()... Index out of range,\n"
              "not setting color array...\n"
              "ERROR: ModelMeshRenderData::getVertexDataAtIndexInVertexList()... Index out of range,\n"
              "not setting color array...\n" );

   // With an index buffer object, records are only reachable through a mapping.
   h.rd.setVBOIdx( 5 );
   testing::internal::CaptureStdout();
   EXPECT_EQ( h.rd.getVertexPtrAtIndexInVertexList( 0 ), nullptr );
   EXPECT_FALSE( h.rd.setColorArrayAtIndexInIndexList( 0, &c ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: bool ModelMeshRenderData::setColorArrayAtIndexInVertexList(...)\n"
              "   mapVBODataToClientMemory() must be invoked prior to calling this method...\n"
              "bool ModelMeshRenderData::setColorArrayAtIndex(...)\n"
              "   Does not yet support VBO manipulation...\n" );
   // Removing the index buffer name makes the client arrays reachable again for the reads below.
   // It also keeps the destructor from touching name 5.
   h.rd.setVBOIdx( 0 );

   ASSERT_TRUE( h.rd.getVertexDataAtIndexInVertexList( 1, &d ) );
   // Smooth shading with RGBA lays out record 1 as position at 0, normal at 12 and colour at 24.
   // There are no texture coordinates or attributes, so those pointers are null.
   EXPECT_EQ( reinterpret_cast< unsigned char* >( d.vert3f ), h.record( 1 ) );
   EXPECT_EQ( reinterpret_cast< unsigned char* >( d.normal3f ), h.record( 1 ) + 12 );
   EXPECT_EQ( d.tex, nullptr );
   EXPECT_EQ( d.attribute, nullptr );
   EXPECT_EQ( d.color, h.record( 1 ) + 24 );
}

TEST( ModelMeshRenderData, RecalcNormalsGivesEveryLineTheScaleAsLength )
{
   Holder h( tri, { 0, 1, 2 }, mstSMOOTH );
   // The normal lines form a 32-byte pair per vertex: a base at +0 and a tip at +16, each holding
   // 12 position bytes followed by colour bytes.
   h.rd.recalcNormals( 2 );
   const unsigned char* lines = static_cast< const unsigned char* >( h.rd.getNormalVAVtx() );
   for( int k = 0; k < 3; ++k )
   {
      float base[3], tip[3];
      std::memcpy( base, lines + 32 * k, sizeof( base ) );
      std::memcpy( tip, lines + 32 * k + 16, sizeof( tip ) );
      // The triangle's normal (0, 0, 1) scaled by 2 gives the tip offset (0, 0, 2).
      EXPECT_EQ( Vector( tip[0] - base[0], tip[1] - base[1], tip[2] - base[2] ), Vector( 0, 0, 2 ) );
      EXPECT_EQ( lines[32 * k + 16 + 12], 255 ) << "colour kept";
   }
   // The 96 bytes cover the three vertices' lines. Repeating the call with the same scale must
   // leave them unchanged, so the scaling does not compound.
   std::vector< unsigned char > once( lines, lines + 96 );
   h.rd.recalcNormals( 2 );
   EXPECT_EQ( std::vector< unsigned char >( lines, lines + 96 ), once );
}

TEST( ModelMeshRenderData, StereolithographyOfOneTriangle )
{
   Holder h( tri, { 0, 1, 2 }, mstNONE );
   // The output is a single facet, with its normal taken from the winding and each vertex on its
   // own line, framed by solid and endsolid.
   EXPECT_EQ( h.rd.toStringStereolithography(), "solid stl\n"
                                                 "  facet normal 0 0 1\n"
                                                 "    outer loop\n"
                                                 "      vertex 0 0 0\n"
                                                 "      vertex 1 0 0\n"
                                                 "      vertex 0 1 0\n"
                                                 "    endloop\n"
                                                 "  endfacet\n"
                                                 "endsolid\n" );
}

TEST( ModelMeshRenderData, StereolithographyWritesOnlyWholeTrianglesInDefaultNumberForm )
{
   // The five indices make one whole triangle, and the trailing pair 2, 1 is not written.
   Holder h( { { 0.5f, -2.25f, 1e-7f }, { 1, 0, 0 }, { 0, 0, 1 } }, { 0, 1, 2, 2, 1 }, mstNONE );
   const std::string stl = h.rd.toStringStereolithography();
   // Floats are written in the default stream form, so 1e-7f prints as 1e-07.
   EXPECT_THAT( stl, HasSubstr( "      vertex 0.5 -2.25 1e-07\n" ) );
   // Nine lines make exactly one facet, as in the previous test.
   EXPECT_EQ( std::count( stl.begin(), stl.end(), '\n' ), 9 ) << stl;
}
