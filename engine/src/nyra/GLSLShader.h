#pragma once
#include "GLSLAttribute.h"
#include "GLSLShaderDataShared.h"
#include "GLSLUniform.h"
#include "Mat4.h"
#include <GL/glew.h>
#include <string>
#include <tuple>
#include <vector>

namespace Nyra
{

class Camera;
class ModelMeshSkin;
struct nyraColor4f;

// Base of every shader instance: one cached program (shared, not owned) with
// the owned uniforms and attributes through which the engine sets its inputs.
// Instances are copied as prototypes; all copies share the program, so every
// bind writes its draw's values again.
class GLSLShader
{
public:
   static GLSLShader* New( const std::string& vert, const std::string& frag, std::string geom, GLenum inPrim,
                           GLenum outPrim, GLuint maxVerts );

   explicit GLSLShader( GLSLShaderDataShared* sharedData );
   GLSLShader( const GLSLShader& toCopy );
   GLSLShader& operator=( const GLSLShader& toCopy );
   virtual ~GLSLShader();

   virtual GLSLShader* getCopyOfThisInstance();
   /// Connects "CameraTransforms" and "LightInfo" to their binding points.
   virtual void initUniformBlockInfo() const;
   /// First-bind block set-up (3.2+ contexts), then makes the program current.
   virtual void bind() const;
   /// Per-mesh bind of a material; the base only binds the program.
   virtual void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin );
   /// Makes program 0 current.
   virtual void unbind() const;

   /// Appends; the shader owns the record from now on. Derived classes rely on the index.
   void addUniform( GLSLUniform* uniform );
   void addAttribute( GLSLAttribute* attribute );
   const std::vector< GLSLUniform* >* getUniforms() const { return &uniforms; }
   const std::vector< GLSLAttribute* >* getAttributes() const { return &attributes; }
   GLuint getHandle() const;
   GLSLShaderDataShared* getSharedData() const { return dataShared; }

   bool useUniformBlock( std::string name, GLint binding ) const;

   std::string toString() const;
   std::string toStringAttributes() const;
   std::string toStringUniforms() const;
   std::string toStringUniformBlocks() const;
   static std::string getTypeString( GLenum type );

protected:
   /// The cached program of a vertex and a fragment stage under the shared media root; null when it cannot be built.
   static GLSLShaderDataShared* loadProgram( const char* vertRelPath, const char* fragRelPath );
   /// Registers "VertexPosition" (vec3), "VertexColor" (vec4) and the MVP matrix uniform at index 0.
   void registerPositionColorMVP( const char* mvpUniformName );
   /// The base bind, then `mvp` into uniform 0.
   void bindWithMVP( const Mat4& mvp );
   /// Writes a matrix, a colour or a float into the uniform registered at `index`.
   void setUniform( size_t index, const Mat4& m );
   void setUniform( size_t index, const nyraColor4f& c );
   void setUniform( size_t index, float f );

   GLSLShaderDataShared* dataShared = nullptr;
   std::vector< GLSLUniform* > uniforms;
   std::vector< GLSLAttribute* > attributes;
   mutable std::vector< std::tuple< std::string, GLuint, GLuint > > activeUniformBlocks;
   mutable bool completed_initUniformBlockInfo = false;

private:
   void clearOwned();
};

/// Projection x view of the camera, times `modelMatrix`: model first, projection last.
Mat4 nyraComputeMVP( const Camera& cam, const Mat4& modelMatrix );
/// The texture matrix of the skin's first texture, or identity when it has none.
Mat4 nyraFirstTexMatrixOrIdentity( const ModelMeshSkin& skin );

} // namespace Nyra
