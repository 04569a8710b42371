#pragma once
// MGLGrid, the base of models made of a rectangular grid of points: per-point
// arrays (vertex, colour, normal, texture coordinate) over numPointRows x
// numPointsPerRow points stored row after row (point (i, j) is entry
// i * numPointsPerRow + j of every array), filled by the virtual define steps
// and turned into the model's own mesh data by makeVBO.
//
// The base builds a triangle surface: onCreate() runs defineVertices() (the
// grid points scaled per axis), defineIndices() (two triangles per cell),
// defineTextureCoords(), defineNormals(), defineColors( nullptr ) and
// makeVBO( 0 ); the arrays stay readable afterwards (getVertexList()).
// Subclasses replace steps (a line lattice, Earth-centred points) or fill the
// arrays themselves. The model owns the arrays, the index list and the mesh data.
//
//    auto* g = new MGLGrid( wo, rowsOfPoints, VectorD( 1, 1, 1 ), {} );
//    g->onCreate();
#include <cstdint>
#include <vector>
#include "MGL.h"
#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

class ModelMeshRenderDataGenerator;

class MGLGrid : public MGL
{
public:
   explicit MGLGrid( WO* parentWO );
   /// The grid of points (rows of equal length; longer rows are cut to the
   /// shortest), the scale per axis and, optionally, one colour per point in the
   /// same layout (used by defineColors( nullptr ) when its shape matches).
   MGLGrid( WO* parentWO, const std::vector< std::vector< VectorD > >& grid, const VectorD& scale,
            const std::vector< std::vector< nyraColor4ub > >& colors );
   ~MGLGrid() override;
   MGLGrid( const MGLGrid& ) = delete;
   MGLGrid& operator=( const MGLGrid& ) = delete;

   /// The mesh data, when made; nothing before onCreate().
   void render( const Camera& cam ) override;
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   /// Two triangles per grid cell.
   size_t getFaceCount() override;

   // ---- virtual operations added after MGL's -----------------------------------------
   /// Two triangles per cell, ((i, j), (i + 1, j), (i + 1, j + 1)) and ((i, j),
   /// (i + 1, j + 1), (i, j + 1)); index type by count and largest index.
   virtual void defineIndices();
   /// vertexArray from gridPoints times scale; with no grid points an existing vertexArray is kept.
   virtual void defineVertices();
   /// Point (i, j) gets (j / (numPointsPerRow - 1), 1 - i / (numPointRows - 1)); a
   /// single row or column gives 0 on that axis.
   virtual void defineTextureCoords();
   /// Per point, the normalised cross product of the differences to the
   /// neighbours along a row and along a column ((0, 0, 1) where they give none).
   virtual void defineNormals();
   /// A colour: every point gets it. Null: the colour grid when its shape
   /// matches, otherwise colorArray is left as it is (null unless filled before).
   virtual void defineColors( const nyraColor4ub* color );
   /// Builds modelData (one mesh, triangles, smooth shading) from the arrays and
   /// the index list and uploads it; the index list is freed, the arrays stay.
   virtual void makeVBO( int unused );
   /// The define steps in order, then makeVBO( 0 ).
   virtual void onCreate();
   // ---- end of the virtual operations ------------------------------------------------

   /// numPointRows - 1.
   uint64_t getRows() const { return numPointRows - 1; }
   uint64_t getNumPointRows() const { return numPointRows; }
   uint64_t getNumPointsPerRow() const { return numPointsPerRow; }
   float* getVertexList() { return vertexArray; }
   const float* getVertexList() const { return vertexArray; }
   const uint8_t* getColorArray() const { return colorArray; }
   const float* getNormalArray() const { return normalArray; }
   const float* getTexCoordArray() const { return texCoordArray; }
   GLenum getIndexType() const { return VBOIndicesMemoryType; }
   unsigned int getIndexCount() const { return indexListSize; }
   const GLvoid* getIndexList() const { return indexList; }
   /// Index k of the current index list (read with its width); 0 when there is none.
   uint32_t getIndex( size_t k ) const;

protected:
   /// indexList becomes `count` zeroed indices of `type` (GL_UNSIGNED_BYTE, _SHORT or _INT).
   void allocateIndexList( GLenum type, size_t count );
   /// Writes index k of the current list with its width.
   void setIndex( size_t k, uint32_t value );
   void freeIndexList();
   void freeArrays();
   /// Releases the mesh data this model made (meshes and their per-mesh data).
   void destroyModelData();
   /// modelData (any old one released) becomes one mesh of the generator, which
   /// it takes over, with the skin; uploaded and parented to this model.
   void installMesh( ModelMeshRenderDataGenerator* generator, ModelMeshSkin&& skin );

   float* vertexArray = nullptr;   ///< 3 floats per point
   uint8_t* colorArray = nullptr;  ///< r, g, b, a per point, or null
   float* normalArray = nullptr;   ///< 3 floats per point, or null
   float* texCoordArray = nullptr; ///< 2 floats per point
   uint64_t numPointRows = 0;
   uint64_t numPointsPerRow = 0;
   std::vector< std::vector< VectorD > > gridPoints;
   std::vector< std::vector< nyraColor4ub > > gridColors;
   VectorD scale = VectorD( 1, 1, 1 );
};

} // namespace Nyra
