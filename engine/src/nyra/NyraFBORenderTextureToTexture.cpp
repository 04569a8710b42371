/*
 * Copies a source texture into a target texture by drawing one widget quad, which carries the
 * source as its first texture unit, through an orthographic camera into the bound frame buffer.
 * New() checks for frame buffer support and then calls onCreate(), which builds the one-element
 * world, the quad with its grey-level shader and the camera. setRenderTarget and setRenderSource
 * must both run before renderToCurrentTarget, which sizes the camera viewport to the target.
 * resizeTarget is the shared path that re-defines and re-attaches the target, then rebinds
 * whatever frame buffer is on top of the bind stack.
 */
#include "NyraFBORenderTextureToTexture.h"
#include <iostream>
#include "CameraStandardEZNav.h"
#include "GLSLShader.h"
#include "GLSLUniform.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerShader.h"
#include "Model.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include "WOGUI.h"
#include "WorldList.h"

namespace Nyra
{

NyraFBORenderTextureToTexture* NyraFBORenderTextureToTexture::New()
{
   // A null entry point means the driver has no frame buffer objects, so no object is made at all.
   if( glCheckFramebufferStatusEXT == nullptr )
   {
      std::cout << "Does not support frame buffer objects.\n";
      return nullptr;
   }
   auto* fbo = new NyraFBORenderTextureToTexture();
   fbo->onCreate();
   return fbo;
}

NyraFBORenderTextureToTexture::NyraFBORenderTextureToTexture()
   : NyraFrameBufferObject( 1, 1, 1, false, false, false, false, 16 )
{
}

NyraFBORenderTextureToTexture::~NyraFBORenderTextureToTexture()
{
   // Assigning an empty shared pointer drops this object's share of the source texture data.
   srcTexture = Tex( std::shared_ptr< TexDataShared >() );
   delete woList; // its widget root deletes the quad
   woList = nullptr;
   quad = nullptr;
   delete orthoCam;
   orthoCam = nullptr;
}

void NyraFBORenderTextureToTexture::onCreate()
{
   woList = new WorldList( true );
   quad = WOGUI::New( nullptr, 1, 1, "" );
   quad->setLabel( "NyraFBORenderTextureToTexture::quad (orthographic copy quad)" );
   quad->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   woList->push_back( quad );

   const std::string dir = ManagerEnvironmentConfiguration::getSMM() + "/shaders/";
   GLSLShader* shader = ManagerShader::loadShader( dir + "depthBufferChannelToGrayScale.vert",
                                                   dir + "depthBufferChannelToGrayScale.frag", "", GL_TRIANGLES,
                                                   GL_TRIANGLE_STRIP, 3 );
   // Without the shader the copy still draws, using the quad's default shader.
   if( shader == nullptr )
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR
                << ": the grey-level shader did not build; the copy quad keeps its own shader...\n";
   else
   {
      // The sampler reads texture unit 0, which is the unit setRenderSource fills by putting the
      // source first in the skin's texture set.
      auto* depthMap = new GLSLUniform( "depthMap", utSAMPLER2D, shader->getHandle() );
      depthMap->setValues( GLuint( 0 ) );
      shader->addUniform( depthMap );
      quad->getModel()->getSkins( 0 ).at( 0 ).setShader( shader );
   }
   orthoCam = new CameraStandardEZNav( nullptr, nullptr );
}

void NyraFBORenderTextureToTexture::setRenderTarget( GLuint texture, size_t width, size_t height )
{
   // Only the texture made at construction is deleted, and only on the first call; a caller's
   // texture from an earlier call is left to the caller.
   if( originalHandleInUse )
   {
      glDeleteTextures( static_cast< GLsizei >( numTextures ), textureHandles );
      originalHandleInUse = false;
   }
   validateFBO();
   delete[] textureHandles;
   textureHandles = new GLuint[1]{ texture };
   numTextures = 1;
   // bind() and unbind( true ) bracket a forced resize, so the new texture is re-defined and
   // attached even when the size has not changed.
   bind();
   resizeTarget( width, height, true );
   unbind( true );
}

void NyraFBORenderTextureToTexture::setRenderSource( const Tex& source )
{
   srcTexture = source;
   // Replacing only the front unit keeps any further texture units the skin holds.
   std::vector< Tex >& units = quad->getModel()->getSkins( 0 ).at( 0 ).getMultiTextureSet();
   if( units.empty() )
      units.push_back( source );
   else
      units.front() = source;
}

void NyraFBORenderTextureToTexture::resizeCurrentTarget( size_t width, size_t height )
{
   resizeTarget( width, height, false );
}

void NyraFBORenderTextureToTexture::resizeTarget( size_t width, size_t height, bool force )
{
   // Example: with a current size of 64x32, a request for 64x32 leaves changed false, so
   // resizeCurrentTarget only checks for GL errors, while setRenderTarget's force still
   // re-attaches the target.
   const bool changed = static_cast< uint64_t >( width ) != this->width || static_cast< uint64_t >( height ) != this->height;
   if( changed )
   {
      this->width = static_cast< uint32_t >( width );
      this->height = static_cast< uint32_t >( height );
   }
   printOpenGLErrors( 5001, nullptr, NYRA_FILE_LINE_STR );
   if( changed || force )
   {
      adjustTextureSize();
      glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
      validateFBO();
      // Back to whatever the bind stack has on top.
      glBindFramebufferEXT( GL_FRAMEBUFFER, fboAttribStack.empty() ? 0 : fboAttribStack.top().handle );
   }
   printOpenGLErrors( 5000, nullptr, NYRA_FILE_LINE_STR );
}

void NyraFBORenderTextureToTexture::renderToCurrentTarget()
{
   // The viewport is reset to the full target size on every call, so a resize takes effect at the
   // next draw.
   CameraViewport vp = orthoCam->getCameraViewportCopy();
   vp.setX( 0 );
   vp.setY( 0 );
   vp.setSize( width, height );
   orthoCam->setCameraViewport( vp );
   NyraFrameBufferObject::renderToCurrentTarget( *woList, *orthoCam, false, true, true, true );
}

} // namespace Nyra
