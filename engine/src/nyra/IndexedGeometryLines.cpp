/*
 * Holds line segments given as a flat vertex list, in which each consecutive pair is one GL_LINES
 * segment, with per-vertex colours. Unlike the shape classes it is built from caller data through
 * its own init overload, and it keeps a copy of the vertices for the composite getter. The indices
 * are 0..n-1, so index entry i refers to vertex i. The per-index setters edit the client arrays
 * and re-send the whole buffer through the base update methods. A memoryType of GL_OUT_OF_MEMORY
 * marks a mesh too large to index and turns render into a no-op.
 */
#include "IndexedGeometryLines.h"
#include <fmt/format.h>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include "NyraUtil_string.h"

namespace Nyra
{

IndexedGeometryLines* IndexedGeometryLines::New( const std::vector< Vector >& verts,
                                                 const std::vector< nyraColor4ub >& colors )
{
   auto* lines = new IndexedGeometryLines();
   // init takes a mutable pointer, so the colours are copied into a local instead of passing the
   // caller's const vector.
   std::vector< nyraColor4ub > c = colors;
   lines->init( verts, &c );
   return lines;
}

IndexedGeometryLines::IndexedGeometryLines() : IndexedGeometry( false, false, false )
{
   renderType = GL_LINES;
   // Colours are switched on after the base constructor runs; createColors turns them off again if
   // it gets no list.
   useColors = true;
   useNormals = false;
   useTextureCoords = false;
}

IndexedGeometryLines::~IndexedGeometryLines()
{
   compositeVertexList.clear();
   compositeIndexList.clear();
}

void IndexedGeometryLines::init( const std::vector< Vector >& verts, std::vector< nyraColor4ub >* colors )
{
   // Vertices come first because createColors pads the colour list up to the vertexCount set in
   // this step.
   createVertices( verts );
   createIndices( verts );
   if( useColors )
      createColors( colors );
   createVAO();
}

void IndexedGeometryLines::createVertices( const std::vector< Vector >& verts )
{
   delete[] vertices;
   vertices = new GLfloat[3 * verts.size()];
   assignVertices( verts );
   vertexCount = static_cast< GLsizei >( verts.size() );
   compositeVertexList = verts;
}

void IndexedGeometryLines::assignVertices( const std::vector< Vector >& verts )
{
   for( size_t i = 0; i < verts.size(); ++i )
   {
      vertices[3 * i] = verts[i].x;
      vertices[3 * i + 1] = verts[i].y;
      vertices[3 * i + 2] = verts[i].z;
   }
}

void IndexedGeometryLines::createIndices( const std::vector< Vector >& verts )
{
   delete[] static_cast< unsigned char* >( indices );
   indices = nullptr;
   const size_t n = verts.size();
   // Each limit is one below the type's largest value.
   GLenum type = GL_UNSIGNED_INT;
   // Example: 254 vertices fit in bytes, while 255 need shorts.
   if( n <= 254 )
      type = GL_UNSIGNED_BYTE;
   else if( n <= 65534 )
      type = GL_UNSIGNED_SHORT;
   else if( n > 4294967294u )
   {
      std::cout << "Too many indices in mesh to fit in GL_UNSIGNED_INT, this behavior is unsupported.\n";
      // indices stays null and memoryType keeps this value, so render returns early and the index
      // lookups fail their null check.
      memoryType = GL_OUT_OF_MEMORY; // marker: nothing to draw
      indexCount = static_cast< GLsizei >( n );
      return;
   }
   allocIndices( type, static_cast< GLsizei >( n ) );
   for( size_t i = 0; i < n; ++i )
      setIndex( static_cast< GLsizei >( i ), static_cast< unsigned int >( i ) );
}

// A short list is padded with opaque white up to count; a longer list is returned whole and is
// trimmed later by writeColors.
std::vector< nyraColor4ub > IndexedGeometryLines::padded( const std::vector< nyraColor4ub >& colors, size_t count,
                                                          const char* op )
{
   std::vector< nyraColor4ub > out = colors;
   if( out.size() < count )
   {
      std::cout << fmt::format( "WARNING: {:s}: IndexedGeometryLines::{:s}: {:d} colours for {:d} vertices; the rest "
                                "are opaque white...\n",
                                NYRA_FILE_LINE_STR, op, colors.size(), count );
      out.resize( count, nyraColor4ub( 255, 255, 255, 255 ) );
   }
   return out;
}

void IndexedGeometryLines::createColors( std::vector< nyraColor4ub >* colorList )
{
   // A null list turns colours off, so later setColorAtIndex calls warn instead of writing.
   if( colorList == nullptr )
      useColors = false;
   delete[] colors;
   colors = nullptr;
   if( !useColors )
      return;
   const std::vector< nyraColor4ub > c = padded( *colorList, static_cast< size_t >( vertexCount ), "createColors" );
   // Sized by c.size(), which padding makes at least vertexCount.
   colors = new GLubyte[4 * c.size()];
   writeColors( c );
}

void IndexedGeometryLines::writeColors( const std::vector< nyraColor4ub >& c )
{
   // Clamped to vertexCount so that a longer list never writes past the array.
   const size_t n = std::min( c.size(), static_cast< size_t >( vertexCount ) );
   for( size_t i = 0; i < n; ++i )
   {
      colors[4 * i] = c[i].r;
      colors[4 * i + 1] = c[i].g;
      colors[4 * i + 2] = c[i].b;
      colors[4 * i + 3] = c[i].a;
   }
}

void IndexedGeometryLines::render()
{
   if( memoryType == GL_OUT_OF_MEMORY )
      return;
   // The width is set only around this draw and then reset to 1 so that other lines are
   // unaffected.
   glLineWidth( lineWidth );
   IndexedGeometry::render();
   glLineWidth( 1.0f );
}

// Returns the vertex that index entry i refers to, or -1 after a warning; a long holds any 32-bit
// index value as well as the -1 sentinel.
long IndexedGeometryLines::vertexOfIndexEntry( int i, const char* op ) const
{
   if( i < 0 || i >= indexCount || indices == nullptr )
   {
      std::cout << fmt::format( "WARNING: {:s}: IndexedGeometryLines::{:s}: idx of {:d} is out of range [0, {:d}); "
                                "nothing changed...\n",
                                NYRA_FILE_LINE_STR, op, i, indexCount );
      return -1;
   }
   switch( memoryType )
   {
      case GL_UNSIGNED_BYTE: return static_cast< const uint8_t* >( indices )[i];
      case GL_UNSIGNED_SHORT: return static_cast< const uint16_t* >( indices )[i];
      default: return static_cast< const uint32_t* >( indices )[i];
   }
}

void IndexedGeometryLines::setVertAtIndex( const Vector& v, int i )
{
   const long k = vertexOfIndexEntry( i, "setVertAtIndex" );
   if( k < 0 )
      return;
   vertices[3 * k] = v.x;
   vertices[3 * k + 1] = v.y;
   vertices[3 * k + 2] = v.z;
   updateVertexBuffer();
}

Vector IndexedGeometryLines::getVertAtIndex( int i )
{
   // Also bounded by vertexCount; an out-of-range request gets the origin after a warning rather
   // than a lookup.
   if( i < 0 || i >= vertexCount || i >= indexCount || indices == nullptr )
   {
      std::cout << "WARNING: IndexedGeometryLines::getVertAtIndex( size_t idx )... idx of " << i
                << "   is out of range...\n"
                << "   Returning <0,0,0>...\n";
      return Vector( 0, 0, 0 );
   }
   const long k = vertexOfIndexEntry( i, "getVertAtIndex" );
   return Vector( vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2] );
}

void IndexedGeometryLines::setColorAtIndex( const nyraColor4ub& c, int i )
{
   if( colors == nullptr )
   {
      std::cout << fmt::format( "WARNING: {:s}: IndexedGeometryLines::setColorAtIndex: the lines have no colours; "
                                "nothing changed...\n",
                                NYRA_FILE_LINE_STR );
      return;
   }
   // With the identity indices, k equals i, so entry i recolours vertex i and then the whole
   // colour array is re-sent.
   const long k = vertexOfIndexEntry( i, "setColorAtIndex" );
   if( k < 0 )
      return;
   colors[4 * k] = c.r;
   colors[4 * k + 1] = c.g;
   colors[4 * k + 2] = c.b;
   colors[4 * k + 3] = c.a;
   updateColorBuffer();
}

nyraColor4ub IndexedGeometryLines::getColorAtIndex( int i )
{
   if( colors == nullptr )
   {
      std::cout << fmt::format( "WARNING: {:s}: IndexedGeometryLines::getColorAtIndex: the lines have no colours; "
                                "returning opaque white...\n",
                                NYRA_FILE_LINE_STR );
      return nyraColor4ub();
   }
   const long k = vertexOfIndexEntry( i, "getColorAtIndex" );
   if( k < 0 )
      return nyraColor4ub();
   return nyraColor4ub( colors[4 * k], colors[4 * k + 1], colors[4 * k + 2], colors[4 * k + 3] );
}

void IndexedGeometryLines::updateAllLinesAndColorsWithDataExactlyTheSameSize( const std::vector< Vector >& lines,
                                                                               const std::vector< nyraColor4ub >& colorList )
{
   // Only data of the same size is accepted, because the buffers are rewritten in place with
   // glBufferSubData and never reallocated.
   if( lines.size() != static_cast< size_t >( vertexCount ) )
   {
      std::cout << fmt::format( "WARNING: {:s}: IndexedGeometryLines::updateAllLinesAndColorsWithDataExactlyTheSameSize: "
                                "{:d} vertices given for {:d}; nothing changed...\n",
                                NYRA_FILE_LINE_STR, lines.size(), vertexCount );
      return;
   }
   // The client arrays take the new data first, so the compatibility drawing, the getters and
   // later single-vertex edits (which re-send the whole array) all see it.
   assignVertices( lines );
   updateVertexBuffer();
   // Colours are written only when a colour array exists; a short colour list is padded with white
   // as it is at creation.
   if( colors != nullptr )
   {
      writeColors( padded( colorList, lines.size(), "updateAllLinesAndColorsWithDataExactlyTheSameSize" ) );
      updateColorBuffer();
   }
}

} // namespace Nyra
