/*
 * Keeps a point cloud in three CPU arrays (packed x, y, z floats, 32-bit indices 0 .. n - 1, and
 * RGBA bytes when colours are on) and, on a 3.2+ context, mirrors them into GL buffers behind one
 * vertex array object. createVAO fills the arrays and makes the GL objects once. setPoints,
 * setColors and setColor then rewrite the arrays and push them through the updateGPUBuffer
 * operations, which reuse each buffer in place until the data outgrows the byte capacity kept
 * beside it. render takes the vertex array path when one exists and the client-array path only on
 * an older context, drawing a count clamped to the shortest array.
 */
#include "IndexedGeometryPointCloud.h"
#include <algorithm>
#include <cstring>
#include <iostream>
#include <numeric>
#include <sstream>
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

// Index
//   Construction
//   Drawing
//   Filling the arrays
//   GL buffers
//   Checks and text

namespace Nyra
{

namespace
{

bool hasGL32()
{
   return ManagerOpenGLState::isGLContextProfileVersion32orGreater();
}

template< typename T >
GLsizeiptr byteSize( const std::vector< T >& v )
{
   // Byte count of the contents, e.g. 300 floats give 1200; GL takes buffer sizes as GLsizeiptr.
   return static_cast< GLsizeiptr >( v.size() * sizeof( T ) );
}

// Re-allocates the bound buffer to the data's size when asked or when the data
// does not fit, else overwrites its start. `capacity` tracks the buffer's size.
template< typename T >
void fillBound( GLenum target, bool grow, const std::vector< T >& data, GLenum usage, GLsizeiptr& capacity )
{
   const GLsizeiptr bytes = byteSize( data );
   // Example: a 1200-byte buffer (100 points) refilled with 80 points (960 bytes) is overwritten
   // in place and keeps its 1200-byte capacity, while 120 points (1440 bytes) re-allocate it and
   // capacity becomes 1440. A requested grow with smaller data shrinks the capacity to the data's
   // size. glBufferData keeps the buffer name, so attribute pointers already recorded in a vertex
   // array still refer to it.
   if( grow || bytes > capacity )
   {
      glBufferData( target, bytes, data.data(), usage );
      capacity = bytes;
   }
   else if( bytes > 0 )
      glBufferSubData( target, 0, bytes, data.data() );
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

IndexedGeometryPointCloud* IndexedGeometryPointCloud::New( const std::vector< Vector >& points, bool useColors,
                                                           bool useNormals, bool useTextureCoords )
{
   // New takes colours before normals, the constructor normals before colours, and the base
   // texture coordinates first; each call passes every flag into its matching slot.
   auto* cloud = new IndexedGeometryPointCloud( useNormals, useColors, useTextureCoords );
   // The overload taking the points, not the empty override.
   cloud->createVAO( points );
   return cloud;
}

IndexedGeometryPointCloud::IndexedGeometryPointCloud( bool useNormals, bool useColors, bool useTextureCoords )
   : IndexedGeometry( useTextureCoords, useNormals, useColors )
{
   renderType = GL_POINTS;
   // 32-bit indices, matching the uint32_t entries of indicesVec.
   memoryType = GL_UNSIGNED_INT;
}

void IndexedGeometryPointCloud::createVAO( const std::vector< Vector >& points )
{
   const size_t n = points.size();
   // Three floats per point; the copy reads each Vector as three consecutive floats.
   verticesVec.resize( 3 * n );
   if( n > 0 )
      std::memcpy( verticesVec.data(), points.data(), n * sizeof( Vector ) );
   indicesVec.resize( n );
   // Indices 0, 1, ..., n - 1; four points give 0, 1, 2, 3.
   std::iota( indicesVec.begin(), indicesVec.end(), 0u );
   if( useColors )
      colorsVec.assign( 4 * n, 255 );
   // Before 3.2 no GL object is made and render draws the arrays from client memory.
   if( !hasGL32() )
      return;
   createGLObjects();
}

void IndexedGeometryPointCloud::createGLObjects()
{
   // n only feeds the log line.
   const size_t n = verticesVec.size() / 3;
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   glGenBuffers( 1, &vertexBuffer );
   glBindBuffer( GL_ARRAY_BUFFER, vertexBuffer );
   glBufferData( GL_ARRAY_BUFFER, byteSize( verticesVec ), verticesVec.data(), bufferUsage );
   // Recorded right after the upload so later fills compare against the real buffer size.
   vertexBufferBytes = byteSize( verticesVec );
   std::cout << "sizeof vertices in bytes is " << vertexBufferBytes << ", using " << verticesVec.size()
             << " floats and " << n << " 3DVectors...\n";
   printOpenGLErrors( NYRA_FILE_LINE_STR );

   glGenBuffers( 1, &indexBuffer );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, indexBuffer );
   // The element buffer is bound while the vertex array is, so the array records it.
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, byteSize( indicesVec ), indicesVec.data(), bufferUsage );
   indexBufferBytes = byteSize( indicesVec );

   if( useColors )
   {
      glGenBuffers( 1, &colorBuffer );
      glBindBuffer( GL_ARRAY_BUFFER, colorBuffer );
      glBufferData( GL_ARRAY_BUFFER, byteSize( colorsVec ), colorsVec.data(), bufferUsage );
      colorBufferBytes = byteSize( colorsVec );
   }

   // Locations come from the shader manager's defaults, so a program drawn with this cloud has to
   // read position and colour there.
   vertexLocation = ManagerShader::getDefaultAttributeLocationVertexPosition();
   colorLocation = ManagerShader::getDefaultAttributeLocationVertexColor();
   glEnableVertexAttribArray( vertexLocation );
   glBindBuffer( GL_ARRAY_BUFFER, vertexBuffer );
   glVertexAttribPointer( vertexLocation, 3, GL_FLOAT, GL_FALSE, 0, nullptr );
   if( useColors )
   {
      glEnableVertexAttribArray( colorLocation );
      glBindBuffer( GL_ARRAY_BUFFER, colorBuffer );
      // Normalised: a byte of 255 reaches the shader as 1.0.
      glVertexAttribPointer( colorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr );
   }
   // Unbinding keeps later element-buffer binds by other code out of this array.
   glBindVertexArray( 0 );
}

// ---- Drawing -----------------------------------------------------------------------------

size_t IndexedGeometryPointCloud::getDrawCount() const
{
   // Example: 100 points, 100 indices and colours for 80 points give 80, so no array is read past
   // its end.
   size_t count = std::min( indicesVec.size(), getNumPointsInCloud() );
   if( useColors )
      count = std::min( count, colorsVec.size() / 4 );
   return count;
}

void IndexedGeometryPointCloud::render()
{
   // A 3.2+ context with no vertex array draws nothing here; setPoints makes the objects on such a
   // context.
   if( vao != 0 )
      renderGL32();
   else if( !hasGL32() )
      renderCompatibility();
}

void IndexedGeometryPointCloud::renderGL32()
{
   const size_t count = getDrawCount();
   // Also guards a direct call to renderGL32, and skips an empty draw.
   if( vao == 0 || count == 0 )
      return;
   // The indices are 0 .. n - 1 at all times: drawing the first `count` points
   // in order is the same draw without the index fetch, which software
   // renderers pay for per point.
   glBindVertexArray( vao );
   glDrawArrays( renderType, 0, static_cast< GLsizei >( count ) );
   glBindVertexArray( 0 );
}

void IndexedGeometryPointCloud::renderCompatibility()
{
   // The colour array is used only with colours on; without it GL's current colour applies.
   drawClientArrays( getDrawCount(), useColors );
}

void IndexedGeometryPointCloud::renderSelection( GLubyte red, GLubyte green, GLubyte blue )
{
   // On the vertex array path the cloud draws in its own colours; the arguments are not applied.
   if( vao != 0 )
   {
      renderGL32();
      return;
   }
   // A 3.2+ context with no vertex array draws nothing.
   if( hasGL32() )
      return;
   glDisable( GL_LIGHTING );
   glColor4ub( red, green, blue, 255 );
   // The colour count does not clamp this draw because no colour array is used: every point takes
   // the flat colour set above.
   drawClientArrays( std::min( indicesVec.size(), getNumPointsInCloud() ), false );
}

void IndexedGeometryPointCloud::drawClientArrays( size_t count, bool withColors )
{
   if( count == 0 )
      return;
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, verticesVec.data() );
   if( withColors )
   {
      glEnableClientState( GL_COLOR_ARRAY );
      glColorPointer( 4, GL_UNSIGNED_BYTE, 0, colorsVec.data() );
   }
   // Client state is switched off after the draw so later fixed-function draws do not read these
   // pointers.
   glDrawArrays( renderType, 0, static_cast< GLsizei >( count ) );
   if( withColors )
      glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_VERTEX_ARRAY );
}

const std::vector< Vector >& IndexedGeometryPointCloud::getCompositeVertexList() const
{
   // Rebuilt on every call, so the returned reference shows the arrays as they are now and is
   // overwritten by the next call.
   compositeVerts.resize( getNumPointsInCloud() );
   if( !compositeVerts.empty() )
      std::memcpy( static_cast< void* >( compositeVerts.data() ), verticesVec.data(), compositeVerts.size() * sizeof( Vector ) );
   return compositeVerts;
}

const std::vector< unsigned int >& IndexedGeometryPointCloud::getCompositeIndexList() const
{
   return indicesVec;
}

// ---- Filling the arrays ------------------------------------------------------------------

void IndexedGeometryPointCloud::setPoints( const std::vector< Vector >& points )
{
   // A cloud made by the constructor alone has no GL objects; on a 3.2+ context they are made here
   // from the current arrays before these change.
   if( vao == 0 && hasGL32() )
      createGLObjects();
   const size_t n = points.size();
   verticesVec.resize( 3 * n );
   if( n > 0 )
      std::memcpy( verticesVec.data(), points.data(), n * sizeof( Vector ) );
   // Example: with a 1200-byte buffer (100 points), 100 points or fewer overwrite in place, and
   // 150 points (1800 bytes) re-allocate.
   updateGPUBufferVerts( byteSize( verticesVec ) > vertexBufferBytes, verticesVec );

   const size_t oldCount = indicesVec.size();
   indicesVec.resize( n );
   // Only the new tail is numbered: growing from 100 to 150 points appends 100 .. 149; shrinking
   // truncates and keeps 0 .. n - 1.
   if( n > oldCount )
      std::iota( indicesVec.begin() + static_cast< std::ptrdiff_t >( oldCount ), indicesVec.end(),
                 static_cast< uint32_t >( oldCount ) );
   // Indices are re-sent only when they outgrow the buffer, since the buffer's prefix already
   // holds the same numbers.
   updateGPUBufferIndices( byteSize( indicesVec ) > indexBufferBytes, indicesVec );
}

void IndexedGeometryPointCloud::setPoints( const std::vector< Vector >& points, const nyraColor4ub& colour )
{
   setPoints( points );
   // Points first, so setColor sizes the colours to the new point count.
   setColor( colour );
   // checkForErrors only warns; its result is not used here.
   checkForErrors();
}

void IndexedGeometryPointCloud::setPoints( const std::vector< Vector >& points,
                                           const std::vector< nyraColor4ub >& colours )
{
   setPoints( points );
   // The colour count may differ from the point count; checkForErrors warns, and getDrawCount
   // clamps the draw.
   setColors( colours );
   checkForErrors();
}

void IndexedGeometryPointCloud::setColors( const std::vector< nyraColor4ub >& colours )
{
   static_assert( sizeof( nyraColor4ub ) == 4 );
   colorsVec.resize( 4 * colours.size() );
   // Copies each colour's four bytes in turn; 10 colours make 40 bytes.
   if( !colours.empty() )
      std::memcpy( colorsVec.data(), colours.data(), colorsVec.size() );
   updateGPUBufferColors( byteSize( colorsVec ) > colorBufferBytes, colorsVec );
}

void IndexedGeometryPointCloud::setColor( const nyraColor4ub& colour )
{
   const uint8_t c[4] = { colour.r, colour.g, colour.b, colour.a };
   // Sized to the current point count, e.g. 3 points give 12 bytes repeating r, g, b, a.
   colorsVec.resize( 4 * getNumPointsInCloud() );
   for( size_t i = 0; i < colorsVec.size(); ++i )
      colorsVec[i] = c[i % 4];
   updateGPUBufferColors( byteSize( colorsVec ) > colorBufferBytes, colorsVec );
}

uint8_t* IndexedGeometryPointCloud::getColorAtPt( size_t i )
{
   // The pointer aims into colorsVec, so a later call that resizes the colours invalidates it;
   // after writing through it, updateColorBuffer sends the change.
   if( i < colorsVec.size() / 4 )
      return colorsVec.data() + 4 * i;
   std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": passed idx of " << i << " is >= colorsVec.size() of ( "
             << colorsVec.size() << ")...\n";
   return nullptr;
}

// ---- GL buffers --------------------------------------------------------------------------

void IndexedGeometryPointCloud::updateGPUBufferVerts( bool grow, const std::vector< float >& verts ) const
{
   // Without a vertex buffer nothing is sent, and only the CPU array holds the data.
   if( vertexBuffer == 0 )
      return;
   glBindVertexArray( vao );
   glBindBuffer( GL_ARRAY_BUFFER, vertexBuffer );
   fillBound( GL_ARRAY_BUFFER, grow, verts, bufferUsage, vertexBufferBytes );
   glBindVertexArray( 0 );
   printOpenGLErrors( 3933, nullptr, NYRA_FILE_LINE_STR );
}

void IndexedGeometryPointCloud::updateGPUBufferIndices( bool grow, const std::vector< uint32_t >& idx ) const
{
   if( indexBuffer == 0 || !grow )
      return;
   // The element binding belongs to the vertex array object.
   glBindVertexArray( vao );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, indexBuffer );
   fillBound( GL_ELEMENT_ARRAY_BUFFER, true, idx, bufferUsage, indexBufferBytes );
   glBindVertexArray( 0 );
}

void IndexedGeometryPointCloud::updateGPUBufferColors( bool grow, const std::vector< uint8_t >& colours ) const
{
   // With colours off or no colour buffer, only the CPU array holds the colours.
   if( !useColors || colorBuffer == 0 )
      return;
   // No vertex array is bound here: the array-buffer binding is not vertex array state, and the
   // colour attribute refers to the buffer object itself.
   glBindBuffer( GL_ARRAY_BUFFER, colorBuffer );
   fillBound( GL_ARRAY_BUFFER, grow, colours, bufferUsage, colorBufferBytes );
}

void IndexedGeometryPointCloud::updateColorBuffer()
{
   // With grow false fillBound still re-allocates when the array has outgrown the buffer.
   updateGPUBufferColors( false, colorsVec );
}

void IndexedGeometryPointCloud::updateVertexBuffer()
{
   updateGPUBufferVerts( false, verticesVec );
}

// ---- Checks and text ---------------------------------------------------------------------

bool IndexedGeometryPointCloud::checkForErrors() const
{
   // Only the first mismatch found is reported.
   if( useColors && getNumPointsInCloud() != colorsVec.size() / 4 )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR
                << ": IGPointCloud is using COLORS and number of x,y,z triplets differs from number of r,g,b,a\n"
                << "tuples -- potentially accessing bad memory in the color vec. Ensure you properly invoke "
                   "setColors(...) or some variant...\n";
      return false;
   }
   // Fewer indices than points passes this check.
   if( indicesVec.size() > getNumPointsInCloud() )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": IGPointCloud contains more indices that x,y,z triplets\n"
                << "Vertex buffer will potentially access memory beyond the end of the vertex array... Don't be "
                   "shocked if you experience a crash...\n";
      return false;
   }
   return true;
}

std::string IndexedGeometryPointCloud::toString() const
{
   std::ostringstream s;
   s << "verticesVec, sz: " << verticesVec.size() << ", cap: " << verticesVec.capacity() << "\n";
   // Whole triples only; a trailing partial triple is not printed.
   for( size_t i = 0; i + 2 < verticesVec.size(); i += 3 )
      s << "(" << verticesVec[i] << "," << verticesVec[i + 1] << "," << verticesVec[i + 2] << ")\n";
   s << "indicesVec, sz: " << indicesVec.size() << ", cap: " << indicesVec.capacity() << "\n[";
   for( uint32_t idx : indicesVec )
      s << idx << ",";
   s << "]\n";
   s << "colorsVec, sz: " << colorsVec.size() << ", cap: " << colorsVec.capacity() << "\n";
   for( size_t i = 0; i + 3 < colorsVec.size(); i += 4 )
      s << "[" << unsigned( colorsVec[i] ) << "," << unsigned( colorsVec[i + 1] ) << ","
        << unsigned( colorsVec[i + 2] ) << "," << unsigned( colorsVec[i + 3] ) << "]\n";
   return s.str();
}

} // namespace Nyra
