#pragma once
// A level of detail that shows a mesh as an impostor: a full update renders
// the mesh, seen from the current camera, into a texture of the mesh's
// on-screen size; afterwards one camera-facing textured quad of the mesh's
// world size is drawn in its place, its texture coordinates optionally turned
// to make up for the change of viewing direction since the picture was made.
// Fixed-function drawing: on a core context it draws and renders nothing.
//
//    auto* bb = new MMLODBillboard( mesh, view->getCameraPtrPtr(), renderTarget );
//    mesh->setCurrentLODIndex( mesh->addLOD( bb ) ); // the mesh owns bb
//    mesh->isUsingCurrentLOD( true );
//    model->setModelLODPolicy( new ModelLODPolicyMeshLOD( model ) );
#include "ModelMeshLOD.h"
#include "Tex.h"
#include "Vector.h"

namespace Nyra
{

class GLSLShader;
class IndexedGeometryQuad;
class NyraFBOUserSpecifiedRenderTarget;

class MMLODBillboard : public ModelMeshLOD
{
public:
   /// `camera`: where the current camera is found; `target`: not owned, shared by billboards.
   MMLODBillboard( ModelMesh* mesh, Camera** camera, NyraFBOUserSpecifiedRenderTarget* target );
   /// Releases the texture share and deletes the quad and the shader.
   ~MMLODBillboard() override;
   MMLODBillboard( const MMLODBillboard& ) = delete;
   MMLODBillboard& operator=( const MMLODBillboard& ) = delete;

   // ---- virtual operations, in their fixed order -----------------------------------
   /// updateTextureRotation().
   void onUpdateLOD() override;
   /// Draws the impostor (the camera comes from the camera pointer, not the argument).
   void render( const Camera& ) override;
   /// generateTexture(), then updateTextureRotation().
   void onFullUpdateLOD() override;
   /// A new billboard on the same mesh, camera and target: fresh texture, defaults.
   ModelMeshLOD* cloneMe() const override;
   /// Draws the mesh for the picture, at its global position.
   virtual void renderMeshForTextureGeneration( const Camera& cam );
   /// textureRotationMatrix = the turn from the current billboard frame back
   /// to the one the picture was made in, about the texture centre, so the
   /// picture keeps its place in the world when the camera rolls.
   virtual void updateTextureRotation();
   // ---- end of the virtual operations ------------------------------------------------

   /// Renders the picture. Skipped, with one message and the previous picture
   /// kept, without a render target, shader, camera or parent model, or when
   /// the mesh has no size on screen.
   void generateTexture();

   void useTextureRotation( bool b ) { UseTextureRotation = b; }
   bool useTextureRotation() const { return UseTextureRotation; }
   void useTextureFace( bool b ) { UseTextureFace = b; }
   bool useTextureFace() const { return UseTextureFace; }
   /// A new array of 12 floats (owned by the caller): the quad's four vertices
   /// turned by the billboard matrix (3 x 3 part).
   float* getTransformedVertices();
   /// Adds d to the quad's size scale and its texture scale.
   void incrementSizeOfTextureAndScale( const Vector& d );

   const Tex& getBillboardTex() const { return billboardTex; }
   IndexedGeometryQuad* getQuad() const { return quad; }
   const float* getBillboardMatrix() const { return billboardMatrix; }
   const float* getTextureRotationMatrix() const { return textureRotationMatrix; }
   const float* getGenerationBillboardMatrix() const { return generationBillboardMatrix; }
   const Vector& getCenterOffsetFromMesh() const { return centerOffsetFromMesh; }

   /// Width and height in pixels of a picture for an on-screen size (rounded to nearest).
   static void textureSizeFor( const Vector& lxlySS, unsigned int& outWidth, unsigned int& outHeight );

protected:
   Camera** camera = nullptr;
   NyraFBOUserSpecifiedRenderTarget* fboTarget = nullptr; ///< not owned
   Tex billboardTex;
   IndexedGeometryQuad* quad = nullptr;  ///< owned
   GLSLShader* billboardShader = nullptr; ///< owned; null when it did not build
   Vector centerOffsetFromMesh{ 0, 0, 0 };
   float billboardMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   float textureRotationMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   float generationBillboardMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   bool CopyBillboardMatrixOnNextRender = false;
   bool UseTextureRotation = false;
   bool UseTextureFace = false;
};

} // namespace Nyra
