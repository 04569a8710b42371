// What the shader binds need of the mesh material: its defaults per context,
// shader ownership through moves and clones (run under xvfb-run).
#include "GLSLShaderDefaultGL32.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include <gmock/gmock.h>
#include <algorithm>

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{
// Computed once and handed to every NYRA_REQUIRE_GL_WINDOW call in this file, so each GL test
// opens its window with the same extra argument.
const std::string smmArg = NyraTest::sharedMediaArg();
}

// One row of the defaults a freshly built skin must show under one kind of context: the size of
// its multi-texture set, whether it holds a shader, and its specular coefficient.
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

// A Core33 context gives one texture, a shader and coefficient 1000; a Compatibility21 context
// gives no texture, no shader and 128, the same values the context-free test further down sees.
// The name generator builds each instance's name from its context kind.
INSTANTIATE_TEST_SUITE_P( Contexts, ModelMeshSkinDefaults,
                          ::testing::Values( SkinDefaults{ GLContextKind::Core33, 1, true, 1000.0f },
                                             SkinDefaults{ GLContextKind::Compatibility21, 0, false, 128.0f } ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param.kind ) ); } );

TEST_P( ModelMeshSkinDefaults, FollowTheContext )
{
   const SkinDefaults& c = GetParam();
   // The window, the shader cache scope and ManagerShader::init must all come before the skin is
   // built, because the constructor picks its defaults from whatever context is current at that
   // moment.
   NYRA_REQUIRE_GL_WINDOW( c.kind, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ModelMeshSkin skin;
   EXPECT_EQ( skin.getMultiTextureSet().size(), c.textures );
   EXPECT_EQ( skin.getShader() != nullptr, c.shader );
   EXPECT_FLOAT_EQ( skin.getSpecularCoefficient(), c.coefficient );
   // The shading type is left uninitialized under both contexts; only texture, shader and
   // coefficient follow the context.
   EXPECT_EQ( skin.getMeshShadingType(), mstNOTINITIALIZED );
}

TEST( ModelMeshSkin, MovesAndClonesKeepOneOwnerPerShader )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   // Kept on the heap so it can be deleted after being moved from; even with an empty texture
   // vector this constructor gets a shader on Core33, which the next line demands.
   auto* source = new ModelMeshSkin( std::vector< Tex >{} );
   ASSERT_NE( source->getShader(), nullptr );
   source->setName( "hull" );
   source->setDiffuse( nyraColor4f( 0.1f, 0.2f, 0.3f, 1.0f ) );

   ModelMeshSkin clone = source->clone();
   // The clone holds its own shader object but the same GL handle, so destroying one skin's shader
   // object must not take the other's program with it.
   EXPECT_NE( clone.getShader(), source->getShader() );
   EXPECT_EQ( clone.getShader()->getHandle(), source->getShader()->getHandle() );
   EXPECT_EQ( clone.getName(), "hull" );
   EXPECT_FLOAT_EQ( clone.getDiffuse().g, 0.2f );

   // Moving empties the source's shader and texture set, which is what lets the delete below leave
   // the moved and cloned skins intact; binding both afterwards with no GL error shows the shared
   // program is still alive.
   ModelMeshSkin moved( std::move( *source ) );
   EXPECT_EQ( source->getShader(), nullptr );
   EXPECT_TRUE( source->getMultiTextureSet().empty() );
   delete source; // deletes nothing the others hold
   ASSERT_NE( moved.getShader(), nullptr );
   moved.getShader()->bind();
   clone.getShader()->bind();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // A null shader is accepted and read back as null.
   moved.setShader( nullptr );
   EXPECT_EQ( moved.getShader(), nullptr );
}

TEST( ModelMeshSkin, WithoutAContextOrBufferObjectsItHasNoTextureNoShaderAndDrawsFromClientArrays )
{
   // No window is opened here, so the constructor finds no buffer objects, prints this exact
   // warning and falls back to vertex arrays.
   testing::internal::CaptureStdout();
   ModelMeshSkin skin;
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "WARNING: ModelMeshSkin, VBOs are not supported, skin renderType is forced to VA...\n" );
   EXPECT_TRUE( skin.getMultiTextureSet().empty() );
   EXPECT_EQ( skin.getShader(), nullptr );
   EXPECT_FLOAT_EQ( skin.getSpecularCoefficient(), 128.0f );
   EXPECT_EQ( skin.getMeshRenderType(), mrtVA );
   EXPECT_EQ( skin.getGLPrimType(), static_cast< GLenum >( GL_TRIANGLES ) );
   EXPECT_TRUE( skin.isVisible() );
   EXPECT_FALSE( skin.isRenderingNormals() );

   // Asking for VBOs without support prints a long warning (ten newlines counted below) and leaves
   // the render type at mrtVA.
   testing::internal::CaptureStdout();
   skin.setMeshRenderType( mrtVBO );
   const std::string warning = testing::internal::GetCapturedStdout();
   EXPECT_EQ( std::count( warning.begin(), warning.end(), '\n' ), 10 ); // nine lines, one of them blank-ended twice
   EXPECT_THAT( warning, ::testing::StartsWith( "WARNING: ModelMeshSkin::setMeshRenderType( type )\n" ) );
   EXPECT_EQ( skin.getMeshRenderType(), mrtVA );
   skin.setMeshRenderType( mrtVA );
   EXPECT_EQ( skin.getMeshRenderType(), mrtVA );
}

TEST( ModelMeshSkin, ColourSettersAndTextForm )
{
   ModelMeshSkin skin;
   // Integer channels are divided by 255: 255 gives 1, 128 gives about 0.502.
   skin.setColori( 255, 0, 128, 255 );
   EXPECT_FLOAT_EQ( skin.getColor().r, 1.0f );
   EXPECT_FLOAT_EQ( skin.getColor().g, 0.0f );
   EXPECT_FLOAT_EQ( skin.getColor().b, 128.0f / 255.0f );
   EXPECT_FLOAT_EQ( skin.getColor().a, 1.0f );
   // Byte channels scale the same way: 102 / 255 = 0.4.
   skin.setColor4ub( nyraColor4ub( 51, 102, 0, 255 ) );
   EXPECT_FLOAT_EQ( skin.getColor().g, 0.4f );
   skin.setColorf( 0.5f, 0.25f, 1, 0 );
   skin.setSpecularCoefficient( 2000 );
   skin.setMeshShadingType( mstFLAT );
   skin.isUsingColorMaterial( false );
   // The text form prints mstFLAT as 1 and shows no shader because there is no context; the
   // ambient 0.4, diffuse 0.75 and specular 1 values were never set here, so they are the
   // defaults. The coefficient is stored as 2000, and only the legacy bind below caps it.
   EXPECT_EQ( skin.toString(), "ModelMeshSkin Info...\n   multi-texture set size: 0\n   shading type: 1\n"
                               "   shader: nullptr\n"
                               "   Ambient[0]: 0.4\n   Ambient[1]: 0.4\n   Ambient[2]: 0.4\n   Ambient[3]: 1\n"
                               "   Diffuse[0]: 0.75\n   Diffuse[1]: 0.75\n   Diffuse[2]: 0.75\n   Diffuse[3]: 1\n"
                               "   Specular[0]: 1\n   Specular[1]: 1\n   Specular[2]: 1\n   Specular[3]: 1\n"
                               "   Specular Coefficient: 2000\n"
                               "   Color[0]: 0.5\n   Color[1]: 0.25\n   Color[2]: 1\n   Color[3]: 0\n"
                               "   isUsingColorMaterial: 0\n" );

   // Settings travel with moves and clones.
   skin.setNormalsScale( 3 );
   // Setting a normals scale raises the modified flag.
   EXPECT_TRUE( skin.isNormalScaleModified() );
   skin.isVisible( false );
   skin.setGLLineWidth( 4 );
   // The clone carries the normals scale, the hidden state, the line width and the flat shading
   // set above.
   const ModelMeshSkin c = skin.clone();
   EXPECT_FLOAT_EQ( c.getNormalsScale(), 3 );
   EXPECT_FALSE( c.isVisible() );
   EXPECT_FLOAT_EQ( c.getGLLineWidth(), 4 );
   EXPECT_EQ( c.getMeshShadingType(), mstFLAT );
}

// Compatibility21 takes the fixed-function path, where GL_SHININESS can hold at most 128.
TEST( ModelMeshSkin, LegacyPipelineGetsAtMost128AsShininess )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ModelMeshSkin skin;
   // 1000 is stored as given, but bind hands at most 128 to glMaterial, so the read-back below is
   // 128.
   skin.setSpecularCoefficient( 1000 );
   // mstNONE makes bind switch lighting off and colour material on, even though lighting is
   // enabled just before the bind.
   skin.setMeshShadingType( mstNONE );
   glEnable( GL_LIGHTING );
   skin.bind( nullptr );
   GLfloat shininess = 0;
   glGetMaterialfv( GL_FRONT, GL_SHININESS, &shininess );
   EXPECT_FLOAT_EQ( shininess, 128.0f );
   EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) ) << "unshaded skins draw unlit";
   EXPECT_TRUE( glIsEnabled( GL_COLOR_MATERIAL ) );
   skin.unbind(); // no lights registered: lighting stays off
   EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// Pairs a context kind with the GL_LINE_WIDTH expected after binding a line-strip skin whose width
// is set to 3.
class ModelMeshSkinLineWidth : public ::testing::TestWithParam< std::pair< GLContextKind, float > >
{
};

// On Core33 the width 3 reaches GL; on Compatibility33 the width stays at GL's default of 1.
INSTANTIATE_TEST_SUITE_P( Contexts, ModelMeshSkinLineWidth,
                          ::testing::Values( std::make_pair( GLContextKind::Core33, 3.0f ),
                                             std::make_pair( GLContextKind::Compatibility33, 1.0f ) ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param.first ) ); } );

TEST_P( ModelMeshSkinLineWidth, IsSetForLinePrimitivesOnCoreContextsOnly )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam().first, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ModelMeshSkin skin;
   // A line primitive type is needed for the line width to come into play at bind time.
   skin.setGLPrimType( GL_LINE_STRIP );
   skin.setGLLineWidth( 3 );
   skin.bind( nullptr );
   GLfloat w = 0;
   glGetFloatv( GL_LINE_WIDTH, &w );
   EXPECT_FLOAT_EQ( w, GetParam().second );
   skin.unbind();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}
