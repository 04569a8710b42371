/*
 * Builds and draws a mesh whose lists a caller's fill function writes. Construction runs the fill,
 * then checkLists trims the optional lists and describes the index list in cache, then createVAO
 * uploads the buffers. createVAO reads cache and the list lengths, so checkLists must come first.
 * cache.saved_idx_ptr points into this object's own ilist storage, which is why copies recompute
 * it while moves carry it over. A GL name is zero until created and zeroed again when released or
 * handed over, so releaseGL and the update operations treat zero as nothing there.
 */
#include "IndexedGeometry_TE.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include <fmt/core.h>

#include "IndexedGeometry.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

// Index
//   Construction, copies and moves
//   Index lists
//   GL objects
//   Drawing

namespace Nyra
{

namespace
{
// Printed after each index-list error before the program aborts.
constexpr const char* INDEX_TYPES_HINT = "For your index list in your IndexedGeometry_TE, have\n"
                                         "your index list in fill_indexed_geometry_func return\n"
                                         "one of the following types:\n"
                                         "std::vector<GLubyte>\n"
                                         "std::vector<GLushort>\n"
                                         "std::vector<GLuint>...\n";

void resend( GLuint vao, GLuint buffer, GLsizeiptr bytes, const void* data )
{
   // Zero means no buffer was made: before a 3.2 context, for a list left empty, or after the
   // object was moved from.
   if( buffer == 0 )
      return;
   glBindVertexArray( vao );
   glBindBuffer( GL_ARRAY_BUFFER, buffer );
   // Offset 0 over the whole list: the list must keep the length it had when the buffer was made,
   // since BufferSubData cannot grow a buffer.
   glBufferSubData( GL_ARRAY_BUFFER, 0, bytes, data );
   glBindVertexArray( 0 );
}

template< typename List >
void dropIfNotOnePerVertex( List& list, size_t vertexCount, const char* what, bool report )
{
   // Example: 3 positions with 2 normals clears the normals; 0 or 3 normals are kept.
   if( list.empty() || list.size() == vertexCount )
      return;
   if( report )
      fmt::print( "WARNING: {:s}: IndexedGeometry_TE has {:d} {:s} for {:d} vertices; leaving them out...\n",
                  NYRA_FILE_LINE_STR, list.size(), what, vertexCount );
   list.clear();
}
} // namespace

// ---- Construction, copies and moves ------------------------------------------------------

IndexedGeometry_TE::IndexedGeometry_TE( fill_indexed_geometry_func&& createGeometryFunc )
{
   onCreate( std::move( createGeometryFunc ) );
}

// Delegating to the private default constructor first leaves every GL name zero, so the
// assignment's releaseGL frees nothing.
IndexedGeometry_TE::IndexedGeometry_TE( const IndexedGeometry_TE& toCopy ) : IndexedGeometry_TE()
{
   if( this == &toCopy )
      return;
   fmt::print( "WARNING: {:s}: A copy of IndexedGeometry_TE is being made - this is expensive if it happens each "
               "frame...\n",
               NYRA_FILE_LINE_STR );
   *this = toCopy;
}

IndexedGeometry_TE& IndexedGeometry_TE::operator=( const IndexedGeometry_TE& toCopy )
{
   if( this == &toCopy )
      return *this;
   fmt::print( "WARNING: {:s}: A copy of IndexedGeometry_TE is being made - this is expensive if it happens each "
               "frame...\n",
               NYRA_FILE_LINE_STR );
   // Frees this object's old buffers and vertex array before createVAO makes new ones.
   releaseGL();
   // index_memory_type and cache are not copied, since cache must point into this object's own
   // ilist; checkLists(false) derives both without repeating the source's warnings.
   verts = toCopy.verts;
   ilist = toCopy.ilist;
   normals = toCopy.normals;
   texCoords = toCopy.texCoords;
   colors = toCopy.colors;
   renderType = toCopy.renderType;
   // The copied locations are kept only before a 3.2 context; otherwise createVAO replaces them
   // with the default ones.
   vertexLocation = toCopy.vertexLocation;
   normalLocation = toCopy.normalLocation;
   colorLocation = toCopy.colorLocation;
   texCoordLocation = toCopy.texCoordLocation;
   // The copy describes, and uploads, its own index list.
   checkLists( false );
   createVAO();
   return *this;
}

// Delegates for zero GL names as the copy constructor does, so the move assignment's releaseGL
// frees nothing.
IndexedGeometry_TE::IndexedGeometry_TE( IndexedGeometry_TE&& toMove ) noexcept : IndexedGeometry_TE()
{
   *this = std::move( toMove );
}

IndexedGeometry_TE& IndexedGeometry_TE::operator=( IndexedGeometry_TE&& toMove ) noexcept
{
   if( this == &toMove )
      return *this;
   releaseGL();
   // A moved vector keeps its storage, so the cache's index address stays valid.
   verts = std::move( toMove.verts );
   ilist = std::move( toMove.ilist );
   normals = std::move( toMove.normals );
   texCoords = std::move( toMove.texCoords );
   colors = std::move( toMove.colors );
   renderType = toMove.renderType;
   index_memory_type = toMove.index_memory_type;
   // The source gets an empty cache, so it draws nothing whatever its moved-from lists hold.
   cache = std::exchange( toMove.cache, Cache() );
   vertexLocation = std::exchange( toMove.vertexLocation, IndexedGeometryGL::NO_LOCATION );
   normalLocation = std::exchange( toMove.normalLocation, IndexedGeometryGL::NO_LOCATION );
   colorLocation = std::exchange( toMove.colorLocation, IndexedGeometryGL::NO_LOCATION );
   texCoordLocation = std::exchange( toMove.texCoordLocation, IndexedGeometryGL::NO_LOCATION );
   // Zeroing the source's names keeps its destructor from deleting objects this one now owns.
   vao = std::exchange( toMove.vao, 0 );
   indexBuffer = std::exchange( toMove.indexBuffer, 0 );
   vertexBuffer = std::exchange( toMove.vertexBuffer, 0 );
   normalBuffer = std::exchange( toMove.normalBuffer, 0 );
   colorBuffer = std::exchange( toMove.colorBuffer, 0 );
   textureBuffer = std::exchange( toMove.textureBuffer, 0 );
   return *this;
}

IndexedGeometry_TE::~IndexedGeometry_TE()
{
   // Names of zero, as after a move, are skipped, so a moved-from object deletes nothing.
   releaseGL();
   vertexLocation = normalLocation = colorLocation = texCoordLocation = IndexedGeometryGL::NO_LOCATION;
}

void IndexedGeometry_TE::onCreate( fill_indexed_geometry_func&& builderFunc )
{
   // The lists arrive empty; any the fill leaves unwritten stay empty, and an untouched ilist
   // holds an empty GLubyte vector, the variant's first alternative.
   builderFunc( verts, ilist, normals, texCoords, colors );
   // report is true only here, so wrong lengths and out-of-range indices are printed once, at
   // creation.
   checkLists( true );
   createVAO();
}

// ---- Index lists -------------------------------------------------------------------------

std::pair< GLenum, IndexedGeometry_TE::Cache > IndexedGeometry_TE::check_idx_size( const INDEX_LIST_VARIANT& var )
{
   // A variant is valueless only after an exception while changing its alternative; no index type
   // can then be chosen.
   if( var.valueless_by_exception() )
   {
      std::cout << fmt::format( "ERROR: {:s}: Invalid index storage unit in index list!\n{:s}", NYRA_FILE_LINE_STR,
                                INDEX_TYPES_HINT )
                << std::flush;
      std::abort();
   }
   return std::visit(
      []( const auto& list ) -> std::pair< GLenum, Cache > {
         using T = typename std::decay_t< decltype( list ) >::value_type;
         // GLubyte, GLushort and GLuint map to the three GL index types by their size.
         constexpr GLenum type =
            sizeof( T ) == 1 ? GL_UNSIGNED_BYTE : ( sizeof( T ) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT );
         // The limit is on the number of indices, not their values: a GLubyte list of 256 entries
         // aborts even if every index is 0.
         constexpr size_t maxCount = std::numeric_limits< T >::max();
         if( list.size() > maxCount )
         {
            std::cout << fmt::format( "ERROR: {:s}: MAX_SUPPORTED_INDICES is {:d} *BUT* the specified ilist.size() "
                                      "is {:d}...\n{:s}",
                                      NYRA_FILE_LINE_STR, maxCount, list.size(), INDEX_TYPES_HINT )
                      << std::flush;
            std::abort();
         }
         Cache c;
         c.saved_idx_size = static_cast< GLsizei >( list.size() );
         c.saved_idx_buffer_size_bytes = static_cast< GLsizei >( list.size() * sizeof( T ) );
         // list refers to the vector inside var, so this pointer is into that variant's storage;
         // for ilist, into this object's own list.
         c.saved_idx_ptr = list.data();
         return { type, c };
      },
      var );
}

void IndexedGeometry_TE::checkLists( bool report )
{
   // Done first so createVAO can size each remaining optional buffer from verts.size().
   dropIfNotOnePerVertex( normals, verts.size(), "normals", report );
   dropIfNotOnePerVertex( texCoords, verts.size(), "texture coordinates", report );
   dropIfNotOnePerVertex( colors, verts.size(), "colours", report );
   std::tie( index_memory_type, cache ) = check_idx_size( ilist );
   // The largest index, or 0 for an empty list.
   const size_t highest = std::visit(
      []( const auto& list ) -> size_t { return list.empty() ? 0 : *std::max_element( list.begin(), list.end() ); },
      ilist );
   // Example: 3 positions and an index of 3 zero the draw count, though the index buffer is still
   // filled using saved_idx_buffer_size_bytes. With no positions, any index fails.
   if( cache.saved_idx_size > 0 && highest >= verts.size() )
   {
      if( report )
         fmt::print( "ERROR: {:s}: IndexedGeometry_TE has index {:d} for {:d} vertices; it will draw nothing...\n",
                     NYRA_FILE_LINE_STR, highest, verts.size() );
      cache.saved_idx_size = 0;
   }
}

size_t IndexedGeometry_TE::getIndexCount() const
{
   if( ilist.valueless_by_exception() )
   {
      std::printf( "ERROR: %s: Invalid index storage unit in index list!\n%s", NYRA_FILE_LINE_STR, INDEX_TYPES_HINT );
      std::fflush( stdout );
      std::abort();
   }
   // The size of whichever vector the variant holds.
   return std::visit( []( const auto& list ) { return list.size(); }, ilist );
}

std::vector< unsigned int > IndexedGeometry_TE::getIndicesCopy() const
{
   std::vector< unsigned int > out;
   out.reserve( getIndexCount() );
   // Each element is widened to unsigned int as it is inserted.
   std::visit( [&out]( const auto& list ) { out.insert( out.end(), list.begin(), list.end() ); }, ilist );
   return out;
}

// ---- GL objects --------------------------------------------------------------------------

void IndexedGeometry_TE::createVAO()
{
   // Before 3.2 no GL objects are made and every name stays 0; drawing then reads the lists
   // directly and the update operations do nothing.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   // 12 bytes per position, read as 3 floats by the vertex attribute below.
   IndexedGeometryGL::fillArrayBuffer( vertexBuffer, static_cast< GLsizeiptr >( verts.size() * 12 ), verts.data() );
   glGenBuffers( 1, &indexBuffer );
   // Bound while the vertex array object is bound, so the object records this index buffer and
   // renderGL32 needs only the object.
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, indexBuffer );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, cache.saved_idx_buffer_size_bytes, cache.saved_idx_ptr, GL_STATIC_DRAW );
   // 4 bytes per colour and 8 per texture coordinate pair; checkLists leaves these lists empty or
   // one per position, so verts.size() sizes them.
   if( !colors.empty() )
      IndexedGeometryGL::fillArrayBuffer( colorBuffer, static_cast< GLsizeiptr >( verts.size() * 4 ), colors.data() );
   if( !normals.empty() )
      IndexedGeometryGL::fillArrayBuffer( normalBuffer, static_cast< GLsizeiptr >( verts.size() * 12 ), normals.data() );
   if( !texCoords.empty() )
      IndexedGeometryGL::fillArrayBuffer( textureBuffer, static_cast< GLsizeiptr >( verts.size() * 8 ), texCoords.data() );

   // Locations from ManagerShader's defaults; reattach can replace them with those of the bound
   // program.
   vertexLocation = ManagerShader::getDefaultAttributeLocationVertexPosition();
   normalLocation = ManagerShader::getDefaultAttributeLocationVertexNormal();
   texCoordLocation = ManagerShader::getDefaultAttributeLocationVertexTexCoord();
   colorLocation = ManagerShader::getDefaultAttributeLocationVertexColor();
   IndexedGeometryGL::pointAttribute( vertexLocation, vertexBuffer, 3, GL_FLOAT, GL_FALSE );
   // Optional attributes are pointed only when their list exists and the default location is not
   // NO_LOCATION.
   if( !colors.empty() && colorLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( colorLocation, colorBuffer, 4, GL_UNSIGNED_BYTE, GL_TRUE );
   if( !normals.empty() && normalLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( normalLocation, normalBuffer, 3, GL_FLOAT, GL_FALSE );
   if( !texCoords.empty() && texCoordLocation != IndexedGeometryGL::NO_LOCATION )
      IndexedGeometryGL::pointAttribute( texCoordLocation, textureBuffer, 2, GL_FLOAT, GL_FALSE );
   // Unbinding keeps a later element-buffer bind elsewhere from being recorded in this object.
   glBindVertexArray( 0 );
}

void IndexedGeometry_TE::releaseGL()
{
   // Each name is zeroed after deletion, so a second call deletes nothing.
   for( GLuint* b : { &colorBuffer, &normalBuffer, &textureBuffer, &vertexBuffer, &indexBuffer } )
      if( *b != 0 )
      {
         glDeleteBuffers( 1, b );
         *b = 0;
      }
   if( vao != 0 )
   {
      glDeleteVertexArrays( 1, &vao );
      vao = 0;
   }
}

void IndexedGeometry_TE::updateVertexBuffer()
{
   // Byte counts use each list's current length, which must still match the length the buffer was
   // made with.
   resend( vao, vertexBuffer, static_cast< GLsizeiptr >( verts.size() * 12 ), verts.data() );
}

void IndexedGeometry_TE::updateColorBuffer()
{
   resend( vao, colorBuffer, static_cast< GLsizeiptr >( colors.size() * 4 ), colors.data() );
}

void IndexedGeometry_TE::updateNormalBuffer()
{
   resend( vao, normalBuffer, static_cast< GLsizeiptr >( normals.size() * 12 ), normals.data() );
}

void IndexedGeometry_TE::updateTextureCoordsBuffer()
{
   resend( vao, textureBuffer, static_cast< GLsizeiptr >( texCoords.size() * 8 ), texCoords.data() );
}

void IndexedGeometry_TE::reattach()
{
   // glGetAttribLocation gives -1 for a name the program lacks; cast, that is the largest GLuint,
   // the value the location fields start with.
   const GLuint program = ManagerShader::getCurrentlyBoundShader();
   vertexLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexPosition" ) );
   normalLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexNormal" ) );
   texCoordLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexTexCoord" ) );
   colorLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexColor" ) );
   IndexedGeometryGL::pointAttribute( vertexLocation, vertexBuffer, 3, GL_FLOAT, GL_FALSE );
   if( !colors.empty() )
      IndexedGeometryGL::pointAttribute( colorLocation, colorBuffer, 4, GL_UNSIGNED_BYTE, GL_FALSE );
   if( !normals.empty() )
      IndexedGeometryGL::pointAttribute( normalLocation, normalBuffer, 3, GL_FLOAT, GL_FALSE );
   if( !texCoords.empty() )
      IndexedGeometryGL::pointAttribute( texCoordLocation, textureBuffer, 2, GL_FLOAT, GL_FALSE );
}

// ---- Drawing -----------------------------------------------------------------------------

void IndexedGeometry_TE::render() const
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderGL32();
   else
      renderCompatibility();
}

void IndexedGeometry_TE::renderGL32() const
{
   // A moved-from or empty geometry has nothing to draw (and a core context
   // refuses draws without a vertex array object).
   if( vao == 0 || cache.saved_idx_size == 0 )
      return;
   glBindVertexArray( vao );
   // The index type follows the alternative ilist holds; the null offset starts at the beginning
   // of the index buffer recorded in the vertex array object.
   glDrawRangeElements( renderType, 0, static_cast< GLuint >( verts.size() ), cache.saved_idx_size, index_memory_type,
                        nullptr );
   glBindVertexArray( 0 );
}

void IndexedGeometry_TE::renderCompatibility() const
{
   // Also covers a list with an out-of-range index, whose count checkLists set to 0.
   if( cache.saved_idx_size == 0 )
      return;
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, verts.data() );
   if( !colors.empty() )
   {
      glEnableClientState( GL_COLOR_ARRAY );
      glColorPointer( 4, GL_UNSIGNED_BYTE, 0, colors.data() );
   }
   if( !normals.empty() )
   {
      glEnableClientState( GL_NORMAL_ARRAY );
      glNormalPointer( GL_FLOAT, 0, normals.data() );
   }
   if( !texCoords.empty() )
   {
      glEnableClientState( GL_TEXTURE_COORD_ARRAY );
      glTexCoordPointer( 2, GL_FLOAT, 0, texCoords.data() );
   }
   // Client arrays read the lists themselves, and the index pointer in cache points into ilist, so
   // no buffers are involved.
   glDrawElements( renderType, cache.saved_idx_size, index_memory_type, cache.saved_idx_ptr );
   // Each array enabled above is disabled again.
   if( !texCoords.empty() )
      glDisableClientState( GL_TEXTURE_COORD_ARRAY );
   if( !normals.empty() )
      glDisableClientState( GL_NORMAL_ARRAY );
   if( !colors.empty() )
      glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_VERTEX_ARRAY );
}

void IndexedGeometry_TE::renderSelection( GLubyte red, GLubyte green, GLubyte blue ) const
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // On 3.2+ this is the ordinary draw; red, green and blue go unused and the caller's
      // selection program sets the colour.
      renderGL32();
      return;
   }
   // Lighting and fog are turned off even when nothing is drawn, and are not turned back on here.
   glDisable( GL_LIGHTING );
   glDisable( GL_FOG );
   if( cache.saved_idx_size == 0 )
      return;
   // Alpha is 255 and only positions are sent, so the whole object takes this one flat colour.
   glColor4ub( red, green, blue, 255 );
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, verts.data() );
   glDrawElements( renderType, cache.saved_idx_size, index_memory_type, cache.saved_idx_ptr );
   glDisableClientState( GL_VERTEX_ARRAY );
}

} // namespace Nyra
