/*
 * Alpha-range discard shader. The constructor sets up the "texture", "alpha" and "epsilon"
 * records, gives each its starting value and adds them to the uniform list, which owns them. The
 * ualpha and uepsilon members point at list entries 1 and 2 for the setters. Assignment re-points
 * them at the copy's own entries.
 */
#include "GLSLShaderDiscardAlphaRange.h"

namespace Nyra
{

GLSLShaderDiscardAlphaRange* GLSLShaderDiscardAlphaRange::New( float alpha, float epsilon )
{
   GLSLShaderDataShared* data = loadProgram( "/shaders/discardAlphaRange.vert", "/shaders/discardAlphaRange.frag" );
   return data != nullptr ? new GLSLShaderDiscardAlphaRange( data, alpha, epsilon ) : nullptr;
}

GLSLShaderDiscardAlphaRange::GLSLShaderDiscardAlphaRange( GLSLShaderDataShared* dataShared, float alpha, float epsilon )
   : GLSLShader( dataShared )
{
   const GLuint h = getHandle();
   auto* texture = new GLSLUniform( "texture", utSAMPLER2D, h );
   // The sampler reads texture unit 0.
   texture->setValues( GLuint( 0 ) );
   ualpha = new GLSLUniform( "alpha", utFLOAT, h );
   // The starting values from New are stored in the records before they are added to the list.
   ualpha->setValues( &alpha );
   uepsilon = new GLSLUniform( "epsilon", utFLOAT, h );
   uepsilon->setValues( &epsilon );
   addUniform( texture );
   addUniform( ualpha );
   addUniform( uepsilon );
}

// Starts on the source's shared data. The assignment then copies the records and re-points the two
// members.
GLSLShaderDiscardAlphaRange::GLSLShaderDiscardAlphaRange( const GLSLShaderDiscardAlphaRange& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderDiscardAlphaRange& GLSLShaderDiscardAlphaRange::operator=( const GLSLShaderDiscardAlphaRange& toCopy )
{
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   // The copy's own records, never the source's.
   ualpha = uniforms.size() > 1 ? uniforms[1] : nullptr;
   // Positions 1 and 2 follow the constructor's add order: texture, alpha, epsilon.
   uepsilon = uniforms.size() > 2 ? uniforms[2] : nullptr;
   return *this;
}

GLSLShaderDiscardAlphaRange::~GLSLShaderDiscardAlphaRange()
{
   // Only the pointers are cleared. Freeing the records is left to the uniform list that owns
   // them.
   ualpha = nullptr;
   uepsilon = nullptr;
}

GLSLShader* GLSLShaderDiscardAlphaRange::getCopyOfThisInstance()
{
   return new GLSLShaderDiscardAlphaRange( *this );
}

void GLSLShaderDiscardAlphaRange::setAlphaDiscardRange( float alphaDiscardRange )
{
   // Writes through this instance's own alpha record.
   ualpha->setValues( &alphaDiscardRange );
}

void GLSLShaderDiscardAlphaRange::setEpsilon( float epsilon )
{
   uepsilon->setValues( &epsilon );
}

} // namespace Nyra
