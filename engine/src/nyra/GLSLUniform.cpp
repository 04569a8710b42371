/*
 * Writes values to one uniform of a linked GL program. Each setValues and set overload wraps its
 * GL call between bindParentProgramShader and unbindParentProgramShader. The first remembers the
 * current program and switches to this uniform's program if it differs; the second switches back.
 * setValues picks the GL call from the uniform's declared type and converts float data for integer
 * and boolean types. It aborts the process for a type that the given data form cannot fill, while
 * the set overloads write without checking the type.
 */
#include "GLSLUniform.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"
#include <cstdlib>
#include <fmt/core.h>
#include <iostream>

namespace Nyra
{

GLSLUniform::GLSLUniform( const std::string& name, GLSLUniformType type, GLuint programShaderHandle )
   : uniformName( name ), programShaderHandle( programShaderHandle ), type( type )
{
   // The location is looked up once here. A name that is not an active uniform of the program
   // gives -1, and GL silently ignores writes to location -1.
   uniformNameGLID = glGetUniformLocation( programShaderHandle, name.c_str() );
}

GLSLUniform* GLSLUniform::getCopyOfThisInstance()
{
   // The copy keeps the same name, location, program and type, and it belongs to the caller, who
   // must delete it.
   return new GLSLUniform( *this );
}

void GLSLUniform::bindParentProgramShader()
{
   // The saved handle lives in a single field, so each bind must be matched by its unbind before
   // this object binds again; otherwise the earlier saved program is lost.
   previousShaderPreserverHandle = ManagerShader::getCurrentlyBoundShader();
   if( previousShaderPreserverHandle != programShaderHandle )
      ManagerShader::bindShader( programShaderHandle );
}

void GLSLUniform::unbindParentProgramShader()
{
   // Nothing was switched when the program was already current, so nothing is restored either.
   if( previousShaderPreserverHandle != programShaderHandle )
   {
      glUseProgram( 0 );
      ManagerShader::bindShader( previousShaderPreserverHandle );
   }
}

namespace
{
[[noreturn]] void unsupportedForm( const char* form )
{
   std::cout << fmt::format( "ERROR: {:s}: Unsupported GLUniform type when calling setValue with {:s}...Exiting Program...\n",
                             NYRA_FILE_LINE_STR, form )
             << std::flush;
   // std::abort ends the process without unwinding, so the flush above is what makes the message
   // appear.
   std::abort();
}

// Integer and boolean uniforms only accept the integer calls: a float write
// to them is a GL error and the value would be lost.
template< int N >
void writeFloatsAsInts( GLint location, const float* v, bool boolean )
{
   GLint ints[N];
   for( int i = 0; i < N; ++i )
      ints[i] = boolean ? ( v[i] != 0.0f ? 1 : 0 ) : static_cast< GLint >( v[i] );
   if constexpr( N == 1 )
      glUniform1iv( location, 1, ints );
   else if constexpr( N == 2 )
      glUniform2iv( location, 1, ints );
   else if constexpr( N == 3 )
      glUniform3iv( location, 1, ints );
   else
      glUniform4iv( location, 1, ints );
}
} // namespace

void GLSLUniform::setValues( const float* v )
{
   bool ok = true;
   bindParentProgramShader();
   switch( type )
   {
   case utFLOAT: glUniform1f( uniformNameGLID, v[0] ); break;
   case utBOOL: writeFloatsAsInts< 1 >( uniformNameGLID, v, true ); break;
   case utINT: writeFloatsAsInts< 1 >( uniformNameGLID, v, false ); break;
   case utVEC2: glUniform2f( uniformNameGLID, v[0], v[1] ); break;
   case utVEC3: glUniform3fv( uniformNameGLID, 1, v ); break;
   case utVEC4: glUniform4fv( uniformNameGLID, 1, v ); break;
   case utBVEC2: writeFloatsAsInts< 2 >( uniformNameGLID, v, true ); break;
   case utBVEC3: writeFloatsAsInts< 3 >( uniformNameGLID, v, true ); break;
   case utBVEC4: writeFloatsAsInts< 4 >( uniformNameGLID, v, true ); break;
   case utIVEC2: writeFloatsAsInts< 2 >( uniformNameGLID, v, false ); break;
   case utIVEC3: writeFloatsAsInts< 3 >( uniformNameGLID, v, false ); break;
   case utIVEC4: writeFloatsAsInts< 4 >( uniformNameGLID, v, false ); break;
   case utMAT2: glUniformMatrix2fv( uniformNameGLID, 1, GL_FALSE, v ); break;
   case utMAT3: glUniformMatrix3fv( uniformNameGLID, 1, GL_FALSE, v ); break;
   case utMAT4: glUniformMatrix4fv( uniformNameGLID, 1, GL_FALSE, v ); break;
   // Sampler and image types land here, since they take a texture unit through setValues(GLuint).
   default: ok = false; break;
   }
   if( !ok )
      unsupportedForm( "float*" );
   unbindParentProgramShader();
}

void GLSLUniform::setValues( const int* v )
{
   bool ok = true;
   bindParentProgramShader();
   switch( type )
   {
   // Boolean types share the integer calls, and GL reads any nonzero int as true.
   case utBOOL:
   case utINT: glUniform1iv( uniformNameGLID, 1, v ); break;
   case utBVEC2:
   case utIVEC2: glUniform2iv( uniformNameGLID, 1, v ); break;
   case utBVEC3:
   case utIVEC3: glUniform3iv( uniformNameGLID, 1, v ); break;
   case utBVEC4:
   case utIVEC4: glUniform4iv( uniformNameGLID, 1, v ); break;
   default: ok = false; break;
   }
   if( !ok )
      unsupportedForm( "int*" );
   unbindParentProgramShader();
}

void GLSLUniform::setValues( GLuint unit )
{
   // The type is checked before binding, so an unsupported type aborts without touching the
   // current program.
   switch( type )
   {
   case utIMAGE:
   case utSAMPLER1D:
   case utSAMPLER2D:
   case utSAMPLER3D:
   case utSAMPLERCUBE:
   case utSAMPLER1DSHADOW:
   case utSAMPLER2DSHADOW: break;
   default: unsupportedForm( "GLuint*" );
   }
   bindParentProgramShader();
   glUniform1i( uniformNameGLID, static_cast< GLint >( unit ) );
   unbindParentProgramShader();
}

void GLSLUniform::updateUniformGLIDfromStringName()
{
   // The check only reports a problem. The lookup still runs and yields -1 when it fails.
   if( programShaderHandle == 4294967295u || uniformName.empty() )
      std::cout << "ERROR: GLSLUniform::updateUniformGLIDfromStringName()...\nInvalid ProgramShaderHandle or invalid uniform name...\n";
   uniformNameGLID = glGetUniformLocation( programShaderHandle, uniformName.c_str() );
}

void GLSLUniform::set( bool v )
{
   withParentProgram( [&] { glUniform1i( uniformNameGLID, v ? 1 : 0 ); } );
}

void GLSLUniform::set( int v )
{
   withParentProgram( [&] { glUniform1i( uniformNameGLID, v ); } );
}

void GLSLUniform::set( int v0, int v1 )
{
   withParentProgram( [&] { glUniform2i( uniformNameGLID, v0, v1 ); } );
}

void GLSLUniform::set( int v0, int v1, int v2 )
{
   withParentProgram( [&] { glUniform3i( uniformNameGLID, v0, v1, v2 ); } );
}

void GLSLUniform::set( int v0, int v1, int v2, int v3 )
{
   withParentProgram( [&] { glUniform4i( uniformNameGLID, v0, v1, v2, v3 ); } );
}

void GLSLUniform::set( float v )
{
   withParentProgram( [&] { glUniform1f( uniformNameGLID, v ); } );
}

void GLSLUniform::set( float v0, float v1 )
{
   withParentProgram( [&] { glUniform2f( uniformNameGLID, v0, v1 ); } );
}

void GLSLUniform::set( float v0, float v1, float v2 )
{
   withParentProgram( [&] { glUniform3f( uniformNameGLID, v0, v1, v2 ); } );
}

void GLSLUniform::set( float v0, float v1, float v2, float v3 )
{
   withParentProgram( [&] { glUniform4f( uniformNameGLID, v0, v1, v2, v3 ); } );
}

} // namespace Nyra
