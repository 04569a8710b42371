/*
 * Implements the list-building transparency shader and the helpers both transparency shaders
 * share. nyraRegisterOITInputs lays out the standard attributes and the lit-material list, then
 * MaxNodes and DepthMap at oituMaxNodes and oituDepthMap. nyraBindOITMesh does the lit bind and
 * then sends the node capacity. The class keeps no values of its own, so copy and assignment only
 * copy base state. Every per-mesh bind resends the fixed capacity, replacing any value sent
 * earlier by setMaxNodes.
 */
#include "GLSLShaderOrderIndependentTransparencyGL32.h"
#include "GLSLShaderLitMaterial.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
/// Node capacity sent by every per-mesh bind.
constexpr int oitMaxNodesMeshBind = 7200000;
} // namespace

GLSLShaderOrderIndependentTransparencyGL32* GLSLShaderOrderIndependentTransparencyGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/oitGL32.vert", "shaders/oitGL32.frag" );
   return data != nullptr ? new GLSLShaderOrderIndependentTransparencyGL32( data ) : nullptr;
}

GLSLShaderOrderIndependentTransparencyGL32::GLSLShaderOrderIndependentTransparencyGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   nyraRegisterOITInputs( *this );
}

GLSLShaderOrderIndependentTransparencyGL32::GLSLShaderOrderIndependentTransparencyGL32( const GLSLShaderOrderIndependentTransparencyGL32& toCopy ) : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderOrderIndependentTransparencyGL32& GLSLShaderOrderIndependentTransparencyGL32::operator=( const GLSLShaderOrderIndependentTransparencyGL32& toCopy )
{
   // With no members of its own, assignment only has the base state to copy.
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderOrderIndependentTransparencyGL32::getCopyOfThisInstance()
{
   return new GLSLShaderOrderIndependentTransparencyGL32( *this );
}

void GLSLShaderOrderIndependentTransparencyGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin )
{
   // NYRA_FILE_LINE_STR supplies this call site's file and line as the tag for any GL errors
   // reported around the MaxNodes send.
   nyraBindOITMesh( *this, modelMatrix, normalMatrix, cam, skin, oitMaxNodesMeshBind, NYRA_FILE_LINE_STR );
}

// The macros define the four matrix setters and the four material setters. The colours are
// Vectors, so they are sent with alpha 1 to lmuKa through lmuKa + 3.
NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderOrderIndependentTransparencyGL32 )
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderOrderIndependentTransparencyGL32, Vector, lmuKa )
void GLSLShaderOrderIndependentTransparencyGL32::setMaxNodes( int maxNodes ) { nyraSendUniform( *this, oituMaxNodes, maxNodes ); }

void nyraRegisterOITInputs( GLSLShader& shader )
{
   nyraRegisterStandardAttributes( shader );
   nyraRegisterLitMaterialUniforms( shader );
   // MaxNodes must be added right after the lit list so that it sits at lmuCount (10), with
   // DepthMap at 11, as NyraOITUniform expects.
   shader.addUniform( new GLSLUniform( "MaxNodes", utINT, shader.getHandle() ) );
   shader.addUniform( new GLSLUniform( "DepthMap", utSAMPLER2D, shader.getHandle() ) );
}

void nyraBindOITMesh( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                      const ModelMeshSkin& skin, int maxNodes, const std::string& where )
{
   nyraBindLitMaterial( shader, modelMatrix, normalMatrix, cam, skin );
   nyraSendOITMaxNodes( shader, maxNodes, where );
}

void nyraSendOITMaxNodes( const GLSLShader& shader, int maxNodes, const std::string& where )
{
   // The first check drains errors already pending, so the second reports only errors raised by
   // the MaxNodes send.
   printOpenGLErrors( 4302, nullptr, where );
   nyraSendUniform( shader, oituMaxNodes, maxNodes );
   printOpenGLErrors( 4302, nullptr, where );
}

} // namespace Nyra
