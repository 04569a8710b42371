/*
 * Holds one mesh's render arrays: an interleaved vertex array with byte offsets for each
 * attribute, an index array, optional normal-line arrays, and the names of the GL buffer objects
 * made from them. Vertex lookups go through recordAt, which finds a record either in the client
 * vertex array or, when a vertex buffer exists, in the memory its mapping returned, so
 * buffer-backed edits must sit between a map call and its unmap call. Copies share the same array
 * pointers and buffer names, and the destructor is defaulted, so arrays and buffers are released
 * only by the destroy methods.
 */
#include "ModelMeshRenderData.h"
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include "Vector.h"

namespace Nyra
{

ModelMeshRenderData::ModelMeshRenderData()
{
   // Every field gets its default and IsLoaded stays false, so the object describes no arrays
   // until they are set.
   initMemberData();
}

ModelMeshRenderData::ModelMeshRenderData(
   void* VAIdx, void* VAVtx, GLsizei idxSize, GLsizei vtxSize, GLenum idxMemType, GLsizei vtxStride,
   bool isUsingColorsArray, GLenum numColorChannels, uint32_t vertsOffset, uint32_t colorsOffset,
   uint32_t normalsOffset, const std::vector< uint32_t >& texCoordsOffset,
   const std::vector< uint32_t >& attributesOffset, const std::vector< GLSLAttributeType >& attributesType,
   const std::map< std::string, uint32_t >& attributesNameToIndex, void* NormalVAIdx, void* NormalVAVtx,
   GLsizei NormalidxSize, GLsizei NormalvtxSize, GLenum NormalidxMemType, GLenum NormalglPrimType )
{
   // Fields with no parameter (the buffer names, the mapping pointer, normalVtxStride) get their
   // defaults here first; IsLoaded is then set because arrays were handed in.
   initMemberData();
   this->VAIdx = VAIdx;
   this->VAVtx = VAVtx;
   this->idxSize = idxSize;
   this->vtxSize = vtxSize;
   this->idxMemType = idxMemType;
   this->vtxStride = vtxStride;
   this->IsUsingColorsArray = isUsingColorsArray;
   this->numColorChannels = numColorChannels;
   this->vertsOffset = vertsOffset;
   this->colorsOffset = colorsOffset;
   this->normalsOffset = normalsOffset;
   this->texCoordsOffset = texCoordsOffset;
   this->attributesOffset = attributesOffset;
   this->attributesType = attributesType;
   this->attributesNameToIndex = attributesNameToIndex;
   this->NormalVAIdx = NormalVAIdx;
   this->NormalVAVtx = NormalVAVtx;
   this->NormalidxSize = NormalidxSize;
   this->NormalvtxSize = NormalvtxSize;
   this->NormalidxMemType = NormalidxMemType;
   this->NormalglPrimType = NormalglPrimType;
   IsLoaded = true;
}

// Delegates to operator=, so the copy shares the source's arrays and buffer names.
ModelMeshRenderData::ModelMeshRenderData( const ModelMeshRenderData& toCopy )
{
   *this = toCopy;
}

ModelMeshRenderData& ModelMeshRenderData::operator=( const ModelMeshRenderData& m )
{
   // Self-assignment returns early and changes nothing.
   if( this == &m )
      return *this;
   // A shallow copy: both objects now name the same arrays and buffers, so destroying the data
   // through one leaves the other with dangling pointers and deleted buffer names.
   glMapBufferPtr = m.glMapBufferPtr;
   VAIdx = m.VAIdx;
   VAVtx = m.VAVtx;
   VBOVtx = m.VBOVtx;
   VBOIdx = m.VBOIdx;
   idxSize = m.idxSize;
   vtxSize = m.vtxSize;
   idxMemType = m.idxMemType;
   IsLoaded = m.IsLoaded;
   vtxStride = m.vtxStride;
   IsUsingColorsArray = m.IsUsingColorsArray;
   numColorChannels = m.numColorChannels;
   vertsOffset = m.vertsOffset;
   colorsOffset = m.colorsOffset;
   normalsOffset = m.normalsOffset;
   texCoordsOffset = m.texCoordsOffset;
   attributesOffset = m.attributesOffset;
   attributesType = m.attributesType;
   attributesNameToIndex = m.attributesNameToIndex;
   NormalVAIdx = m.NormalVAIdx;
   NormalVAVtx = m.NormalVAVtx;
   NormalidxSize = m.NormalidxSize;
   NormalvtxSize = m.NormalvtxSize;
   NormalidxMemType = m.NormalidxMemType;
   NormalglPrimType = m.NormalglPrimType;
   return *this;
}

ModelMeshRenderData::~ModelMeshRenderData() = default;

void* ModelMeshRenderData::allocArray( size_t bytes )
{
   // The trailing () zero-fills the bytes; freeArray deletes as unsigned char[], so any array it
   // frees must come from here.
   return new unsigned char[bytes]();
}

void ModelMeshRenderData::freeArray( void* array )
{
   // delete[] on null does nothing, so freeing a cleared pointer again is harmless.
   delete[] static_cast< unsigned char* >( array );
}

size_t ModelMeshRenderData::indexTypeSize( GLenum type )
{
   // Byte width of one index; 0 marks any other type as unsupported to callers.
   switch( type )
   {
      case GL_UNSIGNED_BYTE: return 1;
      case GL_UNSIGNED_SHORT: return 2;
      case GL_UNSIGNED_INT: return 4;
      default: return 0;
   }
}

GLenum ModelMeshRenderData::narrowestIndexType( uint64_t largestIndex )
{
   // Each bound stops one short of the type's largest value: 254 fits a byte, 255 moves to
   // GL_UNSIGNED_SHORT, and 65535 moves to GL_UNSIGNED_INT.
   if( largestIndex <= 254 )
      return GL_UNSIGNED_BYTE;
   if( largestIndex <= 65534 )
      return GL_UNSIGNED_SHORT;
   if( largestIndex <= 4294967294ull )
      return GL_UNSIGNED_INT;
   // GL_OUT_OF_MEMORY tells the caller no index type can hold the largest index.
   return GL_OUT_OF_MEMORY;
}

// Defaults: no arrays or buffers, byte indices, lines for normals, a 16-byte normal-line record
// and RGB colours.
void ModelMeshRenderData::initMemberData()
{
   glMapBufferPtr = nullptr;
   VAIdx = nullptr;
   VAVtx = nullptr;
   VBOIdx = 0;
   VBOVtx = 0;
   idxSize = 0;
   vtxSize = 0;
   idxMemType = GL_UNSIGNED_BYTE;
   NormalVAIdx = nullptr;
   NormalVAVtx = nullptr;
   NormalidxSize = 0;
   NormalvtxSize = 0;
   NormalidxMemType = GL_UNSIGNED_BYTE;
   NormalglPrimType = GL_LINES;
   IsLoaded = false;
   IsUsingColorsArray = false;
   vtxStride = 0;
   normalVtxStride = 16;
   numColorChannels = GL_RGB;
   vertsOffset = 0;
   colorsOffset = 0;
   normalsOffset = 0;
   texCoordsOffset.clear();
   attributesOffset.clear();
   attributesType.clear();
   attributesNameToIndex.clear();
}

// Only the main client arrays go; the normal-line arrays and the buffer objects stay, so drawing
// from buffer objects still works.
void ModelMeshRenderData::destroyCPUSideDataPreservingGPUSideVAData()
{
   freeArray( VAIdx );
   VAIdx = nullptr;
   freeArray( VAVtx );
   VAVtx = nullptr;
}

void ModelMeshRenderData::destroyAllCPUSideAndGPUSideData()
{
   // glDeleteBuffers needs the GL context current; the names are zeroed afterwards so a second
   // call deletes nothing.
   destroyCPUSideDataPreservingGPUSideVAData();
   freeArray( NormalVAIdx );
   NormalVAIdx = nullptr;
   freeArray( NormalVAVtx );
   NormalVAVtx = nullptr;
   if( VBOIdx != 0 )
      glDeleteBuffers( 1, &VBOIdx );
   VBOIdx = 0;
   if( VBOVtx != 0 )
      glDeleteBuffers( 1, &VBOVtx );
   VBOVtx = 0;
}

// The buffer stays bound to target after the call, and the pointer stored in glMapBufferPtr is
// what recordAt reads and writes through.
bool ModelMeshRenderData::mapBuffer( GLenum target, GLuint name, GLenum glAccessType )
{
   if( VBOVtx == 0 )
   {
      std::cout << "ERROR: VBOVtx handle is 0. Server-side VBO does not exist.\n"
                << "   cannot map non-existant VBO to client-side memory...\n";
      return false;
   }
   glBindBuffer( target, name );
   glMapBufferPtr = glMapBuffer( target, glAccessType );
   if( glMapBufferPtr == nullptr )
   {
      std::cout << "ERROR: glMapBuffer failed to map a valid server-side VBO\n"
                << "   to client-side memory. This could result from low virtual\n"
                << "   memory.\n";
      return false;
   }
   return true;
}

// Clearing the pointer makes recordAt refuse buffer-backed access again until the next mapping.
void ModelMeshRenderData::unMapBuffer( GLenum target, GLuint name )
{
   glBindBuffer( target, name );
   glUnmapBuffer( target );
   glBindBuffer( target, 0 );
   glMapBufferPtr = nullptr;
}

bool ModelMeshRenderData::mapVBODataToClientMemory( GLenum glAccessType )
{
   return mapBuffer( GL_ARRAY_BUFFER, VBOVtx, glAccessType );
}

void ModelMeshRenderData::unMapVBODataFromClientMemory()
{
   unMapBuffer( GL_ARRAY_BUFFER, VBOVtx );
}

bool ModelMeshRenderData::mapVBOIdxDataToClientMemory( GLenum glAccessType )
{
   return mapBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOIdx, glAccessType );
}

void ModelMeshRenderData::unMapVBOIdxDataFromClientMemory()
{
   unMapBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOIdx );
}

// Shared lookup for the per-vertex accessors; opName and prefix only shape the error text.
unsigned char* ModelMeshRenderData::recordAt( unsigned int index, const char* opName, const char* prefix )
{
   // With an index buffer present, access is refused until a mapping is active.
   if( VBOIdx != 0 && glMapBufferPtr == nullptr )
   {
      std::cout << prefix << "bool ModelMeshRenderData::" << opName << "(...)\n"
                << "   mapVBODataToClientMemory() must be invoked prior to calling this method...\n";
      return nullptr;
   }
   // index counts vertices, not bytes, and must be below vtxSize.
   if( index >= static_cast< unsigned int >( vtxSize ) )
   {
      std::cout << prefix << "ModelMeshRenderData::" << opName << "()... Index out of range,\n"
                << "not setting color array...\n";
      return nullptr;
   }
   // The mapped pointer wins only when a vertex buffer exists; otherwise the client array is used,
   // and null if it has been destroyed.
   void* base = ( VBOVtx != 0 && glMapBufferPtr != nullptr ) ? glMapBufferPtr : VAVtx;
   if( base == nullptr )
      return nullptr;
   // Records are vtxStride bytes apart: index 3 with stride 32 starts at byte 96.
   return static_cast< unsigned char* >( base ) + static_cast< size_t >( index ) * static_cast< size_t >( vtxStride );
}

float* ModelMeshRenderData::getVertexPtrAtIndexInVertexList( unsigned int index )
{
   unsigned char* rec = recordAt( index, "setColorArrayAtIndexInVertexList", "ERROR: " );
   return rec ? reinterpret_cast< float* >( rec + vertsOffset ) : nullptr;
}

bool ModelMeshRenderData::getVertexDataAtIndexInVertexList( unsigned int index, nyraVertexData* outData )
{
   unsigned char* rec = recordAt( index, "getVertexDataAtIndexInVertexList", "ERROR: " );
   if( rec == nullptr || outData == nullptr )
      return false;
   outData->vert3f = reinterpret_cast< float* >( rec + vertsOffset );
   // An offset of 0 is read as "absent" for normals and colours, so neither can sit at the start
   // of a record; only the first texture-coordinate set and first attribute are returned.
   outData->normal3f = normalsOffset != 0 ? reinterpret_cast< float* >( rec + normalsOffset ) : nullptr;
   outData->tex = !texCoordsOffset.empty() ? reinterpret_cast< float* >( rec + texCoordsOffset[0] ) : nullptr;
   outData->attribute = !attributesOffset.empty() ? static_cast< void* >( rec + attributesOffset[0] ) : nullptr;
   outData->color = colorsOffset != 0 ? rec + colorsOffset : nullptr;
   return true;
}

namespace
{
// Writes r, g, b (and a for GL_RGBA) at the record's colour; other channel counts write nothing.
void writeColor( unsigned char* dst, GLenum channels, const nyraColor4ub& c )
{
   // Colours are unsigned bytes; GL_RGB writes three and GL_RGBA writes four.
   if( channels != GL_RGB && channels != GL_RGBA )
      return;
   dst[0] = c.r;
   dst[1] = c.g;
   dst[2] = c.b;
   if( channels == GL_RGBA )
      dst[3] = c.a;
}
} // namespace

bool ModelMeshRenderData::setColorArrayAtIndexInVertexList( unsigned int index, const nyraColor4ub* color )
{
   unsigned char* rec = recordAt( index, "setColorArrayAtIndexInVertexList", "" );
   if( rec == nullptr || color == nullptr )
      return false;
   writeColor( rec + colorsOffset, numColorChannels, *color );
   return true;
}

// Reads entry pos at the width of idxMemType, with no bounds check; callers check pos against
// idxSize first.
bool ModelMeshRenderData::indexAt( size_t pos, const void* indices, uint32_t& out ) const
{
   if( indices == nullptr )
      return false;
   switch( idxMemType )
   {
      case GL_UNSIGNED_BYTE: out = static_cast< const uint8_t* >( indices )[pos]; return true;
      case GL_UNSIGNED_SHORT: out = static_cast< const uint16_t* >( indices )[pos]; return true;
      case GL_UNSIGNED_INT: out = static_cast< const uint32_t* >( indices )[pos]; return true;
      default: return false;
   }
}

bool ModelMeshRenderData::setColorArrayAtIndexInIndexList( unsigned int index, const nyraColor4ub* color )
{
   // Only client index arrays are handled; any index buffer makes the call fail.
   if( VBOIdx != 0 )
   {
      std::cout << "bool ModelMeshRenderData::setColorArrayAtIndex(...)\n"
                << "   Does not yet support VBO manipulation...\n";
      return false;
   }
   if( index >= static_cast< unsigned int >( idxSize ) )
   {
      std::cout << "ModelMeshRenderData::setColorArrayAtIndex()... Index out of range,\n"
                << "not setting color array...\n";
      return false;
   }
   // An unknown index type ends the process instead of returning false.
   if( indexTypeSize( idxMemType ) == 0 )
   {
      std::cout << "ERROR: unsupported idxMemType type...\n" << std::flush;
      std::exit( -1 );
   }
   // The index list is read first, then its value picks the vertex record, so the colour lands on
   // the vertex the index names.
   uint32_t v = 0;
   // The vertex named by the index must lie in the vertex array.
   if( !indexAt( index, VAIdx, v ) || VAVtx == nullptr || v >= static_cast< uint32_t >( vtxSize ) || color == nullptr )
   {
      std::cout << "ModelMeshRenderData::setColorArrayAtIndex()... Index out of range,\n"
                << "not setting color array...\n";
      return false;
   }
   // Example: index entry 5 holding vertex 2 with stride 24 writes the colour at byte 48 plus
   // colorsOffset.
   unsigned char* rec = static_cast< unsigned char* >( VAVtx ) + static_cast< size_t >( v ) * vtxStride;
   writeColor( rec + colorsOffset, numColorChannels, *color );
   return true;
}

// The normal-line array holds two records per vertex, base then tip; each line keeps its direction
// and gets length scale, for example base (0,0,0), tip (0,0,3) and scale 0.5 give tip (0,0,0.5).
void ModelMeshRenderData::recalcNormals( float scale )
{
   if( NormalVAVtx == nullptr )
      return;
   // Only the client copy changes; a normal-line buffer already uploaded needs sending again to
   // show it.
   unsigned char* lines = static_cast< unsigned char* >( NormalVAVtx );
   for( GLsizei k = 0; k < vtxSize; ++k )
   {
      float* base = reinterpret_cast< float* >( lines + ( 2 * static_cast< size_t >( k ) ) * normalVtxStride +
                                                normalVertsOffset );
      float* tip = reinterpret_cast< float* >( lines + ( 2 * static_cast< size_t >( k ) + 1 ) * normalVtxStride +
                                               normalVertsOffset );
      const Vector b( base[0], base[1], base[2] );
      const Vector d = ( Vector( tip[0], tip[1], tip[2] ) - b ).normalizeMe();
      const Vector t = b + d * scale;
      tip[0] = t.x;
      tip[1] = t.y;
      tip[2] = t.z;
   }
}

// Debug dump of sizes, offsets and handles; the arrays' contents are not printed.
std::string ModelMeshRenderData::toString() const
{
   std::stringstream ss;
   ss << "ModelMeshRenderData:\n";
   ss << "   VAIdx: " << VAIdx << "\n";
   ss << "   VAVtx: " << VAVtx << "\n";
   ss << "   VBOIdx: " << VBOIdx << "\n";
   ss << "   VBOVtx: " << VBOVtx << "\n";
   ss << "   idxSize: " << idxSize << "\n";
   ss << "   vtxSize: " << vtxSize << "\n";
   ss << "   idxMemType: " << idxMemType << "\n";
   ss << "   IsLoaded: " << IsLoaded << "\n";
   ss << "   vtxStride: " << vtxStride << "\n";
   ss << "   IsUsingColorsArray: " << IsUsingColorsArray << "\n";
   ss << "   numColorChannels: " << numColorChannels << "\n";
   ss << "   vertsOffset: " << vertsOffset << "\n";
   ss << "   colorsOffset: " << colorsOffset << "\n";
   ss << "   normalsOffset: " << normalsOffset << "\n";
   for( size_t i = 0; i < texCoordsOffset.size(); ++i )
      ss << "   texCoordsOffset[" << i << "]: " << texCoordsOffset[i] << "\n";
   for( size_t i = 0; i < attributesOffset.size(); ++i )
      ss << "   attributesOffset[" << i << "]: " << attributesOffset[i] << "\n";
   for( size_t i = 0; i < attributesType.size(); ++i )
      ss << "   attributesType[" << i << "]: " << static_cast< uint32_t >( attributesType[i] ) << "\n";
   ss << "   attributesNameToIndex:\n";
   for( const auto& [name, index] : attributesNameToIndex )
      ss << "      '" << name << "' <-> '" << index << "'\n";
   return ss.str();
}

// ASCII STL export treating the indices as a triangle list: idxSize 10 gives 3 triangles and the
// last index is ignored.
std::string ModelMeshRenderData::toStringStereolithography()
{
   const size_t numTris = idxSize > 0 ? static_cast< size_t >( idxSize ) / 3 : 0;

   // Indices: the client array, or a copy read once from the mapped index buffer.
   std::vector< uint32_t > gpuIndices;
   // The client index array is preferred; the index buffer is read only when there is none.
   const void* indices = VAIdx;
   if( indices == nullptr && numTris > 0 && indexTypeSize( idxMemType ) != 0 &&
       mapVBOIdxDataToClientMemory( GL_READ_WRITE ) )
   {
      gpuIndices.resize( numTris * 3 );
      // Indices are widened to 32 bits, so the loop below reads one type whatever idxMemType was.
      for( size_t i = 0; i < gpuIndices.size(); ++i )
         indexAt( i, glMapBufferPtr, gpuIndices[i] );
      unMapVBOIdxDataFromClientMemory();
   }

   // Positions come from the vertex buffer, mapped once for the length of the
   // export, or from the client vertex array when there is no buffer object.
   const bool mapVertices = VBOVtx != 0 && numTris > 0;
   // The vertex buffer stays mapped across the whole loop because every position lookup goes
   // through recordAt, which reads via the mapped pointer.
   const bool mapped = mapVertices && mapVBODataToClientMemory( GL_READ_WRITE );

   std::stringstream ss;
   ss << "solid stl\n";
   for( size_t t = 0; t < numTris; ++t )
   {
      Vector p[3];
      for( size_t j = 0; j < 3; ++j )
      {
         const size_t pos = 3 * t + j;
         uint32_t v = 0;
         bool haveIndex = false;
         if( indices != nullptr )
            haveIndex = indexAt( pos, indices, v );
         else if( !gpuIndices.empty() )
         {
            v = gpuIndices[pos];
            haveIndex = true;
         }
         const float* xyz = nullptr;
         // When the vertex buffer could not be mapped, no position is read and that corner keeps
         // the default Vector.
         if( haveIndex && ( !mapVertices || mapped ) )
            xyz = getVertexPtrAtIndexInVertexList( v );
         if( xyz == nullptr )
            std::cout << "Null vertex at index in .stl generator, do not trust output file.\n";
         else
            p[j] = Vector( xyz[0], xyz[1], xyz[2] );
      }
      // The facet normal is the cross product of the normalised edges from p[0] to p[1] and to
      // p[2], in that order.
      const Vector e1 = ( p[0] - p[1] ).normalizeMe();
      const Vector e2 = ( p[0] - p[2] ).normalizeMe();
      const Vector n = e1.crossProduct( e2 ).normalizeMe();
      ss << "  facet normal " << n.x << " " << n.y << " " << n.z << "\n";
      ss << "    outer loop\n";
      for( const Vector& c : p )
         ss << "      vertex " << c.x << " " << c.y << " " << c.z << "\n";
      ss << "    endloop\n";
      ss << "  endfacet\n";
   }
   // Unmapped only when this export mapped it, so a failed mapping leaves nothing to undo.
   if( mapped )
      unMapVBODataFromClientMemory();
   ss << "endsolid\n";
   return ss.str();
}

} // namespace Nyra
