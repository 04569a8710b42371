#pragma once
// One mesh made ready for OpenGL: the interleaved vertex array and the index
// array, the names of the GL objects that hold them, the layout of one vertex
// record, and the same again for the normal lines (one yellow line per vertex).
#include <GL/glew.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "GLSLAttribute.h"
#include "NyraGLTypes.h"

namespace Nyra
{

// A plain holder. It owns its four client arrays (vertex, index, normal-line
// vertex and normal-line index) and the two mesh buffer objects, but frees
// them only through the two destroy operations: copies share arrays and GL
// names with their source, so exactly one holder destroys them (the per-mesh
// shared data that keeps it). Every client array is a byte array made by
// allocArray() (records and indices are written into it); code that builds
// render data without the generator must allocate its arrays the same way.
class ModelMeshRenderData
{
public:
   ModelMeshRenderData();
   /// Takes the arrays over and copies the lists; sets IsLoaded.
   ModelMeshRenderData( void* VAIdx, void* VAVtx, GLsizei idxSize, GLsizei vtxSize, GLenum idxMemType,
                        GLsizei vtxStride, bool isUsingColorsArray, GLenum numColorChannels, uint32_t vertsOffset,
                        uint32_t colorsOffset, uint32_t normalsOffset, const std::vector< uint32_t >& texCoordsOffset,
                        const std::vector< uint32_t >& attributesOffset,
                        const std::vector< GLSLAttributeType >& attributesType,
                        const std::map< std::string, uint32_t >& attributesNameToIndex, void* NormalVAIdx,
                        void* NormalVAVtx, GLsizei NormalidxSize, GLsizei NormalvtxSize, GLenum NormalidxMemType,
                        GLenum NormalglPrimType );
   /// Shares arrays and mesh buffer names; the target keeps its own vertex
   /// array objects, normal-line buffers, primitive and shading type and
   /// normal-line record description.
   ModelMeshRenderData( const ModelMeshRenderData& toCopy );
   ModelMeshRenderData& operator=( const ModelMeshRenderData& toCopy );
   /// Frees the lists only; arrays and GL objects stay (see the destroy operations).
   virtual ~ModelMeshRenderData();

   /// A zeroed byte array of the given size for the client arrays, and its release.
   static void* allocArray( size_t bytes );
   static void freeArray( void* array );
   /// Bytes per index of a GL index type: 1, 2, 4, or 0 for any other type.
   static size_t indexTypeSize( GLenum idxMemType );
   /// The narrowest GL index type that holds every index up to largestIndex,
   /// each type's all-ones value kept free (the fixed restart index):
   /// GL_UNSIGNED_BYTE up to 254, GL_UNSIGNED_SHORT up to 65534,
   /// GL_UNSIGNED_INT up to 4294967294, GL_OUT_OF_MEMORY above.
   static GLenum narrowestIndexType( uint64_t largestIndex );

   /// Sets pointers, names and counts to null or 0 and the layout to its
   /// defaults; frees nothing.
   void initMemberData();

   GLuint getVAOHandle() const { return VAOHandle; }
   void setVAOHandle( GLuint h ) { VAOHandle = h; }
   void* getVAIdx() const { return VAIdx; }
   void* getVAVtx() const { return VAVtx; }
   GLuint getVBOIdx() const { return VBOIdx; }
   GLuint getVBOVtx() const { return VBOVtx; }
   void setVBOIdx( GLuint h ) { VBOIdx = h; }
   void setVBOVtx( GLuint h ) { VBOVtx = h; }
   GLsizei getIdxSize() const { return idxSize; }
   GLsizei getVtxSize() const { return vtxSize; }
   void setIdxSize( unsigned int n ) { idxSize = static_cast< GLsizei >( n ); }
   GLenum getIdxMemType() const { return idxMemType; }

   GLuint getNormalVAOHandle() const { return NormalVAOHandle; }
   void setNormalVAOHandle( GLuint h ) { NormalVAOHandle = h; }
   void* getNormalVAIdx() const { return NormalVAIdx; }
   void* getNormalVAVtx() const { return NormalVAVtx; }
   GLuint getNormalVBOIdx() const { return NormalVBOIdx; }
   GLuint getNormalVBOVtx() const { return NormalVBOVtx; }
   void setNormalVBOIdx( GLuint h ) { NormalVBOIdx = h; }
   void setNormalVBOVtx( GLuint h ) { NormalVBOVtx = h; }
   GLsizei getNormalIdxSize() const { return NormalidxSize; }
   GLsizei getNormalVtxSize() const { return NormalvtxSize; }
   GLenum getNormalIdxMemType() const { return NormalidxMemType; }

   GLsizei getVtxStride() const { return vtxStride; }
   GLsizei getNormalVtxStride() const { return normalVtxStride; }
   bool isUsingColorsArray() const { return IsUsingColorsArray; }
   GLenum getNumColorChannels() const { return numColorChannels; }
   uint32_t getVertsOffset() const { return vertsOffset; }
   uint32_t getColorsOffset() const { return colorsOffset; }
   uint32_t getNormalsOffset() const { return normalsOffset; }
   uint32_t getNormalVertsOffset() const { return normalVertsOffset; }
   uint32_t getNormalColorsOffset() const { return normalColorsOffset; }
   const std::vector< uint32_t >& getTexCoordsOffset() const { return texCoordsOffset; }
   const std::vector< uint32_t >& getAttributesOffset() const { return attributesOffset; }
   const std::vector< GLSLAttributeType >& getAttributesType() const { return attributesType; }
   const std::map< std::string, uint32_t >& getAttributesNameToIndex() const { return attributesNameToIndex; }

   /// Frees the client index and vertex arrays; GL objects and normal lines stay.
   void destroyCPUSideDataPreservingGPUSideVAData();
   /// Frees all four client arrays and deletes the two mesh buffer objects.
   void destroyAllCPUSideAndGPUSideData();

   // At most one buffer is mapped at a time, recorded in glMapBufferPtr.
   bool mapVBODataToClientMemory( GLenum glAccessType );
   void unMapVBODataFromClientMemory();
   bool mapVBOIdxDataToClientMemory( GLenum glAccessType );
   void unMapVBOIdxDataFromClientMemory();

   /// With an index buffer object these need the vertex buffer mapped first.
   float* getVertexPtrAtIndexInVertexList( unsigned int index );
   bool getVertexDataAtIndexInVertexList( unsigned int index, nyraVertexData* outData );
   bool setColorArrayAtIndexInVertexList( unsigned int index, const nyraColor4ub* color );
   /// `index` is a position in the index list; client arrays only.
   bool setColorArrayAtIndexInIndexList( unsigned int index, const nyraColor4ub* color );

   /// Gives every client-side normal line the length `scale`.
   void recalcNormals( float scale );

   std::string toString() const;
   /// The mesh as ASCII STL text.
   std::string toStringStereolithography();

protected:
   void* glMapBufferPtr = nullptr;
   GLuint VAOHandle = 0;
   void* VAIdx = nullptr;
   void* VAVtx = nullptr;
   GLuint VBOIdx = 0;
   GLuint VBOVtx = 0;
   GLsizei idxSize = 0;
   GLsizei vtxSize = 0;
   GLenum idxMemType = GL_UNSIGNED_BYTE;
   GLenum glPrimType = GL_TRIANGLES;
   GLuint NormalVAOHandle = 0;
   void* NormalVAIdx = nullptr;
   void* NormalVAVtx = nullptr;
   GLuint NormalVBOIdx = 0;
   GLuint NormalVBOVtx = 0;
   GLsizei NormalidxSize = 0;
   GLsizei NormalvtxSize = 0;
   GLenum NormalidxMemType = GL_UNSIGNED_BYTE;
   GLenum NormalglPrimType = GL_LINES;
   MESH_SHADING_TYPE shadingType = mstAUTO;
   bool IsLoaded = false;
   GLsizei vtxStride = 0;
   bool IsUsingColorsArray = false;
   GLenum numColorChannels = GL_RGB;
   uint32_t vertsOffset = 0;
   uint32_t colorsOffset = 0;
   uint32_t normalsOffset = 0;
   GLsizei normalVtxStride = 16;
   uint32_t normalVertsOffset = 0;
   uint32_t normalColorsOffset = 12;
   std::vector< uint32_t > texCoordsOffset;
   std::vector< uint32_t > attributesOffset;
   std::vector< GLSLAttributeType > attributesType;
   std::map< std::string, uint32_t > attributesNameToIndex;

private:
   bool mapBuffer( GLenum target, GLuint name, GLenum glAccessType );
   void unMapBuffer( GLenum target, GLuint name );
   /// Start of record `index`, or null after printing a refusal; the messages
   /// name the caller's operation.
   unsigned char* recordAt( unsigned int index, const char* opName, const char* prefix );
   /// Entry `pos` of the index list as a vertex index; false when it cannot be read.
   bool indexAt( size_t pos, const void* indices, uint32_t& out ) const;
};

} // namespace Nyra
