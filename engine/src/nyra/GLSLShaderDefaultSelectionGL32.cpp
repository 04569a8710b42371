/*
 * Colour-ID selection shader. It registers position, then "MVPMat" at index 0 and "SelectionColor"
 * at index 1. bind writes the matrix through bindWithMVP and then the colour. setSelectionColor
 * turns the bytes into floats and stores them in the colour record.
 */
#include "GLSLShaderDefaultSelectionGL32.h"

namespace Nyra
{

GLSLShaderDefaultSelectionGL32* GLSLShaderDefaultSelectionGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultSelectionGL32.vert", "shaders/defaultSelectionGL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultSelectionGL32( data ) : nullptr;
}

GLSLShaderDefaultSelectionGL32::GLSLShaderDefaultSelectionGL32( GLSLShaderDataShared* dataShared )
   : GLSLShader( dataShared )
{
   addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, this ) );
   addUniform( new GLSLUniform( "MVPMat", utMAT4, getHandle() ) );
   // setSelectionColor reaches this record as uniforms[1], so it must stay the second uniform
   // added.
   addUniform( new GLSLUniform( "SelectionColor", utVEC4, getHandle() ) );
}

GLSLShader* GLSLShaderDefaultSelectionGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultSelectionGL32( *this );
}

void GLSLShaderDefaultSelectionGL32::bind( const Mat4& MVPMatrix, GLubyte red, GLubyte green, GLubyte blue )
{
   bindWithMVP( MVPMatrix );
   // The colour is written after the bind so that it goes to this program.
   setSelectionColor( red, green, blue );
}

void GLSLShaderDefaultSelectionGL32::setSelectionColor( GLubyte red, GLubyte green, GLubyte blue )
{
   // Each byte is divided by 255 and alpha is fixed at 1. For example, (255, 128, 0) becomes (1.0,
   // about 0.502, 0.0, 1.0).
   const float color[4] = { static_cast< float >( red ) / 255.0f, static_cast< float >( green ) / 255.0f,
                            static_cast< float >( blue ) / 255.0f, 1.0f };
   uniforms[1]->setValues( color );
}

} // namespace Nyra
