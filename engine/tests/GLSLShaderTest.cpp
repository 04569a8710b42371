// The shader base class, uniforms, attributes, uniform blocks and the built-in
// shader classes, on real GL contexts (run under xvfb-run).
#include "Camera.h"
#include "GLSLAttributeArray.h"
#include "GLSLShader.h"
#include "GLSLShaderDefaultGL32.h"
#include "GLSLShaderDefaultGL32PerVertexColor.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultOrthoStencilGL32.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "GLSLShaderFont40.h"
#include "GLSLUniformBlockT.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraUtil_matrix.h"
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Built once and passed to every window request in this file.
const std::string smmArg = NyraTest::sharedMediaArg();

// Camera with an empty update(), so nothing here recomputes the view and projection matrices the
// tests set by hand.
class TestCamera : public Camera
{
public:
   TestCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

// Builds a scale-and-translate matrix in the element order glGetUniformfv returns. Elements 0, 5
// and 10 hold the diagonal and 12, 13 and 14 the translation; all others keep their Mat4() values.
// Example: { 2, 2, 2, 1, 2, 3 } gives scale 2 and translation (1, 2, 3). The list must hold at
// least six values.
Mat4 matFrom( std::initializer_list< float > diagAndPos )
{
   // diag x, y, z, then position x, y, z
   auto it = diagAndPos.begin();
   Mat4 m;
   m[0] = *it++;
   m[5] = *it++;
   m[10] = *it++;
   m[12] = *it++;
   m[13] = *it++;
   m[14] = *it++;
   return m;
}

// Reads a uniform straight from the program by name. The array starts zeroed, so a failed read
// (unknown name, location -1) shows up as zeros in the comparison rather than as garbage.
std::array< float, 16 > readMat4( GLuint program, const char* name )
{
   std::array< float, 16 > v{};
   glGetUniformfv( program, glGetUniformLocation( program, name ), v.data() );
   return v;
}

std::array< float, 4 > readVec4( GLuint program, const char* name )
{
   std::array< float, 4 > v{};
   glGetUniformfv( program, glGetUniformLocation( program, name ), v.data() );
   return v;
}

// Uses an absolute tolerance of 1e-5 per element to absorb rounding in matrix products. The
// element index is reported on failure.
void expectMat( const std::array< float, 16 >& got, const Mat4& want, const char* what )
{
   for( size_t i = 0; i < 16; ++i )
      EXPECT_NEAR( got[i], want[i], 1e-5f ) << what << " element " << i;
}

// EXPECT_FLOAT_EQ allows only four ULPs, so colour channels must come back essentially unchanged.
void expectVec4( const std::array< float, 4 >& got, std::array< float, 4 > want, const char* what )
{
   for( size_t i = 0; i < 4; ++i )
      EXPECT_FLOAT_EQ( got[i], want[i] ) << what << " channel " << i;
}

// Asks GL itself which program is current, so tests can tell GL state apart from what the shader
// classes and ManagerShader record.
GLuint currentProgram()
{
   GLint p = 0;
   glGetIntegerv( GL_CURRENT_PROGRAM, &p );
   return static_cast< GLuint >( p );
}

// Parameterised fixture: each TEST_P below runs once per context kind listed in the instantiation.
class GLContexts : public ::testing::TestWithParam< GLContextKind >
{
};

// Runs every TEST_P under a 3.3 core and a 3.3 compatibility context, using the kind's name as the
// test-name suffix.
INSTANTIATE_TEST_SUITE_P( Contexts, GLContexts,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

// ---- Default material shader -------------------------------------------------------------

TEST_P( GLContexts, MaterialBindWritesEveryDrawValue )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Sets up the manager before asking it for the default shader. The copy returned is owned here
   // through the unique_ptr.
   ManagerShader::init();
   std::unique_ptr< GLSLShaderDefaultGL32 > shader( ManagerShader::getDefaultShaderCopy() );
   ASSERT_NE( shader, nullptr );
   const GLuint prog = shader->getHandle();

   TestCamera cam;
   // Each matrix has its own scales and offsets, so the expected proj * view * model is far from
   // the identity. A wrong factor or order would show in MVPMat.
   const Mat4 view = matFrom( { 1, 1, 1, 0, 0, -5 } );
   const Mat4 proj = matFrom( { 2, 3, -1, 0, 0, -0.2f } );
   cam.setCameraViewMatrix( view.getPtr() );
   cam.setCameraProjectionMatrix( proj.getPtr() );
   const Mat4 model = matFrom( { 2, 2, 2, 1, 2, 3 } );
   const Mat4 normal = matFrom( { 1, 0.5f, 0.25f, 0, 0, 0 } );

   // A texture with no shared data. Only its scale and position matter; they feed the matrix
   // compared against TexMat0.
   Tex tex( std::shared_ptr< TexDataShared >( nullptr ) );
   tex.setTexScaleFactor( Vector( 2, 3, 1 ) );
   tex.setTexPosition( Vector( 0.5f, 0.5f, 0 ) );
   // One-texture skin, so TexMat0 is taken from this texture.
   ModelMeshSkin skin( std::vector< Tex >{ tex } );
   skin.setAmbient( nyraColor4f( 0.1f, 0.2f, 0.3f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 0.4f, 0.5f, 0.6f, 0.7f ) );
   skin.setSpecular( nyraColor4f( 0.8f, 0.9f, 1.0f, 1.0f ) );
   // A coefficient far outside 0..1 shows the value is sent as given, not clamped.
   skin.setSpecularCoefficient( 1000.0f );

   shader->bind( model, normal, cam, skin );
   // Besides writing uniforms, bind must make the program current in GL.
   EXPECT_EQ( currentProgram(), prog );
   expectMat( readMat4( prog, "ModelMat" ), model, "ModelMat" );
   expectMat( readMat4( prog, "NormalMat" ), normal, "NormalMat" );
   expectMat( readMat4( prog, "TexMat0" ), tex.getTexMatrixWithRotScaleAndTrans(), "TexMat0" );
   expectMat( readMat4( prog, "MVPMat" ), proj * view * model, "MVPMat" );
   expectVec4( readVec4( prog, "Material.Ka" ), { 0.1f, 0.2f, 0.3f, 1.0f }, "Ka" );
   expectVec4( readVec4( prog, "Material.Kd" ), { 0.4f, 0.5f, 0.6f, 0.7f }, "Kd" );
   expectVec4( readVec4( prog, "Material.Ks" ), { 0.8f, 0.9f, 1.0f, 1.0f }, "Ks" );
   GLfloat coeff = 0;
   glGetUniformfv( prog, glGetUniformLocation( prog, "Material.SpecularCoeff" ), &coeff );
   EXPECT_FLOAT_EQ( coeff, 1000.0f );

   // A material without textures gets the identity texture matrix; a bind
   // without a camera leaves the MVP matrix as it was.
   ModelMeshSkin bare( std::vector< Tex >{} );
   // Casting nullptr to const Camera* selects the bind that takes a camera pointer. Passing Mat4()
   // as the model checks that ModelMat is still written in this case.
   shader->bind( Mat4(), normal, static_cast< const Camera* >( nullptr ), bare );
   expectMat( readMat4( prog, "TexMat0" ), Mat4(), "TexMat0 without textures" );
   expectMat( readMat4( prog, "ModelMat" ), Mat4(), "ModelMat without camera" );
   // MVPMat still holds the product sent by the first bind.
   expectMat( readMat4( prog, "MVPMat" ), proj * view * model, "MVPMat without camera" );
   // Reports a GL error raised by either bind.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( GLSLShader, CopiesShareTheProgramAndOwnTheirRecords )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Held through its base type so the dynamic type of the copy can be checked.
   std::unique_ptr< GLSLShaderDefaultGL32 > src( GLSLShaderDefaultGL32PerVertexColor::New() );
   ASSERT_NE( src, nullptr );
   std::unique_ptr< GLSLShader > copy( src->getCopyOfThisInstance() );
   EXPECT_NE( dynamic_cast< GLSLShaderDefaultGL32PerVertexColor* >( copy.get() ), nullptr );
   // A copy reuses the same GL program object rather than linking a new one.
   EXPECT_EQ( copy->getHandle(), src->getHandle() );
   const auto& su = *src->getUniforms();
   const auto& cu = *copy->getUniforms();
   // The copy carries the same ten uniform records as the source.
   ASSERT_EQ( cu.size(), 10u );
   for( size_t i = 0; i < su.size(); ++i )
   {
      // Distinct record objects with the same name and location: records belong to each instance,
      // locations to the shared program.
      EXPECT_NE( cu[i], su[i] );
      EXPECT_EQ( cu[i]->getName(), su[i]->getName() );
      EXPECT_EQ( cu[i]->getUniformHandle(), su[i]->getUniformHandle() );
   }
   ASSERT_EQ( copy->getAttributes()->size(), 4u );
   for( size_t i = 0; i < 4; ++i )
   {
      EXPECT_NE( ( *copy->getAttributes() )[i], ( *src->getAttributes() )[i] );
      // Attribute i sits at location i in both instances.
      EXPECT_EQ( ( *copy->getAttributes() )[i]->getAttributeLocationInShader(), i ) << "fixed location";
   }

   // A setter on one copy is what every copy draws with: values live in the program.
   static_cast< GLSLShaderDefaultGL32* >( copy.get() )->setMaterialDiffuse( nyraColor4f( 0.25f, 0.5f, 0.75f, 1.0f ) );
   expectVec4( readVec4( src->getHandle(), "Material.Kd" ), { 0.25f, 0.5f, 0.75f, 1.0f }, "Kd" );

   // Destroying the copy must leave the source working: it still binds its program and keeps all
   // ten records.
   copy.reset();
   src->bind();
   EXPECT_EQ( currentProgram(), src->getHandle() );
   EXPECT_EQ( src->getUniforms()->size(), 10u );
}

// ---- Uniform records ---------------------------------------------------------------------

TEST( GLSLUniform, WritesLandWithTheCallOfTheirType )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   const std::string vert = tmp.file( "ints.vert" ), frag = tmp.file( "ints.frag" );
   // Every int and bool uniform feeds the shader's output, so the linker keeps them active and
   // each gets a location.
   std::ofstream( vert ) << "#version 150 core\nin vec3 p;\nuniform int Count;\nuniform ivec3 Offsets;\n"
                            "uniform bool Flag;\nuniform bvec2 Flags;\nflat out int v;\n"
                            "void main() { v = Count + Offsets.x + Offsets.y + Offsets.z + int( Flag ) + "
                            "int( Flags.x ) + int( Flags.y ); gl_Position = vec4( p, 1.0 ); }\n";
   // Tex is sampled in the output, so the sampler uniform stays active too.
   std::ofstream( frag ) << "#version 150 core\nflat in int v;\nuniform sampler2D Tex;\nout vec4 c;\n"
                            "void main() { c = texture( Tex, vec2( 0.5 ) ) * float( v ); }\n";
   std::unique_ptr< GLSLShader > s( ManagerShader::loadShader( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 ) );
   ASSERT_NE( s, nullptr );
   const GLuint prog = s->getHandle();
   // Records built directly on the program handle. Each record's type decides which glUniform call
   // it writes with.
   GLSLUniform count( "Count", utINT, prog ), offsets( "Offsets", utIVEC3, prog ), flag( "Flag", utBOOL, prog ),
      flags( "Flags", utBVEC2, prog ), tex( "Tex", utSAMPLER2D, prog );
   // Clears any pending error flag, so the check after the writes sees only errors raised by them.
   glGetError();

   // Integer types given floats: truncated toward zero, written with the integer calls.
   const float countF[] = { 7.9f };
   // Truncation toward zero, not floor: 1.9 becomes 1, -1.9 becomes -1 (not -2), and 2.5 becomes
   // 2.
   const float offsetsF[] = { 1.9f, -1.9f, 2.5f };
   // The bool read back below is 1 although truncating 0.5 would give 0: bools are set true for
   // any non-zero value. Likewise { 0.0, 3.0 } reads back as { 0, 1 }.
   const float flagF[] = { 0.5f };
   const float flagsF[] = { 0.0f, 3.0f };
   count.setValues( countF );
   offsets.setValues( offsetsF );
   flag.setValues( flagF );
   flags.setValues( flagsF );
   // No error means each write used the glUniform variant matching its GLSL type. GL raises
   // GL_INVALID_OPERATION when a float call targets an int or bool uniform.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   GLint i1 = 0, i3[3] = {}, b1 = 0, b2[2] = {};
   glGetUniformiv( prog, count.getUniformHandle(), &i1 );
   glGetUniformiv( prog, offsets.getUniformHandle(), i3 );
   glGetUniformiv( prog, flag.getUniformHandle(), &b1 );
   glGetUniformiv( prog, flags.getUniformHandle(), b2 );
   EXPECT_EQ( i1, 7 );
   EXPECT_EQ( i3[0], 1 );
   EXPECT_EQ( i3[1], -1 );
   EXPECT_EQ( i3[2], 2 );
   EXPECT_EQ( b1, 1 );
   EXPECT_EQ( b2[0], 0 );
   EXPECT_EQ( b2[1], 1 );

   const int countI[] = { -4 };
   // The int overload writes the value unchanged, including negatives.
   count.setValues( countI );
   glGetUniformiv( prog, count.getUniformHandle(), &i1 );
   EXPECT_EQ( i1, -4 );

   // A texture unit written while another program is current leaves that program current.
   std::unique_ptr< GLSLShaderDefaultSelectionGL32 > other( GLSLShaderDefaultSelectionGL32::New() );
   ASSERT_NE( other, nullptr );
   other->bind();
   // The GLuint overload sets the texture unit the sampler reads, here unit 5.
   tex.setValues( GLuint( 5 ) );
   glGetUniformiv( prog, tex.getUniformHandle(), &i1 );
   EXPECT_EQ( i1, 5 );
   EXPECT_EQ( currentProgram(), other->getHandle() );
   // The manager's record of the bound program still agrees with GL after the write.
   EXPECT_EQ( ManagerShader::getCurrentlyBoundShader(), other->getHandle() );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( GLSLUniform, WrongValueFormAborts )
{
   // In threadsafe style the death-test child re-executes the test binary. It then opens its own
   // GL window inside the death statement.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   // The usual window macro is not used here, because the window must be opened in the child,
   // inside the death statement.
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // EXPECT_DEATH matches its pattern against standard error. So standard output is flushed and
   // then redirected onto standard error before the int array is handed to the mat4 record. The
   // escaped asterisk matches the literal "int*" in the message.
   EXPECT_DEATH(
      {
         NyraTest::openGLWindow( GLContextKind::Core33, false, { smmArg } );
         std::cout << std::flush;
         ::dup2( STDERR_FILENO, STDOUT_FILENO ); // the engine reports on standard output
         GLSLUniform u( "MVPMat", utMAT4, 0 );
         const int v[16] = {};
         u.setValues( v );
      },
      "Unsupported GLUniform type when calling setValue with int\\*" );
}

// ---- Uniform blocks --------------------------------------------------------------------

// The C++ records and the blocks the shader files declare must agree byte for byte.
TEST( GLSLUniformBlock, LayoutsMatchTheShaderFiles )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderDefaultGL32 > shader( GLSLShaderDefaultGL32::New() );
   ASSERT_NE( shader, nullptr );
   const GLuint prog = shader->getHandle();
   // The record sizes must equal the byte sizes the shader files' blocks need. The offset checks
   // below pin each member.
   EXPECT_EQ( sizeof( GLSLUniformBlockCameraTransforms ), 196u );
   EXPECT_EQ( sizeof( GLSLUniformBlockLightInfo ), 276u );

   // A block member's name and its offset in the C++ record, which must equal the offset GL
   // reports.
   struct Member
   {
      const char* name;
      size_t offset;
   };
   // Array members are looked up as "[0]", the name GL gives a uniform array's first element.
   const Member members[] = {
      { "View", offsetof( GLSLUniformBlockCameraTransforms, View ) },
      { "Projection", offsetof( GLSLUniformBlockCameraTransforms, Projection ) },
      { "Shadow", offsetof( GLSLUniformBlockCameraTransforms, Shadow ) },
      { "ShadowMapShadingState", offsetof( GLSLUniformBlockCameraTransforms, ShadowMapShadingState ) },
      { "PosEyeSpace[0]", offsetof( GLSLUniformBlockLightInfo, PosEyeSpace ) },
      { "Irgb[0]", offsetof( GLSLUniformBlockLightInfo, Irgb ) },
      { "GlobalAmbient", offsetof( GLSLUniformBlockLightInfo, GlobalAmbient ) },
      { "NumActiveLights", offsetof( GLSLUniformBlockLightInfo, NumActiveLights ) },
   };
   for( const Member& m : members )
   {
      GLuint index = GL_INVALID_INDEX;
      // Block members have no location for glGetUniformLocation, so their index is looked up
      // instead.
      glGetUniformIndices( prog, 1, &m.name, &index );
      ASSERT_NE( index, GL_INVALID_INDEX ) << m.name;
      GLint offset = -1;
      // GL_UNIFORM_OFFSET is the member's byte offset within its block, directly comparable to
      // offsetof.
      glGetActiveUniformsiv( prog, 1, &index, GL_UNIFORM_OFFSET, &offset );
      EXPECT_EQ( static_cast< size_t >( offset ), m.offset ) << m.name;
   }

   // The block buffers cover what the program reads and land on their binding points.
   GLSLUniformBlockT< GLSLUniformBlockCameraTransforms > cam( "CameraTransforms",
                                                              ManagerShader::getUniformBlockBindingCameraTransforms() );
   GLSLUniformBlockT< GLSLUniformBlockLightInfo > lights( "LightInfo", ManagerShader::getUniformBlockBindingLightInfo() );
   const std::pair< const char*, GLuint > blocks[] = { { "CameraTransforms", cam.getUBOHandle() },
                                                       { "LightInfo", lights.getUBOHandle() } };
   // A buffer smaller than GL_UNIFORM_BLOCK_DATA_SIZE would not cover everything the program reads
   // from that block.
   for( const auto& [name, ubo] : blocks )
   {
      const GLuint blockIndex = glGetUniformBlockIndex( prog, name );
      GLint required = 0, bufferSize = 0;
      glGetActiveUniformBlockiv( prog, blockIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &required );
      // Bound only for the size query, then unbound so the binding does not carry into later
      // steps.
      glBindBuffer( GL_UNIFORM_BUFFER, ubo );
      glGetBufferParameteriv( GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &bufferSize );
      glBindBuffer( GL_UNIFORM_BUFFER, 0 );
      EXPECT_GE( bufferSize, required ) << name;
   }
   lights.getBuffer().NumActiveLights = 3;
   lights.getBuffer().GlobalAmbient[2] = 0.5f;
   lights.sendUniformBlockToGL();
   GLint bound = 0;
   // Binding point 1 is hard-coded here as the point the LightInfo buffer is expected on after the
   // upload.
   glGetIntegeri_v( GL_UNIFORM_BUFFER_BINDING, 1, &bound );
   EXPECT_EQ( static_cast< GLuint >( bound ), lights.getUBOHandle() );
   GLSLUniformBlockLightInfo back{};
   glBindBuffer( GL_UNIFORM_BUFFER, lights.getUBOHandle() );
   // Reads the raw bytes back into the C++ record. The fields only line up because of the offset
   // checks above.
   glGetBufferSubData( GL_UNIFORM_BUFFER, 0, sizeof( back ), &back );
   glBindBuffer( GL_UNIFORM_BUFFER, 0 );
   EXPECT_EQ( back.NumActiveLights, 3 );
   EXPECT_FLOAT_EQ( back.GlobalAmbient[2], 0.5f );
}

// ---- Selection, lines, stencil -----------------------------------------------------------

// Draws a triangle that covers the viewport with the selection shader and reads
// the back buffer: the id colour must arrive byte for byte.
TEST_P( GLContexts, SelectionDrawReadsBackItsExactColour )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   // A raw pointer obtained from the manager; the test never deletes it.
   GLSLShaderDefaultSelectionGL32* sel = ManagerShader::getDefaultSelectionShader();
   ASSERT_NE( sel, nullptr );

   GLuint vao = 0, vbo = 0;
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   // One oversized triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole clip
   // square under the identity MVP, so every pixel is drawn.
   const float tri[] = { -1, -1, 0, 3, -1, 0, -1, 3, 0 };
   glGenBuffers( 1, &vbo );
   glBindBuffer( GL_ARRAY_BUFFER, vbo );
   glBufferData( GL_ARRAY_BUFFER, sizeof( tri ), tri, GL_STATIC_DRAW );
   // Positions go to the manager's default vertex-position location, which the selection shader's
   // input must use.
   const GLuint loc = ManagerShader::getDefaultAttributeLocationVertexPosition();
   glEnableVertexAttribArray( loc );
   glVertexAttribPointer( loc, 3, GL_FLOAT, GL_FALSE, 0, nullptr );

   // Blending would mix in the clear colour and depth testing could drop the triangle. With both
   // off, the read pixel is exactly the shader output.
   glDisable( GL_BLEND );
   glDisable( GL_DEPTH_TEST );
   glDrawBuffer( GL_BACK );
   glReadBuffer( GL_BACK );
   const std::array< GLubyte, 3 > colours[] = { { 255, 0, 128 }, { 0, 0, 0 }, { 1, 2, 3 }, { 12, 200, 254 } };
   for( const auto& c : colours )
   {
      // Cleared to grey before each draw, so a pixel left over from the previous colour cannot
      // pass.
      glClearColor( 0.5f, 0.5f, 0.5f, 0.5f );
      glClear( GL_COLOR_BUFFER_BIT );
      sel->bind( Mat4(), c[0], c[1], c[2] );
      glDrawArrays( GL_TRIANGLES, 0, 3 );
      const auto px = pixelAt( 17, 23 );
      EXPECT_EQ( px[0], c[0] );
      EXPECT_EQ( px[1], c[1] );
      EXPECT_EQ( px[2], c[2] );
   }
   const GLuint prog = sel->getHandle();
   sel->setSelectionColor( 255, 0, 128 );
   // Bytes are sent as fractions of 255 with alpha 1: 255 becomes 1.0, 0 stays 0.0 and 128 becomes
   // 128/255.
   expectVec4( readVec4( prog, "SelectionColor" ), { 1.0f, 0.0f, 128.0f / 255.0f, 1.0f }, "SelectionColor" );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   sel->unbind();
   // unbind leaves no program current in GL.
   EXPECT_EQ( currentProgram(), 0u );
   glDeleteBuffers( 1, &vbo );
   glDeleteVertexArrays( 1, &vao );
}

TEST( GLSLShaderDefaultIndexedGeometryLinesGL32, PerMeshBindWritesProjectionViewModel )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   GLSLShaderDefaultIndexedGeometryLinesGL32* lines = ManagerShader::getDefaultIndexedGeometryLinesShader();
   GLSLShaderDefaultOrthoStencilGL32* stencil = ManagerShader::getDefaultOrthoStencilShader();
   ASSERT_TRUE( lines && stencil );
   TestCamera cam;
   const Mat4 view = matFrom( { 1, 1, 1, 3, 0, -5 } );
   const Mat4 proj = matFrom( { 0.5f, 0.5f, -1, 0, 0, 0 } );
   cam.setCameraViewMatrix( view.getPtr() );
   cam.setCameraProjectionMatrix( proj.getPtr() );
   ModelMeshSkin skin( std::vector< Tex >{} );

   // The model is the identity, so MVPMatrix must equal proj * view alone. This shader's uniform
   // is MVPMatrix, not MVPMat.
   lines->bind( Mat4(), Mat4(), cam, skin );
   expectMat( readMat4( lines->getHandle(), "MVPMatrix" ), proj * view, "MVPMatrix" );

   // The stencil shader's plain bind binds and writes nothing; its setter writes
   // while another program stays current.
   const Mat4 m = matFrom( { 4, 4, 4, 1, 1, 1 } );
   stencil->setMVPMatrix( m );
   EXPECT_EQ( currentProgram(), lines->getHandle() );
   stencil->bind();
   EXPECT_EQ( currentProgram(), stencil->getHandle() );
   // The value sent before the bind survives it, since the plain bind writes nothing.
   expectMat( readMat4( stencil->getHandle(), "MVPMat" ), m, "MVPMat" );
}

// ---- Widget and font shaders ---------------------------------------------------------------

TEST( GLSLShaderDefaultOrthoWOGUI_GL32, NewWritesTheWidgetDefaults )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderDefaultOrthoWOGUI_GL32 > w( GLSLShaderDefaultOrthoWOGUI_GL32::New() );
   ASSERT_NE( w, nullptr );
   const GLuint prog = w->getHandle();
   Mat4 ortho;
   // Orthographic projection of the unit square with depth -1..1: the default MVP that New writes.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   expectMat( readMat4( prog, "MVPMat" ), ortho, "MVPMat" );
   expectMat( readMat4( prog, "TexMat0" ), Mat4(), "TexMat0" );
   expectVec4( readVec4( prog, "Material.Ka" ), { 1, 1, 1, 1 }, "Ka" );
   // (0, 0) and (1, 1) land on the corners of clip space.
   const auto mvp = readMat4( prog, "MVPMat" );
   // Worked values: x = 0 maps to mvp[12] = -1, and x = 1 maps to mvp[0] + mvp[12] = 2 - 1 = 1.
   // The y row works the same way.
   EXPECT_FLOAT_EQ( mvp[12], -1.0f );
   EXPECT_FLOAT_EQ( mvp[0] + mvp[12], 1.0f );
   EXPECT_FLOAT_EQ( mvp[5] + mvp[13], 1.0f );

   // A widget's own values, then a second instance resets them for both; copies write nothing.
   const Mat4 mine = matFrom( { 3, 3, 1, 0, 0, 0 } );
   ModelMeshSkin skin( std::vector< Tex >{} );
   skin.setAmbient( nyraColor4f( 0.5f, 0.25f, 0.125f, 1.0f ) );
   // A bind with a widget's own matrix and skin writes both MVPMat and Material.Ka.
   w->bind( mine, skin );
   expectMat( readMat4( prog, "MVPMat" ), mine, "MVPMat after bind" );
   expectVec4( readVec4( prog, "Material.Ka" ), { 0.5f, 0.25f, 0.125f, 1.0f }, "Ka after bind" );
   std::unique_ptr< GLSLShader > copy( w->getCopyOfThisInstance() );
   expectMat( readMat4( prog, "MVPMat" ), mine, "MVPMat after a copy" );
   std::unique_ptr< GLSLShaderDefaultOrthoWOGUI_GL32 > second( GLSLShaderDefaultOrthoWOGUI_GL32::New() );
   // prog is the first instance's handle. It sees the second instance's defaults because both
   // instances use one program object.
   expectMat( readMat4( prog, "MVPMat" ), ortho, "MVPMat after a second New" );
}

TEST( GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance, NewRegistersTheWidgetInputsWithTheirDefaults )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance > grey(
      GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::New() );
   ASSERT_NE( grey, nullptr );
   const GLuint prog = grey->getHandle();

   // The widget shader's inputs, in its order, so one index reaches the same input in both.
   const std::vector< std::string > attributes = { "VertexPosition", "VertexTexCoord" };
   const std::vector< std::string > uniforms = { "TexMat0",     "MVPMat",      "TexUnit0",
                                                 "Material.Ka", "Material.Kd", "Material.Ks",
                                                 "Material.SpecularCoeff" };
   // Order is checked index by index, not just membership.
   ASSERT_EQ( grey->getAttributes()->size(), attributes.size() );
   for( size_t i = 0; i < attributes.size(); ++i )
      EXPECT_EQ( ( *grey->getAttributes() )[i]->getName(), attributes[i] ) << "attribute " << i;
   ASSERT_EQ( grey->getUniforms()->size(), uniforms.size() );
   for( size_t i = 0; i < uniforms.size(); ++i )
      EXPECT_EQ( ( *grey->getUniforms() )[i]->getName(), uniforms[i] ) << "uniform " << i;

   Mat4 ortho;
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   expectMat( readMat4( prog, "MVPMat" ), ortho, "MVPMat" );
   expectMat( readMat4( prog, "TexMat0" ), Mat4(), "TexMat0" );
   expectVec4( readVec4( prog, "Material.Ka" ), { 1, 1, 1, 1 }, "Ka" );

   // The const setters send at once, also while no program is bound.
   glUseProgram( 0 );
   const Mat4 mvp = matFrom( { 2, 3, 1, -0.5f, 0.25f, 0 } );
   const Mat4 tex = matFrom( { 0.5f, 0.5f, 1, 0.25f, 0.75f, 0 } );
   // Calling through a const reference checks that these setters are const members.
   const GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance& constGrey = *grey;
   constGrey.setMVPMatrix( mvp );
   constGrey.setTex0Matrix( tex );
   constGrey.setMaterialAmbient( nyraColor4f( 0.5f, 0.25f, 0.125f, 0.75f ) );
   expectMat( readMat4( prog, "MVPMat" ), mvp, "MVPMat after the setter" );
   expectMat( readMat4( prog, "TexMat0" ), tex, "TexMat0 after the setter" );
   expectVec4( readVec4( prog, "Material.Ka" ), { 0.5f, 0.25f, 0.125f, 0.75f }, "Ka after the setter" );
   // The setters did not make any program current themselves.
   EXPECT_EQ( currentProgram(), 0u );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( GLSLShaderFont40, SettersWriteTheFontProgram )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderFont40 > font( GLSLShaderFont40::New() );
   std::unique_ptr< GLSLShaderDefaultSelectionGL32 > other( GLSLShaderDefaultSelectionGL32::New() );
   ASSERT_TRUE( font && other );
   const GLuint prog = font->getHandle();

   // Set without binding the font program first.
   font->setColor( nyraColor4f( 1.0f, 0.0f, 0.0f, 0.5f ) );
   expectVec4( readVec4( prog, "Color" ), { 1.0f, 0.0f, 0.0f, 0.5f }, "Color" );

   TestCamera cam;
   const Mat4 view = matFrom( { 1, 1, 1, 0, 2, 0 } );
   cam.setCameraViewMatrix( view.getPtr() );
   const Mat4 model = matFrom( { 0.5f, 0.5f, 1, 0.1f, 0.2f, 0 } );
   // Another program is current, so the write must reach the font program without binding it.
   other->bind();
   font->setModelMatrix( model, cam );
   EXPECT_EQ( currentProgram(), other->getHandle() );
   // Only the view was set, so the camera's projection is whatever it starts with. The expected
   // MVP is projection * view * model.
   expectMat( readMat4( prog, "MVPMat" ), cam.getCameraProjectionMatrix() * view * model, "MVPMat" );

   // Without a camera only the model matrix is written.
   font->setModelMatrix( Mat4(), static_cast< const Camera* >( nullptr ) );
   expectMat( readMat4( prog, "MVPMat" ), cam.getCameraProjectionMatrix() * view * model, "MVPMat kept" );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ---- Reports ----------------------------------------------------------------------------

TEST( GLSLShader, ReportsWithAndWithoutProgramInterfaceQueries )
{
   // A 4.5 context, so the GL 4.3 program interface queries that feed the GPU-side report exist.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderDefaultSelectionGL32 > s( GLSLShaderDefaultSelectionGL32::New() );
   ASSERT_NE( s, nullptr );
   const std::string full = s->toString();
   EXPECT_NE( full.find( "GPU Side Active Uniforms: 2 active Uniforms" ), std::string::npos ) << full;
   // The report lists each active uniform quoted, with its type name, one per line.
   EXPECT_NE( full.find( "\"SelectionColor\", GL_FLOAT_VEC4\n" ), std::string::npos ) << full;
   // An attribute line starts with its location, here 0.
   EXPECT_NE( full.find( "0, \"VertexPosition\", GL_FLOAT_VEC3\n" ), std::string::npos ) << full;

   // A driver without the GL 4.3 queries: the reports skip the GPU side.
   const auto saved = glGetProgramInterfaceiv;
   glGetProgramInterfaceiv = nullptr;
   const std::string reduced = s->toString();
   glGetProgramInterfaceiv = saved;
   EXPECT_EQ( reduced.find( "GPU Side Active" ), std::string::npos ) << reduced;
   // The CPU-side section still lists the two registered uniforms.
   EXPECT_NE( reduced.find( "CPU Side Active Uniforms Information: 2 CPU-side uniforms" ), std::string::npos );

   EXPECT_EQ( GLSLShader::getTypeString( GL_FLOAT_MAT4 ), "GL_FLOAT_MAT4" );
   // Types missing from the name table are given as "?"; GL_SAMPLER_2D_SHADOW is one such type.
   EXPECT_EQ( GLSLShader::getTypeString( GL_SAMPLER_2D_SHADOW ), "?" );
}

// ---- Attributes (no GL) -----------------------------------------------------------------

TEST( GLSLAttribute, ComponentTypesForVertexPointers )
{
   // Samplers and the type-count sentinel have no vertex-pointer component type and map to
   // GL_INVALID_ENUM. Matrices map to their float components.
   const std::pair< GLSLAttributeType, GLenum > cases[] = {
      { atVEC2, GL_FLOAT },   { atMAT4, GL_FLOAT },          { atBVEC2, GL_BOOL }, { atBOOL, GL_BOOL },
      { atIVEC4, GL_INT },    { atSAMPLER2D, GL_INVALID_ENUM }, { atMAX_SHADER_ATTRIBUTE_TYPES, GL_INVALID_ENUM },
   };
   for( const auto& [type, want] : cases )
      EXPECT_EQ( GLSLAttribute::toGLenum( type ), want ) << type;
}

TEST( GLSLAttributeArray, ElementsConvertAndCopiesShareBlocks )
{
   // An integer attribute given floats truncates toward zero, like the integer uniforms.
   GLSLAttributeArray ints( "offsets", atIVEC3 );
   float f[] = { 1.9f, -1.9f, 2.5f };
   ints.addElement( f );
   ASSERT_EQ( ints.getElements().size(), 1u );
   // Elements are stored as untyped blocks and must be cast to the attribute's component type to
   // read.
   const int* stored = static_cast< const int* >( ints.getElements()[0].get() );
   EXPECT_EQ( stored[0], 1 );
   EXPECT_EQ( stored[1], -1 );
   EXPECT_EQ( stored[2], 2 );

   GLSLAttributeArray tangents( "tangent", atVEC3 );
   tangents.addElement( Vector( 1, 2, 3 ) );
   GLSLAttributeArray copy( tangents );
   // setElement writes into the block the copy shares with the original, so tangents sees 6 as
   // well.
   copy.setElement( 0, Vector( 4, 5, 6 ) );
   EXPECT_FLOAT_EQ( static_cast< const float* >( tangents.getElements()[0].get() )[2], 6.0f ) << "blocks are shared";
   int i2[] = { 7, 8 };
   GLSLAttributeArray vec2( "uv", atVEC2 );
   // A float attribute given ints stores them as floats: 8 becomes 8.0f.
   vec2.addElement( i2 );
   EXPECT_FLOAT_EQ( static_cast< const float* >( vec2.getElements()[0].get() )[1], 8.0f );

   // Rejected additions report on standard output, so it is captured for the check below.
   testing::internal::CaptureStdout();
   GLSLAttributeArray samplers( "s", atSAMPLER2D );
   samplers.addElement( f );
   // A vec3 array takes a zero vector; this second element brings the count to two.
   tangents.addElement( Vector() );
   GLSLAttributeArray floats( "f", atFLOAT );
   floats.addElement( Vector( 1, 1, 1 ) ); // only vec3 arrays take vectors
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( samplers.getElements().empty() );
   EXPECT_TRUE( floats.getElements().empty() );
   EXPECT_EQ( tangents.getElements().size(), 2u );
   // Only the sampler rejection prints anything. Refusing a vector for a float array adds nothing
   // and prints nothing.
   EXPECT_EQ( out, "Float data types not supported for this attribute type.\n" );
}
