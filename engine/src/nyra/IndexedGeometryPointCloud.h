#pragma once
// A point set meant to change every frame: the points (x, y, z floats), their
// indices (0 .. n - 1) and, with colours on, one RGBA byte quadruple per point
// live in this object's own arrays and in GL_DYNAMIC_DRAW buffers behind one
// vertex array object. Refilling with as many points as before, or fewer,
// overwrites the buffers in place; a buffer is re-allocated only when the data
// outgrows it. It binds no program: the owner binds one that reads the
// position at location 0 and the colour at location 3.
//
//    auto* cloud = IndexedGeometryPointCloud::New( points, true, false, false );
//    cloud->setPoints( newPoints, colours ); // every frame
//    program->bind(); cloud->render();
//
// On a context older than 3.2 no GL object is made: the arrays stay on the
// CPU and render() draws them as client-side arrays.
#include <cstdint>
#include <string>
#include <vector>
#include "IndexedGeometry.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class IndexedGeometryPointCloud : public IndexedGeometry
{
public:
   /// A cloud of the points (colours on: opaque white), GL objects made at once.
   static IndexedGeometryPointCloud* New( const std::vector< Vector >& points, bool useColors, bool useNormals,
                                          bool useTextureCoords );
   /// Empty; primitive GL_POINTS, 32-bit indices. Normals and texture
   /// coordinates are not kept by a point cloud; only the colour flag matters.
   IndexedGeometryPointCloud( bool useNormals, bool useColors, bool useTextureCoords );
   ~IndexedGeometryPointCloud() override = default;

   // ---- virtual operations, in their fixed order -----------------------------------
   /// Draws the first min(indices, points, colours when on) points.
   void render() override;
   void renderGL32() override;
   void renderCompatibility() override;
   void renderSelection( GLubyte red, GLubyte green, GLubyte blue ) override;
   const std::vector< Vector >& getCompositeVertexList() const override;
   const std::vector< unsigned int >& getCompositeIndexList() const override;
   /// Re-send the CPU array after an edit through getColorAtPt.
   void updateColorBuffer() override;
   void updateVertexBuffer() override;
   /// The arrays come from createVAO(points); these build nothing.
   void createVAO() override {}
   void createVertices() override {}
   void createIndices() override {}
   void createTextureCoords() override {}
   void createNormals() override {}
   void createColors() override {}
   // ---- end of the virtual operations ------------------------------------------------

   /// Fills the arrays from the points (colours white) and, on a 3.2+ context,
   /// makes the vertex array object and its buffers.
   void createVAO( const std::vector< Vector >& points );

   /// The points become these; the buffers follow (re-allocated only when too small).
   void setPoints( const std::vector< Vector >& points );
   void setPoints( const std::vector< Vector >& points, const nyraColor4ub& colour );
   void setPoints( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colours );
   /// One colour per entry (the colour buffer is filled only with colours on).
   void setColors( const std::vector< nyraColor4ub >& colours );
   /// Every point gets the colour.
   void setColor( const nyraColor4ub& colour );

   size_t getNumPointsInCloud() const { return verticesVec.size() / 3; }
   /// The 4 colour bytes of point i; null, after an error line, when i is out of range.
   uint8_t* getColorAtPt( size_t i );

   const std::vector< float >& getVerticesVec() const { return verticesVec; }
   const std::vector< uint8_t >& getColorsVec() const { return colorsVec; }
   const std::vector< uint32_t >& getIndicesVec() const { return indicesVec; }
   GLenum getBufferUsage() const { return bufferUsage; }
   /// Number of points render() draws.
   size_t getDrawCount() const;

   /// The arrays with their sizes and capacities, one line per point.
   std::string toString() const;
   /// False, after a warning, when the colour count (colours on) or the index
   /// count does not match the point count.
   bool checkForErrors() const;

   // Copy into the GL buffers. `grow`: re-allocate to the data's size; otherwise
   // overwrite from offset 0 (re-allocating anyway when the data does not fit).
   // Indices are written only when growing (they are 0 .. n - 1 at all times).
   // No effect without the GL objects.
   void updateGPUBufferVerts( bool grow, const std::vector< float >& verts ) const;
   void updateGPUBufferIndices( bool grow, const std::vector< uint32_t >& idx ) const;
   void updateGPUBufferColors( bool grow, const std::vector< uint8_t >& colours ) const;

protected:
   /// Makes the vertex array object and its buffers from the arrays (3.2+ only).
   void createGLObjects();
   /// Client-side draw of the first `count` points (pre-3.2 contexts).
   void drawClientArrays( size_t count, bool withColors );

   std::vector< float > verticesVec;  ///< x, y, z of every point, tightly packed
   std::vector< uint8_t > colorsVec;  ///< r, g, b, a of every point (used with colours on)
   std::vector< uint32_t > indicesVec; ///< 0, 1, ..., n - 1
   GLenum bufferUsage = GL_DYNAMIC_DRAW;

   // Bytes each GL buffer holds now (its capacity); the buffers are mutable
   // state of the const update operations.
   mutable GLsizeiptr vertexBufferBytes = 0;
   mutable GLsizeiptr indexBufferBytes = 0;
   mutable GLsizeiptr colorBufferBytes = 0;
   /// getCompositeVertexList's copy of the points, made when asked for.
   mutable std::vector< Vector > compositeVerts;
};

} // namespace Nyra
