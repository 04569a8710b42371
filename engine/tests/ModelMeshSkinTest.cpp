// What the shader binds need of the mesh material: its defaults per context,
// shader ownership through moves and clones (run under xvfb-run).
#include "GLSLShaderDefaultGL32.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{
const std::string smmArg = NyraTest::sharedMediaArg();
}

struct SkinDefaults
{
   GLContextKind kind;
   size_t textures;
   bool shader;
   float coefficient;
};

class ModelMeshSkinDefaults : public ::testing::TestWithParam< SkinDefaults >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, ModelMeshSkinDefaults,
                          ::testing::Values( SkinDefaults{ GLContextKind::Core33, 1, true, 1000.0f },
                                             SkinDefaults{ GLContextKind::Compatibility21, 0, false, 128.0f } ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param.kind ) ); } );

TEST_P( ModelMeshSkinDefaults, FollowTheContext )
{
   const SkinDefaults& c = GetParam();
   NYRA_REQUIRE_GL_WINDOW( c.kind, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ModelMeshSkin skin;
   EXPECT_EQ( skin.getMultiTextureSet().size(), c.textures );
   EXPECT_EQ( skin.getShader() != nullptr, c.shader );
   EXPECT_FLOAT_EQ( skin.getSpecularCoefficient(), c.coefficient );
   EXPECT_EQ( skin.getMeshShadingType(), mstNOTINITIALIZED );
}

TEST( ModelMeshSkin, MovesAndClonesKeepOneOwnerPerShader )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   auto* source = new ModelMeshSkin( std::vector< Tex >{} );
   ASSERT_NE( source->getShader(), nullptr );
   source->setName( "hull" );
   source->setDiffuse( nyraColor4f( 0.1f, 0.2f, 0.3f, 1.0f ) );

   ModelMeshSkin clone = source->clone();
   EXPECT_NE( clone.getShader(), source->getShader() );
   EXPECT_EQ( clone.getShader()->getHandle(), source->getShader()->getHandle() );
   EXPECT_EQ( clone.getName(), "hull" );
   EXPECT_FLOAT_EQ( clone.getDiffuse().g, 0.2f );

   ModelMeshSkin moved( std::move( *source ) );
   EXPECT_EQ( source->getShader(), nullptr );
   EXPECT_TRUE( source->getMultiTextureSet().empty() );
   delete source; // deletes nothing the others hold
   ASSERT_NE( moved.getShader(), nullptr );
   moved.getShader()->bind();
   clone.getShader()->bind();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   moved.setShader( nullptr );
   EXPECT_EQ( moved.getShader(), nullptr );
}
