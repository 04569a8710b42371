/*
 * Owns the render data of one mesh, one ModelMeshRenderData for each pair of shading type and
 * primitive type, and draws it with a skin. Render data arrives in three ways: a pending record
 * from the constructor, which send_ModelMeshRenderData_to_ServerSide moves into the map;
 * generation from the generator when a skin asks for a missing pair (renderDataFor); or
 * addModelMeshRenderData. Uploading to buffer objects happens only in the buffer-object render
 * mode, and in 3.2+ contexts it also builds a vertex array object using the default attribute
 * locations. Drawing takes the vertex-array-object path in 3.2+ contexts and the client-state path
 * otherwise. Pairs that cannot be generated are kept in failedKeys, so they are reported once and
 * renderDataFor does not try them again.
 */
#include "ModelMeshDataShared.h"
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>
#include "GLBindTracker.h"
#include "GLSLAttribute.h"
#include "GLSLShader.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_string.h"
#include "Tex.h"

namespace Nyra
{

namespace
{

bool usingBufferObjects()
{
   // The render mode is a global ManagerModelMultiplicity setting read afresh on every call, so a
   // change affects the next upload or draw.
   return ManagerModelMultiplicity::getRenderMode() == rhmVBO_VERTEX_BUFFER_OBJECT;
}

const GLvoid* at( const void* base, uint32_t offset )
{
   // Integer arithmetic: with buffer objects the base is null and the result an offset.
   return reinterpret_cast< const GLvoid* >( reinterpret_cast< uintptr_t >( base ) + offset );
}

// Start of the client vertex array when the render data draws from client
// arrays (no index buffer object, a client index array); null when it draws
// from buffer objects, whose offsets are then taken from 0.
const void* clientBase( const ModelMeshRenderData& r )
{
   // Both conditions are needed: a client index array alongside an index buffer object still means
   // offsets into the buffers are used.
   return ( r.getVBOIdx() == 0 && r.getVAIdx() != nullptr ) ? r.getVAVtx() : nullptr;
}

GLint colorComponents( const ModelMeshRenderData& r )
{
   // Any channel value other than GL_RGBA is treated as RGB.
   return r.getNumColorChannels() == GL_RGBA ? 4 : 3;
}

// Coordinate count of a texture target for the legacy texture-coordinate pointer; 0 for none.
GLint texCoordCount( GLenum target )
{
   switch( target )
   {
      case GL_TEXTURE_1D: return 1;
      case GL_TEXTURE_2D:
      case GL_TEXTURE_BUFFER: return 2;
      case GL_TEXTURE_3D: return 3;
      default: return 0;
   }
}

void bindMeshBuffers( const ModelMeshRenderData& r )
{
   // Binds the render data's vertex and index buffer ids for the compatibility draws; an id is 0
   // when no buffer was made.
   glBindBuffer( GL_ARRAY_BUFFER, r.getVBOVtx() );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r.getVBOIdx() );
}

void unbindMeshBuffers()
{
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
}

template< typename T >
std::vector< T > thinnedIndices( GLsizei n, int factor )
{
   // Index j becomes j * factor, computed in 64 bits before narrowing. For example, n = 4 and
   // factor 3 give 0, 3, 6, 9.
   std::vector< T > list( static_cast< size_t >( n ) );
   for( GLsizei j = 0; j < n; ++j )
      list[j] = static_cast< T >( static_cast< int64_t >( j ) * factor );
   return list;
}

} // namespace

ModelMeshDataShared::ModelMeshDataShared() = default;

ModelMeshDataShared::ModelMeshDataShared( std::unique_ptr< ModelMeshRenderDataGenerator > renderDataGenerator )
   : renderDataGenerator( std::move( renderDataGenerator ) )
{
}

ModelMeshDataShared::ModelMeshDataShared( std::unique_ptr< ModelMeshRenderData > renderData,
                                          const MESH_SHADING_TYPE& shadingType, GLenum glPrimType,
                                          bool destroyCPUSideDataAfterSendingToGPU )
{
   // Built from a value: clang cannot default-construct the nested record inside its class yet.
   mmrd_to_send_to_gpu.emplace( MMRD_to_send{ std::move( renderData ) } );
   // The pending record keeps its own shading and primitive types, and
   // send_ModelMeshRenderData_to_ServerSide refuses any other pair. The render type is fixed to
   // mrtVBO.
   mmrd_to_send_to_gpu->destroyCPUSideDataAfterSendingToGPU = destroyCPUSideDataAfterSendingToGPU;
   mmrd_to_send_to_gpu->shadingType = shadingType;
   mmrd_to_send_to_gpu->glPrimType = glPrimType;
   mmrd_to_send_to_gpu->renderType = mrtVBO;
}

ModelMeshDataShared::~ModelMeshDataShared()
{
   // Every map entry is released together with its GL objects. A record that was never sent has
   // its data destroyed here, and the object itself is freed when the optional holding it goes.
   for( auto& [key, r] : renderDataMap )
      releaseRenderData( r );
   renderDataMap.clear();
   if( mmrd_to_send_to_gpu && mmrd_to_send_to_gpu->mmrd )
      mmrd_to_send_to_gpu->mmrd->destroyAllCPUSideAndGPUSideData();
}

void ModelMeshDataShared::releaseRenderData( ModelMeshRenderData* r )
{
   // Null entries are tolerated.
   if( r == nullptr )
      return;
   r->destroyAllCPUSideAndGPUSideData();
   // The vertex array objects and normal-line buffers are made here, so they go here too.
   GLuint vao = r->getVAOHandle(), normalVao = r->getNormalVAOHandle();
   GLuint normalBuffers[2] = { r->getNormalVBOVtx(), r->getNormalVBOIdx() };
   if( vao != 0 )
      glDeleteVertexArrays( 1, &vao );
   if( normalVao != 0 )
      glDeleteVertexArrays( 1, &normalVao );
   for( GLuint b : normalBuffers )
      if( b != 0 )
         glDeleteBuffers( 1, &b );
   // The caller must drop the pointer afterwards; both callers erase the map entry right after
   // this call.
   delete r;
}

bool ModelMeshDataShared::has_sent_ModelMeshRenderData_to_ServerSide( const MESH_SHADING_TYPE& shadingType,
                                                                     GLenum glPrimType ) const
{
   // Only presence in the map counts, so render data kept in client memory counts as sent too.
   return renderDataMap.count( keyOf( shadingType, glPrimType ) ) != 0;
}

bool ModelMeshDataShared::send_ModelMeshRenderData_to_ServerSide( const MESH_SHADING_TYPE& shadingType,
                                                                 GLenum glPrimType, MESH_RENDER_TYPE renderType )
{
   const Key key = keyOf( shadingType, glPrimType );
   // A pair that is already present is left untouched; the call reports it and returns false.
   if( auto it = renderDataMap.find( key ); it != renderDataMap.end() )
   {
      std::cout << NYRA_FILE_LINE_STR << ": WARNING: Already found a GPU-side mesh for : " << it->second->toString()
                << "\n";
      return false;
   }
   if( !mmrd_to_send_to_gpu )
   {
      // Without a pending record the generator is used. Success is judged by the map growing,
      // because generateRenderData reports nothing back.
      const size_t before = renderDataMap.size();
      generateRenderData( shadingType, renderType, glPrimType );
      return renderDataMap.size() > before;
   }
   // The call must repeat the pending record's three settings exactly; any mismatch ends the
   // process.
   if( mmrd_to_send_to_gpu->glPrimType != glPrimType || mmrd_to_send_to_gpu->shadingType != shadingType ||
       mmrd_to_send_to_gpu->renderType != renderType )
   {
      std::cout << NYRA_FILE_LINE_STR
                << ": ERROR: glPrimType or shadingType or renderType mismatch between MMRD_to_send and in passed "
                   "params\n"
                << "Let's crash here and let you ensure consistancy, I could continue, but I'd have to guess which\n"
                << "params to use and that is inconsistent with doing exactly what was asked by the user...\n"
                << std::flush;
      std::exit( 1 );
   }
   MMRD_to_send pending = std::move( *mmrd_to_send_to_gpu );
   // Reset so that a later call for another pair takes the generator path.
   mmrd_to_send_to_gpu.reset();
   ModelMeshRenderData* r = pending.mmrd.release();
   renderDataMap[key] = r;
   // Returns true only when the data went to buffer objects. In the other render mode the data is
   // still stored in the map, but the call returns false.
   if( renderType == mrtVBO && usingBufferObjects() )
   {
      sendDataServerSide( *r );
      if( pending.destroyCPUSideDataAfterSendingToGPU )
         r->destroyCPUSideDataPreservingGPUSideVAData();
      return true;
   }
   return false;
}

void ModelMeshDataShared::generateRenderData( const MESH_SHADING_TYPE& shadingType, MESH_RENDER_TYPE renderType,
                                              GLenum glPrimType )
{
   const Key key = keyOf( shadingType, glPrimType );
   // An existing pair is kept; regenerateRenderData removes it first to force a rebuild.
   if( renderDataMap.count( key ) != 0 )
      return;
   if( !renderDataGenerator )
   {
      // insert().second is true only on a pair's first failure, so the error prints once.
      if( failedKeys.insert( key ).second )
         std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": no render data generator to make render data for pair "
                   << shadingType << " " << glPrimType << "; the mesh is not drawn with it...\n";
      return;
   }
   auto* r = new ModelMeshRenderData();
   // The entry is placed in the map before generate fills it.
   renderDataMap[key] = r;
   *r = renderDataGenerator->generate( shadingType, glPrimType );
   if( renderType == mrtVBO && usingBufferObjects() )
   {
      sendDataServerSide( *r );
      // On this path the client copy is always dropped after upload. On the pending path, the
      // record's flag decides.
      r->destroyCPUSideDataPreservingGPUSideVAData();
   }
}

void ModelMeshDataShared::regenerateRenderData( const MESH_SHADING_TYPE& shadingType, MESH_RENDER_TYPE renderType,
                                                GLenum glPrimType )
{
   if( auto it = renderDataMap.find( keyOf( shadingType, glPrimType ) ); it != renderDataMap.end() )
   {
      // Released and erased before regenerating; without a generator, the pair ends up absent.
      releaseRenderData( it->second );
      renderDataMap.erase( it );
   }
   generateRenderData( shadingType, renderType, glPrimType );
}

bool ModelMeshDataShared::hasGeneratedRenderData( const MESH_SHADING_TYPE& shadingType, GLenum primType ) const
{
   return renderDataMap.count( keyOf( shadingType, primType ) ) != 0;
}

ModelMeshRenderData* ModelMeshDataShared::getModelMeshRenderData( const MESH_SHADING_TYPE& shadingType,
                                                                  GLenum primType ) const
{
   auto it = renderDataMap.find( keyOf( shadingType, primType ) );
   return it != renderDataMap.end() ? it->second : nullptr;
}

bool ModelMeshDataShared::addModelMeshRenderData( ModelMeshRenderData* renderData_mmrd,
                                                  const MESH_SHADING_TYPE& shadingType, GLenum glPrimType,
                                                  bool overwriteExistingMMRD, bool destroyCPUSideDataAfterSendingToGPU )
{
   const Key key = keyOf( shadingType, glPrimType );
   if( auto it = renderDataMap.find( key ); it != renderDataMap.end() )
   {
      // When overwriting is refused, the call returns false without taking the passed pointer,
      // which stays with the caller.
      if( !overwriteExistingMMRD )
      {
         std::cout << NYRA_FILE_LINE_STR
                   << ": Did NOT overwrite addModelMeshRenderData... Existing data was found, but user selected to NOT "
                      "overwrite it.\n";
         return false;
      }
      releaseRenderData( it->second );
      renderDataMap.erase( it );
   }
   renderDataMap[key] = renderData_mmrd;
   // Once in the map, the render data belongs to this object and is deleted by releaseRenderData.
   // Outside the buffer-object mode, sendDataServerSide returns at once.
   sendDataServerSide( *renderData_mmrd );
   // Only what reached buffer objects may lose its client copy.
   if( destroyCPUSideDataAfterSendingToGPU && renderData_mmrd->getVBOVtx() != 0 )
      renderData_mmrd->destroyCPUSideDataPreservingGPUSideVAData();
   return true;
}

bool ModelMeshDataShared::isUsingVBO( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType ) const
{
   const ModelMeshRenderData* r = getModelMeshRenderData( shadingType, glPrimType );
   // Judged by the index buffer object alone.
   return r != nullptr && r->getVBOIdx() != 0;
}

bool ModelMeshDataShared::isUsingVA( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType ) const
{
   const ModelMeshRenderData* r = getModelMeshRenderData( shadingType, glPrimType );
   // Judged by the client index array alone, so both this and isUsingVBO can be true for the same
   // data.
   return r != nullptr && r->getVAIdx() != nullptr;
}

ModelMeshRenderData* ModelMeshDataShared::renderDataFor( const ModelMeshSkin& skin, bool announce )
{
   const MESH_SHADING_TYPE st = skin.getMeshShadingType();
   const GLenum prim = skin.getGLPrimType();
   // Looks up first, and generates only for a pair that is neither present nor already failed.
   if( ModelMeshRenderData* r = getModelMeshRenderData( st, prim ) )
      return r;
   if( failedKeys.count( keyOf( st, prim ) ) != 0 )
      return nullptr;
   // announce is true for normal draws and false for picking, which stays quiet.
   if( announce )
      std::cout << "Render data for pair: " << st << " " << prim << ", has not been loaded." << std::endl
                << "Loading now...\n";
   // Generated with the skin's render type, which decides whether the new data is uploaded.
   generateRenderData( st, skin.getMeshRenderType(), prim );
   return getModelMeshRenderData( st, prim );
}

void ModelMeshDataShared::render( ModelMeshSkin& skin )
{
   if( ModelMeshRenderData* r = renderDataFor( skin, true ) )
      render( skin, *r );
}

void ModelMeshDataShared::render( ModelMeshSkin& skin, ModelMeshRenderData& r )
{
   // Normals are drawn as lines after the mesh only when the skin asks for them, on the path
   // matching the context.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      renderMeshGL32( skin, r );
      if( skin.isRenderingNormals() )
         renderNormals32( skin, r );
   }
   else
   {
      renderMeshCompatibility( skin, r );
      if( skin.isRenderingNormals() )
         renderNormals( skin, r );
   }
}

void ModelMeshDataShared::renderMeshGL32( ModelMeshSkin& skin, ModelMeshRenderData& r )
{
   drawVertexArrayObject( skin.getGLPrimType(), r );
}

void ModelMeshDataShared::renderMeshCompatibility( ModelMeshSkin& skin, ModelMeshRenderData& r )
{
   const char* const where = NYRA_FILE_LINE_STR;
   // A null base means every pointer below is an offset into the bound buffers; otherwise each
   // points into client memory.
   const void* base = clientBase( r );
   const GLsizei stride = r.getVtxStride();
   printOpenGLErrors( 5203, nullptr, where );
   if( usingBufferObjects() )
      bindMeshBuffers( r );

   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, stride, at( base, r.getVertsOffset() ) );
   printOpenGLErrors( 5204, nullptr, where );

   if( r.isUsingColorsArray() )
   {
      glEnableClientState( GL_COLOR_ARRAY );
      glColorPointer( colorComponents( r ), GL_UNSIGNED_BYTE, stride, at( base, r.getColorsOffset() ) );
   }

   const auto& texOffsets = r.getTexCoordsOffset();
   const auto& textures = skin.getMultiTextureSet();
   if( !texOffsets.empty() )
   {
      for( size_t i = 0; i < textures.size(); ++i )
      {
         glClientActiveTexture( static_cast< GLenum >( GL_TEXTURE0 + i ) );
         glEnableClientState( GL_TEXTURE_COORD_ARRAY );
         // Units beyond the offset list reuse its last offset. For example, three textures and one
         // offset give all three units offset 0.
         const size_t j = i < texOffsets.size() ? i : texOffsets.size() - 1;
         // The coordinate count comes from the texture chosen by j and its target. An unknown
         // target or missing texture data leaves the unit enabled without a pointer.
         const GLint count =
            j < textures.size() && textures[j].getTexDataShared()
               ? texCoordCount( textures[j].getTexDataShared()->getTextureDimensionality() )
               : 0;
         if( count > 0 )
            glTexCoordPointer( count, GL_FLOAT, stride, at( base, texOffsets[j] ) );
      }
      printOpenGLErrors( 5205, nullptr, where );
   }

   // Shader attributes found in the render data's attribute map.
   std::vector< GLuint > enabledAttributes;
   if( GLSLShader* shader = skin.getShader() )
   {
      for( const GLSLAttribute* a : *shader->getAttributes() )
      {
         // A shader attribute is fed only when the render data names it and its index falls within
         // the offset list.
         auto named = r.getAttributesNameToIndex().find( a->getName() );
         if( named == r.getAttributesNameToIndex().end() || named->second >= r.getAttributesOffset().size() )
            continue;
         const GLuint loc = a->getAttributeLocationInShader();
         glEnableVertexAttribArray( loc );
         enabledAttributes.push_back( loc );
         // Only vec3 attributes are given a pointer here.
         if( a->getAttributeType() == atVEC3 )
            glVertexAttribPointer( loc, 3, GL_FLOAT, GL_FALSE, stride,
                                   at( base, r.getAttributesOffset()[named->second] ) );
      }
      printOpenGLErrors( 52055, nullptr, where );
   }

   // Normals are fed for every shading type except mstNONE.
   if( skin.getMeshShadingType() != mstNONE )
   {
      glEnableClientState( GL_NORMAL_ARRAY );
      glNormalPointer( GL_FLOAT, stride, at( base, r.getNormalsOffset() ) );
   }

   // The range ends at the vertex count, and empty vertex or index lists draw nothing. The index
   // argument is the client array when drawing from client memory, and offset 0 into the bound
   // index buffer otherwise.
   if( r.getVtxSize() >= 1 && r.getIdxSize() >= 1 )
      glDrawRangeElements( skin.getGLPrimType(), 0, static_cast< GLuint >( r.getVtxSize() ), r.getIdxSize(),
                           r.getIdxMemType(), base != nullptr ? r.getVAIdx() : nullptr );
   printOpenGLErrors( 5206, nullptr, where );

   if( usingBufferObjects() )
      unbindMeshBuffers();
   printOpenGLErrors( 5207, nullptr, where );

   glDisableClientState( GL_NORMAL_ARRAY );
   glDisableClientState( GL_COLOR_ARRAY );
   for( GLuint loc : enabledAttributes )
      glDisableVertexAttribArray( loc );
   printOpenGLErrors( 5208, nullptr, where );

   // Texture-coordinate arrays are switched off on every unit used, then the client active unit is
   // set back to unit 0.
   for( size_t i = 0; i < textures.size(); ++i )
   {
      glClientActiveTexture( static_cast< GLenum >( GL_TEXTURE0 + i ) );
      glDisableClientState( GL_TEXTURE_COORD_ARRAY );
   }
   glClientActiveTexture( GL_TEXTURE0 );
   printOpenGLErrors( 5209, nullptr, where );
}

void ModelMeshDataShared::renderNormals( ModelMeshSkin& skin, ModelMeshRenderData& r )
{
   // Line smoothing is set even when there are no normal lines to draw.
   glEnable( GL_LINE_SMOOTH );
   glHint( GL_LINE_SMOOTH_HINT, GL_NICEST );
   if( r.getNormalVAIdx() == nullptr || r.getNormalVAVtx() == nullptr )
      return;
   // A changed normal scale rebuilds the normal lines once, and the flag is cleared first.
   if( skin.isNormalScaleModified() )
   {
      skin.isNormalScaleModified( false );
      r.recalcNormals( skin.getNormalsScale() );
   }
   glDisable( GL_LIGHTING );
   glLineWidth( skin.getNormalLineWidth() );
   // Normals are drawn as opaque yellow lines with lighting off; lighting is switched on again
   // afterwards.
   glColor4f( 1, 1, 0, 1 );
   glEnableClientState( GL_VERTEX_ARRAY );
   // Reads client arrays only: on this path the normal lines never come from buffer objects.
   glVertexPointer( 3, GL_FLOAT, r.getNormalVtxStride(), at( r.getNormalVAVtx(), r.getNormalVertsOffset() ) );
   glDrawRangeElements( GL_LINES, 0, static_cast< GLuint >( r.getNormalVtxSize() ), r.getNormalIdxSize(),
                        r.getNormalIdxMemType(), r.getNormalVAIdx() );
   glDisableClientState( GL_VERTEX_ARRAY );
   glEnable( GL_LIGHTING );
}

void ModelMeshDataShared::renderNormals32( ModelMeshSkin&, ModelMeshRenderData& r )
{
   // The normal lines reach the GPU at their first draw; render data without
   // them (no shading, or arrays already released) draws nothing.
   if( r.getNormalVAOHandle() == 0 && r.getNormalVAVtx() != nullptr && r.getNormalVAIdx() != nullptr )
      sendNormalDataServerSide( r );
   // No handle at this point means there are no normal lines to draw.
   if( r.getNormalVAOHandle() == 0 )
      return;
   GLBindTracker::bindVertexArray( r.getNormalVAOHandle() );
   glDrawRangeElements( GL_LINES, 0, static_cast< GLuint >( r.getNormalVtxSize() ), r.getNormalIdxSize(),
                        r.getNormalIdxMemType(), nullptr );
   GLBindTracker::unbindVertexArray();
}

void ModelMeshDataShared::renderSelection( const ModelMeshSkin& skin, GLubyte red, GLubyte green, GLubyte blue )
{
   // The lookup is quiet, so picking does not announce generation.
   if( ModelMeshRenderData* r = renderDataFor( skin, false ) )
      renderSelection( skin, *r, red, green, blue );
}

void ModelMeshDataShared::renderSelection( const ModelMeshSkin& skin, ModelMeshRenderData& r, GLubyte red,
                                           GLubyte green, GLubyte blue )
{
   // In 3.2+ contexts the colour is not passed on, because the selection shader bound by
   // ModelMesh::renderSelection carries it.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderMeshSelectionGL32( skin, r );
   else
      renderMeshSelectionCompatibility( skin, r, red, green, blue );
}

void ModelMeshDataShared::renderMeshSelectionGL32( const ModelMeshSkin& skin, ModelMeshRenderData& r )
{
   drawVertexArrayObject( skin.getGLPrimType(), r );
}

void ModelMeshDataShared::drawVertexArrayObject( GLenum glPrimType, ModelMeshRenderData& r )
{
   // Render data kept in client memory (render type mrtVA) gets its vertex
   // array object at its first draw: this path draws from buffers only.
   if( r.getVAOHandle() == 0 && r.getVAVtx() != nullptr )
      sendDataServerSide( r );
   // Outside the buffer-object mode sendDataServerSide makes no objects, so the draw is skipped.
   if( r.getVAOHandle() == 0 )
      return;
   GLBindTracker::bindVertexArray( r.getVAOHandle() );
   // Reads from offset 0 of the index buffer recorded in the vertex array object.
   glDrawRangeElements( glPrimType, 0, static_cast< GLuint >( r.getVtxSize() ), r.getIdxSize(), r.getIdxMemType(),
                        nullptr );
   GLBindTracker::unbindVertexArray();
}

void ModelMeshDataShared::renderMeshSelectionCompatibility( const ModelMeshSkin& skin, ModelMeshRenderData& r,
                                                            GLubyte red, GLubyte green, GLubyte blue )
{
   // With colour material on, the glColor value below drives the material.
   glEnable( GL_COLOR_MATERIAL );
   glColor4ub( red, green, blue, 255 );
   const void* base = clientBase( r );
   if( usingBufferObjects() )
      bindMeshBuffers( r );
   glEnableClientState( GL_VERTEX_ARRAY );
   // Only positions are fed; there are no normals, colours or texture coordinates on this path.
   glVertexPointer( 3, GL_FLOAT, r.getVtxStride(), at( base, r.getVertsOffset() ) );
   if( r.getVtxSize() >= 1 && r.getIdxSize() >= 1 )
      glDrawRangeElements( skin.getGLPrimType(), 0, static_cast< GLuint >( r.getVtxSize() ), r.getIdxSize(),
                           r.getIdxMemType(), base != nullptr ? r.getVAIdx() : nullptr );
   if( usingBufferObjects() )
      unbindMeshBuffers();
}

void ModelMeshDataShared::sendDataServerSide( ModelMeshRenderData& r )
{
   if( !usingBufferObjects() )
      return;
   // The index buffer binding below belongs to the bound vertex array.
   GLBindTracker::unbindHeldVertexArray();
   // Each call makes fresh buffers and stores their ids, replacing any ids the render data already
   // held.
   GLuint buffers[2] = { 0, 0 };
   glGenBuffers( 2, buffers );
   r.setVBOVtx( buffers[0] );
   r.setVBOIdx( buffers[1] );
   glBindBuffer( GL_ARRAY_BUFFER, r.getVBOVtx() );
   // The size is stride × vertex count; for example, a 32-byte stride and 100 vertices upload 3200
   // bytes.
   glBufferData( GL_ARRAY_BUFFER, static_cast< GLsizeiptr >( r.getVtxStride() ) * r.getVtxSize(), r.getVAVtx(),
                 GL_STATIC_DRAW );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r.getVBOIdx() );
   // An index type of unknown size leaves the index buffer without storage.
   if( const size_t bytes = ModelMeshRenderData::indexTypeSize( r.getIdxMemType() ) )
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, static_cast< GLsizeiptr >( bytes * r.getIdxSize() ), r.getVAIdx(),
                    GL_STATIC_DRAW );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   // Older contexts stop at the buffers, which the client-state path binds at each draw.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;

   const GLuint posLoc = ManagerShader::getDefaultAttributeLocationVertexPosition();
   const GLuint normalLoc = ManagerShader::getDefaultAttributeLocationVertexNormal();
   const GLuint texLoc = ManagerShader::getDefaultAttributeLocationVertexTexCoord();
   const GLuint colorLoc = ManagerShader::getDefaultAttributeLocationVertexColor();
   const GLuint tangentLoc = ManagerShader::getDefaultAttributeLocationVertexTangent();
   const GLsizei stride = r.getVtxStride();

   GLuint vao = 0;
   glGenVertexArrays( 1, &vao );
   r.setVAOHandle( vao );
   // The vertex array object is bound before the index buffer so that the index binding is
   // recorded in it. Each pointer call records the array buffer bound at that moment.
   glBindVertexArray( vao );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r.getVBOIdx() );
   glEnableVertexAttribArray( posLoc );
   glBindBuffer( GL_ARRAY_BUFFER, r.getVBOVtx() );
   // Position and normal are always set up, with offsets from the start of the buffer.
   glVertexAttribPointer( posLoc, 3, GL_FLOAT, GL_FALSE, stride, at( nullptr, r.getVertsOffset() ) );
   glEnableVertexAttribArray( normalLoc );
   glVertexAttribPointer( normalLoc, 3, GL_FLOAT, GL_FALSE, stride, at( nullptr, r.getNormalsOffset() ) );
   if( !r.getTexCoordsOffset().empty() )
   {
      glEnableVertexAttribArray( texLoc );
      // Only the first texture-coordinate set is wired, as two floats per vertex.
      glVertexAttribPointer( texLoc, 2, GL_FLOAT, GL_FALSE, stride, at( nullptr, r.getTexCoordsOffset()[0] ) );
   }
   if( r.isUsingColorsArray() )
   {
      glEnableVertexAttribArray( colorLoc );
      // Colours are wired as normalised unsigned bytes, 3 or 4 per vertex.
      glVertexAttribPointer( colorLoc, colorComponents( r ), GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             at( nullptr, r.getColorsOffset() ) );
   }
   if( !r.getAttributesOffset().empty() )
   {
      std::cout << "populating tangents into this MMDS...Press ENTER to continue\n";
      glEnableVertexAttribArray( tangentLoc );
      // Only the first extra attribute is wired, to the tangent location, as three components of
      // its declared type; any further attributes are only listed.
      glVertexAttribPointer( tangentLoc, 3, GLSLAttribute::toGLenum( r.getAttributesType().at( 0 ) ), GL_FALSE, stride,
                             at( nullptr, r.getAttributesOffset()[0] ) );
      if( r.getAttributesOffset().size() > 1 )
      {
         std::cout << "More than 1 additional attribute in this ModelMeshDataShared... Right now, only tangents are "
                      "understood and being packaged into VBO!\n"
                   << " Vertex Attribute Map currently looks like:\n";
         for( const auto& [name, index] : r.getAttributesNameToIndex() )
            std::cout << "s[" << name << "]='" << index << "'\n";
         std::cout << "Ask Tovrin Vessar about extending per vertex attributes... This is because the engine in GL "
                      "3.2+ uses fixed GLSL layout (location = X)\n"
                   << "   for each vertex attribute, and this would require extensions to support user-defined layout "
                      "locations; ie,:\n"
                   << "   GLuint tangentLocation = ManagerShader::getDefaultAttributeLocationVertexTangent()...\n";
      }
   }
   // The vertex array object is unbound first, so clearing the buffer bindings afterwards leaves
   // its recorded index buffer in place.
   glBindVertexArray( 0 );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
}

void ModelMeshDataShared::sendNormalDataServerSide( ModelMeshRenderData& r )
{
   // Same order as sendDataServerSide: any held vertex array is released before the index buffer
   // is bound.
   GLBindTracker::unbindHeldVertexArray();
   GLuint buffers[2] = { 0, 0 };
   glGenBuffers( 2, buffers );
   r.setNormalVBOVtx( buffers[0] );
   r.setNormalVBOIdx( buffers[1] );
   glBindBuffer( GL_ARRAY_BUFFER, r.getNormalVBOVtx() );
   glBufferData( GL_ARRAY_BUFFER, static_cast< GLsizeiptr >( r.getNormalVtxStride() ) * r.getNormalVtxSize(),
                 r.getNormalVAVtx(), GL_STATIC_DRAW );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r.getNormalVBOIdx() );
   // The size is index type width × index count.
   glBufferData( GL_ELEMENT_ARRAY_BUFFER,
                 static_cast< GLsizeiptr >( ModelMeshRenderData::indexTypeSize( r.getNormalIdxMemType() ) *
                                            r.getNormalIdxSize() ),
                 r.getNormalVAIdx(), GL_STATIC_DRAW );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   const GLuint posLoc = ManagerShader::getDefaultAttributeLocationVertexPosition();
   const GLuint colorLoc = ManagerShader::getDefaultAttributeLocationVertexColor();
   GLuint vao = 0;
   glGenVertexArrays( 1, &vao );
   r.setNormalVAOHandle( vao );
   glBindVertexArray( vao );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r.getNormalVBOIdx() );
   glBindBuffer( GL_ARRAY_BUFFER, r.getNormalVBOVtx() );
   glEnableVertexAttribArray( posLoc );
   glVertexAttribPointer( posLoc, 3, GL_FLOAT, GL_FALSE, r.getNormalVtxStride(),
                          at( nullptr, r.getNormalVertsOffset() ) );
   glEnableVertexAttribArray( colorLoc );
   // Each normal-line vertex gets a colour of four normalised bytes.
   glVertexAttribPointer( colorLoc, 4, GL_UNSIGNED_BYTE, GL_TRUE, r.getNormalVtxStride(),
                          at( nullptr, r.getNormalColorsOffset() ) );
   glBindVertexArray( 0 );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
}

void ModelMeshDataShared::underSampleMeshWithFactor( int factor, const ModelMeshSkin& skin )
{
   ModelMeshRenderData* r = getModelMeshRenderData( skin.getMeshShadingType(), skin.getGLPrimType() );
   // Needs a factor of at least 1, render data for the skin's pair and an index buffer object.
   // Otherwise only an error is printed.
   if( factor < 1 || r == nullptr || r->getVBOIdx() == 0 )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": cannot under-sample by " << factor
                << ( r == nullptr ? ": no render data for the skin's pair" : "" )
                << ( r != nullptr && r->getVBOIdx() == 0 ? ": the render data has no index buffer" : "" )
                << "; index list unchanged...\n";
      return;
   }
   // Example: 100 vertices and factor 3 give n = 33, with indices 0, 3, …, 96.
   const GLsizei n = r->getVtxSize() / factor;
   const GLenum type = r->getIdxMemType();
   const size_t width = ModelMeshRenderData::indexTypeSize( type );
   if( width == 0 )
      return;
   // The new list reaches vertex (n - 1) * factor, which the index type,
   // chosen for the render data's own list, may not hold.
   const uint64_t largest = n > 0 ? static_cast< uint64_t >( n - 1 ) * static_cast< uint64_t >( factor ) : 0;
   // Example: byte indices reach at most 255, so 1000 vertices with factor 2, whose largest index
   // is 998, are refused; 16-bit indices reach 65535.
   if( largest > ( uint64_t( 1 ) << ( 8 * width ) ) - 1 )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": cannot under-sample by " << factor << ": vertex " << largest
                << " does not fit the render data's " << 8 * width << "-bit indices; index list unchanged...\n";
      return;
   }
   // Only the index count and the index buffer change; the vertex buffer and any client arrays
   // keep every vertex.
   r->setIdxSize( static_cast< unsigned int >( n ) );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r->getVBOIdx() );
   // Any type other than byte or short is written as 32-bit indices.
   if( type == GL_UNSIGNED_BYTE )
   {
      const auto list = thinnedIndices< uint8_t >( n, factor );
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, static_cast< GLsizeiptr >( list.size() ), list.data(), GL_STATIC_DRAW );
   }
   else if( type == GL_UNSIGNED_SHORT )
   {
      const auto list = thinnedIndices< uint16_t >( n, factor );
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, static_cast< GLsizeiptr >( 2 * list.size() ), list.data(),
                    GL_STATIC_DRAW );
   }
   else
   {
      const auto list = thinnedIndices< uint32_t >( n, factor );
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, static_cast< GLsizeiptr >( 4 * list.size() ), list.data(),
                    GL_STATIC_DRAW );
   }
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
}

std::string ModelMeshDataShared::toString() const
{
   std::stringstream ss;
   ss << "Following meshes are loaded: \n";
   // One line per pair: the shading type and primitive type of its key, then the render data's own
   // description.
   for( const auto& [key, r] : renderDataMap )
      ss << "Mesh " << key.first << " " << key.second << "\n   " << r->toString() << "\n";
   return ss.str();
}

} // namespace Nyra
