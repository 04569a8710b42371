#pragma once
#include <GL/glew.h>
#include <ostream>
#include <string>

namespace Nyra
{

// One compiled and linked GLSL program, described by the file paths of its
// stages. Owns its GL shader objects and program; held by pointer only (the
// shader cache of ManagerShader owns every record it hands out).
class GLSLShaderDataShared
{
public:
   GLSLShaderDataShared() = default;
   GLSLShaderDataShared( const std::string& vertexShader, const std::string& fragmentShader,
                         const std::string& geometryShader, GLenum geometryInputPrimitiveType,
                         GLenum geometryOutputPrimitiveType, GLuint geometryMaxOutputVerts,
                         const std::string& computeShader );
   virtual ~GLSLShaderDataShared();
   // Two records would own one program: never copied.
   GLSLShaderDataShared( const GLSLShaderDataShared& ) = delete;
   GLSLShaderDataShared& operator=( const GLSLShaderDataShared& ) = delete;

   /// Reads, compiles, attaches and links every non-empty stage; true on success.
   bool instantiate();

   GLuint getShaderHandle() const { return shaderHandle; }
   void setShaderHandle( GLuint handle ) { shaderHandle = handle; }
   std::string getVertexShaderPath() const { return vertexShaderPath; }
   std::string getFragmentShaderPath() const { return fragmentShaderPath; }
   std::string getGeometryShaderPath() const { return geometryShaderPath; }
   std::string getComputeShaderPath() const { return computeShaderPath; }
   void setVertexShaderPath( const std::string& p ) { vertexShaderPath = p; }
   void setFragmentShaderPath( const std::string& p ) { fragmentShaderPath = p; }
   void setGeometryShaderPath( const std::string& p ) { geometryShaderPath = p; }
   void setComputeShaderPath( const std::string& p ) { computeShaderPath = p; }

   std::string toString() const;

   /// Ordered by the concatenation of the four stage paths.
   bool operator<( const GLSLShaderDataShared& other ) const;
   /// The four paths and the three geometry settings.
   bool operator==( const GLSLShaderDataShared& other ) const;
   bool operator!=( const GLSLShaderDataShared& other ) const { return !( *this == other ); }

protected:
   bool loadVertexShader( const std::string& path );
   bool loadFragmentShader( const std::string& path );
   bool loadGeometryShader( const std::string& path );
   bool loadComputeShader( const std::string& path );
   bool loadShader( GLenum type, const std::string& path, GLuint& handle );
   bool createProgramShader();
   bool linkProgramShader();

   std::string vertexShaderPath;
   std::string fragmentShaderPath;
   std::string geometryShaderPath;
   std::string computeShaderPath;
   GLuint vertexShaderHandle = 0;
   GLuint fragmentShaderHandle = 0;
   GLuint geometryShaderHandle = 0;
   GLenum geomShdrInputPrimType = 0;
   GLenum geomShdrOutputPrimType = 0;
   GLuint geomShdrOutputMaxVerts = 0;
   GLuint computeShaderHandle = 0;
   GLuint shaderHandle = 0;

private:
   std::string cacheKey() const;
};

std::ostream& operator<<( std::ostream& os, const GLSLShaderDataShared& s );

} // namespace Nyra
