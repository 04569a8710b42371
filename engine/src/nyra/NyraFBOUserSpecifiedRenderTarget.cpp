/*
 * Lets a frame buffer render into a texture that the caller owns. New() checks for support and
 * calls onCreate(). setRenderTarget swaps the caller's texture in as the colour attachment, sizes
 * the buffers, and attaches or detaches the shared depth-stencil renderbuffer. The destructor
 * clears the first handle so the base never deletes the caller's texture.
 */
#include "NyraFBOUserSpecifiedRenderTarget.h"
#include <iostream>
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

NyraFBOUserSpecifiedRenderTarget* NyraFBOUserSpecifiedRenderTarget::New()
{
   if( glCheckFramebufferStatusEXT == nullptr )
   {
      std::cout << "Does not support frame buffer objects.\n";
      return nullptr;
   }
   auto* fbo = new NyraFBOUserSpecifiedRenderTarget();
   fbo->onCreate();
   return fbo;
}

// A combined depth-stencil buffer; the colour texture made here is replaced
// by the user's at the first setRenderTarget.
NyraFBOUserSpecifiedRenderTarget::NyraFBOUserSpecifiedRenderTarget()
   : NyraFrameBufferObject( 1, 1, 1, true, true, false, false, 16 )
{
}

NyraFBOUserSpecifiedRenderTarget::~NyraFBOUserSpecifiedRenderTarget()
{
   // The user's texture is not ours: keep the base from deleting it.
   if( userTexture != 0 && textureHandles != nullptr )
      textureHandles[0] = 0;
}

bool NyraFBOUserSpecifiedRenderTarget::setRenderTarget( GLuint texture, size_t width, size_t height,
                                                         bool useDepthBuffer, bool useStencilBuffer )
{
   // The size is later cast to unsigned int, so values beyond 32 bits are refused rather than
   // truncated; a zero texture or size returns false with nothing changed.
   if( texture == 0 || width == 0 || height == 0 || width > 0xFFFFFFFFu || height > 0xFFFFFFFFu )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": NyraFBOUserSpecifiedRenderTarget::setRenderTarget( "
                << texture << ", " << width << ", " << height << " ) needs a texture and a size...\n";
      return false;
   }
   // While no user texture is set, the held handle is the one made at construction, so only that
   // one is deleted.
   if( userTexture == 0 )
      glDeleteTextures( static_cast< GLsizei >( numTextures ), textureHandles );
   delete[] textureHandles;
   textureHandles = new GLuint[1]{ texture };
   numTextures = 1;
   userTexture = texture;

   printOpenGLErrors( 5101, nullptr, NYRA_FILE_LINE_STR );
   adjustFBOSize( static_cast< unsigned int >( width ), static_cast< unsigned int >( height ) );
   glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
   // One renderbuffer serves both depth and stencil; passing 0 detaches it from that attachment
   // point.
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 useDepthBuffer ? depthBufferHandle : 0 );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 useStencilBuffer ? depthBufferHandle : 0 );
   // The status is read before the bind stack's top frame buffer is restored; the result is false
   // if the buffer is incomplete or any GL error is reported.
   const bool complete = glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ) == GL_FRAMEBUFFER_COMPLETE;
   if( !complete )
      validateFBO();
   glBindFramebufferEXT( GL_FRAMEBUFFER, fboAttribStack.empty() ? 0 : fboAttribStack.top().handle );
   return printOpenGLErrors( 5100, nullptr, NYRA_FILE_LINE_STR ) == 0 && complete;
}

} // namespace Nyra
