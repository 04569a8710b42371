/*
 * Owns the engine's GLSL programs at two levels. One level is a set of shared shader records, one
 * per distinct group of sources and geometry settings, reused whenever the same sources are loaded
 * again. The other is a list of default shader instances, built by init on 3.2+ contexts and freed
 * by shutdown. init always runs shutdown first, so calling it again replaces every default and
 * empties the cache. bindShader remembers the last program it bound, and that handle is reset
 * whenever the programs are freed.
 */
#include "ManagerShader.h"
#include "GLSLShader.h"
#include "GLSLShaderDefaultBoundingBoxLinesGL32.h"
#include "GLSLShaderDefaultGL32.h"
#include "GLSLShaderDefaultGL32PerVertexColor.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultLoadingScreenGL32.h"
#include "GLSLShaderDefaultOrthoStencilGL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "GLSLShaderPointTesselatorBillboard.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include <SDL2/SDL.h>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>

namespace Nyra
{

std::set< GLSLShaderDataShared*, ShaderSetCompare > ManagerShader::shaders;
GLuint ManagerShader::currentlyBoundShaderHandle = 0;
GLSLShaderDefaultGL32* ManagerShader::DEFAULT_SHADER = nullptr;
GLSLShaderDefaultGL32PerVertexColor* ManagerShader::DEFAULT_SHADER_PER_VERTEX_COLOR = nullptr;
GLSLShaderDefaultSelectionGL32* ManagerShader::DEFAULT_SELECTION_SHADER = nullptr;
GLSLShaderDefaultLoadingScreenGL32* ManagerShader::DEFAULT_LOADING_SCREEN = nullptr;
GLSLShaderDefaultIndexedGeometryLinesGL32* ManagerShader::DEFAULT_INDEXED_GEOMETRY_LINES = nullptr;
GLSLShaderDefaultBoundingBoxLinesGL32* ManagerShader::DEFAULT_BOUNDING_BOX_LINES = nullptr;
GLSLShaderDefaultOrthoStencilGL32* ManagerShader::DEFAULT_ORTHO_STENCIL_SHADER = nullptr;
std::list< GLSLShader* > ManagerShader::defaultShadersLoadedByManagerAtInit;

namespace
{
// Guards the default material instance against replacement while model-loading
// workers copy it.
std::mutex& defaultShaderMutex()
{
   // Function-local, so the mutex exists before any static initialiser or worker thread can reach
   // it.
   static std::mutex m;
   return m;
}

// Prints the two message parts and the offending enum value, waits for a keystroke when
// interactive, then ends the process. loadShaderDataShared relies on this function never
// returning.
[[noreturn]] void invalidGeometryPrimitive( const char* kindLines, const char* invalidLabel, GLenum value )
{
   std::cout << "ERROR: ManagerShader::loadShader(...):\n" << kindLines << invalidLabel << static_cast< unsigned >( value )
             << "'...\n";
   nyraPauseForKeystrokeIfInteractive( "Press ENTER to exit...\n" );
   std::exit( -1 );
}
} // namespace

void ManagerShader::init()
{
   shutdown();
   // A 3.2+ context gets every default shader. An older one gets none, so the getters stay null
   // after the shutdown above.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      loadGL32DefaultShaders();
      return;
   }
   // DEFAULT_SHADER is always null here after the shutdown above. The warning prints only when the
   // setting "createwindow" is not "0".
   if( DEFAULT_SHADER == nullptr && ManagerEnvironmentConfiguration::getVariableValue( "createwindow" ) != "0" )
   {
      std::cout << "WARNING: OpenGL Context Version is < 3.2 and Cannot load DEFAULT_SHADER...\n"
                << "Modern Shaders require a GL Context of 3.2+, only GLSL Shaders using #version 1.20 or earlier are supported.\n"
                << "OpenGL Version | GLSL Version\n"
                << "    2.0        |    1.10\n"
                << "    2.1        |    1.20\n"
                << "    3.0        |    1.30\n"
                << "    3.1        |    1.40\n"
                << "    3.2        |    1.50\n"
                << "    4.x+       |    4.x+ (After 3.2, the OpenGL Version MATCHES the GLSL Version).\n";
   }
}

void ManagerShader::shutdown()
{
   {
      // Held while the defaults are freed, so a worker inside getDefaultShaderCopy never copies a
      // deleted instance.
      std::lock_guard< std::mutex > lock( defaultShaderMutex() );
      for( GLSLShader* s : defaultShadersLoadedByManagerAtInit )
         delete s;
      defaultShadersLoadedByManagerAtInit.clear();
      // The instances are gone: the getters answer null until the next init().
      DEFAULT_SHADER = nullptr;
      DEFAULT_SHADER_PER_VERTEX_COLOR = nullptr;
      DEFAULT_SELECTION_SHADER = nullptr;
      DEFAULT_LOADING_SCREEN = nullptr;
      DEFAULT_INDEXED_GEOMETRY_LINES = nullptr;
      DEFAULT_BOUNDING_BOX_LINES = nullptr;
      DEFAULT_ORTHO_STENCIL_SHADER = nullptr;
   }
   // Each record is taken out of the set before it is freed, so the set never holds a freed
   // pointer.
   while( !shaders.empty() )
   {
      GLSLShaderDataShared* s = *shaders.begin();
      shaders.erase( shaders.begin() );
      delete s;
   }
   // The programs are gone: forget the bound one so the next bind issues glUseProgram.
   if( currentlyBoundShaderHandle != 0 && SDL_GL_GetCurrentContext() != nullptr )
      glUseProgram( 0 );
   currentlyBoundShaderHandle = 0;
}

void ManagerShader::loadGL32DefaultShaders()
{
   // Built outside the lock so that building does not hold up workers; only publishing the pointer
   // happens under the lock.
   GLSLShaderDefaultGL32* material = GLSLShaderDefaultGL32::New();
   {
      std::lock_guard< std::mutex > lock( defaultShaderMutex() );
      DEFAULT_SHADER = material;
   }
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_SHADER );
   // The remaining defaults are set without the lock; of all the defaults, only DEFAULT_SHADER is
   // read by getDefaultShaderCopy under the mutex.
   DEFAULT_SELECTION_SHADER = GLSLShaderDefaultSelectionGL32::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_SELECTION_SHADER );
   DEFAULT_LOADING_SCREEN = GLSLShaderDefaultLoadingScreenGL32::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_LOADING_SCREEN );
   DEFAULT_INDEXED_GEOMETRY_LINES = GLSLShaderDefaultIndexedGeometryLinesGL32::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_INDEXED_GEOMETRY_LINES );
   DEFAULT_BOUNDING_BOX_LINES = GLSLShaderDefaultBoundingBoxLinesGL32::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_BOUNDING_BOX_LINES );
   DEFAULT_ORTHO_STENCIL_SHADER = GLSLShaderDefaultOrthoStencilGL32::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_ORTHO_STENCIL_SHADER );
   DEFAULT_SHADER_PER_VERTEX_COLOR = GLSLShaderDefaultGL32PerVertexColor::New();
   defaultShadersLoadedByManagerAtInit.push_back( DEFAULT_SHADER_PER_VERTEX_COLOR );
}

GLSLShaderDataShared* ManagerShader::loadShaderDataShared( const std::string& vert, const std::string& frag,
                                                           std::string geom, GLenum inPrim, GLenum outPrim,
                                                           GLuint maxVerts )
{
   // GLEW leaves glCreateShader null when the driver offers no shader entry point, so no record
   // can be built and the caller gets null.
   if( glCreateShader == nullptr )
      return nullptr;

   // Both primitive checks run before any allocation. An unsupported value ends the process
   // through invalidGeometryPrimitive instead of returning.
   if( outPrim != GL_POINTS && outPrim != GL_LINE_STRIP && outPrim != GL_TRIANGLE_STRIP )
      invalidGeometryPrimitive( "Geometry Shader Output Primitive type must be either: \n"
                                "   'GL_POINTS', 'GL_LINE_STRIP', or 'GL_TRIANGLE_STRIP'...\n",
                                "   Invalid output primitive type ' ", outPrim );
   if( inPrim != GL_POINTS && inPrim != GL_LINES && inPrim != GL_LINES_ADJACENCY && inPrim != GL_TRIANGLES &&
       inPrim != GL_TRIANGLES_ADJACENCY )
      invalidGeometryPrimitive( "Geometry Shader Input Primitive type must be either: \n"
                                "   'GL_POINTS', 'GL_LINES', 'GL_LINES_ADJACENCY_EXT',\n"
                                "   'GL_TRIANGLES', or 'GL_TRIANGLES_ADJACENCY_EXT'...\n",
                                "   Invalid input primitive type ' ", inPrim );

   // A throwaway record serves as the search key; ShaderSetCompare decides which records count as
   // the same program.
   auto* record = new GLSLShaderDataShared( vert, frag, geom, inPrim, outPrim, maxVerts, "" );
   auto it = shaders.find( record );
   // A match is reused as it is and the new record is freed without being instantiated, so loading
   // the same sources twice builds them once.
   if( it != shaders.end() )
   {
      delete record;
      return *it;
   }
   // Only records whose instantiate() succeeds join the cache, so a failing set of sources is
   // tried again on every later load.
   if( !record->instantiate() )
   {
      delete record;
      return nullptr;
   }
   shaders.insert( record );
   return record;
}

GLSLShader* ManagerShader::loadShader( const std::string& vert, const std::string& frag, std::string geom,
                                       GLenum inPrim, GLenum outPrim, GLuint maxVerts )
{
   return GLSLShader::New( vert, frag, std::move( geom ), inPrim, outPrim, maxVerts );
}

GLSLShader* ManagerShader::loadComputeShader( const std::string& computeShader )
{
   // The render-stage fields are empty or fixed, and the compute source goes in the last argument.
   auto* record = new GLSLShaderDataShared( "", "", "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3, computeShader );
   auto it = shaders.find( record );
   if( it != shaders.end() )
   {
      delete record;
      // Each call returns a new GLSLShader around the shared record, whether the record came from
      // the cache or was freshly built.
      return new GLSLShader( *it );
   }
   if( !record->instantiate() )
   {
      delete record;
      return nullptr;
   }
   shaders.insert( record );
   return new GLSLShader( record );
}

GLSLShaderPointTesselatorBillboard* ManagerShader::loadShaderPointTesselatorBillboard( Camera** cam )
{
   return GLSLShaderPointTesselatorBillboard::New( cam, nullptr );
}

GLSLShader* ManagerShader::loadCrazyBump( const std::string& vertRelPath, const std::string& fragRelPath )
{
   // Each path is getSMM() followed by the relative path, for example getSMM() +
   // "/shaders/crazybump_DIFFUSE_NRM_SPEC.vert".
   const std::string& smm = ManagerEnvironmentConfiguration::getSMM();
   GLSLShader* shader = loadShader( smm + vertRelPath, smm + fragRelPath, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 );
   if( shader == nullptr )
      return nullptr;
   const char* samplers[] = { "diffuseTexture", "normalTexture", "specularTexture" };
   // Sampler i is set to texture unit i (diffuse 0, normal 1, specular 2), so textures must be
   // bound to those units when drawing.
   for( GLuint unit = 0; unit < 3; ++unit )
   {
      auto* u = new GLSLUniform( samplers[unit], utSAMPLER2D, shader->getHandle() );
      u->setValues( unit );
      shader->addUniform( u );
   }
   // The shader also takes a vec3 vertex attribute named tangent, which the drawn mesh must
   // supply.
   shader->addAttribute( new GLSLAttribute( "tangent", atVEC3, shader ) );
   return shader;
}

GLSLShader* ManagerShader::loadShaderCrazyBump()
{
   return loadCrazyBump( "/shaders/crazybump_DIFFUSE_NRM_SPEC.vert", "/shaders/crazybump_DIFFUSE_NRM_SPEC.frag" );
}

GLSLShader* ManagerShader::loadShaderCrazyBumpParallaxMapping()
{
   return loadCrazyBump( "/shaders/crazybump_DIFFUSE_NRMPARALLAX_SPEC.vert",
                         "/shaders/crazybump_DIFFUSE_NRMPARALLAX_SPEC.frag" );
}

GLSLShaderDefaultGL32* ManagerShader::getDefaultShaderCopy()
{
   // The lock keeps shutdown or init from freeing or replacing the instance while it is copied; a
   // null default gives a null copy.
   std::lock_guard< std::mutex > lock( defaultShaderMutex() );
   if( DEFAULT_SHADER == nullptr )
      return nullptr;
   return static_cast< GLSLShaderDefaultGL32* >( DEFAULT_SHADER->getCopyOfThisInstance() );
}

GLSLShaderDefaultSelectionGL32* ManagerShader::getDefaultSelectionShader() { return DEFAULT_SELECTION_SHADER; }
GLSLShaderDefaultLoadingScreenGL32* ManagerShader::getDefaultLoadingScreenShader() { return DEFAULT_LOADING_SCREEN; }
GLSLShaderDefaultIndexedGeometryLinesGL32* ManagerShader::getDefaultIndexedGeometryLinesShader()
{
   return DEFAULT_INDEXED_GEOMETRY_LINES;
}
GLSLShaderDefaultBoundingBoxLinesGL32* ManagerShader::getDefaultBoundingBoxLinesShader()
{
   return DEFAULT_BOUNDING_BOX_LINES;
}
GLSLShaderDefaultOrthoStencilGL32* ManagerShader::getDefaultOrthoStencilShader() { return DEFAULT_ORTHO_STENCIL_SHADER; }

void ManagerShader::bindShader( GLuint handle )
{
   // Skips the GL call when the handle is already recorded as bound. This holds only while every
   // program change goes through bindShader or shutdown.
   if( handle == currentlyBoundShaderHandle )
      return;
   glUseProgram( handle );
   currentlyBoundShaderHandle = handle;
}

GLuint ManagerShader::getCurrentlyBoundShader()
{
   return currentlyBoundShaderHandle;
}

bool ManagerShader::instantiateOpenGLShader( GLSLShaderDataShared* shader )
{
   return shader->instantiate();
}

bool ManagerShader::deletePreviouslyLoadedShaderFromCachedSet( GLSLShaderDataShared* shader )
{
   // find matches by the set's comparator, so the record found and freed may be an equivalent
   // record rather than the pointer passed in.
   auto it = shaders.find( shader );
   if( it == shaders.end() )
   {
      std::cout << NYRA_FILE_LINE_STR << ": Shader Data Shared not loaded in ManagerShader... " << shader->toString() << "\n";
      return false;
   }
   GLSLShaderDataShared* cached = *it;
   shaders.erase( it );
   delete cached;
   return true;
}

std::string ManagerShader::queryShaderSupport()
{
   // Each pair holds an entry point's name and whether GLEW loaded it; glProgramParameteri reports
   // the EXT pointer.
   const std::pair< const char*, bool > entries[] = {
      { "glCreateShader", glCreateShader != nullptr },
      { "glShaderSource", glShaderSource != nullptr },
      { "glCompileShader", glCompileShader != nullptr },
      { "glGetShaderiv", glGetShaderiv != nullptr },
      { "glGetShaderInfoLog", glGetShaderInfoLog != nullptr },
      { "glCreateProgram", glCreateProgram != nullptr },
      { "glAttachShader", glAttachShader != nullptr },
      { "glGetProgramiv", glGetProgramiv != nullptr },
      { "glProgramParameteri", glProgramParameteriEXT != nullptr },
      { "glGetProgramInfoLog", glGetProgramInfoLog != nullptr },
      { "glLinkProgram", glLinkProgram != nullptr },
   };
   std::string s;
   // Writes one line per entry, for example "glLinkProgram 1".
   for( const auto& [name, present] : entries )
      s += std::string( name ) + " " + ( present ? "1" : "0" ) + "\n";
   return s;
}

std::string ManagerShader::toString()
{
   std::stringstream ss;
   ss << "ManagerShader:\n" << queryShaderSupport() << "\n";
   size_t i = 0;
   // Records are listed in the set's comparator order, numbered from 0.
   for( const GLSLShaderDataShared* s : shaders )
      ss << "   [" << i++ << "]: " << s->toString() << "\n";
   return ss.str();
}

} // namespace Nyra
