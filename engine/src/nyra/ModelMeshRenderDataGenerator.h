#pragma once
// The CPU-side geometry of one mesh and its conversion into render data: an
// interleaved vertex array, an index array of the smallest fitting element
// type and the normal-line arrays, with normals per face (flat shading),
// averaged over coincident positions (smooth shading) or none.
//
// The interleaved vertex record, packed with no padding, fields in this order
// when present:
//    position   3 floats, offset 0
//    normal     3 floats, offset 12 (flat and smooth shading only)
//    one field per texture-coordinate set: u (1D), u v (2D), u v c (3D) floats
//    one field per extra attribute, sized by its type (a tangent: 3 floats)
//    colour     r g b (GL_RGB) or r g b a (GL_RGBA) bytes, always last
// The normal-line record is 16 bytes: position (3 floats) then colour (4
// bytes); vertex k's line joins records 2k and 2k + 1.
#include <GL/glew.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "GLSLAttributeArray.h"
#include "ModelMeshRenderData.h"
#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

// One vertex of the legacy interleaved layout T2F_C4UB_N3F_V3F (36 bytes);
// readers that build render data directly use arrays of it.
struct VertexListEntry
{
   GLfloat u, v;
   GLubyte r, g, b, a;
   GLfloat nx, ny, nz;
   GLfloat x, y, z;
};
static_assert( sizeof( VertexListEntry ) == VERTEX_LIST_STRIDE );
static_assert( offsetof( VertexListEntry, u ) == VERTEX_LIST_TEX_COORD_OFFSET );
static_assert( offsetof( VertexListEntry, r ) == VERTEX_LIST_COLOR_OFFSET );
static_assert( offsetof( VertexListEntry, nx ) == VERTEX_LIST_NORMAL_OFFSET );
static_assert( offsetof( VertexListEntry, x ) == VERTEX_LIST_VERTEX_OFFSET );

class ModelMeshRenderDataGenerator
{
public:
   /// A texture-coordinate set: one coordinate per vertex (or none) and its
   /// target GL_TEXTURE_1D, GL_TEXTURE_2D or GL_TEXTURE_3D.
   using TexCoordSet = std::pair< std::vector< nyraTexture4f >, GLuint >;

   ModelMeshRenderDataGenerator();
   virtual ~ModelMeshRenderDataGenerator();

   /// Render data for mstSMOOTH, mstFLAT or mstNONE; other shading types end
   /// the process. The lists are left as they were (a tangent attribute is
   /// made or refreshed when useTangents is set). A mesh whose index list names
   /// a vertex it does not have gets empty render data and an error line.
   virtual ModelMeshRenderData generate( MESH_SHADING_TYPE shadingType, GLenum glPrimType );
   virtual ModelMeshRenderData generateFlat( GLenum glPrimType );
   virtual ModelMeshRenderData generateFlatTriangles();
   virtual ModelMeshRenderData generateSmooth( GLenum glPrimType );
   virtual ModelMeshRenderData generateSmoothTriangles();
   virtual ModelMeshRenderData generateNoNormals( GLenum glPrimType );
   virtual ModelMeshRenderData generateNoNormalsTriangles();
   virtual ModelMeshRenderData generateNoNormalsPoints();
   virtual ModelMeshRenderData generateNoNormalsPointsFromPoints();
   virtual ModelMeshRenderData generateNoNormalsPointsFromTriangles();
   virtual ModelMeshRenderData generateNoNormalsLineStrip();
   virtual ModelMeshRenderData generateNoNormalsLineStripFromLineStrip();
   virtual ModelMeshRenderData generateNoNormalsLines();
   virtual ModelMeshRenderData generateNoNormalsLinesFromLines();
   virtual ModelMeshRenderData generateNoNormalsLineLoop();
   virtual ModelMeshRenderData generateNoNormalsLineLoopFromLineLoop();
   virtual ModelMeshRenderData generateNoNormalsLineLoopFromTriangles();
   /// Render data from the current layout and lists, without normal lines.
   virtual ModelMeshRenderData generateNoTransformRequired();

   /// Lays the vertex record out for the shading type (stride and offsets).
   virtual void generateOffsets( MESH_SHADING_TYPE shadingType );
   // Write the fields of the first vertex-count records of the array `x`.
   virtual void populateVertices( void* x );
   virtual void populateColors( void* x );
   virtual void populateTextures( void* x );
   virtual void populateAttributes( void* x );
   /// Allocate the index array of the current index list in the smallest
   /// element type that holds both the count and the largest index.
   virtual void populateIndicesSmooth( GLenum& idxMemType, void** x );
   virtual void populateIndicesFlat( GLenum& idxMemType, void** x );
   /// The normal-line vertex array (2 * vertsSize records) from the filled vertex array `x`.
   virtual void processNormalData( void* x, void** y, size_t vertsSize );
   /// The normal-line index array 0 .. 2 * vertsSize - 1.
   virtual void populateIndicesNormal( GLenum& idxMemType, void** x, size_t vertsSize );

   // Per-face tangents; texture coordinates are passed as (u, v, 0). Each
   // returns a finite vector: where the texture coordinates give no direction
   // (collinear or coincident), the first non-degenerate edge direction, or
   // (1, 0, 0).
   /// Two edges and two texture-coordinate deltas.
   virtual Vector calculateTangentVector( const Vector& v1, const Vector& v2, const Vector& st1, const Vector& st2 );
   /// The standard per-triangle tangent: the direction in which u grows across the face.
   virtual Vector calculateTangentVectorSQPA( const Vector& p0, const Vector& p1, const Vector& p2,
                                              const Vector& t0, const Vector& t1, const Vector& t2 );
   /// From normalised edges and texture deltas; (1, 0, 0) when they are near-parallel.
   virtual Vector calcTangentVector( const Vector& p0, const Vector& p1, const Vector& p2, const Vector& t0,
                                     const Vector& t1, const Vector& t2, const Vector& normal );

   /// Bytes of a texture-coordinate field (4, 8, 12); 0 with a message for other targets.
   uint32_t getOffsetFromTextureType( GLenum textureType );
   /// Bytes of an attribute field; 0 with a message for types without a size.
   uint32_t getOffsetFromAttributeType( GLSLAttributeType type );
   /// The smallest index element type for `count` indices whose largest value
   /// is `maxIndex`; GL_OUT_OF_MEMORY (with a message) when no type holds them.
   static GLenum chooseIndexType( size_t count, uint64_t maxIndex );

   std::vector< Vector >* getVerts() { return &verts; }
   const std::vector< Vector >* getVerts() const { return &verts; }
   std::vector< uint32_t >* getIndicies() { return &indicies; }
   const std::vector< uint32_t >* getIndicies() const { return &indicies; }
   std::vector< nyraColor4ub >* getColors() { return &colors; }
   std::vector< TexCoordSet >* getTexCoords() { return &texCoords; }
   std::vector< GLSLAttributeArray >* getAttributes() { return &attributes; }
   const std::vector< GLSLAttributeArray >* getAttributes() const { return &attributes; }
   std::map< uint32_t, std::pair< uint32_t, uint32_t > >* getVertIdxToOrigVertIdxMap() { return &vertIdxToOrigVertIdx; }
   void setIndexTopology( GLenum topology ) { indexTopology = topology; }
   GLenum getIndexTopology() const { return indexTopology; }

   int32_t getStride() const { return stride; }
   uint32_t getVertsOffset() const { return vertsOffset; }
   GLenum getNumColorChannels() const { return numColorChannels; }
   void setNumColorChannels( GLenum channels ) { numColorChannels = channels; }
   uint32_t getColorsOffset() const { return colorsOffset; }
   uint32_t getNormalsOffset() const { return normalsOffset; }
   const std::vector< uint32_t >& getTexCoordsOffset() const { return texCoordsOffset; }
   const std::vector< uint32_t >& getAttributesOffset() const { return attributesOffset; }
   nyraColor4ub getMeshColor() const { return meshColor; }
   void setMeshColor( const nyraColor4ub& c ) { meshColor = c; }

   std::string toString() const;

   /// Make a "tangent" attribute (atVEC3) during generation when at least one
   /// texture-coordinate set exists; a later generation refreshes that same
   /// attribute instead of adding another.
   bool useTangents = false;

protected:
   int32_t stride = 0;
   uint32_t vertsOffset = 0;
   GLenum numColorChannels = GL_RGB;
   uint32_t colorsOffset = 0;
   uint32_t normalsOffset = 0;
   std::vector< uint32_t > texCoordsOffset;
   std::vector< uint32_t > attributesOffset;
   std::vector< Vector > verts;
   std::vector< uint32_t > indicies;
   std::map< uint32_t, std::pair< uint32_t, uint32_t > > vertIdxToOrigVertIdx;
   std::vector< nyraColor4ub > colors;
   nyraColor4ub meshColor;
   std::vector< TexCoordSet > texCoords;
   std::vector< GLSLAttributeArray > attributes;
   GLenum indexTopology = GL_TRIANGLES;

   /// Render data over the current lists and layout with the given arrays.
   ModelMeshRenderData buildRenderData( void* idx, void* vtx, size_t idxCount, size_t vtxCount, GLenum idxType,
                                        void* normalIdx, void* normalVtx, size_t normalCount, GLenum normalIdxType );
   /// Index of the "tangent" attribute, emptied, appended when there is none.
   size_t resetTangentAttribute();
   /// Texture coordinate of `vertex` in the first set as (u, v, 0); zero when absent.
   Vector firstSetCoord( uint32_t vertex ) const;
};

} // namespace Nyra
