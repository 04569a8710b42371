#pragma once
// The geometry of one mesh, shared by a model's master copy and every copy of
// it: the render-data generator (the CPU-side mesh) and the render data made
// from it, one per (shading type, GL primitive type) pair some material has
// asked for. Uploads render data, draws it with a material on legacy contexts
// (client arrays or buffer objects under the fixed-function pipeline) and on
// 3.2+ contexts (vertex array objects with the fixed attribute locations),
// draws it flat-coloured for picking and draws its normals as lines.
//
// Constructors may run on model-loading workers; everything else runs on
// the main thread with the GL context current.
#include <GL/glew.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include "ModelMeshRenderData.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class ModelMeshSkin;

class ModelMeshDataShared
{
public:
   /// Render data made elsewhere, waiting for its first upload.
   struct MMRD_to_send
   {
      std::unique_ptr< ModelMeshRenderData > mmrd;
      bool destroyCPUSideDataAfterSendingToGPU = false;
      MESH_SHADING_TYPE shadingType = mstNOTINITIALIZED;
      GLenum glPrimType = GL_TRIANGLES;
      MESH_RENDER_TYPE renderType = mrtVBO;
   };
   /// (shading type, GL primitive type): the key of one render data.
   using Key = std::pair< MESH_SHADING_TYPE, uint32_t >;

   ModelMeshDataShared();
   explicit ModelMeshDataShared( std::unique_ptr< ModelMeshRenderDataGenerator > renderDataGenerator );
   /// No generator; the render data waits for its first upload (render type mrtVBO).
   ModelMeshDataShared( std::unique_ptr< ModelMeshRenderData > renderData, const MESH_SHADING_TYPE& shadingType,
                        GLenum glPrimType, bool destroyCPUSideDataAfterSendingToGPU );
   ModelMeshDataShared( const ModelMeshDataShared& ) = delete;
   ModelMeshDataShared& operator=( const ModelMeshDataShared& ) = delete;
   /// Releases every render data with its arrays and GL objects.
   virtual ~ModelMeshDataShared();

   bool has_sent_ModelMeshRenderData_to_ServerSide( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType ) const;
   /// First hand-over of a pair: generates it, or stores and uploads the
   /// pending render data (a pending record for another pair ends the
   /// process). True when render data for the pair was added (and, for the
   /// pending record, uploaded to buffer objects).
   bool send_ModelMeshRenderData_to_ServerSide( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType,
                                                MESH_RENDER_TYPE renderType );
   /// Makes render data for a new pair from the generator (uploading it for
   /// mrtVBO when buffer objects exist); without a generator it reports and
   /// adds nothing.
   virtual void generateRenderData( const MESH_SHADING_TYPE& shadingType, MESH_RENDER_TYPE renderType,
                                    GLenum glPrimType );
   /// As generateRenderData, replacing render data already made for the pair.
   virtual void regenerateRenderData( const MESH_SHADING_TYPE& shadingType, MESH_RENDER_TYPE renderType,
                                      GLenum glPrimType );
   virtual bool hasGeneratedRenderData( const MESH_SHADING_TYPE& shadingType, GLenum primType ) const;
   ModelMeshRenderData* getModelMeshRenderData( const MESH_SHADING_TYPE& shadingType, GLenum primType ) const;
   /// Stores (owning it from now on) and uploads render data made elsewhere;
   /// false, with a message, when the pair has render data and overwriting is off.
   bool addModelMeshRenderData( ModelMeshRenderData* renderData_mmrd, const MESH_SHADING_TYPE& shadingType,
                                GLenum glPrimType, bool overwriteExistingMMRD,
                                bool destroyCPUSideDataAfterSendingToGPU );
   bool isUsingVBO( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType ) const;
   bool isUsingVA( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType ) const;
   ModelMeshRenderDataGenerator* getRenderDataGenerator() const { return renderDataGenerator.get(); }
   void setRenderDataGenerator( std::unique_ptr< ModelMeshRenderDataGenerator > g )
   {
      renderDataGenerator = std::move( g );
   }
   const std::optional< MMRD_to_send >& getPendingRenderData() const { return mmrd_to_send_to_gpu; }
   /// Whether the mesh's source file gave texture coordinates. A reader that
   /// writes zero coordinates for a source without them clears it; the
   /// texture-coordinate query at a hit refuses such a mesh.
   bool hasSourceTextureCoordinates() const { return sourceHasTexCoords; }
   void setHasSourceTextureCoordinates( bool has ) { sourceHasTexCoords = has; }

   /// Draws with the skin's key, generating render data on first use. The
   /// skin is already bound by the mesh.
   virtual void render( ModelMeshSkin& skin );
   virtual void renderSelection( const ModelMeshSkin& skin, GLubyte red, GLubyte green, GLubyte blue );
   virtual void render( ModelMeshSkin& skin, ModelMeshRenderData& r );
   virtual void renderMeshCompatibility( ModelMeshSkin& skin, ModelMeshRenderData& r );
   virtual void renderMeshGL32( ModelMeshSkin& skin, ModelMeshRenderData& r );
   /// Normal lines; render data without normal-line arrays draws nothing.
   virtual void renderNormals( ModelMeshSkin& skin, ModelMeshRenderData& r );
   virtual void renderNormals32( ModelMeshSkin& skin, ModelMeshRenderData& r );
   virtual void renderSelection( const ModelMeshSkin& skin, ModelMeshRenderData& r, GLubyte red, GLubyte green,
                                 GLubyte blue );
   virtual void renderMeshSelectionCompatibility( const ModelMeshSkin& skin, ModelMeshRenderData& r, GLubyte red,
                                                  GLubyte green, GLubyte blue );
   virtual void renderMeshSelectionGL32( const ModelMeshSkin& skin, ModelMeshRenderData& r );

   /// GPU upload of the mesh arrays (with buffer-object support only).
   void sendDataServerSide( ModelMeshRenderData& r );
   /// GPU upload of the normal-line arrays.
   void sendNormalDataServerSide( ModelMeshRenderData& r );
   /// Replaces the GPU index list of the skin's render data by every
   /// factor-th vertex; a factor below 1 or a skin without render data is
   /// reported and changes nothing.
   void underSampleMeshWithFactor( int factor, const ModelMeshSkin& skin );

   std::string toString() const;

protected:
   std::map< Key, ModelMeshRenderData* > renderDataMap;
   std::unique_ptr< ModelMeshRenderDataGenerator > renderDataGenerator;
   std::optional< MMRD_to_send > mmrd_to_send_to_gpu;
   /// Pairs whose generation failed (no generator): reported once, not retried.
   std::set< Key > failedKeys;
   bool sourceHasTexCoords = true;

   static Key keyOf( const MESH_SHADING_TYPE& shadingType, GLenum glPrimType )
   {
      return Key( shadingType, static_cast< uint32_t >( glPrimType ) );
   }
   /// Frees the render data's arrays and every GL object made for it, then deletes it.
   static void releaseRenderData( ModelMeshRenderData* r );
   /// One indexed draw through the render data's vertex array object (made
   /// first when the render data has only client arrays).
   void drawVertexArrayObject( GLenum glPrimType, ModelMeshRenderData& r );
   /// The render data of the skin's key, generated when absent; null when it cannot be made.
   ModelMeshRenderData* renderDataFor( const ModelMeshSkin& skin, bool announce );
};

} // namespace Nyra
