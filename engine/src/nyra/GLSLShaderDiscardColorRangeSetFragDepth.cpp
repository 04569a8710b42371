/*
 * Builds the lit-material shader that discards texels near a colour and writes a fixed depth.
 * New() loads the program pair and constructs the instance. The constructor registers the standard
 * attributes and the lit-material list, then appends its own three uniforms from lmuCount onward
 * and sends their starting values. Every per-mesh bind repeats the lit-material bind and resends
 * the three stored values, and copies carry those values through operator=.
 */
#include "GLSLShaderDiscardColorRangeSetFragDepth.h"
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

namespace
{
enum : size_t
{
   // The class's own uniforms follow the ten lit-material slots, so colorToMatch is 10, epsilon 11
   // and fragDepth 12. These numbers only hold while the uniforms are added in this order, after
   // nyraRegisterLitMaterialUniforms.
   uColorToMatch = lmuCount,
   uEpsilon,
   uFragDepth
};
} // namespace

GLSLShaderDiscardColorRangeSetFragDepth* GLSLShaderDiscardColorRangeSetFragDepth::New( const Vector& colorToMatch,
                                                                                       float epsilon, float fragDepth )
{
   GLSLShaderDataShared* data =
      loadProgram( "/shaders/discardColorRangeGL32.vert", "/shaders/discardColorRangeSetFragDepthGL32.frag" );
   return data != nullptr ? new GLSLShaderDiscardColorRangeSetFragDepth( data, colorToMatch, epsilon, fragDepth )
                          : nullptr;
}

GLSLShaderDiscardColorRangeSetFragDepth::GLSLShaderDiscardColorRangeSetFragDepth( GLSLShaderDataShared* dataShared,
                                                                                  const Vector& colorToMatch,
                                                                                  float epsilon, float fragDepth )
   : GLSLShader( dataShared ), colorToMatch( colorToMatch ), epsilon( epsilon ), fragDepth( fragDepth )
{
   // The attributes and the lit-material list must be registered before the class's own uniforms,
   // because the enum assumes the list fills indexes 0 to 9.
   nyraRegisterStandardAttributes( *this );
   nyraRegisterLitMaterialUniforms( *this );
   const GLuint h = getHandle();
   // Each send comes right after its addUniform, since the index it writes must already be in the
   // uniform list.
   addUniform( new GLSLUniform( "colorToMatch", utVEC3, h ) );
   nyraSendUniformVec3( *this, uColorToMatch, this->colorToMatch );
   addUniform( new GLSLUniform( "epsilon", utFLOAT, h ) );
   nyraSendUniform( *this, uEpsilon, this->epsilon );
   addUniform( new GLSLUniform( "fragDepth", utFLOAT, h ) );
   nyraSendUniform( *this, uFragDepth, this->fragDepth );
}

// The base is built on the source's shared program data, then operator= copies the uniform state
// and the three stored values.
GLSLShaderDiscardColorRangeSetFragDepth::GLSLShaderDiscardColorRangeSetFragDepth(
   const GLSLShaderDiscardColorRangeSetFragDepth& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderDiscardColorRangeSetFragDepth& GLSLShaderDiscardColorRangeSetFragDepth::operator=(
   const GLSLShaderDiscardColorRangeSetFragDepth& toCopy )
{
   // Self-assignment leaves everything as it is and skips the base assignment.
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   colorToMatch = toCopy.colorToMatch;
   epsilon = toCopy.epsilon;
   fragDepth = toCopy.fragDepth;
   return *this;
}

GLSLShader* GLSLShaderDiscardColorRangeSetFragDepth::getCopyOfThisInstance()
{
   return new GLSLShaderDiscardColorRangeSetFragDepth( *this );
}

void GLSLShaderDiscardColorRangeSetFragDepth::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                                    const ModelMeshSkin& skin )
{
   // The program is bound and the matrices and material are sent first, so the three values that
   // follow land on the bound program.
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, cam, skin );
   nyraSendUniformVec3( *this, uColorToMatch, colorToMatch );
   nyraSendUniform( *this, uEpsilon, epsilon );
   nyraSendUniform( *this, uFragDepth, fragDepth );
}

} // namespace Nyra
