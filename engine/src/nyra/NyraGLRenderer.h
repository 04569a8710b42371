#pragma once
// The frame renderer: NyraGLRendererBase (per-camera set-up, shadow map,
// picking look-ups, capture flags) and NyraGLRenderer (mono, quad-buffer and
// split stereo frames, the selection frame). Also the mesh-index pick colour.
#include <GL/glew.h>
#include <SDL.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "GLSLUniformBlockT.h"
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class IndexedGeometryQuad;
class ModelMesh;
class NyraFrameBufferObject;
class SelectionQueryResult;
class WO;
class WorldContainer;

/// The pick colour of mesh `index`: red = index >> 16, green = index >> 8,
/// blue = index, each its low eight bits. Mesh 0 is (0, 0, 0).
void convertModelMeshIdxToUniqueColor( unsigned int index, GLubyte& red, GLubyte& green, GLubyte& blue );

// Abstract base of the renderer. Owns the "CameraTransforms" uniform block
// (3.2+ contexts) and the shadow map, sets up one camera as the current view,
// finds what a pick pixel shows, and keeps the one-shot capture flags that
// the end of the next scene pass honours. Main thread only, context current.
class NyraGLRendererBase
{
public:
   /// Refuses: the base is abstract (prints an error, returns null).
   static NyraGLRendererBase* New();

   NyraGLRendererBase( const NyraGLRendererBase& ) = delete;
   NyraGLRendererBase& operator=( const NyraGLRendererBase& ) = delete;

   // ---- virtual operations, in their fixed order ------------------------------------
   virtual ~NyraGLRendererBase();
   /// One complete frame, presented.
   virtual void render( Camera& cam, WorldContainer& wList ) = 0;
   /// Makes the shadow framebuffer, its 8192^2 depth texture and the light's camera once (3.2+).
   virtual void initShadowMapData();
   /// The shadow pass of one view; leaves the block in state 2 (draw with the shadow map).
   virtual void generateShadowMap( const Camera& cam, WorldContainer& wList );
   virtual void freeShadowMapMemory();
   virtual void renderStereo( Camera& cam, WorldContainer& wList ) = 0;
   virtual void renderSingular( Camera& cam, WorldContainer& wList ) = 0;
   /// The passes of one view into the current framebuffer and draw buffer.
   virtual void renderScene( const Camera& cam, WorldContainer& wList,
                             bool clearColorDepthStencilBuffersPriorToRender ) = 0;
   /// Makes cam the current view: its matrices (updated first when asked),
   /// the uniform block or fixed-function stacks, its viewport.
   virtual void setUpSingleCamera( Camera& cam, bool autoUpdateCam_View_Proj_State );
   virtual void renderSelection( Camera& cam, WorldContainer& wList, SelectionQueryResult& queryResult,
                                 unsigned int pixelX, unsigned int pixelY ) = 0;
   virtual void renderSelectionSingular( Camera& cam, WorldContainer& wList ) = 0;
   virtual void renderSelectionScene( const Camera& cam, WorldContainer& wList,
                                      bool clearColorDepthStencilBuffersPriorToRender ) = 0;
   /// The widget or object whose id colour is at window pixel (x, y), y from the top; or null.
   virtual WO* findLastSelectedWO( unsigned int x, unsigned int y, const Camera& cam, const WorldContainer& wList );
   virtual WO* findLastSelectedWO( const SDL_MouseMotionEvent& e, const Camera& cam, const WorldContainer& wList );
   /// Draws the object's meshes in their index colours and reads the pixel: (mesh, index) or (null, -1).
   virtual std::pair< ModelMesh*, int > findLastSelectedModelMesh( unsigned int x, unsigned int y, Camera& cam,
                                                                   WO* lastSelectedWO );
   /// The world point under the pixel from the depth buffer; false for a singular matrix.
   virtual bool findLastSelectedCoordinate( unsigned int x, unsigned int y, const Camera& cam,
                                            Vector& outFoundCoord );
   /// wo or its first descendant (depth first, parent first) with that id colour, or null.
   virtual WO* matchWOAgainstPixelColor( WO* wo, GLubyte red, GLubyte green, GLubyte blue );
   virtual void captureNextFrame( bool captureNextFrame ) { CaptureNextFrame = captureNextFrame; }
   virtual bool captureNextFrame() { return CaptureNextFrame; }
   virtual void captureNextFrameToFile( bool captureNextFrameToFile ) { CaptureNextFrameToFile = captureNextFrameToFile; }
   virtual void captureNextFrameToFile( bool captureNextFrameToFile, const std::string& filenamePNGorBMP )
   {
      CaptureNextFrameToFile = captureNextFrameToFile;
      captureFilename = filenamePNGorBMP;
   }
   virtual bool captureNextFrameToFile() { return CaptureNextFrameToFile; }
   virtual void onResizeWindow( int newWidthPixels, int newHeightPixels );
   virtual void onCreate();
   // ---- end of the base's virtual operations -------------------------------------------

   /// What the shadow pass needs of its light: position, orientation, and
   /// whether it is directional (orthographic shadow camera).
   struct ShadowLight
   {
      Vector position;
      Mat4 displayMatrix;
      bool directional = false;
   };

   bool isUsingShadowMapping() const { return IsUsingShadowMapping; }
   /// On creates the shadow resources at once (once); off keeps them.
   void isUsingShadowMapping( bool enableShadowMapping );
   /// The light's camera (only after initShadowMapData on a 3.2+ context).
   Camera& getShadowMapCamera() { return *shadowMapCam; }
   bool isShadowMappingInitialized() const { return shadowMappingIsInitialized; }
   GLuint getShadowMapDepthTexture() const { return depthTex; }
   GLuint getShadowMapFBO() const { return shadowFBO; }
   const std::string& getCaptureFilename() const { return captureFilename; }
   /// Called once, after the next frame's file capture: (written, file name).
   void onNextFrameCaptureWritten( std::function< void( bool, const std::string& ) > callback )
   {
      captureWritten = std::move( callback );
   }
   /// The block's CPU copy; null below GL 3.2.
   GLSLUniformBlockT< GLSLUniformBlockCameraTransforms >* getUniformBlockCameraTransforms()
   {
      return uniformBlockCameraTransformsGL32.get();
   }

protected:
   NyraGLRendererBase();

   /// The first registered light, which casts the shadow; none when no light is registered.
   virtual std::optional< ShadowLight > getShadowCastingLight() const;
   /// Reads one GL_RGB pixel of the back buffer at column x, row viewport height - 1 - y.
   static void readPickPixel( unsigned int x, unsigned int y, GLubyte pixel[3] );
   /// The one-shot captures at the end of a scene pass.
   void performPendingCaptures();
   /// Fills and sends the block (3.2+); `shadow` replaces Shadow when given.
   void sendCameraTransforms( const Mat4& view, const Mat4& projection, int shadowMapShadingState,
                              const Mat4* shadow = nullptr );

   std::unique_ptr< GLSLUniformBlockT< GLSLUniformBlockCameraTransforms > > uniformBlockCameraTransformsGL32;
   std::string captureFilename; ///< empty: an automatically numbered file
   bool CaptureNextFrame = false;
   bool CaptureNextFrameToFile = false;
   std::function< void( bool, const std::string& ) > captureWritten; ///< see onNextFrameCaptureWritten
   GLuint depthTex = 0;
   GLuint shadowFBO = 0;
   unsigned int shadowMapSideLength = 8192;
   Camera* shadowMapCam = nullptr; ///< owned
   bool shadowMappingIsInitialized = false;
   bool IsUsingShadowMapping = false;
};

// The application's renderer: render() draws a mono, quad-buffer stereo or
// split stereo frame as the window's start-up flags say and swaps.
// renderSelection() picks by colour into the back buffer (never presented).
//
//    NyraGLRenderer* r = NyraGLRenderer::New();
//    r->render( cam, *glView->getWorldContainer() );
//
// Split stereo draws each eye into its own frame buffer object and shows
// both as textured quads; stereo and the split drawing use the fixed-function
// stacks, and on 3.2+ contexts the eye's matrices also go to the uniform block.
class NyraGLRenderer : public NyraGLRendererBase
{
public:
   /// Constructor then onCreate(); the caller owns the result.
   static NyraGLRenderer* New();
   ~NyraGLRenderer() override;

   void render( Camera& cam, WorldContainer& wList ) override;
   void renderStereo( Camera& cam, WorldContainer& wList ) override;
   void renderSingular( Camera& cam, WorldContainer& wList ) override;
   void renderScene( const Camera& cam, WorldContainer& wList,
                     bool clearColorDepthStencilBuffersPriorToRender ) override;
   void renderSelection( Camera& cam, WorldContainer& wList, SelectionQueryResult& queryResult, unsigned int pixelX,
                         unsigned int pixelY ) override;
   void renderSelectionSingular( Camera& cam, WorldContainer& wList ) override;
   void renderSelectionScene( const Camera& cam, WorldContainer& wList,
                              bool clearColorDepthStencilBuffersPriorToRender ) override;
   /// Makes the split-stereo targets and quads when a split mode is configured.
   void onCreate() override;
   /// One eye: moves the camera by the eye offset and loads the eye's frustum.
   virtual void setUpStereoCamera( float left, float right, float bottom, float top, float Near, float Far,
                                   bool righthandCamera, float eyeSeperationDist, Camera& cam );
   virtual void renderSplit( Camera& cam, WorldContainer& wList );
   virtual void renderSplitVertically( Camera& cam );
   virtual void renderSplitHorizontally( Camera& cam );

   /// Left, right, bottom, top of the right eye (righthand) or left eye frustum
   /// at the camera's near distance, for plane distance Z and separation A.
   struct EyeFrustum
   {
      float left, right, bottom, top;
   };
   static EyeFrustum stereoEyeFrustum( bool righthand, float horizontalFOVDeg, float verticalFOVDeg, float Near,
                                       float planeDistanceZ, float separationA );

   float getEyeSeparationDistance() const { return eyeSeparationDistanceInCM; }
   float getStereoscopicProjectionPlaneDistance() const { return stereoscopicProjectionPlaneDistance; }
   NyraFrameBufferObject* getLeftOrBottomStereoFBO() { return leftOrBottomStereoFBO; }
   NyraFrameBufferObject* getRightOrTopStereoFBO() { return rightOrTopStereoFBO; }

protected:
   NyraGLRenderer();
   /// Draws the two eye targets as quads; the two translations set the layout.
   void renderSplitQuads( const Vector& firstOffset, const Vector& secondOffset );

   float eyeSeparationDistanceInCM = 3.125f;
   float stereoscopicProjectionPlaneDistance = 10000.0f;
   NyraFrameBufferObject* leftOrBottomStereoFBO = nullptr;
   IndexedGeometryQuad* leftOrBottomStereoQuad = nullptr;
   NyraFrameBufferObject* rightOrTopStereoFBO = nullptr;
   IndexedGeometryQuad* rightOrTopStereoQuad = nullptr;

private:
   /// One eye of a stereo frame: sets `cam` up for the right or the left eye with that eye's frustum of
   /// the camera's lens, then draws `wList` into `drawBuffer` of the window (GL_NONE: the current one) or,
   /// when `target` is given, into that frame buffer object. The caller puts the camera back afterwards.
   void renderEye( Camera& cam, WorldContainer& wList, bool rightEye, GLenum drawBuffer,
                   NyraFrameBufferObject* target );
};

} // namespace Nyra
