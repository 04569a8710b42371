/*
 * Implements the shader instance: a pointer to a cached program record, plus uniform and attribute
 * records that the instance owns and deep-copies when it is cloned as a prototype. Instances are
 * built through New or loadProgram, which get the program from ManagerShader and yield null when
 * it cannot be built. Derived constructors then register attributes and uniforms in a fixed order,
 * so setUniform can address them by index. On a 3.2+ context the first bind attaches the shared
 * uniform blocks to their binding points before making the program current. The toString family
 * asks the driver for the program's active resources and prints them beside the CPU-side records.
 */
#include "GLSLShader.h"
#include "Camera.h"
#include "GLBindTracker.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"
#include <iostream>
#include <sstream>

namespace Nyra
{

GLSLShader* GLSLShader::New( const std::string& vert, const std::string& frag, std::string geom, GLenum inPrim,
                             GLenum outPrim, GLuint maxVerts )
{
   // The record comes from ManagerShader and this class never deletes it, so several instances can
   // point at the same program.
   GLSLShaderDataShared* data = ManagerShader::loadShaderDataShared( vert, frag, std::move( geom ), inPrim, outPrim, maxVerts );
   if( data == nullptr )
      return nullptr;
   return new GLSLShader( data );
}

GLSLShaderDataShared* GLSLShader::loadProgram( const char* vertRelPath, const char* fragRelPath )
{
   // Each path is the string from getSMM() followed by the relative path. The geometry path is
   // empty.
   const std::string& smm = ManagerEnvironmentConfiguration::getSMM();
   return ManagerShader::loadShaderDataShared( smm + vertRelPath, smm + fragRelPath, "", GL_TRIANGLES,
                                               GL_TRIANGLE_STRIP, 3 );
}

GLSLShader::GLSLShader( GLSLShaderDataShared* sharedData ) : dataShared( sharedData ) {}

// Delegates to operator=. There the vectors are still empty and dataShared is null from the member
// initialisers, so clearOwned deletes nothing.
GLSLShader::GLSLShader( const GLSLShader& toCopy )
{
   *this = toCopy;
}

GLSLShader& GLSLShader::operator=( const GLSLShader& toCopy )
{
   // Without this check, clearOwned would delete the very records that are about to be copied.
   if( this == &toCopy )
      return *this;
   clearOwned();
   dataShared = toCopy.dataShared;
   // Each record is cloned, so the copy can be changed or deleted without touching the source's
   // records.
   for( GLSLUniform* u : toCopy.uniforms )
      uniforms.push_back( u->getCopyOfThisInstance() );
   for( GLSLAttribute* a : toCopy.attributes )
   {
      GLSLAttribute* copy = a->getCopyOfThisInstance();
      // The clone would otherwise still name the source shader as its parent.
      copy->setParent( this );
      attributes.push_back( copy );
   }
   activeUniformBlocks.insert( activeUniformBlocks.end(), toCopy.activeUniformBlocks.begin(),
                               toCopy.activeUniformBlocks.end() );
   return *this;
}

GLSLShader::~GLSLShader()
{
   // Frees only the owned uniform and attribute records. The program record is left to its owner.
   clearOwned();
   dataShared = nullptr;
}

void GLSLShader::clearOwned()
{
   for( GLSLUniform* u : uniforms )
      delete u;
   for( GLSLAttribute* a : attributes )
      delete a;
   uniforms.clear();
   attributes.clear();
   activeUniformBlocks.clear();
}

GLSLShader* GLSLShader::getCopyOfThisInstance()
{
   return new GLSLShader( *this );
}

void GLSLShader::addUniform( GLSLUniform* uniform )
{
   uniforms.push_back( uniform );
}

void GLSLShader::addAttribute( GLSLAttribute* attribute )
{
   attributes.push_back( attribute );
}

GLuint GLSLShader::getHandle() const
{
   return dataShared != nullptr ? dataShared->getShaderHandle() : 0;
}

bool GLSLShader::useUniformBlock( std::string name, GLint binding ) const
{
   // GL_INVALID_INDEX comes back when the program has no active block of that name; a block the
   // linker finds unused may also be removed.
   const GLuint index = glGetUniformBlockIndex( getHandle(), name.c_str() );
   if( index == GL_INVALID_INDEX )
      return false;
   glUniformBlockBinding( getHandle(), index, static_cast< GLuint >( binding ) );
   // The name is moved only here, after both GL calls have used its c_str(). The tuple is (name,
   // block index, binding point), which toStringUniformBlocks prints.
   activeUniformBlocks.emplace_back( std::move( name ), index, static_cast< GLuint >( binding ) );
   return true;
}

void GLSLShader::initUniformBlockInfo() const
{
   // A missing block is only logged, so shaders without camera or light data still work.
   if( !useUniformBlock( "CameraTransforms", static_cast< GLint >( ManagerShader::getUniformBlockBindingCameraTransforms() ) ) )
      std::cout << "Shader (GLuint Handle" << getHandle()
                << ") does NOT contain and is NOT using \"CameraTransforms\" Uniform Block...\n";
   if( !useUniformBlock( "LightInfo", static_cast< GLint >( ManagerShader::getUniformBlockBindingLightInfo() ) ) )
      std::cout << "Shader (GLuint Handle" << getHandle()
                << ") does NOT contain and is NOT using \"LightInfo\" Uniform Block...\n";
   // Set even when a block is missing, so later binds do not repeat the queries and log lines.
   completed_initUniformBlockInfo = true;
}

void GLSLShader::bind() const
{
   // Block set-up waits for the first bind, when the program is linked and in use. Contexts older
   // than 3.2 skip it.
   if( !completed_initUniformBlockInfo && ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      initUniformBlockInfo();
   ManagerShader::bindShader( getHandle() );
}

void GLSLShader::bind( const Mat4&, const Mat4&, const Camera&, const ModelMeshSkin& )
{
   // The qualified call runs the base no-argument bind even if a derived class overrides it.
   GLSLShader::bind();
}

void GLSLShader::unbind() const
{
   GLBindTracker::unbindProgram();
}

void GLSLShader::registerPositionColorMVP( const char* mvpUniformName )
{
   // Order matters: the MVP uniform must be index 0 because bindWithMVP writes index 0. The
   // uniform is built from getHandle(), so dataShared must already be set; derived constructors
   // get that from the base initialiser.
   addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, this ) );
   addAttribute( new GLSLAttribute( "VertexColor", atVEC4, this ) );
   addUniform( new GLSLUniform( mvpUniformName, utMAT4, getHandle() ) );
}

void GLSLShader::bindWithMVP( const Mat4& mvp )
{
   // The program is made current before uniform 0 is written.
   GLSLShader::bind();
   setUniform( 0, mvp );
}

void GLSLShader::setUniform( size_t index, const Mat4& m )
{
   // The index is not checked. It must be below uniforms.size(), as fixed by the registration
   // order.
   uniforms[index]->setValues( m.getPtr() );
}

void GLSLShader::setUniform( size_t index, const nyraColor4f& c )
{
   // Passes the address of r, so the uniform reads the colour's components from r onward.
   uniforms[index]->setValues( &c.r );
}

void GLSLShader::setUniform( size_t index, float f )
{
   // f is a local copy, so its address is valid only during this call.
   uniforms[index]->setValues( &f );
}

Mat4 nyraComputeMVP( const Camera& cam, const Mat4& modelMatrix )
{
   // Projection times view is formed first, then multiplied by the model matrix. With column
   // vectors, a point is moved by the model matrix first and by the projection last.
   return ( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() ) * modelMatrix;
}

Mat4 nyraFirstTexMatrixOrIdentity( const ModelMeshSkin& skin )
{
   const std::vector< Tex >& texs = skin.getMultiTextureSet();
   // A skin without textures yields the identity, so callers always have a texture matrix to
   // upload.
   if( texs.empty() )
      return Mat4();
   return texs[0].getTexMatrixWithRotScaleAndTrans();
}

// ---- Reports --------------------------------------------------------------------------

namespace
{
// The program-interface queries are GL 4.3; older drivers lack them.
bool hasProgramInterfaceQueries()
{
   // GLEW leaves an entry point null when the driver lacks it. The reports need all three.
   return glGetProgramInterfaceiv != nullptr && glGetProgramResourceiv != nullptr &&
          glGetProgramResourceName != nullptr;
}

const char* const noInterfaceQueries =
   "GPU Side information unavailable: the driver lacks the OpenGL 4.3 program interface queries...\n";

std::string resourceName( GLuint program, GLenum iface, GLuint index, GLint nameLength )
{
   // GL_NAME_LENGTH counts the terminating null. For "MVPMat" it reports 7, so seven zero chars
   // are allocated and GL fills six plus the null. A length of 0 is raised to 1 so the buffer is
   // never empty.
   std::string name( static_cast< size_t >( nameLength > 0 ? nameLength : 1 ), '\0' );
   glGetProgramResourceName( program, iface, index, static_cast< GLsizei >( name.size() ), nullptr, name.data() );
   // Trims to the characters GL wrote: the 7-char buffer above becomes the 6-char "MVPMat".
   name.resize( std::char_traits< char >::length( name.c_str() ) );
   return name;
}
} // namespace

std::string GLSLShader::toString() const
{
   std::string s = dataShared != nullptr ? dataShared->toString() : std::string();
   return s + toStringAttributes() + toStringUniforms() + toStringUniformBlocks();
}

std::string GLSLShader::toStringAttributes() const
{
   std::stringstream ss;
   ss << "\nActive Attributes:\n";
   if( hasProgramInterfaceQueries() )
   {
      const GLuint program = getHandle();
      GLint n = 0;
      glGetProgramInterfaceiv( program, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &n );
      ss << "GPU Side Active Attributes: " << n << " active attributes within this GPU GLSLShader...\n";
      ss << "Location, Name, Type\n";
      // The order of props fixes the order of values: [0] name length, [1] type, [2] location.
      const GLenum props[] = { GL_NAME_LENGTH, GL_TYPE, GL_LOCATION };
      for( GLint i = 0; i < n; ++i )
      {
         GLint values[3] = {};
         glGetProgramResourceiv( program, GL_PROGRAM_INPUT, static_cast< GLuint >( i ), 3, props, 3, nullptr, values );
         ss << values[2] << ", \"" << resourceName( program, GL_PROGRAM_INPUT, static_cast< GLuint >( i ), values[0] )
            << "\", " << getTypeString( static_cast< GLenum >( values[1] ) ) << "\n";
      }
   }
   else
      ss << noInterfaceQueries;
   // CPU-side records print their type as the raw integer of the engine's enum, not through
   // getTypeString.
   ss << "CPU Side Attribute Information: " << attributes.size() << " CPU-side attributes within this GLSLShader...\n";
   ss << "Location, Name, Type\n";
   for( const GLSLAttribute* a : attributes )
      ss << a->getAttributeLocationInShader() << ", \"" << a->getName() << "\", "
         << static_cast< uint32_t >( a->getAttributeType() ) << "\n";
   return ss.str();
}

std::string GLSLShader::toStringUniforms() const
{
   std::stringstream ss;
   ss << "\n\nActive Uniforms:\n";
   if( hasProgramInterfaceQueries() )
   {
      const GLuint program = getHandle();
      GLint n = 0;
      glGetProgramInterfaceiv( program, GL_UNIFORM, GL_ACTIVE_RESOURCES, &n );
      ss << "GPU Side Active Uniforms: " << n << " active Uniforms within this GPU GLSLShader...\n";
      ss << "Location, Name, Type\n";
      // The values are [0] block index, [1] name length, [2] type, [3] location. A block index
      // other than -1 means the uniform lives in a uniform block, and toStringUniformBlocks lists
      // those instead.
      const GLenum props[] = { GL_BLOCK_INDEX, GL_NAME_LENGTH, GL_TYPE, GL_LOCATION };
      for( GLint i = 0; i < n; ++i )
      {
         GLint values[4] = {};
         glGetProgramResourceiv( program, GL_UNIFORM, static_cast< GLuint >( i ), 4, props, 4, nullptr, values );
         if( values[0] != -1 )
         {
            ss << "Found Uniform Block, skipping details of all uniforms in block...\n";
            continue;
         }
         ss << values[3] << ", \"" << resourceName( program, GL_UNIFORM, static_cast< GLuint >( i ), values[1] )
            << "\", " << getTypeString( static_cast< GLenum >( values[2] ) ) << "\n";
      }
   }
   else
      ss << noInterfaceQueries;
   ss << "CPU Side Active Uniforms Information: " << uniforms.size() << " CPU-side uniforms within this GLSLShader...\n";
   ss << "Location, Name, Type\n";
   for( const GLSLUniform* u : uniforms )
      ss << u->getUniformHandle() << ", \"" << u->getName() << "\", " << static_cast< uint32_t >( u->getUniformType() )
         << "\n";
   return ss.str();
}

std::string GLSLShader::toStringUniformBlocks() const
{
   std::stringstream ss;
   ss << "\n\nActive Uniform Blocks:\n";
   ss << "Location, Name, Type\n";
   if( hasProgramInterfaceQueries() )
   {
      const GLuint program = getHandle();
      GLint numBlocks = 0;
      // Rows come block by block. A block's members are uniforms, so their details are read from
      // GL_UNIFORM using the indices the block returns.
      glGetProgramInterfaceiv( program, GL_UNIFORM_BLOCK, GL_ACTIVE_RESOURCES, &numBlocks );
      for( GLint b = 0; b < numBlocks; ++b )
      {
         const GLenum countProp = GL_NUM_ACTIVE_VARIABLES;
         GLint numMembers = 0;
         glGetProgramResourceiv( program, GL_UNIFORM_BLOCK, static_cast< GLuint >( b ), 1, &countProp, 1, nullptr,
                                 &numMembers );
         // A block with no members is skipped, which also avoids a zero-sized query.
         if( numMembers <= 0 )
            continue;
         std::vector< GLint > members( static_cast< size_t >( numMembers ) );
         const GLenum membersProp = GL_ACTIVE_VARIABLES;
         // The buffer holds exactly the numMembers entries just counted; each entry is a
         // GL_UNIFORM resource index.
         glGetProgramResourceiv( program, GL_UNIFORM_BLOCK, static_cast< GLuint >( b ), 1, &membersProp, numMembers,
                                 nullptr, members.data() );
         const GLenum props[] = { GL_NAME_LENGTH, GL_TYPE, GL_LOCATION };
         for( GLint m : members )
         {
            GLint values[3] = {};
            glGetProgramResourceiv( program, GL_UNIFORM, static_cast< GLuint >( m ), 3, props, 3, nullptr, values );
            ss << values[2] << ", \"" << resourceName( program, GL_UNIFORM, static_cast< GLuint >( m ), values[0] )
               << "\", " << getTypeString( static_cast< GLenum >( values[1] ) ) << "\n";
         }
      }
   }
   else
      ss << noInterfaceQueries;
   // The CPU list shows only the blocks that useUniformBlock found and bound, each with its global
   // binding point.
   ss << "Uniform Block Name, UniformBlockIndex, UniformBlockBinding (Global binding point)\n";
   for( const auto& [name, index, binding] : activeUniformBlocks )
      ss << name << ", " << index << ", " << binding << "\n";
   return ss.str();
}

std::string GLSLShader::getTypeString( GLenum type )
{
   // Any type not listed, for example GL_SAMPLER_CUBE, prints as "?".
   switch( type )
   {
   case GL_FLOAT: return "GL_FLOAT";
   case GL_FLOAT_VEC2: return "GL_FLOAT_VEC2";
   case GL_FLOAT_VEC3: return "GL_FLOAT_VEC3";
   case GL_FLOAT_VEC4: return "GL_FLOAT_VEC4";
   case GL_DOUBLE: return "GL_DOUBLE";
   case GL_INT: return "GL_INT";
   case GL_UNSIGNED_INT: return "GL_UNSIGNED_INT";
   case GL_BOOL: return "GL_BOOL";
   case GL_FLOAT_MAT2: return "GL_FLOAT_MAT2";
   case GL_FLOAT_MAT3: return "GL_FLOAT_MAT3";
   case GL_FLOAT_MAT4: return "GL_FLOAT_MAT4";
   case GL_SAMPLER_2D: return "GL_SAMPLER_2D";
   default: return "?";
   }
}

} // namespace Nyra
