/*
 * Implements the shared mesh base. init() has the subclass fill client-side arrays, then
 * createVAO() copies them into GL buffers on a 3.2+ context. Each draw call checks the context
 * version and takes either the VAO path or the client-array path. Index storage is an untyped byte
 * block whose element size follows memoryType; allocIndices sizes it and setIndex writes into it.
 * The destructor frees the arrays and every nonzero GL name, the update methods re-upload edited
 * arrays in place, and reattach rebinds the attributes for another program.
 */
#include "IndexedGeometry.h"
#include <fmt/format.h>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// Reports which virtual the subclass failed to provide, then ends the process; it is declared
// noreturn so the two getters that call it need no return statement.
[[noreturn]] void abortOnMissingCompositeList( const char* method )
{
   std::cout << fmt::format( "ERROR: {:s}: {:s}(...) is being called on base IndexedGeometry class...\n"
                             "This implies that the actual subclassed IndexedGeometry has *not* overridden\n"
                             "this method specialized to its IG... This behavior is undefined, so I'll std::abort() "
                             "here...\n"
                             "Ensure that the IndexedGeometry being overrides {:s}()...\n\n",
                             NYRA_FILE_LINE_STR, method, method )
             << std::flush;
   std::abort();
}
} // namespace

// Leaves `name` bound as GL_ARRAY_BUFFER; pointAttribute binds its buffer explicitly, so the order
// of the fills does not matter.
void IndexedGeometryGL::fillArrayBuffer( GLuint& name, GLsizeiptr bytes, const void* data )
{
   glGenBuffers( 1, &name );
   glBindBuffer( GL_ARRAY_BUFFER, name );
   glBufferData( GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW );
}

void IndexedGeometryGL::pointAttribute( GLuint location, GLuint buffer, GLint size, GLenum type,
                                        GLboolean normalized )
{
   glEnableVertexAttribArray( location );
   glBindBuffer( GL_ARRAY_BUFFER, buffer );
   // Stride 0 means tightly packed, and the null pointer is offset 0 into the buffer bound just
   // above, which the attribute records.
   glVertexAttribPointer( location, size, type, normalized, 0, nullptr );
}

IndexedGeometry::IndexedGeometry( bool useTextureCoords, bool useNormals, bool useColors )
   : useTextureCoords( useTextureCoords ), useNormals( useNormals ), useColors( useColors )
{
}

IndexedGeometry::~IndexedGeometry()
{
   delete[] colors;
   delete[] normals;
   delete[] textureCoords;
   delete[] vertices;
   // The index block is allocated as unsigned char, so it is freed as that type whatever
   // memoryType says.
   delete[] static_cast< unsigned char* >( indices );
   // A zero name means the object was never created, as on a pre-3.2 context where createVAO
   // returns early.
   if( colorBuffer != 0 )
      glDeleteBuffers( 1, &colorBuffer );
   if( normalBuffer != 0 )
      glDeleteBuffers( 1, &normalBuffer );
   if( textureBuffer != 0 )
      glDeleteBuffers( 1, &textureBuffer );
   if( vertexBuffer != 0 )
      glDeleteBuffers( 1, &vertexBuffer );
   if( indexBuffer != 0 )
      glDeleteBuffers( 1, &indexBuffer );
   if( vao != 0 )
      glDeleteVertexArrays( 1, &vao );
}

// Any type other than byte or short counts as 4 bytes, so GL_UNSIGNED_INT and any unrecognised
// value both give 4.
GLsizei IndexedGeometry::indexBytes() const
{
   if( memoryType == GL_UNSIGNED_BYTE )
      return 1;
   if( memoryType == GL_UNSIGNED_SHORT )
      return 2;
   return 4;
}

void IndexedGeometry::allocIndices( GLenum type, GLsizei count )
{
   delete[] static_cast< unsigned char* >( indices );
   // memoryType must be set before the allocation because indexBytes reads it.
   memoryType = type;
   indexCount = count;
   // The trailing () zero-fills the block, so unwritten entries are index 0. Example:
   // GL_UNSIGNED_SHORT with count 6 gives 12 zero bytes.
   indices = new unsigned char[static_cast< size_t >( count ) * indexBytes()]();
}

void IndexedGeometry::setIndex( GLsizei i, unsigned int value )
{
   switch( memoryType )
   {
      // Values too large for the element type are truncated by the cast; for example, 300 stored
      // as a byte becomes 44.
      case GL_UNSIGNED_BYTE: static_cast< uint8_t* >( indices )[i] = static_cast< uint8_t >( value ); break;
      case GL_UNSIGNED_SHORT: static_cast< uint16_t* >( indices )[i] = static_cast< uint16_t >( value ); break;
      default: static_cast< uint32_t* >( indices )[i] = value; break;
   }
}

void IndexedGeometry::init()
{
   // createVAO sizes every attribute buffer by vertexCount and copies every array, so it runs
   // after all the create steps.
   createVertices();
   createIndices();
   if( useColors )
      createColors();
   if( useNormals )
      createNormals();
   if( useTextureCoords )
      createTextureCoords();
   createVAO();
}

void IndexedGeometry::createVAO()
{
   // On an older context no GL objects are made; all names stay 0 and drawing uses the client
   // arrays directly.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   // The element-array binding and the attribute pointers are recorded in the bound VAO, so the
   // index buffer is bound while vao is bound.
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );

   // Bytes per vertex: 12 for three position or normal floats, 4 for four colour bytes, and 8 for
   // two texture floats.
   IndexedGeometryGL::fillArrayBuffer( vertexBuffer, static_cast< GLsizeiptr >( vertexCount ) * 12, vertices );
   glGenBuffers( 1, &indexBuffer );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, indexBuffer );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, static_cast< GLsizeiptr >( indexCount ) * indexBytes(), indices,
                 GL_STATIC_DRAW );
   if( useColors )
      IndexedGeometryGL::fillArrayBuffer( colorBuffer, static_cast< GLsizeiptr >( vertexCount ) * 4, colors );
   if( useNormals )
      IndexedGeometryGL::fillArrayBuffer( normalBuffer, static_cast< GLsizeiptr >( vertexCount ) * 12, normals );
   if( useTextureCoords )
      IndexedGeometryGL::fillArrayBuffer( textureBuffer, static_cast< GLsizeiptr >( vertexCount ) * 8, textureCoords );

   // The default locations come from the shader manager; the colour, normal and texture attributes
   // are skipped when their location equals NO_LOCATION.
   vertexLocation = ManagerShader::getDefaultAttributeLocationVertexPosition();
   normalLocation = ManagerShader::getDefaultAttributeLocationVertexNormal();
   texCoordLocation = ManagerShader::getDefaultAttributeLocationVertexTexCoord();
   colorLocation = ManagerShader::getDefaultAttributeLocationVertexColor();

   IndexedGeometryGL::pointAttribute( vertexLocation, vertexBuffer, 3, GL_FLOAT, GL_FALSE );
   if( useColors && colorLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( colorLocation, colorBuffer, 4, GL_UNSIGNED_BYTE, GL_TRUE );
   if( useNormals && normalLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( normalLocation, normalBuffer, 3, GL_FLOAT, GL_FALSE );
   if( useTextureCoords && texCoordLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( texCoordLocation, textureBuffer, 2, GL_FLOAT, GL_FALSE );
   // Unbinding keeps later buffer or attribute calls from altering this geometry's VAO.
   glBindVertexArray( 0 );
}

void IndexedGeometry::render()
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderGL32();
   else
      renderCompatibility();
}

void IndexedGeometry::renderGL32()
{
   glBindVertexArray( vao );
   // The range 0..vertexCount bounds the index values, and the null offset reads indices from the
   // start of the element buffer stored in the VAO.
   glDrawRangeElements( renderType, 0, static_cast< GLuint >( vertexCount ), indexCount, memoryType, nullptr );
   glBindVertexArray( 0 );
}

void IndexedGeometry::renderCompatibility()
{
   // On the client-array path the pointers refer to CPU memory; each array enabled here is
   // disabled again after the draw so later draws do not inherit it.
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, vertices );
   if( useColors )
   {
      glEnableClientState( GL_COLOR_ARRAY );
      glColorPointer( 4, GL_UNSIGNED_BYTE, 0, colors );
   }
   if( useNormals )
   {
      glEnableClientState( GL_NORMAL_ARRAY );
      glNormalPointer( GL_FLOAT, 0, normals );
   }
   if( useTextureCoords )
   {
      glEnableClientState( GL_TEXTURE_COORD_ARRAY );
      glTexCoordPointer( 2, GL_FLOAT, 0, textureCoords );
   }
   glDrawElements( renderType, indexCount, memoryType, indices );
   if( useTextureCoords )
      glDisableClientState( GL_TEXTURE_COORD_ARRAY );
   if( useNormals )
      glDisableClientState( GL_NORMAL_ARRAY );
   if( useColors )
      glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_VERTEX_ARRAY );
}

void IndexedGeometry::renderSelection( GLubyte red, GLubyte green, GLubyte blue )
{
   // On 3.2+ the caller's selection program supplies the colour, so the colour arguments go unused
   // on this path.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      renderGL32();
      return;
   }
   // Lighting and fog are switched off so that the flat picking colour is drawn as given.
   glDisable( GL_LIGHTING );
   glDisable( GL_FOG );
   glColor4ub( red, green, blue, 255 );
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, vertices );
   glDrawElements( renderType, indexCount, memoryType, indices );
   glDisableClientState( GL_VERTEX_ARRAY );
}

const std::vector< Vector >& IndexedGeometry::getCompositeVertexList() const
{
   abortOnMissingCompositeList( "getCompositeVertexList" );
}

const std::vector< unsigned int >& IndexedGeometry::getCompositeIndexList() const
{
   abortOnMissingCompositeList( "getCompositeIndexList" );
}

void IndexedGeometry::resendArrayBuffer( GLuint buffer, GLsizeiptr bytesPerVertex, const void* data )
{
   // A zero buffer means createVAO never ran, and null data means the array was never built;
   // either case leaves GL untouched.
   if( buffer == 0 || data == nullptr )
      return;
   glBindVertexArray( vao );
   glBindBuffer( GL_ARRAY_BUFFER, buffer );
   // Overwrites from offset 0 for vertexCount vertices, so the array must hold at least that many
   // entries.
   glBufferSubData( GL_ARRAY_BUFFER, 0, static_cast< GLsizeiptr >( vertexCount ) * bytesPerVertex, data );
   glBindVertexArray( 0 );
}

void IndexedGeometry::updateColorBuffer()
{
   resendArrayBuffer( colorBuffer, 4, colors );
}

void IndexedGeometry::updateVertexBuffer()
{
   resendArrayBuffer( vertexBuffer, 12, vertices );
}

void IndexedGeometry::updateTextureCoordBuffer()
{
   resendArrayBuffer( textureBuffer, 8, textureCoords );
}

// Locations are looked up by name in the program the shader manager reports as bound, so that
// program and this geometry's VAO must be bound before the call.
void IndexedGeometry::reattach()
{
   const GLuint program = ManagerShader::getCurrentlyBoundShader();
   // A missing attribute yields -1, which the cast turns into NO_LOCATION.
   vertexLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexPosition" ) );
   normalLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexNormal" ) );
   texCoordLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexTexCoord" ) );
   colorLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexColor" ) );
   IndexedGeometryGL::pointAttribute( vertexLocation, vertexBuffer, 3, GL_FLOAT, GL_FALSE );
   if( useColors )
      IndexedGeometryGL::pointAttribute( colorLocation, colorBuffer, 4, GL_UNSIGNED_BYTE, GL_FALSE );
   if( useNormals )
      IndexedGeometryGL::pointAttribute( normalLocation, normalBuffer, 3, GL_FLOAT, GL_FALSE );
   if( useTextureCoords )
      IndexedGeometryGL::pointAttribute( texCoordLocation, textureBuffer, 2, GL_FLOAT, GL_FALSE );
}

} // namespace Nyra
