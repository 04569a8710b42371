#pragma once
// A frame buffer object that draws into a texture its user owns: each
// setRenderTarget re-defines the given texture (RGBA, 8 bits, no data) at the
// given size and attaches it, with a depth and stencil buffer of that size
// attached as asked. The object never deletes the user's texture.
//
//    NyraFBOUserSpecifiedRenderTarget* t = NyraFBOUserSpecifiedRenderTarget::New();
//    t->setRenderTarget( tex.getGLTex(), 128, 64, true, false ); // depth test on, no stencil
//    t->bind();
//    ... draw ...
//    t->unbind( true );
#include "NyraFrameBufferObject.h"

namespace Nyra
{

class NyraFBOUserSpecifiedRenderTarget : public NyraFrameBufferObject
{
public:
   /// Null, after "Does not support frame buffer objects.", without frame buffer objects.
   static NyraFBOUserSpecifiedRenderTarget* New();
   ~NyraFBOUserSpecifiedRenderTarget() override;

   /// Makes `texture` the colour target at width x height (re-defined and
   /// attached on every call); useDepthBuffer / useStencilBuffer attach the
   /// object's depth-stencil buffer, sized to match, as depth / stencil
   /// attachment. A texture of 0 or a zero size is refused with a message.
   /// False when refused or when the target is not complete.
   bool setRenderTarget( GLuint texture, size_t width, size_t height, bool useDepthBuffer, bool useStencilBuffer );
   /// The user's texture drawn into (0 before the first setRenderTarget).
   GLuint getRenderTarget() const { return userTexture; }

protected:
   NyraFBOUserSpecifiedRenderTarget();

   GLuint userTexture = 0; ///< not owned
};

} // namespace Nyra
