#pragma once
#include <vector>
#include "IndexedGeometry.h"
#include "NyraGLTypes.h"

namespace Nyra
{

// A set of coloured line segments drawn as GL_LINES: vertex 2k and vertex
// 2k + 1 form segment k (an odd last vertex starts none). Single vertices
// and colours can be moved afterwards, or all of them replaced at once in
// GPU memory, which suits rays and traces that change every frame.
//
//    auto* lines = IndexedGeometryLines::New( { a, b }, { red, red } );
//    lines->setVertAtIndex( c, 1 );   // the segment now ends at c
//    lines->render();                 // with the lines shader bound (3.2+)
//
// Indices are one byte up to 254 vertices, two bytes up to 65534, else four.
// An index outside 0 .. count - 1 warns and changes nothing (getters return
// their defaults); lists of the wrong size are handled as the members say.
class IndexedGeometryLines : public IndexedGeometry
{
public:
   /// A colour list shorter than the vertex list is padded with opaque white
   /// after a warning. The caller owns the result.
   static IndexedGeometryLines* New( const std::vector< Vector >& verts, const std::vector< nyraColor4ub >& colors );
   ~IndexedGeometryLines() override;

   /// Draws with lineWidth, then sets the GL line width back to 1.0.
   void render() override;
   /// The vertex list given at creation (single-vertex edits do not change it).
   const std::vector< Vector >& getCompositeVertexList() const override { return compositeVertexList; }
   /// Always empty.
   const std::vector< unsigned int >& getCompositeIndexList() const override { return compositeIndexList; }
   // The argument-less builders of the base do nothing: init(verts, colors) builds.
   void createVertices() override {}
   void createIndices() override {}

   using IndexedGeometry::createColors;
   using IndexedGeometry::createIndices;
   using IndexedGeometry::createVertices;
   using IndexedGeometry::init;
   // ---- virtual operations added after the base's --------------------------------------
   /// Vertices, indices, colours (while useColors), then the GL objects.
   virtual void init( const std::vector< Vector >& verts, std::vector< nyraColor4ub >* colors );
   virtual void createVertices( const std::vector< Vector >& verts );
   virtual void createIndices( const std::vector< Vector >& verts );
   /// Null turns the colours off; a short list is padded with opaque white after a warning.
   virtual void createColors( std::vector< nyraColor4ub >* colors );
   /// Copies x, y, z of each vertex into the vertex array.
   virtual void assignVertices( const std::vector< Vector >& verts );
   // ---- end of the added virtual operations -------------------------------------------

   /// Writes v over the vertex index entry i names and re-sends the vertex buffer.
   void setVertAtIndex( const Vector& v, int i );
   /// The vertex index entry i names; (0, 0, 0) after a warning when i is out of range.
   Vector getVertAtIndex( int i );
   /// Writes c over the colour of the vertex index entry i names and re-sends the colour buffer.
   void setColorAtIndex( const nyraColor4ub& c, int i );
   /// That colour; opaque white after a warning when i is out of range or there are no colours.
   nyraColor4ub getColorAtIndex( int i );
   /// Replaces all vertices and colours in place: the client arrays and, on
   /// 3.2+ contexts, the GPU copies (the creation list, getCompositeVertexList,
   /// stays). A vertex list of another size than the vertex count warns and
   /// changes nothing; a short colour list is padded with opaque white after a warning.
   void updateAllLinesAndColorsWithDataExactlyTheSameSize( const std::vector< Vector >& lines,
                                                           const std::vector< nyraColor4ub >& colors );
   float getLineWidth() const { return lineWidth; }

protected:
   IndexedGeometryLines();
   /// The vertex index entry i names, or -1 (after a warning naming `op`) when i is out of range.
   long vertexOfIndexEntry( int i, const char* op ) const;
   /// `colors` with opaque white appended up to the vertex count, after a warning when short.
   static std::vector< nyraColor4ub > padded( const std::vector< nyraColor4ub >& colors, size_t count,
                                              const char* op );
   /// Writes r, g, b, a of the first vertexCount entries into the colour array (one per vertex).
   void writeColors( const std::vector< nyraColor4ub >& c );

   float lineWidth = 1.0f; ///< passed to glLineWidth while drawing
   std::vector< Vector > compositeVertexList;
   std::vector< unsigned int > compositeIndexList; ///< never filled
};

} // namespace Nyra
