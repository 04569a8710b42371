#pragma once
// Base of the procedural primitives: a small indexed mesh that builds its
// client arrays when created, copies them on a 3.2+ context into one buffer
// per attribute plus an index buffer held by a vertex array object, and draws
// itself with one indexed call. It binds no program and sets no matrices:
// the caller binds its program (or, on a compatibility context, sets the
// fixed-function matrices) first.
#include <GL/glew.h>
#include <vector>
#include "Vector.h"

namespace Nyra
{

// GL buffer steps shared by the indexed geometries.
namespace IndexedGeometryGL
{
/// Location value GL reports for an attribute the program lacks.
inline constexpr GLuint NO_LOCATION = 0xFFFFFFFFu;
/// Generates `name`, binds it as the array buffer and fills it (static draw).
void fillArrayBuffer( GLuint& name, GLsizeiptr bytes, const void* data );
/// Enables the attribute and points it at `buffer`, tightly packed from offset 0.
void pointAttribute( GLuint location, GLuint buffer, GLint size, GLenum type, GLboolean normalized );
} // namespace IndexedGeometryGL

class IndexedGeometry
{
public:
   virtual ~IndexedGeometry();
   IndexedGeometry( const IndexedGeometry& ) = delete;
   IndexedGeometry& operator=( const IndexedGeometry& ) = delete;

   /// renderGL32() on a 3.2+ context, else renderCompatibility().
   virtual void render();
   virtual void renderGL32();
   virtual void renderCompatibility();
   /// The picking draw; on a 3.2+ context the caller's selection program gives the colour.
   virtual void renderSelection( GLubyte red, GLubyte green, GLubyte blue );
   virtual void setGLPrimType( GLenum x ) { renderType = x; }
   /// Print an error and abort unless a subclass provides them.
   virtual const std::vector< Vector >& getCompositeVertexList() const;
   virtual const std::vector< unsigned int >& getCompositeIndexList() const;
   /// Re-send the whole colour or position array after an in-place edit; no
   /// effect while the buffer does not exist.
   virtual void updateColorBuffer();
   virtual void updateVertexBuffer();
   /// Re-sends the texture-coordinate array likewise.
   void updateTextureCoordBuffer();
   /// Builds the arrays (vertices, indices, then the requested colours,
   /// normals, texture coordinates), then the GL objects.
   virtual void init();
   virtual void createVAO();
   virtual void createVertices() = 0;
   virtual void createIndices() = 0;
   virtual void createTextureCoords() {}
   virtual void createNormals() {}
   virtual void createColors() {}
   /// Points the attributes at the locations the currently bound program
   /// gives them (by name), in the vertex array object the caller has bound.
   virtual void reattach();

   GLubyte* getColors() { return colors; }
   const GLfloat* getNormals() const { return normals; }
   const GLfloat* getVertices() const { return vertices; }
   const GLfloat* getTextureCoords() const { return textureCoords; }
   const GLvoid* getIndices() const { return indices; }
   GLsizei getVertexCount() const { return vertexCount; }
   GLsizei getIndexCount() const { return indexCount; }
   GLenum getGLPrimType() const { return renderType; }
   GLenum getIndexMemoryType() const { return memoryType; }
   GLuint getVAO() const { return vao; }
   GLuint getIndexBuffer() const { return indexBuffer; }
   GLuint getVertexBuffer() const { return vertexBuffer; }
   GLuint getNormalBuffer() const { return normalBuffer; }
   GLuint getColorBuffer() const { return colorBuffer; }
   GLuint getTextureBuffer() const { return textureBuffer; }

protected:
   IndexedGeometry( bool useTextureCoords, bool useNormals, bool useColors );

   /// Replaces the index array by `count` zeroed indices of `type` (bytes,
   /// shorts or ints) and sets indexCount and memoryType.
   void allocIndices( GLenum type, GLsizei count );
   /// Writes index i of the array in its element type.
   void setIndex( GLsizei i, unsigned int value );
   /// Bytes per index of memoryType: 1, 2, else 4.
   GLsizei indexBytes() const;
   /// Copies vertexCount entries of `data` into the existing `buffer`; nothing when either is missing.
   void resendArrayBuffer( GLuint buffer, GLsizeiptr bytesPerVertex, const void* data );

   GLubyte* colors = nullptr;
   GLfloat* normals = nullptr;
   GLfloat* textureCoords = nullptr;
   GLfloat* vertices = nullptr;
   GLsizei vertexCount = 0;
   GLvoid* indices = nullptr;
   GLsizei indexCount = 0;
   bool useTextureCoords;
   bool useNormals;
   bool useColors;
   GLenum renderType = GL_TRIANGLES;
   GLenum memoryType = GL_UNSIGNED_BYTE;
   GLuint vertexLocation = 0;
   GLuint normalLocation = 0;
   GLuint colorLocation = 0;
   GLuint texCoordLocation = 0;
   GLuint vao = 0;
   GLuint indexBuffer = 0;
   GLuint vertexBuffer = 0;
   GLuint normalBuffer = 0;
   GLuint colorBuffer = 0;
   GLuint textureBuffer = 0;
};

} // namespace Nyra
