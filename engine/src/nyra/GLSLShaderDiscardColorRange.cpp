/*
 * Colour-range discard shader. It has the same layout as the alpha-range shader: "texture" on unit
 * 0, a vec3 "color" and "epsilon", each given its starting value before being added to the list.
 * It keeps no member pointers and offers no setters, so copying needs only GLSLShader's
 * assignment.
 */
#include "GLSLShaderDiscardColorRange.h"

namespace Nyra
{

GLSLShaderDiscardColorRange* GLSLShaderDiscardColorRange::New( const Vector& color, float epsilon )
{
   GLSLShaderDataShared* data = loadProgram( "/shaders/discardColorRange.vert", "/shaders/discardColorRange.frag" );
   return data != nullptr ? new GLSLShaderDiscardColorRange( data, color, epsilon ) : nullptr;
}

GLSLShaderDiscardColorRange::GLSLShaderDiscardColorRange( GLSLShaderDataShared* dataShared, const Vector& color,
                                                          float epsilon )
   : GLSLShader( dataShared )
{
   const GLuint h = getHandle();
   auto* texture = new GLSLUniform( "texture", utSAMPLER2D, h );
   texture->setValues( GLuint( 0 ) );
   auto* ucolor = new GLSLUniform( "color", utVEC3, h );
   // Only x, y and z are copied to fill the vec3.
   const float rgb[3] = { color.x, color.y, color.z };
   ucolor->setValues( rgb );
   // These records are local and are owned by the list once added. This instance keeps no pointer
   // to them.
   auto* uepsilon = new GLSLUniform( "epsilon", utFLOAT, h );
   uepsilon->setValues( &epsilon );
   addUniform( texture );
   addUniform( ucolor );
   addUniform( uepsilon );
}

// Starts on the source's shared data, then assigns the rest.
GLSLShaderDiscardColorRange::GLSLShaderDiscardColorRange( const GLSLShaderDiscardColorRange& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderDiscardColorRange& GLSLShaderDiscardColorRange::operator=( const GLSLShaderDiscardColorRange& toCopy )
{
   // Self-assignment skips the base copy.
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderDiscardColorRange::getCopyOfThisInstance()
{
   return new GLSLShaderDiscardColorRange( *this );
}

} // namespace Nyra
