#pragma once
// Shared by the model reader tests: a GL window with the texture manager
// started, and one reader run with its output captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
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

} // namespace NyraTest
