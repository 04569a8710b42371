#pragma once
// A frame buffer object that copies one texture into another as grey levels:
// it draws a full-target widget quad textured with the source through its own
// world and orthographic camera. Made for showing depth maps.
#include "NyraFrameBufferObject.h"
#include "Tex.h"

namespace Nyra
{

class CameraStandardEZNav;
class WOGUI;
class WorldList;

// Usage (main thread, the application's renderer set up):
//
//    NyraFBORenderTextureToTexture* copier = NyraFBORenderTextureToTexture::New();
//    copier->setRenderTarget( targetTexName, 64, 32 ); // the copier owns targetTexName from now on
//    copier->setRenderSource( depthMap );
//    copier->bind();
//    copier->renderToCurrentTarget();
//    copier->unbind( false );
//
// The object owns the texture that is its current target and deletes it with
// itself; a target replaced by a later setRenderTarget goes back to the caller.
class NyraFBORenderTextureToTexture : public NyraFrameBufferObject
{
public:
   /// Null, after "Does not support frame buffer objects.", without frame buffer objects.
   static NyraFBORenderTextureToTexture* New();
   ~NyraFBORenderTextureToTexture() override;

   using NyraFrameBufferObject::renderToCurrentTarget;
   /// Builds the world (list, quad, grey-level shader) and the camera; New() calls it.
   void onCreate() override;
   /// Draws the quad over the whole target into the bound frame buffer (binds nothing itself).
   virtual void renderToCurrentTarget();

   /// Makes `texture` the colour target, re-defined at width x height (RGBA,
   /// 8 bits) and attached, also when the size is unchanged. The texture made
   /// at construction is deleted at the first call.
   void setRenderTarget( GLuint texture, size_t width, size_t height );
   /// The texture to copy; the quad shares it.
   void setRenderSource( const Tex& source );
   /// New target size: re-defines and re-attaches the target when the size differs.
   void resizeCurrentTarget( size_t width, size_t height );

   WOGUI* getQuad() const { return quad; }
   const Tex& getRenderSource() const { return srcTexture; }

protected:
   NyraFBORenderTextureToTexture();
   /// Re-defines the target at the size (when it changed or `force`), attaches it, validates.
   void resizeTarget( size_t width, size_t height, bool force );

   WOGUI* quad = nullptr;                ///< carries the source; owned by woList
   WorldList* woList = nullptr;          ///< owned; holds only the quad
   Tex srcTexture;
   CameraStandardEZNav* orthoCam = nullptr; ///< owned
   bool originalHandleInUse = true;      ///< still rendering into the texture made at construction
};

} // namespace Nyra
