#pragma once
// Callback-filled indexed geometry (IndexedGeometry_TE) and the holder that
// erases its type (IndexedGeometry_TEIFace).
//
// Index
//   IndexedGeometry_TE       lists filled by a caller's function, GL buffers, drawing
//   IndexedGeometry_TEIFace  owns any value that draws like IndexedGeometry_TE
#include <GL/glew.h>
#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

// A small indexed mesh whose lists a caller's fill function writes: positions,
// an index list of bytes, shorts or ints (the alternative fixes the GL index
// type) and, optionally, one normal, texture coordinate and colour per
// position. On a 3.2+ context the constructor copies the lists into one
// buffer per attribute plus an index buffer held by a vertex array object;
// elsewhere it draws from the lists themselves. It binds no program and sets
// no matrices: the caller binds its program (or sets the fixed-function
// matrices) first. GL thread only.
//
//    IndexedGeometry_TE g( []( auto& verts, auto& ilist, auto&, auto&, auto& colors ) {
//       verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
//       ilist = std::vector< GLubyte >{ 0, 1, 2 };
//    } );
//
// An optional list that is not one entry per position is reported and left
// out; an index not below the position count is reported and the geometry
// then draws nothing. Positions and colours (normals, texture coordinates)
// may be edited in place, keeping their length, and re-sent with the update
// operations. Copies make GL objects of their own and print a warning; moves
// hand the GL objects over (a move assignment frees the target's old ones).
class IndexedGeometry_TE
{
public:
   using INDEX_LIST_VARIANT = std::variant< std::vector< GLubyte >, std::vector< GLushort >, std::vector< GLuint > >;
   using fill_indexed_geometry_func =
      std::function< void( std::vector< Vector >& verts, INDEX_LIST_VARIANT& ilist, std::vector< Vector >& normals,
                           std::vector< std::array< float, 2 > >& texCoords, std::vector< nyraColor4ub >& colors ) >;

   /// The index data the draw calls use.
   struct Cache
   {
      GLsizei saved_idx_size = 0;              ///< number of indices drawn
      GLsizei saved_idx_buffer_size_bytes = 0; ///< their size in bytes
      const GLvoid* saved_idx_ptr = nullptr;   ///< first index inside the own index list
   };

   explicit IndexedGeometry_TE( fill_indexed_geometry_func&& createGeometryFunc );
   IndexedGeometry_TE( const IndexedGeometry_TE& toCopy );
   IndexedGeometry_TE& operator=( const IndexedGeometry_TE& toCopy );
   IndexedGeometry_TE( IndexedGeometry_TE&& toMove ) noexcept;
   IndexedGeometry_TE& operator=( IndexedGeometry_TE&& toMove ) noexcept;
   ~IndexedGeometry_TE();

   /// Runs the fill function, describes the index list and makes the GL objects.
   void onCreate( fill_indexed_geometry_func&& builderFunc );
   /// (GL index type, description) of an index list; a list longer than its
   /// element type can count, or a variant without a value, prints an error
   /// and aborts.
   static std::pair< GLenum, Cache > check_idx_size( const INDEX_LIST_VARIANT& var );

   /// renderGL32() on a 3.2+ context, else renderCompatibility().
   void render() const;
   void renderGL32() const;
   void renderCompatibility() const;
   /// The picking draw; on a 3.2+ context the caller's selection program gives the colour.
   void renderSelection( GLubyte red, GLubyte green, GLubyte blue ) const;
   void setGLPrimType( GLenum x ) { renderType = x; }
   GLenum getGLPrimType() const { return renderType; }
   /// Re-send a whole list after an in-place edit; no effect without its buffer.
   void updateVertexBuffer();
   void updateColorBuffer();
   void updateNormalBuffer();
   void updateTextureCoordsBuffer();
   /// Points the attributes at the locations the currently bound program gives
   /// them (by name), in the vertex array object the caller has bound.
   void reattach();

   /// Length of the index list.
   size_t getIndexCount() const;
   /// Every index in order, widened to 32 bits.
   std::vector< unsigned int > getIndicesCopy() const;
   /// The lists; the writable spans are for in-place edits that the update
   /// operations then re-send.
   std::span< Vector > getVertices() { return verts; }
   std::span< const Vector > getVertices() const { return verts; }
   const INDEX_LIST_VARIANT& getIndexListVariant() const { return ilist; }
   std::span< Vector > getNormals() { return normals; }
   std::span< const Vector > getNormals() const { return normals; }
   std::span< std::array< float, 2 > > getTextureCoords() { return texCoords; }
   std::span< const std::array< float, 2 > > getTextureCoords() const { return texCoords; }
   std::span< nyraColor4ub > getColors() { return colors; }
   std::span< const nyraColor4ub > getColors() const { return colors; }
   size_t getVertexCount() const { return verts.size(); }
   std::vector< Vector > getVerticesVec() const { return verts; }

   GLenum getIndexMemoryType() const { return index_memory_type; }
   const Cache& getCache() const { return cache; }
   GLuint getVAO() const { return vao; }
   GLuint getIndexBuffer() const { return indexBuffer; }
   GLuint getVertexBuffer() const { return vertexBuffer; }
   GLuint getNormalBuffer() const { return normalBuffer; }
   GLuint getColorBuffer() const { return colorBuffer; }
   GLuint getTextureBuffer() const { return textureBuffer; }

private:
   IndexedGeometry_TE() = default;
   /// Leaves out optional lists of the wrong length, describes the index list
   /// and draws nothing when an index is not below the position count.
   void checkLists( bool report );
   void createVAO();
   /// Deletes the GL objects held and zeroes their names.
   void releaseGL();

   std::vector< Vector > verts;
   INDEX_LIST_VARIANT ilist;
   std::vector< Vector > normals;
   std::vector< std::array< float, 2 > > texCoords;
   std::vector< nyraColor4ub > colors;
   GLenum renderType = GL_TRIANGLES;
   GLenum index_memory_type = GL_UNSIGNED_SHORT;
   GLuint vertexLocation = static_cast< GLuint >( -1 );
   GLuint normalLocation = static_cast< GLuint >( -1 );
   GLuint colorLocation = static_cast< GLuint >( -1 );
   GLuint texCoordLocation = static_cast< GLuint >( -1 );
   GLuint vao = 0;
   GLuint indexBuffer = 0;
   GLuint vertexBuffer = 0;
   GLuint normalBuffer = 0;
   GLuint colorBuffer = 0;
   GLuint textureBuffer = 0;
   Cache cache;
};

// Owns one value of any type that draws like IndexedGeometry_TE (render,
// renderGL32, renderCompatibility, renderSelection, copyable) and forwards
// the draw calls to it; an empty holder draws nothing. Made from a value by
// move:
//
//    IndexedGeometry_TEIFace holder( IndexedGeometry_TE( fill ) );
//    holder.get_erased_type< IndexedGeometry_TE >().updateVertexBuffer();
class IndexedGeometry_TEIFace
{
public:
   struct Concept
   {
      virtual void render() const = 0;
      virtual void renderGL32() const = 0;
      virtual void renderCompatibility() const = 0;
      virtual void renderSelection( GLubyte red, GLubyte green, GLubyte blue ) const = 0;
      virtual std::unique_ptr< Concept > clone() const = 0;
      virtual ~Concept() = default;
   };

   IndexedGeometry_TEIFace() = default;
   /// Takes the value over by move.
   template< typename T >
      requires( !std::is_reference_v< T > && !std::same_as< std::remove_cv_t< T >, IndexedGeometry_TEIFace > )
   IndexedGeometry_TEIFace( T&& value ) : ptr( std::make_unique< Holder< T > >( std::move( value ) ) )
   {
   }
   IndexedGeometry_TEIFace( const IndexedGeometry_TEIFace& toCopy ) : ptr( toCopy.ptr ? toCopy.ptr->clone() : nullptr )
   {
   }
   IndexedGeometry_TEIFace& operator=( const IndexedGeometry_TEIFace& toCopy )
   {
      if( this != &toCopy )
         ptr = toCopy.ptr ? toCopy.ptr->clone() : nullptr;
      return *this;
   }
   IndexedGeometry_TEIFace( IndexedGeometry_TEIFace&& toMove ) noexcept = default;
   IndexedGeometry_TEIFace& operator=( IndexedGeometry_TEIFace&& toMove ) noexcept
   {
      if( this != &toMove )
         ptr = std::move( toMove.ptr );
      return *this;
   }
   ~IndexedGeometry_TEIFace() = default;

   void render() const
   {
      if( ptr )
         ptr->render();
   }
   void renderGL32() const
   {
      if( ptr )
         ptr->renderGL32();
   }
   void renderCompatibility() const
   {
      if( ptr )
         ptr->renderCompatibility();
   }
   void renderSelection( GLubyte red, GLubyte green, GLubyte blue ) const
   {
      if( ptr )
         ptr->renderSelection( red, green, blue );
   }
   explicit operator bool() const { return ptr != nullptr; }
   bool empty() const { return ptr == nullptr; }

   /// The held value as T, unchecked: the holder must hold a T.
   template< typename T >
   T& get_erased_type()
   {
      return static_cast< Holder< T >* >( ptr.get() )->value;
   }
   template< typename T >
   const T& get_erased_type() const
   {
      return static_cast< const Holder< T >* >( ptr.get() )->value;
   }
   /// The held value when it is a T, else null (always null for a T that cannot be
   /// drawn: no holder holds one, and clang would not compile its Holder's draw calls).
   template< typename T >
   const T* get_if() const
   {
      if constexpr( requires( const T& v, GLubyte c ) {
                       v.render();
                       v.renderGL32();
                       v.renderCompatibility();
                       v.renderSelection( c, c, c );
                    } )
      {
         const auto* h = dynamic_cast< const Holder< T >* >( ptr.get() );
         return h ? &h->value : nullptr;
      }
      else
         return nullptr;
   }

private:
   template< typename T >
   struct Holder final : Concept
   {
      explicit Holder( T&& v ) : value( std::move( v ) ) {}
      explicit Holder( const T& v ) : value( v ) {}
      void render() const override { value.render(); }
      void renderGL32() const override { value.renderGL32(); }
      void renderCompatibility() const override { value.renderCompatibility(); }
      void renderSelection( GLubyte red, GLubyte green, GLubyte blue ) const override
      {
         value.renderSelection( red, green, blue );
      }
      std::unique_ptr< Concept > clone() const override { return std::make_unique< Holder >( value ); }
      T value;
   };

   std::unique_ptr< Concept > ptr;
};

} // namespace Nyra
