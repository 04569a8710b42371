// The assimp bridge: render data built from assimp meshes (index types,
// the turn, centring and scale, colours, normals), the generator rebuilt from
// it, and materials with their textures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>

#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderData.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "ModelParserAssimp.h"
#include "ModelReaderTestUtil.h"

using namespace Nyra;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

using Parsed = NyraTest::ParsedModel< ModelParserAssimp >;

auto parseAssimp( const std::string& path, MESH_SHADING_TYPE shading = mstSMOOTH,
                  const Vector& scale = Vector( 1, 1, 1 ) )
{
   return NyraTest::parseModel< ModelParserAssimp >( path, shading, scale );
}

// The render data the bridge built, as the first hand-over stores it (no upload).
const ModelMeshRenderData& renderData( const Parsed& p, size_t i )
{
   ModelMesh* m = p.mesh( i );
   const ModelMeshSkin& s = m->getSkin();
   if( !m->getMeshDataShared()->has_sent_ModelMeshRenderData_to_ServerSide( s.getMeshShadingType(), s.getGLPrimType() ) )
      m->getMeshDataShared()->send_ModelMeshRenderData_to_ServerSide( s.getMeshShadingType(), s.getGLPrimType(),
                                                                     mrtVBO );
   return *m->getMeshDataShared()->getModelMeshRenderData( s.getMeshShadingType(), s.getGLPrimType() );
}

VertexListEntry record( const ModelMeshRenderData& r, size_t i )
{
   VertexListEntry e;
   std::memcpy( &e, static_cast< const char* >( r.getVAVtx() ) + i * sizeof e, sizeof e );
   return e;
}

// An ASCII STL of n separate triangles (assimp makes 3 vertices each).
void writeSTL( const std::string& path, int n )
{
   std::ofstream f( path );
   f << "solid t\n";
   for( int i = 0; i < n; ++i )
      f << "facet normal 0 0 1\nouter loop\nvertex " << i << " 0 0\nvertex " << i + 1 << " 0 0\nvertex " << i
        << " 1 0\nendloop\nendfacet\n";
   f << "endsolid t\n";
}

// An ASCII PLY of n vertices (i, i mod 7, 1) and the given faces.
void writePLY( const std::string& path, size_t n, const std::vector< std::vector< uint32_t > >& faces )
{
   std::ofstream f( path );
   f << "ply\nformat ascii 1.0\nelement vertex " << n << "\nproperty float x\nproperty float y\nproperty float z\n"
     << "element face " << faces.size() << "\nproperty list uchar int vertex_indices\nend_header\n";
   for( size_t i = 0; i < n; ++i )
      f << i << ' ' << i % 7 << " 1\n";
   for( const auto& face : faces )
   {
      f << face.size();
      for( uint32_t v : face )
         f << ' ' << v;
      f << '\n';
   }
}

// Index k of the render data's index array, read with its element type.
uint32_t indexAt( const ModelMeshRenderData& r, size_t k )
{
   const size_t width = ModelMeshRenderData::indexTypeSize( r.getIdxMemType() );
   uint32_t v = 0;
   std::memcpy( &v, static_cast< const char* >( r.getVAIdx() ) + k * width, width ); // little-endian
   return v;
}

} // namespace

TEST( ModelParserAssimp, IndexTypeHoldsTheLargestIndexAndTheLastVertex )
{
   // Few indices that point at high-numbered vertices: the width follows the
   // vertex count, so nothing is narrowed away, in the drawn mesh and in the
   // lists picking and the spatial indices use. Each type's all-ones value
   // stays free, as in generated render data.
   NyraTest::ScopedTempDir tmp;
   const struct
   {
      size_t vertices;
      GLenum type;
   } cases[] = { { 255, GL_UNSIGNED_BYTE },   { 256, GL_UNSIGNED_SHORT }, { 300, GL_UNSIGNED_SHORT },
                 { 65535, GL_UNSIGNED_SHORT }, { 65536, GL_UNSIGNED_INT } };
   for( const auto& c : cases )
   {
      const uint32_t last = static_cast< uint32_t >( c.vertices - 1 );
      const std::vector< uint32_t > face = { 0, last / 2, last };
      const std::string path = tmp.file( std::to_string( c.vertices ) + ".ply" );
      writePLY( path, c.vertices, { face } );
      auto p = parseAssimp( path );
      ASSERT_NE( p->model, nullptr ) << p->out;
      const ModelMeshRenderData& r = renderData( *p, 0 );
      ASSERT_EQ( r.getVtxSize(), static_cast< GLsizei >( c.vertices ) );
      EXPECT_EQ( r.getIdxMemType(), c.type ) << c.vertices;
      ASSERT_EQ( r.getIdxSize(), 3 );
      const auto* g = p->mesh( 0 )->getMeshDataShared()->getRenderDataGenerator();
      for( size_t k = 0; k < 3; ++k )
      {
         EXPECT_EQ( indexAt( r, k ), face[k] ) << c.vertices;
         EXPECT_EQ( g->getIndicies()->at( k ), face[k] ) << c.vertices;
         EXPECT_EQ( p->model->getCompositeIndexList().at( k ), face[k] ) << c.vertices;
      }
   }
}

TEST( ModelParserAssimp, IndexTypeFollowsTheIndexCount )
{
   NyraTest::ScopedTempDir tmp;
   const struct
   {
      int triangles;
      GLenum type;
   } cases[] = { { 85, GL_UNSIGNED_BYTE }, { 86, GL_UNSIGNED_SHORT }, { 21845, GL_UNSIGNED_SHORT },
                 { 21846, GL_UNSIGNED_INT } };
   for( const auto& c : cases )
   {
      const std::string path = tmp.file( std::to_string( c.triangles ) + ".stl" );
      writeSTL( path, c.triangles );
      auto p = parseAssimp( path );
      ASSERT_NE( p->model, nullptr ) << p->out;
      const ModelMeshRenderData& r = renderData( *p, 0 );
      EXPECT_EQ( r.getIdxSize(), 3 * c.triangles );
      EXPECT_EQ( r.getIdxMemType(), c.type ) << c.triangles;
      // The rebuilt generator reads the same indices back.
      auto* g = p->mesh( 0 )->getMeshDataShared()->getRenderDataGenerator();
      ASSERT_EQ( g->getIndicies()->size(), static_cast< size_t >( 3 * c.triangles ) );
      EXPECT_EQ( g->getIndicies()->back(), static_cast< uint32_t >( r.getVtxSize() - 1 ) );
   }
}

TEST( ModelParserAssimp, TurnsCentresAndScalesPerEngineAxis )
{
   NyraTest::ScopedTempDir tmp;
   // Box centre (0, 0, 0); vertex (1, 2, 3) with scale (1, 2, 3) lands at (1, -6, 6).
   std::ofstream( tmp.file( "c.obj" ) ) << "v 1 2 3\nv -1 -2 -3\nv 1 -2 3\nf 1 2 3\n";
   for( const MESH_SHADING_TYPE shading : { mstSMOOTH, mstNONE, mstAUTO } )
   {
      auto p = parseAssimp( tmp.file( "c.obj" ), shading, Vector( 1, 2, 3 ) );
      ASSERT_NE( p->model, nullptr ) << p->out;
      const ModelMeshRenderData& r = renderData( *p, 0 );
      ASSERT_EQ( r.getVtxSize(), 3 );
      EXPECT_EQ( r.getVtxStride(), 36 );
      EXPECT_EQ( r.getVertsOffset(), 24u );
      EXPECT_EQ( r.getNormalsOffset(), 12u );
      EXPECT_EQ( r.getColorsOffset(), 8u );
      bool found = false;
      for( int i = 0; i < 3; ++i )
      {
         const VertexListEntry e = record( r, static_cast< size_t >( i ) );
         if( Vector( e.x, e.y, e.z ) == Vector( 1, -6, 6 ) )
            found = true;
         const Vector n( e.nx, e.ny, e.nz );
         if( shading == mstNONE )
            EXPECT_EQ( n, Vector( 0, 0, 0 ) );
         else
            EXPECT_NEAR( n.magnitude(), 1.0f, 1e-3 );
      }
      EXPECT_TRUE( found );
      // The material keeps the shading type as requested, auto included.
      EXPECT_EQ( p->mesh( 0 )->getSkin().getMeshShadingType(), shading );
   }
}

TEST( ModelParserAssimp, VertexColoursReachTheRenderDataAndAFullColourList )
{
   auto p = parseAssimp( NyraTest::dataDir() + "models/colored_triangles.ply" );
   ASSERT_NE( p->model, nullptr ) << p->out;
   const ModelMeshRenderData& r = renderData( *p, 0 );
   EXPECT_TRUE( r.isUsingColorsArray() );
   EXPECT_EQ( r.getNumColorChannels(), static_cast< GLenum >( GL_RGBA ) );
   EXPECT_EQ( r.getIdxMemType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
   auto* g = p->mesh( 0 )->getMeshDataShared()->getRenderDataGenerator();
   // One colour and one texture coordinate per vertex, so that render data
   // made again for another shading type stays whole.
   ASSERT_EQ( g->getColors()->size(), g->getVerts()->size() );
   ASSERT_EQ( g->getTexCoords()->size(), 1u );
   EXPECT_EQ( g->getTexCoords()->front().first.size(), g->getVerts()->size() );
   for( int i = 0; i < r.getVtxSize(); ++i )
   {
      const VertexListEntry e = record( r, static_cast< size_t >( i ) );
      EXPECT_EQ( ( *g->getColors() )[static_cast< size_t >( i )], nyraColor4ub( e.r, e.g, e.b, e.a ) );
      EXPECT_EQ( e.a, 255 );
   }
   const auto flat = g->generate( mstFLAT, GL_TRIANGLES );
   EXPECT_TRUE( flat.isUsingColorsArray() );
   EXPECT_EQ( flat.getVtxSize(), 6 );
   ModelMeshRenderData( flat ).destroyAllCPUSideAndGPUSideData();
}

TEST( ModelParserAssimp, MaterialsAndTextures )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   auto p = parseAssimp( NyraTest::dataDir() + "models/textured_quad.obj" );
   ASSERT_NE( p->model, nullptr ) << p->out;
   ASSERT_EQ( p->model->getModelMeshes().size(), 2u );
   for( const ModelMesh* m : p->model->getModelMeshes() )
   {
      const ModelMeshSkin& s = m->getSkin();
      if( m->getDescription() == "red" )
      {
         // No texture: the skin keeps its white texture.
         EXPECT_FLOAT_EQ( s.getDiffuse().r, 1 );
         EXPECT_FLOAT_EQ( s.getDiffuse().g, 0 );
         EXPECT_FLOAT_EQ( s.getDiffuse().a, 1 );
         ASSERT_EQ( s.getMultiTextureSet().size(), 1u );
         EXPECT_EQ( s.getMultiTextureSet()[0].getFileName(), ManagerTex::getDefaultWhite2x2Tex().getFileName() );
      }
      else
      {
         // The diffuse texture replaces the white one.
         ASSERT_EQ( s.getMultiTextureSet().size(), 1u );
         EXPECT_THAT( s.getMultiTextureSet()[0].getFileName(), EndsWith( "models/checker.png" ) );
         EXPECT_FLOAT_EQ( s.getDiffuse().r, 0.8f );
      }
   }

   // A missing texture: a warning and the default texture. A model named
   // without a folder finds its textures in the working directory.
   NyraTest::ScopedTempDir tmp;
   std::ofstream( tmp.file( "m.obj" ) ) << "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                                           "usemtl a\nf 1/1 2/2 3/1\nusemtl b\nf 3/1 2/2 1/1\n";
   std::ofstream( tmp.file( "m.mtl" ) ) << "newmtl a\nmap_Kd gone.png\nnewmtl b\nmap_Kd here.png\n";
   std::filesystem::copy_file( NyraTest::dataDir() + "models/plain.png", tmp.file( "here.png" ) );
   auto q = parseAssimp( "m.obj" );
   ASSERT_NE( q->model, nullptr ) << q->out;
   EXPECT_THAT( q->out, HasSubstr( "Failed to load texture:\n   " + tmp.file( "gone.png" ) ) );
   EXPECT_THAT( q->out, HasSubstr( "Using DEFAULT TEX instead - it will look ugly!" ) );
   bool sawDefault = false, sawHere = false;
   for( const ModelMesh* m : q->model->getModelMeshes() )
   {
      const std::string name = m->getSkin().getMultiTextureSet().at( 0 ).getFileName();
      sawDefault |= name == ManagerTex::getDefaultTex().getFileName();
      sawHere |= name == "./here.png";
   }
   EXPECT_TRUE( sawDefault );
   EXPECT_TRUE( sawHere );
}

TEST( ModelParserAssimp, FilesAssimpCannotRead )
{
   auto p = parseAssimp( NyraTest::dataDir() + "models/vrml_quoted.wrl" );
   EXPECT_EQ( p->model, nullptr );
   EXPECT_THAT( p->out, HasSubstr( "ASSIMP Parse ERROR: " ) );
   EXPECT_THAT( p->out, HasSubstr( "Returning nullptr instead of a valid ModelDataShared" ) );
}

TEST( ModelParserAssimp, MalformedScenesAreRefusedWithEveryShadingType )
{
   // Each of these crashed or hung the import before: the later steps take a
   // null node in the RAW importer's tree (segmentation fault) or an index
   // past the vertices (read out of bounds) for granted; the OFF and PLY
   // headers had assimp size arrays from counts the files cannot hold
   // (minutes, gigabytes), or read a header that never ends for ever.
   const struct
   {
      const char* file;
      const char* reason;
   } cases[] = {
      { "groups_with_colour.raw", "Validation failed: A node of the scene-graph is nullptr" },
      { "groups_with_texture.raw", "Validation failed: A node of the scene-graph is nullptr" },
      { "face_index_out_of_range.ply", "Validation failed: aiMesh::mFaces[0]::mIndices[2] is out of range" },
      { "vertex_count_past_file.off",
        "OFF header declares 35353523538 vertices and 1 faces; they need at least 70707047077 bytes, the 421 bytes "
        "after the header cannot hold them" },
      { "header_never_ends.ply", "PLY header has no end_header line" },
      { "vertex_count_past_file.ply",
        "PLY header declares 10000000 vertex, 1 face; they need at least 60000001 bytes, the 418 bytes after the "
        "header cannot hold them" },
   };
   for( const auto& c : cases )
      for( const MESH_SHADING_TYPE shading : { mstSMOOTH, mstFLAT, mstNONE, mstAUTO } )
      {
         const std::string path = NyraTest::dataDir() + "models/" + c.file;
         auto p = parseAssimp( path, shading );
         EXPECT_EQ( p->model, nullptr ) << c.file;
         EXPECT_THAT( p->out, HasSubstr( std::string( "ASSIMP Parse ERROR: " ) ) ) << c.file;
         EXPECT_THAT( p->out, HasSubstr( std::string( ": " ) + c.reason + "\nCould not load " + path + "\n" ) );
         EXPECT_THAT( p->out, HasSubstr( "Returning nullptr instead of a valid ModelDataShared, the asset will not be "
                                         "loaded...\n" ) );
      }

   // A binary STL declaring more triangles than it holds: assimp itself takes
   // an STL as binary only when its size matches the count.
   NyraTest::ScopedTempDir tmp;
   std::string stl( 80, '\0' );
   stl += std::string( "\xff\xff\xff\xff", 4 ) + std::string( 1000, '\0' );
   std::ofstream( tmp.file( "huge.stl" ), std::ios::binary ) << stl;
   auto p = parseAssimp( tmp.file( "huge.stl" ) );
   EXPECT_EQ( p->model, nullptr );
   EXPECT_THAT( p->out, HasSubstr( "ASSIMP Parse ERROR: " ) );
}

TEST( ModelParserAssimp, LightsAndCamerasWithoutANodeAreDroppedAndTheGeometryLoads )
{
   // Some importers give lights (or cameras) no node, which validation
   // refuses; the engine uses neither, so they go before validation.
   for( const char* file : { "light_without_node.ogex", "light_and_camera.ogex" } )
      for( const MESH_SHADING_TYPE shading : { mstSMOOTH, mstFLAT, mstNONE, mstAUTO } )
      {
         auto p = parseAssimp( NyraTest::dataDir() + "models/" + file, shading );
         ASSERT_NE( p->model, nullptr ) << file << "\n" << p->out;
         EXPECT_THAT( p->out, Not( HasSubstr( "ERROR" ) ) ) << file;
         ASSERT_EQ( p->model->getModelMeshes().size(), 1u ) << file;
         EXPECT_EQ( p->model->getCompositeVertexList().size(), 3u ) << file;
         EXPECT_EQ( p->model->getCompositeIndexList().size(), 3u ) << file;
      }
}

TEST( ModelParserAssimpDeath, InvalidShadingTypeAborts )
{
   EXPECT_DEATH(
      {
         ::dup2( 2, 1 );
         ModelParserAssimp( NyraTest::dataDir() + "models/colored_triangles.ply", Vector( 1, 1, 1 ), mstNOTINITIALIZED )
            .parse();
      },
      "the in passed MESH_SHADING_TYPE is .*Please set this to a valid value" );
}
