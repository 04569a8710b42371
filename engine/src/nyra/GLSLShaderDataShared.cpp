/*
 * Turns a set of GLSL stage files into one linked GL program and frees its GL objects on
 * destruction. Construction only stores the paths and geometry settings. instantiate checks for
 * the needed GL entry points and compiles each stage with a non-empty path into its own handle. It
 * then creates the program, attaches every non-zero handle and links. Compile and link logs go to
 * standard output, and failures pause for a keystroke when interactive. Ordering and equality
 * compare the stored paths, so records can be matched by the files they were built from.
 */
#include "GLSLShaderDataShared.h"
#include "ManagerOpenGLState.h"
#include "NyraGLTypes.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include <SDL2/SDL.h>
#include <cstdio>
#include <fmt/core.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

namespace Nyra
{

// Stores settings only. No GL call happens until instantiate.
GLSLShaderDataShared::GLSLShaderDataShared( const std::string& vertexShader, const std::string& fragmentShader,
                                            const std::string& geometryShader, GLenum geometryInputPrimitiveType,
                                            GLenum geometryOutputPrimitiveType, GLuint geometryMaxOutputVerts,
                                            const std::string& computeShader )
   : vertexShaderPath( vertexShader ), fragmentShaderPath( fragmentShader ), geometryShaderPath( geometryShader ),
     computeShaderPath( computeShader ), geomShdrInputPrimType( geometryInputPrimitiveType ),
     geomShdrOutputPrimType( geometryOutputPrimitiveType ), geomShdrOutputMaxVerts( geometryMaxOutputVerts )
{
}

GLSLShaderDataShared::~GLSLShaderDataShared()
{
   // The window (and its context) may already be gone at tear-down; GL names
   // die with their context then, and calling GL without one is undefined.
   if( SDL_GL_GetCurrentContext() == nullptr )
      return;
   if( glDeleteShader != nullptr )
   {
      // Iterates over pointers so each handle member can be zeroed after deletion. A 0 handle
      // marks a stage that was never created.
      for( GLuint* h : { &vertexShaderHandle, &geometryShaderHandle, &fragmentShaderHandle, &computeShaderHandle } )
      {
         if( *h != 0 )
            glDeleteShader( *h );
         *h = 0;
      }
   }
   // GL only flags shaders that are deleted while attached, and frees them together with the
   // program.
   if( glDeleteProgram != nullptr && shaderHandle != 0 )
      glDeleteProgram( shaderHandle );
   shaderHandle = 0;
}

bool GLSLShaderDataShared::instantiate()
{
   // Every entry point used below is checked, because GLEW leaves unsupported ones null and
   // calling a null pointer is undefined.
   if( glCreateShader == nullptr || glShaderSource == nullptr || glCompileShader == nullptr ||
       glGetShaderiv == nullptr || glGetShaderInfoLog == nullptr || glCreateProgram == nullptr ||
       glAttachShader == nullptr || glGetProgramiv == nullptr || glGetProgramInfoLog == nullptr ||
       glLinkProgram == nullptr )
   {
      std::cout << "WARNING: Your graphics card does not support necessary functions to\n"
                << "   instantiate an OpenGL Shader program...\n"
                << "   NOT creating GLSLShader...\n";
      return false;
   }
   printOpenGLErrors( 201214, nullptr, NYRA_FILE_LINE_STR );

   // One failed stage does not stop the others: every stage is still compiled so all logs print,
   // and the program is still created and linked, but the result is false. For example, a missing
   // fragment file gives false even though the vertex stage compiled and a link was attempted.
   bool success = true;
   if( !vertexShaderPath.empty() && !loadVertexShader( vertexShaderPath ) )
      success = false;
   if( !geometryShaderPath.empty() && !loadGeometryShader( geometryShaderPath ) )
      success = false;
   if( !fragmentShaderPath.empty() && !loadFragmentShader( fragmentShaderPath ) )
      success = false;
   if( !computeShaderPath.empty() && !loadComputeShader( computeShaderPath ) )
      success = false;

   // createProgramShader always returns true, so only linking can fail here.
   createProgramShader();
   if( !linkProgramShader() )
      success = false;
   return success;
}

bool GLSLShaderDataShared::loadVertexShader( const std::string& path )
{
   return loadShader( GL_VERTEX_SHADER, path, vertexShaderHandle );
}

bool GLSLShaderDataShared::loadFragmentShader( const std::string& path )
{
   return loadShader( GL_FRAGMENT_SHADER, path, fragmentShaderHandle );
}

bool GLSLShaderDataShared::loadGeometryShader( const std::string& path )
{
   return loadShader( GL_GEOMETRY_SHADER, path, geometryShaderHandle );
}

bool GLSLShaderDataShared::loadComputeShader( const std::string& path )
{
   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );
   return loadShader( GL_COMPUTE_SHADER, path, computeShaderHandle );
}

namespace
{
const char* compileLogHeading( GLenum type )
{
   switch( type )
   {
   case GL_VERTEX_SHADER: return "Vertex Shader compile log:";
   case GL_FRAGMENT_SHADER: return "Fragment Shader compile log:";
   case GL_GEOMETRY_SHADER: return "Geometry Shader compile log:";
   case GL_COMPUTE_SHADER: return "Compute Shader compile log:";
   default: return "Shader compile log:";
   }
}
} // namespace

bool GLSLShaderDataShared::loadShader( GLenum type, const std::string& path, GLuint& handle )
{
   // Binary mode keeps the bytes as they are, with no line-end translation.
   std::ifstream in( path, std::ios::in | std::ios::binary );
   if( !in )
   {
      std::cout << "ERROR: The shader " << path << " failed to open.\n";
      nyraPauseForKeystrokeIfInteractive( "" );
      return false;
   }
   // The file's exact content, final line end or not.
   const std::string source( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );

   // The handle is stored before compiling, so a stage that fails to compile still leaves its name
   // in the member; createProgramShader attaches it and the destructor deletes it.
   handle = glCreateShader( type );
   std::cout << "Compiling Shader: '" << path << "'\n";
   const GLchar* text = source.c_str();
   // Passing the length gives GL the exact source size instead of relying on a terminating null.
   const GLint length = static_cast< GLint >( source.size() );
   glShaderSource( handle, 1, &text, &length );
   glCompileShader( handle );

   GLint logLength = 0;
   glGetShaderiv( handle, GL_INFO_LOG_LENGTH, &logLength );
   // The log prints whenever it is non-empty, so warnings from a successful compile show too.
   if( logLength > 0 )
   {
      // One extra zero past the reported length keeps the buffer a terminated C string for
      // printing.
      std::vector< GLchar > log( static_cast< size_t >( logLength ) + 1, '\0' );
      glGetShaderInfoLog( handle, logLength, nullptr, log.data() );
      std::cout << compileLogHeading( type ) << "\n" << log.data() << "\n";
   }
   printOpenGLErrors( 2012141, nullptr, NYRA_FILE_LINE_STR );

   GLint status = GL_FALSE;
   glGetShaderiv( handle, GL_COMPILE_STATUS, &status );
   if( status != GL_TRUE )
   {
      std::cout << fmt::format( "Failed to compile shader {:d}\n", handle );
      nyraPauseForKeystrokeIfInteractive( "Press ENTER to continue without this shader...\n" );
      return false;
   }
   return true;
}

bool GLSLShaderDataShared::createProgramShader()
{
   shaderHandle = glCreateProgram();
   // Only created stages are attached. The order of this list does not matter to GL.
   for( GLuint h : { vertexShaderHandle, geometryShaderHandle, fragmentShaderHandle, computeShaderHandle } )
      if( h != 0 )
         glAttachShader( shaderHandle, h );
   printOpenGLErrors( 123456, nullptr, NYRA_FILE_LINE_STR );
   return true;
}

bool GLSLShaderDataShared::linkProgramShader()
{
   if( geometryShaderHandle != 0 )
   {
      // Drivers with geometry shaders in core (3.2+) may lack the extension's entry
      // point; the geometry stage then declares its primitives itself.
      if( glProgramParameteriEXT == nullptr && !GLEW_VERSION_3_2 )
      {
         std::cout << "glProgramParameteriEXT is NULL, cannot create a geometry shader on this hardware. Geometry Shader\n"
                   << "will not be linked...";
         return false;
      }
      // The settings go through the extension call only on a compatibility profile. Otherwise the
      // geometry shader's own layout declarations set its primitives and vertex count.
      if( glProgramParameteriEXT != nullptr && ManagerOpenGLState::isGLContextProfileCompatibility() )
      {
         glProgramParameteriEXT( shaderHandle, GL_GEOMETRY_INPUT_TYPE_EXT, static_cast< GLint >( geomShdrInputPrimType ) );
         glProgramParameteriEXT( shaderHandle, GL_GEOMETRY_OUTPUT_TYPE_EXT, static_cast< GLint >( geomShdrOutputPrimType ) );
         glProgramParameteriEXT( shaderHandle, GL_GEOMETRY_VERTICES_OUT_EXT, static_cast< GLint >( geomShdrOutputMaxVerts ) );
      }
   }

   glLinkProgram( shaderHandle );
   printOpenGLErrors( 98765, nullptr, NYRA_FILE_LINE_STR );
   std::cout << "Linking!\n";

   GLint logLength = 0;
   // As with compiling, the log prints even when linking succeeds.
   glGetProgramiv( shaderHandle, GL_INFO_LOG_LENGTH, &logLength );
   if( logLength > 0 )
   {
      std::vector< GLchar > log( static_cast< size_t >( logLength ) + 1, '\0' );
      glGetProgramInfoLog( shaderHandle, logLength, nullptr, log.data() );
      std::cout << "Program link log:\n" << log.data() << "\n";
   }

   GLint status = GL_FALSE;
   glGetProgramiv( shaderHandle, GL_LINK_STATUS, &status );
   if( status != GL_TRUE )
   {
      std::cout << "Failed to link program " << shaderHandle << ". Status returned is " << status << "\n";
      nyraPauseForKeystrokeIfInteractive( "Hit ENTER to continue normally...Fix this prior to a release...\n" );
      return false;
   }
   std::cout << "Link successful for program " << shaderHandle << "\n";
   return true;
}

std::string GLSLShaderDataShared::cacheKey() const
{
   // The paths are joined with no separator: vertex "a.vert" and fragment "b.frag" give
   // "a.vertb.frag", followed by the other two paths. The geometry settings take no part in
   // ordering.
   return vertexShaderPath + fragmentShaderPath + geometryShaderPath + computeShaderPath;
}

bool GLSLShaderDataShared::operator<( const GLSLShaderDataShared& other ) const
{
   return cacheKey() < other.cacheKey();
}

bool GLSLShaderDataShared::operator==( const GLSLShaderDataShared& other ) const
{
   // Unlike ordering, equality also compares the three geometry settings.
   return vertexShaderPath == other.vertexShaderPath && fragmentShaderPath == other.fragmentShaderPath &&
          geometryShaderPath == other.geometryShaderPath && computeShaderPath == other.computeShaderPath &&
          geomShdrInputPrimType == other.geomShdrInputPrimType &&
          geomShdrOutputPrimType == other.geomShdrOutputPrimType &&
          geomShdrOutputMaxVerts == other.geomShdrOutputMaxVerts;
}

std::string GLSLShaderDataShared::toString() const
{
   std::stringstream ss;
   ss << "GLSLShaderDataShared Info...\n"
      << "   VertexShaderPath:'" << vertexShaderPath << "'...\n"
      << "   FragmentShaderPath: '" << fragmentShaderPath << "'...\n"
      << "   GeometryShaderPath: '" << geometryShaderPath << "'...\n"
      << "   GeometryShaderInputPrimType: '" << geomShdrInputPrimType << "'...\n"
      << "   GeometryShaderOutputPrimType: '" << geomShdrOutputPrimType << "'...\n"
      << "   GeometryShaderOutputMaxVerts: '" << geomShdrOutputMaxVerts << "'...\n"
      << "   ComputeShaderPath: '" << computeShaderPath << "'...\n"
      << "   GLuint   :'" << shaderHandle << "'\n";
   return ss.str();
}

std::ostream& operator<<( std::ostream& os, const GLSLShaderDataShared& s )
{
   return os << s.toString();
}

} // namespace Nyra
