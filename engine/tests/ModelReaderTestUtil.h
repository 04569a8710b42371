#pragma once
// Shared by the model reader tests: a GL window with the texture manager
// started, and one reader run with its output captured.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMeshRenderData.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"

// A 3.3 core window (skins then hold a texture and a shader) and the texture
// manager over the repository's media root.
#define NYRA_REQUIRE_GL_AND_TEXTURES()                                                                           \
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false,                                              \
                           { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );                   \
   Nyra::ManagerTex::init()

namespace NyraTest
{

// One parse() of a reader: the reader, the model (destroyed with its
// per-mesh data at the end) and what the reader printed.
template< typename Reader >
struct ParsedModel
{
   std::unique_ptr< Reader > reader;
   Nyra::ModelDataShared* model = nullptr;
   std::string out;
   ~ParsedModel() { Nyra::ManagerModelMultiplicity::destroyModelSharedData( model ); }
   Nyra::ModelMesh* mesh( size_t i ) const { return model->getModelMeshes().at( i ); }
};

template< typename Reader >
std::unique_ptr< ParsedModel< Reader > > parseModel( const std::string& path,
                                                     Nyra::MESH_SHADING_TYPE shading = Nyra::mstSMOOTH,
                                                     const Nyra::Vector& scale = Nyra::Vector( 1, 1, 1 ) )
{
   auto p = std::make_unique< ParsedModel< Reader > >();
   p->reader = std::make_unique< Reader >( path, scale, shading );
   testing::internal::CaptureStdout();
   p->model = p->reader->parse();
   p->out = testing::internal::GetCapturedStdout();
   return p;
}

// Generates smooth-triangle render data from the generator and checks that
// its index array, read with its element type, is the generator's index list
// (nothing narrowed away); returns the element type.
inline GLenum expectGeneratedIndicesWhole( Nyra::ModelMeshRenderDataGenerator& g )
{
   Nyra::ModelMeshRenderData r = g.generate( Nyra::mstSMOOTH, GL_TRIANGLES );
   const auto& want = *g.getIndicies();
   const size_t width = Nyra::ModelMeshRenderData::indexTypeSize( r.getIdxMemType() );
   EXPECT_EQ( r.getIdxSize(), static_cast< GLsizei >( want.size() ) );
   for( size_t k = 0; k < want.size() && k < static_cast< size_t >( r.getIdxSize() ); ++k )
   {
      uint32_t v = 0;
      std::memcpy( &v, static_cast< const char* >( r.getVAIdx() ) + k * width, width ); // little-endian
      if( v != want[k] )
      {
         ADD_FAILURE() << "index " << k << " is " << v << ", not " << want[k];
         break;
      }
   }
   const GLenum type = r.getIdxMemType();
   r.destroyAllCPUSideAndGPUSideData();
   return type;
}

} // namespace NyraTest
