#pragma once
// Off-screen render targets: NyraFrameBufferObject (one GL framebuffer with
// its colour textures, depth/stencil buffers and optional multisample
// framebuffer) and NyraFBOState, one entry of their process-wide bind stack.
#include <GL/glew.h>
#include <stack>
#include <string>

#include "NyraGLTypes.h"

namespace Nyra
{

class Camera;
class Tex;
class WO;
class WorldContainer;

// One entry of the bind stack: the size and main framebuffer of a bound target.
class NyraFBOState
{
public:
   NyraFBOState( unsigned int width, unsigned int height, GLuint handle )
      : width( width ), height( height ), handle( handle )
   {
   }
   virtual ~NyraFBOState() = default;
   NyraFBOState( const NyraFBOState& ) = default;
   NyraFBOState& operator=( const NyraFBOState& ) = default;

   /// "NyraFBOState: W,H, handle:N".
   std::string toString() const;

   unsigned int width;
   unsigned int height;
   GLuint handle; ///< the main framebuffer, never the multisample one
};

// An off-screen render target. Made only by New(); bind() makes it the target
// (pushing it on a stack shared by every target), unbind() resolves the
// multisample buffer into the colour textures and returns to the target
// below, or to the window. Targets nest without limit:
//
//    NyraFrameBufferObject* fbo = NyraFrameBufferObject::New( 640, 480, 1, true, false, false, false, 16 );
//    fbo->bind();
//    ... draw ...
//    fbo->unbind( false );
//    Tex t = fbo->generateTexFromFBO(); // shows colour texture 0; the FBO keeps owning it
//
// The object owns every GL name it makes and deletes each once. Texture values
// handed out by generateTexFromFBO* do not own their names; they must not be
// used after the object is deleted. Main thread only, with the context current.
class NyraFrameBufferObject
{
public:
   /// Null (with a message) when frame buffer objects are unsupported. Callers pass 16 samples.
   static NyraFrameBufferObject* New( unsigned int width, unsigned int height, unsigned int numTextures,
                                      bool useDepthBuffer, bool useStencilBuffer, bool useAntiAliasing,
                                      bool storeDepthBufferAsGLTexture, int numMSAAsamples );

   NyraFrameBufferObject( const NyraFrameBufferObject& ) = delete;
   NyraFrameBufferObject& operator=( const NyraFrameBufferObject& ) = delete;

   // ---- virtual operations, in their fixed order ------------------------------------
   virtual ~NyraFrameBufferObject();
   /// Draws one object with the camera's own matrices into the bound target
   /// (fixed-function stacks; compatibility contexts).
   virtual void renderToCurrentTarget( WO* wo, Camera& cam, bool renderFrameToScreen,
                                       bool clearColorDepthStencilBuffersPriorToRender );
   /// Draws a world through the application's renderer into the bound target.
   virtual void renderToCurrentTarget( WorldContainer& wList, Camera& cam, bool renderFrameToScreen,
                                       bool clearColorDepthStencilBuffersPriorToRender,
                                       bool usePerspectiveProjectionForNonWOGUIObjects,
                                       bool autoUpdateCam_View_Proj_State );
   /// Subclasses build their content here; New() calls it once.
   virtual void onCreate();
   // ---- end of the virtual operations --------------------------------------------------

   /// Pushes this target and binds it (its multisample framebuffer when it has
   /// one); with colour textures the viewport becomes the whole target.
   void bind();
   /// As bind(), with the given viewport.
   void bind( int xStart, int yStart, unsigned int width, unsigned int height );
   /// Resolves multisampling, pops the top target and binds the one below
   /// (its main framebuffer) or the window, with its full viewport.
   void unbind( bool updateMipmaps );
   /// False on an empty stack (outputs untouched); else the top target's size.
   static bool hasTargetCurrentlyBound( unsigned int& outTargetWidth, unsigned int& outTargetHeight );
   /// Depth of the bind stack.
   static size_t getBindStackSize() { return fboAttribStack.size(); }

   /// New size for every attachment (no validation, stack untouched).
   void adjustFBOSize( unsigned int width, unsigned int height );
   /// Checks the framebuffer bound to GL_FRAMEBUFFER and prints its status.
   void validateFBO();
   /// The status line of validateFBO for `status`, and whether it pauses
   /// (interactive sessions only) for a keystroke.
   static std::string validateFBOStatusText( GLenum status, bool& outPauses );

   /// A texture value on colour texture 0 (aborts without one). It shares the
   /// FBO's name without owning it.
   Tex generateTexFromFBO() const;
   /// The same on the depth buffer (aborts without one).
   Tex generateTexFromFBODepthMap() const;
   void bindMyTexture();
   void unbindMyTexture();
   void reMipmapRenderTargets();

   /// Colour attachment 0 of the read framebuffer as BGR, bottom row first:
   /// PNG when the name ends in "png" (any case), else BMP.
   void toFile( const std::string& fileName );
   std::string toString() const;

   GLuint* getTextureHandles() { return textureHandles; }
   nyraColor4f& getClearColor() { return fboClearColor; }
   unsigned int getWidthPixels() const { return width; }
   unsigned int getHeightPixels() const { return height; }
   GLuint getDepthBufferGLID() const { return depthBufferHandle; }
   GLuint getGLHandle() const { return handle; }
   GLuint getStencilBufferGLID() const { return stencilBufferHandle; }
   GLuint getAntiAliasFBHandle() const { return aaFBHandle; }
   bool hasAntialiasing() const { return hasAntialiasBuffer; }
   int getNumMSAASamples() const { return aaNumSamples; }
   unsigned int getNumTextures() const { return numTextures; }

   // Conversions and detachments of the depth, stencil and multisample buffers;
   // each acts on the framebuffer currently bound and zeroes the names it deletes.
   void convertCombinedBufferToDepthOnly();
   void convertCombinedBufferToStencilOnly();
   void convertAntiAliasedBufferToCombined();
   void detachDepthOnly();
   void detachStencilOnly();
   void detachCombined();
   void detachAntiAliasBuffer();

protected:
   NyraFrameBufferObject( unsigned int width, unsigned int height, unsigned int numTextures, bool useDepthBuffer,
                          bool useStencilBuffer, bool useAntiAliasing, bool storeDepthBufferAsGLTexture,
                          int numMSAAsamples );

   void attachCombinedDepthStencilBuffer();
   void adjustCombinedDepthStencilSize();
   void attachDepthBuffer();
   void adjustDepthSize();
   void attachStencilBuffer();
   void adjustStencilSize();
   void attachOutputTexture( unsigned int n );
   void adjustTextureSize();
   /// True when the multisample framebuffer is complete and usable.
   bool attachAntiAliasBuffer();
   /// Multisample storage for the colour and depth renderbuffers at the current size.
   void adjustAntiAliasSize();

   nyraColor4f fboClearColor{ 0.0f, 0.0f, 0.0f, 0.0f };
   unsigned int width = 0;
   unsigned int height = 0;
   GLuint handle = 0;
   GLuint* textureHandles = nullptr; ///< owned array of numTextures names
   unsigned int numTextures = 0;
   bool hasDepthBuffer = false;
   GLuint depthBufferHandle = 0; ///< depth, combined depth-stencil renderbuffer, or depth texture
   bool storeDepthBufferAsGLTexture = false;
   bool hasStencilBuffer = false;
   GLuint stencilBufferHandle = 0; ///< separate stencil renderbuffer, 0 when combined
   bool hasAntialiasBuffer = false;
   GLuint aaFBHandle = 0;
   GLuint aaColorRB = 0;
   /// The multisample framebuffer's own depth (and stencil) renderbuffer; the
   /// main framebuffer keeps its single-sample depth buffer, so both stay complete.
   GLuint aaDepthRB = 0;
   GLsizei aaNumSamples = 0;
   GLenum aaInternalColorFormat = GL_RGBA8;
   GLenum aaInternalDepthFormat = GL_DEPTH24_STENCIL8;

   static std::stack< NyraFBOState > fboAttribStack;
};

} // namespace Nyra
