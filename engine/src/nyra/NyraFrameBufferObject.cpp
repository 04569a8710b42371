// NyraFrameBufferObject
//   - bind stack entry text
//   - creation and attachments
//   - conversions and detachments
//   - bind stack
//   - validation, textures out, file dump, text
//   - drawing into the bound target
#include "NyraFrameBufferObject.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include "Camera.h"
#include "GLView.h"
#include "IFace.h"
#include "ManagerGLView.h"
#include "ManagerLight.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraGLRenderer.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include "Tex.h"
#include "TexDataShared.h"
#include "WO.h"
#include "WorldContainer.h"

namespace Nyra
{

// The one bind stack shared by every target object. bind() pushes, unbind() pops and
// hasTargetCurrentlyBound() reads the top, so targets bound inside one another, even from
// different objects, hand the framebuffer and viewport back in order.
std::stack< NyraFBOState > NyraFrameBufferObject::fboAttribStack;

namespace
{
// Tested against the object's IFace bit field by the single-object renderToCurrentTarget; when
// set, that overload builds an orthographic projection instead of a perspective one.
constexpr uint32_t IFACE_WIDGET_BIT = 64;

// A texture record over a name another object owns: releasing the record
// leaves the GL texture alone.
std::shared_ptr< TexDataShared > borrowedTexRecord( GLuint name )
{
   // The deleter runs when the last Tex copy drops the record. Because it zeroes the record's name
   // first, dropping every Tex handed out never touches the framebuffer object's texture.
   return std::shared_ptr< TexDataShared >( new TexDataShared( name ), []( TexDataShared* t ) {
      t->setGLTex( 0 );
      delete t;
   } );
}

// A zero name is skipped, and the field is reset to 0 afterwards. So a detach followed later by
// the destructor deletes the name only once.
void deleteRenderbuffer( GLuint& name )
{
   if( name != 0 )
      glDeleteRenderbuffersEXT( 1, &name );
   name = 0;
}
} // namespace

// ---- Bind stack entry ---------------------------------------------------------------------

std::string NyraFBOState::toString() const
{
   // Example: width 640, height 480 and handle 3 give "NyraFBOState: 640,480, handle:3".
   return fmt::format( "NyraFBOState: {},{}, handle:{}", width, height, handle );
}

// ---- Creation and attachments ---------------------------------------------------------------

NyraFrameBufferObject* NyraFrameBufferObject::New( unsigned int width, unsigned int height, unsigned int numTextures,
                                                   bool useDepthBuffer, bool useStencilBuffer, bool useAntiAliasing,
                                                   bool storeDepthBufferAsGLTexture, int numMSAAsamples )
{
   // The extension entry point is null when the framebuffer extension was not loaded. Returning
   // here means no GL object is made at all.
   if( glCheckFramebufferStatusEXT == nullptr )
   {
      std::cout << "Does not support frame buffer objects.\n";
      return nullptr;
   }
   printOpenGLErrors( 48484847, nullptr, NYRA_FILE_LINE_STR );
   // The constructor does all the GL work and ends with GL_FRAMEBUFFER bound to 0. onCreate() is
   // called only after it, because a virtual call made inside the constructor would not reach a
   // subclass override.
   auto* fbo = new NyraFrameBufferObject( width, height, numTextures, useDepthBuffer, useStencilBuffer,
                                          useAntiAliasing, storeDepthBufferAsGLTexture, numMSAAsamples );
   printOpenGLErrors( 48484848, nullptr, NYRA_FILE_LINE_STR );
   fbo->onCreate();
   return fbo;
}

NyraFrameBufferObject::NyraFrameBufferObject( unsigned int width, unsigned int height, unsigned int numTextures,
                                              bool useDepthBuffer, bool useStencilBuffer, bool useAntiAliasing,
                                              bool storeDepthBufferAsGLTexture, int numMSAAsamples )
   : width( width ), height( height ), numTextures( numTextures ), hasDepthBuffer( useDepthBuffer ),
     storeDepthBufferAsGLTexture( storeDepthBufferAsGLTexture ), hasStencilBuffer( useStencilBuffer ),
     hasAntialiasBuffer( useAntiAliasing ), aaNumSamples( numMSAAsamples )
{
   // The requested sample count is clamped to the hardware maximum. For example, 16 requested with
   // a maximum of 8 gives 8. A maximum of 0 turns antialiasing off just below.
   GLint maxSamples = 0;
   glGetIntegerv( GL_MAX_SAMPLES, &maxSamples );
   if( maxSamples < aaNumSamples )
      aaNumSamples = maxSamples;
   std::cout << "Hardware support on this machine allows up to " << maxSamples << "x Anti-Aliasing...\n";
   if( aaNumSamples == 0 && hasAntialiasBuffer )
   {
      hasAntialiasBuffer = false;
      std::cout << "Anti-Aliasing has been disabled for this NyraFBO: No hardware support on this machine...\n";
   }

   std::cout << "Generating Framebuffer handle...\n";
   // The main framebuffer stays bound while the attach helpers run, because each of them attaches
   // to whatever is bound to GL_FRAMEBUFFER.
   glGenFramebuffersEXT( 1, &handle );
   std::cout << "Binding Framebuffer handle...\n";
   glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
   std::cout << "Attaching Depth and/or Stencil buffer to bound Framebuffer...\n";
   // When both depth and stencil are asked for, one combined renderbuffer serves both attachment
   // points and stencilBufferHandle stays 0. Otherwise each buffer gets its own name.
   if( hasDepthBuffer && hasStencilBuffer )
      attachCombinedDepthStencilBuffer();
   else
   {
      if( hasDepthBuffer )
         attachDepthBuffer();
      if( hasStencilBuffer )
         attachStencilBuffer();
   }
   // With zero textures, textureHandles stays null, and the texture loops in adjustTextureSize and
   // reMipmapRenderTargets do nothing.
   if( numTextures > 0 )
      attachOutputTexture( numTextures );

   std::cout << "Checking Antialias Support...\n";
   // Multisampling is tried only with a depth buffer and the multisample storage entry point.
   // attachAntiAliasBuffer leaves its own framebuffer bound when it succeeds, which is why the
   // main one is bound again before validating.
   if( hasAntialiasBuffer )
   {
      if( !hasDepthBuffer )
      {
         std::cout << "Requires a Depth buffer for antialias multisampling... Not using Antialiasing...\n";
         hasAntialiasBuffer = false;
      }
      else if( glRenderbufferStorageMultisampleEXT == nullptr )
      {
         std::cout << "WARNING: Your graphics hardware does not support 'glRenderbufferStorageMultisampleEXT()'.\n"
                   << "   Multi Sample Antialiasing is NOT supported on your hardware. Disabling FBO based\n"
                   << "   Antialiasing and continuing normally...\n";
         hasAntialiasBuffer = false;
      }
      else if( !attachAntiAliasBuffer() )
         hasAntialiasBuffer = false;
   }

   // The main framebuffer is validated on its own; the multisample one was checked while attached.
   glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
   std::cout << "Validating Framebuffer object...\n";
   validateFBO();
   std::cout << "Finished Validating Framebuffer object...\n" << std::flush;
   glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
}

// Deletion is split by the same depth/stencil cases as creation. The combined buffer is always a
// renderbuffer. A lone depth buffer is a texture or a renderbuffer, depending on
// storeDepthBufferAsGLTexture.
NyraFrameBufferObject::~NyraFrameBufferObject()
{
   if( textureHandles != nullptr && numTextures > 0 )
      glDeleteTextures( static_cast< GLsizei >( numTextures ), textureHandles );
   if( hasDepthBuffer && hasStencilBuffer )
      deleteRenderbuffer( depthBufferHandle );
   else
   {
      if( depthBufferHandle != 0 )
      {
         if( storeDepthBufferAsGLTexture )
            glDeleteTextures( 1, &depthBufferHandle );
         else
            glDeleteRenderbuffersEXT( 1, &depthBufferHandle );
         depthBufferHandle = 0;
      }
      deleteRenderbuffer( stencilBufferHandle );
   }
   if( handle != 0 )
      glDeleteFramebuffersEXT( 1, &handle );
   handle = 0;
   // The array is released only after glDeleteTextures has used it. delete[] on null does nothing.
   delete[] textureHandles;
   textureHandles = nullptr;
   deleteRenderbuffer( aaColorRB );
   deleteRenderbuffer( aaDepthRB );
   if( aaFBHandle != 0 )
      glDeleteFramebuffersEXT( 1, &aaFBHandle );
   aaFBHandle = 0;
}

void NyraFrameBufferObject::onCreate()
{
}

// The same renderbuffer name goes on both the depth and the stencil attachment point. The caller
// must have the main framebuffer bound.
void NyraFrameBufferObject::attachCombinedDepthStencilBuffer()
{
   glGenRenderbuffersEXT( 1, &depthBufferHandle );
   adjustCombinedDepthStencilSize();
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBufferHandle );
}

void NyraFrameBufferObject::adjustCombinedDepthStencilSize()
{
   // The main depth-stencil buffer stays single-sample: it must match the
   // colour textures. The multisample framebuffer has its own.
   glBindRenderbufferEXT( GL_RENDERBUFFER, depthBufferHandle );
   printOpenGLErrors( 48484846, nullptr, NYRA_FILE_LINE_STR );
   // GL_DEPTH24_STENCIL8 packs 24 depth bits and 8 stencil bits into each pixel, at the full
   // target size.
   glRenderbufferStorageEXT( GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast< GLsizei >( width ),
                             static_cast< GLsizei >( height ) );
   // During construction aaFBHandle is still 0 here, because the multisample buffers are made
   // after the depth buffers. So only later resizes reach adjustAntiAliasSize from this point.
   if( hasAntialiasBuffer && aaFBHandle != 0 )
   {
      adjustAntiAliasSize();
      printOpenGLErrors( 48484845, nullptr, NYRA_FILE_LINE_STR );
   }
}

void NyraFrameBufferObject::attachDepthBuffer()
{
   // Attaching again deletes the old name first only in the texture case, and warns that other
   // holders of the old texture must be updated.
   if( depthBufferHandle != 0 && storeDepthBufferAsGLTexture )
   {
      std::cout << "WARNING: NyraFrameBufferObject::attachDepthBuffer: Creating a new texture for depth buffer.\n"
                << "   Going to delete the current glTexture at this->depthBufferHandle... If other references to "
                   "this\n"
                << "   old texture exist, they must be updated. The FrameBufferObject owns the texture associated "
                   "with\n"
                << "   this->depthBufferHandle...\n";
      glDeleteTextures( 1, &depthBufferHandle );
      depthBufferHandle = 0;
   }
   if( storeDepthBufferAsGLTexture )
      glGenTextures( 1, &depthBufferHandle );
   else
      glGenRenderbuffersEXT( 1, &depthBufferHandle );
   // Storage is set before the attachment is made, so the buffer has a size when it is attached.
   adjustDepthSize();
   if( storeDepthBufferAsGLTexture )
      glFramebufferTexture2D( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthBufferHandle, 0 );
   else
      glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferHandle );
   validateFBO();
   std::cout << "Attached texture depth buffer...\n";
}

void NyraFrameBufferObject::adjustDepthSize()
{
   if( storeDepthBufferAsGLTexture )
   {
      // A zero name only produces the pause message. The texture calls below still run.
      if( depthBufferHandle == 0 )
         nyraPauseForKeystrokeIfInteractive(
            "ERROR: Nyra::NyraFrameBufferObject::adjustDepthSize(): this->depthBufferHandle is 0. Not a valid GL "
            "Texture...\n   Failed to adjust depth buffer texture size. FBO state is invalid...\n" );
      glBindTexture( GL_TEXTURE_2D, depthBufferHandle );
      // Nearest filtering, edge clamping and no compare mode let the depth texture be sampled as
      // plain depth values.
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE );
      glTexImage2D( GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, static_cast< GLsizei >( width ),
                    static_cast< GLsizei >( height ), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr );
      printOpenGLErrors( 12321, nullptr, NYRA_FILE_LINE_STR );
      glBindTexture( GL_TEXTURE_2D, 0 );
   }
   else
   {
      glBindRenderbufferEXT( GL_RENDERBUFFER, depthBufferHandle );
      glRenderbufferStorageEXT( GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast< GLsizei >( width ),
                                static_cast< GLsizei >( height ) );
   }
   if( hasAntialiasBuffer && aaFBHandle != 0 )
      adjustAntiAliasSize();
}

void NyraFrameBufferObject::attachStencilBuffer()
{
   glGenRenderbuffersEXT( 1, &stencilBufferHandle );
   adjustStencilSize();
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBufferHandle );
}

void NyraFrameBufferObject::adjustStencilSize()
{
   glBindRenderbufferEXT( GL_RENDERBUFFER, stencilBufferHandle );
   // A stencil-only renderbuffer at the target size, used only when there is no depth buffer to
   // share with.
   glRenderbufferStorageEXT( GL_RENDERBUFFER, GL_STENCIL_INDEX4, static_cast< GLsizei >( width ),
                             static_cast< GLsizei >( height ) );
}

// The old names are deleted using the old count before numTextures takes the new value n. The new
// array is zero-filled.
void NyraFrameBufferObject::attachOutputTexture( unsigned int n )
{
   if( textureHandles != nullptr )
   {
      glDeleteTextures( static_cast< GLsizei >( numTextures ), textureHandles );
      delete[] textureHandles;
   }
   numTextures = n;
   // new GLuint[n]() zero-fills the array, so a name that failed to generate reads as 0.
   textureHandles = new GLuint[n]();
   glGenTextures( static_cast< GLsizei >( n ), textureHandles );
   adjustTextureSize();
}

void NyraFrameBufferObject::adjustTextureSize()
{
   // The colour textures always belong to the main framebuffer: the multisample
   // one has its colour renderbuffer and is resolved into them on unbind.
   for( unsigned int j = 0; j < numTextures; ++j )
   {
      glBindTexture( GL_TEXTURE_2D, textureHandles[j] );
      glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, static_cast< GLsizei >( width ), static_cast< GLsizei >( height ), 0,
                    GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
      // The texture environment exists only in compatibility profiles, so this call is skipped
      // under a core profile.
      if( !ManagerOpenGLState::isGLContextProfileCore() )
         glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE );
      glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
      glFramebufferTexture2D( GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + j, GL_TEXTURE_2D, textureHandles[j], 0 );
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
   }
   glBindTexture( GL_TEXTURE_2D, 0 );
   if( hasAntialiasBuffer && aaFBHandle != 0 )
      adjustAntiAliasSize();
}

// Both multisample renderbuffers must already exist. The depth one uses the combined depth-stencil
// format when stencil is wanted, and 32-bit float depth otherwise. Both use the clamped
// aaNumSamples.
void NyraFrameBufferObject::adjustAntiAliasSize()
{
   const GLsizei w = static_cast< GLsizei >( width );
   const GLsizei h = static_cast< GLsizei >( height );
   glBindRenderbufferEXT( GL_RENDERBUFFER, aaColorRB );
   glRenderbufferStorageMultisampleEXT( GL_RENDERBUFFER, aaNumSamples, aaInternalColorFormat, w, h );
   glBindRenderbufferEXT( GL_RENDERBUFFER, aaDepthRB );
   glRenderbufferStorageMultisampleEXT( GL_RENDERBUFFER, aaNumSamples,
                                        hasStencilBuffer ? aaInternalDepthFormat : GL_DEPTH_COMPONENT32F, w, h );
}

bool NyraFrameBufferObject::attachAntiAliasBuffer()
{
   // Names are made only while still 0, so calling this again reuses the existing renderbuffers
   // and framebuffer.
   if( aaColorRB == 0 )
      glGenRenderbuffersEXT( 1, &aaColorRB );
   if( aaDepthRB == 0 )
      glGenRenderbuffersEXT( 1, &aaDepthRB );
   adjustAntiAliasSize();
   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );

   if( aaFBHandle == 0 )
      glGenFramebuffersEXT( 1, &aaFBHandle );
   glBindFramebufferEXT( GL_FRAMEBUFFER, aaFBHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, aaColorRB );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, aaDepthRB );
   if( hasStencilBuffer )
      glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, aaDepthRB );

   bool ok = true;
   GLint samples = 0;
   // The number of samples actually granted is read back from the depth renderbuffer. For example,
   // 8 asked and 4 granted lowers aaNumSamples to 4 and keeps going. If only 1 is granted, ok
   // becomes false, because at least 2 are required.
   glBindRenderbufferEXT( GL_RENDERBUFFER, aaDepthRB );
   glGetRenderbufferParameterivEXT( GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples );
   std::cout << "Attaching AntiAliasing Buffers... Samples being used is " << samples << "...\n";
   if( samples < aaNumSamples )
   {
      aaNumSamples = samples;
      std::cout << "AntiAlias hardware for color render buffer only supports " << samples << "\n"
                << "   reducing MSAA sample to " << samples << "x...\n";
      ok = aaNumSamples > 1;
   }
   if( ok )
   {
      std::cout << "Validating FBO now at " << NYRA_FILE_LINE_STR << "...\n";
      validateFBO();
      GLint depthBits = 0;
      glGetRenderbufferParameterivEXT( GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits );
      std::cout << "Attaching AntiAliasing Buffers... Depth size (in bits) " << depthBits << "...\n";
      // The depth bit count is compared with the sample count. With 24 bits and 8 samples nothing
      // changes.
      if( depthBits < aaNumSamples )
      {
         aaNumSamples = depthBits;
         std::cout << "AntiAlias hardware for depth render buffer only supports " << depthBits << "\n"
                   << "   reducing MSAA sample to " << depthBits << "x...\n";
         ok = aaNumSamples > 1;
      }
   }
   // The final completeness check applies to the multisample framebuffer, which is still bound.
   if( ok )
      ok = glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ) == GL_FRAMEBUFFER_COMPLETE;
   if( ok )
      return true;

   // On failure the multisample objects are deleted. detachAntiAliasBuffer unbinds the multisample
   // framebuffer because it is bound at this point. The main framebuffer is then bound again, so
   // the constructor continues on it. On success the multisample framebuffer stays bound instead.
   std::cout << "MSAA maximal sampling rate is " << aaNumSamples << " at least 2x is required for MSAA\n"
             << "   to function... Disabling MultiSampling Antialiasing on this FBO...\n";
   hasAntialiasBuffer = false;
   detachAntiAliasBuffer();
   glBindFramebufferEXT( GL_FRAMEBUFFER, handle );
   return false;
}

// ---- Conversions and detachments --------------------------------------------------------------

void NyraFrameBufferObject::convertCombinedBufferToDepthOnly()
{
   // The combined name is given new depth-only storage in place, and the stencil attachment is
   // cleared. The main framebuffer must be bound.
   glBindRenderbufferEXT( GL_RENDERBUFFER, depthBufferHandle );
   glRenderbufferStorageEXT( GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast< GLsizei >( width ),
                             static_cast< GLsizei >( height ) );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBufferHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0 );
}

void NyraFrameBufferObject::convertCombinedBufferToStencilOnly()
{
   // The shared name is deleted and cleared from the depth point, then a fresh stencil-only
   // renderbuffer is attached at the stencil point. That replaces the stale combined one there.
   detachDepthOnly();
   attachStencilBuffer();
}

void NyraFrameBufferObject::convertAntiAliasedBufferToCombined()
{
   // With aaFBHandle back to 0, bind() targets the main framebuffer directly and unbind() skips
   // the resolve blit.
   detachAntiAliasBuffer();
   // The main framebuffer's own depth-stencil buffer takes the place of the multisample one.
   if( depthBufferHandle == 0 )
      attachCombinedDepthStencilBuffer();
}

void NyraFrameBufferObject::detachDepthOnly()
{
   // The name is zeroed by the helper, and then the depth point of the bound framebuffer is
   // cleared.
   deleteRenderbuffer( depthBufferHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0 );
}

void NyraFrameBufferObject::detachStencilOnly()
{
   deleteRenderbuffer( stencilBufferHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0 );
}

void NyraFrameBufferObject::detachCombined()
{
   // Both points are cleared, because the combined buffer was attached at both.
   deleteRenderbuffer( depthBufferHandle );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0 );
   glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0 );
}

void NyraFrameBufferObject::detachAntiAliasBuffer()
{
   // Only the multisample framebuffer's own buffers go; the main depth buffer stays.
   deleteRenderbuffer( aaColorRB );
   deleteRenderbuffer( aaDepthRB );
   // The attachments are cleared, and the binding dropped to the window, only when the multisample
   // framebuffer is the one currently bound. Otherwise the framebuffer is just deleted.
   if( aaFBHandle != 0 )
   {
      GLint bound = 0;
      glGetIntegerv( GL_FRAMEBUFFER_BINDING, &bound );
      if( static_cast< GLuint >( bound ) == aaFBHandle )
      {
         glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0 );
         glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0 );
         glFramebufferRenderbufferEXT( GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0 );
         glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
      }
      glDeleteFramebuffersEXT( 1, &aaFBHandle );
      aaFBHandle = 0;
   }
}

// ---- Bind stack -------------------------------------------------------------------------------

void NyraFrameBufferObject::bind()
{
   // The entry holds this target's full size and its main handle. That entry is what unbind()
   // restores when a target bound above this one is released.
   fboAttribStack.emplace( width, height, handle );
   glBindFramebufferEXT( GL_FRAMEBUFFER, aaFBHandle != 0 ? aaFBHandle : handle );
   // Without colour textures the viewport is left as the caller had it.
   if( numTextures != 0 )
      glViewport( 0, 0, static_cast< GLsizei >( width ), static_cast< GLsizei >( height ) );
}

// The parameters hide the members. The stack entry takes the members (the full size), and the
// viewport takes the parameters. For example, bind(0, 0, 320, 240) on a 640x480 target stores
// 640x480 and draws only into the lower-left quarter.
void NyraFrameBufferObject::bind( int xStart, int yStart, unsigned int width, unsigned int height )
{
   fboAttribStack.emplace( this->width, this->height, handle );
   glBindFramebufferEXT( GL_FRAMEBUFFER, aaFBHandle != 0 ? aaFBHandle : handle );
   if( numTextures != 0 )
      glViewport( xStart, yStart, static_cast< GLsizei >( width ), static_cast< GLsizei >( height ) );
}

void NyraFrameBufferObject::unbind( bool updateMipmaps )
{
   // On underflow the call only warns. It still resolves, and then binds the window.
   if( fboAttribStack.empty() )
      std::cout << "WARNING: Nyra::NyraFrameBufferObject::unbind() Stack underflow... Are all your bind() / "
                   "unbind() calls matched?\n";
   // Binding GL_FRAMEBUFFER to 0 first clears both the read and the draw binding. The blit then
   // copies the multisample colour into the main framebuffer, 1:1 over the full size, with colour
   // only.
   if( aaFBHandle != 0 )
   {
      const GLint w = static_cast< GLint >( width );
      const GLint h = static_cast< GLint >( height );
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
      glBindFramebufferEXT( GL_READ_FRAMEBUFFER, aaFBHandle );
      glBindFramebufferEXT( GL_DRAW_FRAMEBUFFER, handle );
      glBlitFramebufferEXT( 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST );
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
   }
   if( !fboAttribStack.empty() )
      fboAttribStack.pop();
   // With nothing left on the stack, the window is bound with a viewport covering the whole
   // window. Otherwise the entry below is bound, always through its main framebuffer and its full
   // size, not a viewport given to bind(x, y, w, h).
   if( fboAttribStack.empty() )
   {
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
      glViewport( 0, 0, ManagerWindowing::getWindowWidth(), ManagerWindowing::getWindowHeight() );
   }
   else
   {
      const NyraFBOState& top = fboAttribStack.top();
      glViewport( 0, 0, static_cast< GLsizei >( top.width ), static_cast< GLsizei >( top.height ) );
      glBindFramebufferEXT( GL_FRAMEBUFFER, top.handle );
   }
   // The mipmaps are rebuilt after the resolve, so they show the finished image.
   if( updateMipmaps )
      reMipmapRenderTargets();
}

bool NyraFrameBufferObject::hasTargetCurrentlyBound( unsigned int& outTargetWidth, unsigned int& outTargetHeight )
{
   // The out-parameters are written only when the stack is not empty.
   if( fboAttribStack.empty() )
      return false;
   outTargetWidth = fboAttribStack.top().width;
   outTargetHeight = fboAttribStack.top().height;
   return true;
}

// Textures are resized first, then depth and stencil. Each helper also resizes the multisample
// buffers when they exist, so in the combined case they are resized twice. There is no validation
// afterwards, and GL_FRAMEBUFFER is left at 0.
void NyraFrameBufferObject::adjustFBOSize( unsigned int width, unsigned int height )
{
   this->width = width;
   this->height = height;
   adjustTextureSize();
   if( hasDepthBuffer && hasStencilBuffer )
      adjustCombinedDepthStencilSize();
   else
   {
      if( hasDepthBuffer )
         adjustDepthSize();
      if( hasStencilBuffer )
         adjustStencilSize();
   }
}

// ---- Validation, textures out, file dump, text ------------------------------------------------

std::string NyraFrameBufferObject::validateFBOStatusText( GLenum status, bool& outPauses )
{
   // Any status not listed pauses. Only complete and unsupported print without a pause. Incomplete
   // dimensions is reported with the attachment text.
   outPauses = true;
   switch( status )
   {
      case GL_FRAMEBUFFER_COMPLETE: outPauses = false; return "";
      case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
      case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n";
      case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT\n";
      case GL_FRAMEBUFFER_UNSUPPORTED: outPauses = false; return "Framebuffer unsupported!\n";
      default: return fmt::format( "Framebuffer validation error - unknown status: {}\n", status );
   }
}

void NyraFrameBufferObject::validateFBO()
{
   bool pauses = false;
   // This checks whatever framebuffer is currently bound, not necessarily this object's.
   const std::string text = validateFBOStatusText( glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ), pauses );
   if( pauses )
      nyraPauseForKeystrokeIfInteractive( text );
   else
      std::cout << text;
}

// A missing texture ends the process rather than returning an empty value.
Tex NyraFrameBufferObject::generateTexFromFBO() const
{
   if( textureHandles == nullptr || numTextures == 0 || textureHandles[0] == 0 )
   {
      fmt::print( "ERROR: {:s}, FBO does not have valid GL TextureID...OpenGL Error...\n", NYRA_FILE_LINE_STR );
      std::fflush( stdout );
      std::abort();
   }
   // The record borrows texture 0's name, at the target's size, with an empty file name and no
   // mipmaps. It stays valid only while this object lives.
   auto tds = borrowedTexRecord( textureHandles[0] );
   tds->setTextureDimensions( width, height );
   tds->setFileName( "" );
   tds->isMipmapped( false );
   return Tex( tds );
}

Tex NyraFrameBufferObject::generateTexFromFBODepthMap() const
{
   // Only the depth flag and a nonzero name are checked. The name is handed out as it is,
   // whichever kind of GL object it is.
   if( !hasDepthBuffer || depthBufferHandle == 0 )
   {
      fmt::print( "ERROR: {:s}...\n   Nyra::NyraFrameBufferObject::generateTextureFromFBODepthMapOwnsTexDataSharesGL"
                  "Handle(): NO Associated FBO Depth Buffer...\n",
                  NYRA_FILE_LINE_STR );
      std::fflush( stdout );
      std::abort();
   }
   auto tds = borrowedTexRecord( depthBufferHandle );
   tds->setTextureDimensions( width, height );
   tds->setFileName( "" );
   tds->isMipmapped( false );
   return Tex( tds );
}

void NyraFrameBufferObject::bindMyTexture()
{
   // With no texture array, texture 0 is bound, which leaves nothing bound.
   glBindTexture( GL_TEXTURE_2D, textureHandles ? textureHandles[0] : 0 );
}

void NyraFrameBufferObject::unbindMyTexture()
{
   glBindTexture( GL_TEXTURE_2D, 0 );
}

void NyraFrameBufferObject::reMipmapRenderTargets()
{
   // Every colour texture gets a full mipmap chain built from its level 0. The texture binding is
   // left at 0.
   for( unsigned int j = 0; j < numTextures; ++j )
   {
      glBindTexture( GL_TEXTURE_2D, textureHandles[j] );
      glGenerateMipmap( GL_TEXTURE_2D );
   }
   glBindTexture( GL_TEXTURE_2D, 0 );
}

void NyraFrameBufferObject::toFile( const std::string& fileName )
{
   // Four bytes per pixel. For example, 640x480 gives 1,228,800 bytes. A pack alignment of 4
   // matches rows of width*4 bytes, so no padding is added between rows.
   std::vector< unsigned char > pixels( static_cast< size_t >( width ) * height * 4 );
   glReadBuffer( GL_COLOR_ATTACHMENT0 );
   glPixelStorei( GL_PACK_ALIGNMENT, 4 );
   glReadPixels( 0, 0, static_cast< GLsizei >( width ), static_cast< GLsizei >( height ), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data() );
   // On a little-endian machine, BGRA bytes read as a 32-bit value 0xAARRGGBB, so these masks find
   // red, green and blue. An alpha mask of 0 drops alpha. The surface uses the vector's memory, so
   // it is freed before the vector goes out of scope.
   SDL_Surface* surface =
      SDL_CreateRGBSurfaceFrom( pixels.data(), static_cast< int >( width ), static_cast< int >( height ), 32,
                                static_cast< int >( width * 4 ), 0x00FF0000, 0x0000FF00, 0x000000FF, 0 );
   if( surface == nullptr )
      return;
   // The lowercased copy is used only for the extension test, and the original name is used to
   // write. For example, "shot.PNG" writes a PNG, and so does any name whose last three letters
   // are "png".
   std::string lower = fileName;
   std::transform( lower.begin(), lower.end(), lower.begin(),
                   []( unsigned char c ) { return static_cast< char >( std::tolower( c ) ); } );
   if( lower.size() >= 3 && lower.compare( lower.size() - 3, 3, "png" ) == 0 )
   {
      std::cout << "Writing out a png...\n";
      IMG_SavePNG( surface, fileName.c_str() );
   }
   else if( SDL_RWops* rw = SDL_RWFromFile( fileName.c_str(), "wb" ) )
      SDL_SaveBMP_RW( surface, rw, 1 );
   SDL_FreeSurface( surface );
}

std::string NyraFrameBufferObject::toString() const
{
   std::ostringstream ss;
   ss << "FBO: WxH: " << width << "x" << height << "\n"
      << "   GLuint handle: " << handle << "\n"
      << "   NumTextures: " << numTextures << "\n"
      << "   HasDepthBuffer: " << hasDepthBuffer << " Depth Buffer GLuint handle: " << depthBufferHandle << "\n"
      << "   HasStencilBuffer: " << hasStencilBuffer << " Stencil Buffer GLuint handle: " << stencilBufferHandle
      << "\n";
   return ss.str();
}

// ---- Drawing into the bound target ------------------------------------------------------------

void NyraFrameBufferObject::renderToCurrentTarget( WO* wo, Camera& cam, bool renderFrameToScreen,
                                                   bool clearColorDepthStencilBuffersPriorToRender )
{
   // The camera's state and view matrix are refreshed before the projection is chosen, so the
   // choice uses the current camera.
   cam.update();
   cam.updateFrustumNormals();
   cam.updateViewMatrix();
   if( wo->isSetIFaceBitFieldBit( IFACE_WIDGET_BIT ) )
   {
      std::cout << "Using Ortho Projection...;\n";
      cam.updateProjectionMatrixUsingOrthographicProjection();
   }
   else
   {
      std::cout << "Using Perspective Projection...\n";
      cam.updateProjectionMatrixUsingPerspectiveProjection();
   }
   // Both fixed-function stacks are pushed here and popped at the end, so the caller's matrices
   // come back unchanged.
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   glMultMatrixf( cam.getCameraProjectionMatrix().getPtr() );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   glMultMatrixf( cam.getCameraViewMatrix().getPtr() );

   // The clear colour is set even when no clear is asked for, and it stays set after the call
   // returns.
   glClearColor( fboClearColor.r, fboClearColor.g, fboClearColor.b, fboClearColor.a );
   if( clearColorDepthStencilBuffersPriorToRender )
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   // The light positions are sent to GL while the camera's view matrix is loaded, so the lights
   // are placed in view space.
   ManagerLight::syncLightPositionsFromWOToOpenGL();
   glMatrixMode( GL_MODELVIEW );
   ManagerLight::synchronizeLights( cam );
   wo->render( cam );
   printOpenGLErrors( 5006, nullptr, NYRA_FILE_LINE_STR );
   // The swap shows the window's back buffer, not the bound target, and then waits for a keystroke
   // in interactive sessions.
   if( renderFrameToScreen )
   {
      glFlush();
      SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
      nyraPauseForKeystrokeIfInteractive(
         "Nyra::NyraFrameBufferObject::renderToCurrentTarget() Rendered To Screen, Press ENTER to continue...\n" );
   }
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

void NyraFrameBufferObject::renderToCurrentTarget( WorldContainer& wList, Camera& cam, bool renderFrameToScreen,
                                                   bool clearColorDepthStencilBuffersPriorToRender,
                                                   bool usePerspectiveProjectionForNonWOGUIObjects,
                                                   bool autoUpdateCam_View_Proj_State )
{
   glClearColor( fboClearColor.r, fboClearColor.g, fboClearColor.b, fboClearColor.a );
   if( clearColorDepthStencilBuffersPriorToRender )
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   // The projection type is saved before the orthographic override and restored at the end, so the
   // override lasts only for this call.
   const Camera::PROJ_MATRIX_PROJ_TYPE oldType = cam.getCameraProjectionType();
   if( !usePerspectiveProjectionForNonWOGUIObjects )
      cam.setCameraProjectionType( Camera::pmptORTHOGRAPHIC );
   GLView* view = ManagerGLView::getGLView();
   // Without a GLView or a renderer, only a warning is printed. The clear above has still
   // happened.
   NyraGLRendererBase* renderer = view ? view->getGLRenderer() : nullptr;
   if( renderer != nullptr )
   {
      renderer->setUpSingleCamera( cam, autoUpdateCam_View_Proj_State );
      // The clear flag is passed on to the renderer as well, after this function may already have
      // cleared.
      renderer->renderScene( cam, wList, clearColorDepthStencilBuffersPriorToRender );
   }
   else
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": no application renderer to draw the world with...\n";
   printOpenGLErrors( 5006, nullptr, NYRA_FILE_LINE_STR );
   if( renderFrameToScreen )
   {
      glFlush();
      SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
      nyraPauseForKeystrokeIfInteractive(
         "Nyra::NyraFrameBufferObject::renderToCurrentTarget() Rendered To Screen, Press ENTER to continue...\n" );
   }
   cam.setCameraProjectionType( oldType );
}

} // namespace Nyra
