// NyraGLRendererBase and NyraGLRenderer
//   - mesh-index colours
//   - base: creation, camera set-up, capture, shadow map
//   - base: picking look-ups
//   - renderer: creation, frames, stereo, split stereo
//   - renderer: selection frame
#include "NyraGLRenderer.h"

#include <cstdlib>
#include <iostream>

#include <fmt/core.h>

#include "Axes.h"
#include "Camera.h"
#include "CameraStandardEZNav.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFrameCapture.h"
#include "ManagerLight.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "NyraConstants.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLTypes.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "SelectionQueryResult.h"
#include "Tex.h"
#include "WO.h"
#include "WorldContainer.h"

#include "WOGUI.h"
#include "WOLight.h"

namespace Nyra
{

namespace
{
// Chooses the programmable path. On a 3.2 or later context the camera reaches the shaders through
// the uniform block; older contexts use the fixed-function projection and model-view stacks.
bool onShaderPath()
{
   return ManagerOpenGLState::isGLContextProfileVersion32orGreater();
}

// The fixed-function matrix stacks exist on every context but a core profile.
bool hasMatrixStacks()
{
   return !ManagerOpenGLState::isGLContextProfileCore();
}

// Picking reads exact colours: multisampling would blend edge pixels into
// colours of neither object. Off for the scope, then as it was.
class ScopedMultisampleOff
{
public:
   // Records whether multisampling was on before turning it off, so the destructor puts back
   // exactly that state instead of forcing it on.
   ScopedMultisampleOff() : wasOn( glIsEnabled( GL_MULTISAMPLE ) == GL_TRUE ) { glDisable( GL_MULTISAMPLE ); }
   ~ScopedMultisampleOff()
   {
      if( wasOn )
         glEnable( GL_MULTISAMPLE );
   }
   // Copying is deleted, so each disable is undone by one destructor only.
   ScopedMultisampleOff( const ScopedMultisampleOff& ) = delete;
   ScopedMultisampleOff& operator=( const ScopedMultisampleOff& ) = delete;

private:
   bool wasOn;
};

// glFrustum's matrix, column-major.
Mat4 frustumMatrix( float l, float r, float b, float t, float n, float f )
{
   Mat4 m;
   for( int i = 0; i < 16; ++i )
      m[i] = 0;
   m[0] = 2 * n / ( r - l );
   m[5] = 2 * n / ( t - b );
   m[8] = ( r + l ) / ( r - l );
   m[9] = ( t + b ) / ( t - b );
   m[10] = -( f + n ) / ( f - n );
   // Row 3 of column 2 is -1, so clip w becomes the eye-space distance -z and the divide gives
   // perspective. With n = 1 and f = 100, m[10] = -101/99 ≈ -1.02 and m[14] = -200/99 ≈ -2.02.
   // This maps z = -1 to depth -1 and z = -100 to depth +1.
   m[11] = -1;
   m[14] = -2 * f * n / ( f - n );
   return m;
}

// The direction from the right eye to the left: the camera's normal crossed with its look direction.
Vector eyeAxis( const Camera& cam )
{
   return cam.getNormalDirection().crossProduct( cam.getLookDirection() );
}

float configFloat( const std::string& key )
{
   // strtof parses the leading number of the configured text. Text with no leading number gives 0,
   // and characters after the number are ignored because no end pointer is checked.
   return std::strtof( ManagerEnvironmentConfiguration::getVariableValue( key ).c_str(), nullptr );
}
} // namespace

// ---- Mesh-index colours ---------------------------------------------------------------------

void convertModelMeshIdxToUniqueColor( unsigned int index, GLubyte& red, GLubyte& green, GLubyte& blue )
{
   // Packs the low 24 bits of the index one byte per channel, with the high byte in red. Index 258
   // gives red 0, green 1, blue 2. Higher bits are dropped, so index 16777216 repeats the colour
   // of index 0.
   red = static_cast< GLubyte >( ( index >> 16 ) & 0xFF );
   green = static_cast< GLubyte >( ( index >> 8 ) & 0xFF );
   blue = static_cast< GLubyte >( index & 0xFF );
}

// ---- Base: creation, camera set-up, capture, shadow map --------------------------------------

NyraGLRendererBase* NyraGLRendererBase::New()
{
   // The base has no drawing of its own. Callers get a null pointer and must create the renderer
   // through NyraGLRenderer::New.
   std::cout << "ERROR: Cannot Instantiate abstract class! Must invoke on NyraGLRenderer subclass to create "
                "instance...\n"
             << "   returning NULL renderer from call...\n";
   return nullptr;
}

NyraGLRendererBase::NyraGLRendererBase()
{
   // The camera uniform block exists only on the shader path. sendCameraTransforms returns at once
   // when it is absent, so fixed-function contexts never touch it.
   if( onShaderPath() )
      uniformBlockCameraTransformsGL32 = std::make_unique< GLSLUniformBlockT< GLSLUniformBlockCameraTransforms > >(
         "CameraTransforms", ManagerShader::getUniformBlockBindingCameraTransforms() );
}

NyraGLRendererBase::~NyraGLRendererBase()
{
   // freeShadowMapMemory may already have deleted and nulled this camera. Deleting a null pointer
   // does nothing, so either order of teardown works.
   delete shadowMapCam;
   shadowMapCam = nullptr;
}

void NyraGLRendererBase::onResizeWindow( int, int )
{
}

void NyraGLRendererBase::onCreate()
{
}

void NyraGLRendererBase::sendCameraTransforms( const Mat4& view, const Mat4& projection, int shadowMapShadingState,
                                               const Mat4* shadow )
{
   if( !uniformBlockCameraTransformsGL32 )
      return;
   // Copies the sixteen column-major entries of each matrix into the block buffer. The shadow
   // matrix is written only when one is given; otherwise the block keeps the last shadow matrix
   // sent.
   GLSLUniformBlockCameraTransforms& b = uniformBlockCameraTransformsGL32->getBuffer();
   for( int i = 0; i < 16; ++i )
   {
      b.View[i] = view[i];
      b.Projection[i] = projection[i];
      if( shadow )
         b.Shadow[i] = ( *shadow )[i];
   }
   // generateShadowMap passes 1 while drawing into the depth map and 2 for the scene pass after
   // it. setUpSingleCamera and the stereo set-up pass 0.
   b.ShadowMapShadingState = shadowMapShadingState;
   uniformBlockCameraTransformsGL32->sendUniformBlockToGL();
}

void NyraGLRendererBase::setUpSingleCamera( Camera& cam, bool autoUpdateCam_View_Proj_State )
{
   // With false, the matrices already stored in the camera are sent unchanged, for callers that
   // computed them themselves.
   if( autoUpdateCam_View_Proj_State )
   {
      cam.update();
      cam.updateFrustumNormals();
      cam.updateProjectionMatrix();
      cam.updateViewMatrix();
   }
   if( onShaderPath() )
      sendCameraTransforms( cam.getCameraViewMatrix(), cam.getCameraProjectionMatrix(), 0 );
   else
   {
      // Without shaders, the projection and view are loaded onto the fixed-function stacks. The
      // stack is left in model-view mode for the drawing that follows.
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glMultMatrixf( cam.getCameraProjectionMatrix().getPtr() );
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
      glMultMatrixf( cam.getCameraViewMatrix().getPtr() );
   }
   // The viewport comes from the camera, so a camera covering part of the window draws only into
   // that part.
   const auto& vp = cam.getCameraViewport();
   glViewport( vp.getX(), vp.getY(), static_cast< GLsizei >( vp.getWidth() ), static_cast< GLsizei >( vp.getHeight() ) );
   ManagerLight::syncLightPositionsFromWOToOpenGL();
}

void NyraGLRendererBase::performPendingCaptures()
{
   // The frame just drawn: after the flush, before the swap.
   if( CaptureNextFrame )
   {
      // This is a one-shot request: the back buffer is copied to the capture buffer and the flag
      // cleared, so the next frame is not captured too.
      ManagerFrameCapture::captureFrameToBuffer( ManagerFrameCapture::ReadBuffer::Back );
      CaptureNextFrame = false;
   }
   if( CaptureNextFrameToFile )
   {
      // The file capture reports whether it wrote and which name it used. The request flag and
      // file name are reset before the callback runs.
      const auto [written, name] =
         ManagerFrameCapture::captureFrameToFile( captureFilename, true, nullptr, ManagerFrameCapture::ReadBuffer::Back );
      CaptureNextFrameToFile = false;
      captureFilename.clear();
      // The callback is moved out and the member nulled before the call. A callback that queues
      // another capture can then install a new callback without it being wiped afterwards. The
      // explicit null matters because a moved-from std::function is in an unspecified state.
      if( auto done = std::move( captureWritten ) )
      {
         captureWritten = nullptr;
         done( written, name );
      }
   }
}

void NyraGLRendererBase::isUsingShadowMapping( bool enableShadowMapping )
{
   // Turning shadow mapping off only clears the flag. The framebuffer, texture and camera stay
   // until freeShadowMapMemory.
   IsUsingShadowMapping = enableShadowMapping;
   if( enableShadowMapping )
      initShadowMapData();
}

void NyraGLRendererBase::initShadowMapData()
{
   if( !onShaderPath() )
   {
      std::cout << NYRA_FILE_LINE_STR << "ERROR: SHADOW MAPPING REQUIRES GL 3.2+ or greater";
      return;
   }
   // Repeat calls return here, so the framebuffer, texture and camera are created once until
   // freeShadowMapMemory resets the flag.
   if( shadowMappingIsInitialized )
      return;
   // The current draw framebuffer binding is saved and rebound at the end, so a target the caller
   // has bound, such as an eye's framebuffer, stays bound.
   GLint previous = 0;
   glGetIntegerv( GL_DRAW_FRAMEBUFFER_BINDING, &previous );
   glGenFramebuffers( 1, &shadowFBO );
   glBindFramebuffer( GL_FRAMEBUFFER, shadowFBO );
   glGenTextures( 1, &depthTex );
   glBindTexture( GL_TEXTURE_2D, depthTex );
   // Allocates one immutable level of 24-bit depth, square, shadowMapSideLength texels per side.
   // It is the framebuffer's only attachment; there is no colour attachment.
   glTexStorage2D( GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, static_cast< GLsizei >( shadowMapSideLength ),
                   static_cast< GLsizei >( shadowMapSideLength ) );
   glFramebufferTexture2D( GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0 );
   printOpenGLErrors( 12, nullptr, NYRA_FILE_LINE_STR );
   glBindFramebuffer( GL_FRAMEBUFFER, static_cast< GLuint >( previous ) );

   shadowMapCam = new CameraStandardEZNav( nullptr, nullptr );
   // The orthographic extent scales with the map size. A side length of 2048 gives frustum lengths
   // of 128 by 128.
   const float side = static_cast< float >( shadowMapSideLength ) / 16.0f;
   shadowMapCam->setCameraOrthographicSymmetricFrustumLengths( side, side );
   shadowMapCam->isRenderingToShadowMap( true );
   shadowMappingIsInitialized = true;
}

std::optional< NyraGLRendererBase::ShadowLight > NyraGLRendererBase::getShadowCastingLight() const
{
   // Only the first registered light casts a shadow. With no lights, the caller skips the shadow
   // pass.
   const std::vector< WOLight* >& lights = ManagerLight::getLights();
   if( lights.empty() )
      return std::nullopt;
   const WOLight& l = *lights.front();
   ShadowLight light;
   light.position = l.getPosition();
   light.displayMatrix = l.getDisplayMatrix();
   light.directional = l.isDirectionalLight();
   if( light.directional )
   {
      // A directional light's look direction points towards the light, as GL_POSITION
      // with w = 0 and the "LightInfo" block take it: the shadow camera looks along
      // the rays, the other way (turned half about its Z axis).
      Mat4& m = light.displayMatrix;
      // Indices 0–2 and 4–6 are the first three entries of the first two columns. Negating both
      // axes is that half turn; the third axis and the translation stay as they were.
      for( int i : { 0, 1, 2, 4, 5, 6 } )
         m[static_cast< size_t >( i )] = -m[static_cast< size_t >( i )];
   }
   return light;
}

void NyraGLRendererBase::generateShadowMap( const Camera& cam, WorldContainer& wList )
{
   if( !onShaderPath() )
      return;
   // Creates the map lazily on first use, so the flag can be set without an earlier
   // initShadowMapData.
   if( !shadowMappingIsInitialized )
      initShadowMapData();
   const std::optional< ShadowLight > light = getShadowCastingLight();
   // With no light, nothing is resent and the block keeps the transforms already sent for this
   // frame.
   if( !light )
      return;

   Camera& sc = *shadowMapCam;
   // The shadow camera reuses the viewing camera's clip distances. Directional lights get parallel
   // rays through an orthographic projection; other lights get a perspective one from the light's
   // position.
   sc.setCameraNearClippingPlaneDistance( cam.getCameraNearClippingPlaneDistance() );
   sc.setCameraFarClippingPlaneDistance( cam.getCameraFarClippingPlaneDistance() );
   sc.setCameraProjectionType( light->directional ? Camera::pmptORTHOGRAPHIC : Camera::pmptPERSPECTIVE );
   sc.setPosition( light->position );
   sc.setDisplayMatrix( light->displayMatrix );

   auto vp = sc.getCameraViewport();
   vp.setX( 0 );
   vp.setY( 0 );
   // The shadow camera's viewport is the whole square map, so its projection fits the depth
   // texture rather than the window.
   vp.setSize( shadowMapSideLength, shadowMapSideLength );
   sc.setCameraViewport( vp );
   glViewport( 0, 0, static_cast< GLsizei >( shadowMapSideLength ), static_cast< GLsizei >( shadowMapSideLength ) );
   sc.updateAllMatriciesAndFrustumInfo();
   sc.updateFrustumNormals();
   sc.updateProjectionMatrix();
   sc.updateViewMatrix();
   setUpSingleCamera( sc, true );
   printOpenGLErrors( 12, nullptr, NYRA_FILE_LINE_STR );

   // The depth texture sits on unit 7 and stays bound there after this method, so the scene pass
   // can sample it. Only unit 0 is reset at the end.
   glActiveTexture( GL_TEXTURE7 );
   glBindTexture( GL_TEXTURE_2D, depthTex );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER );
   // Samples outside the map return the border depth 1, the largest value. With GL_LESS, any
   // reference depth below 1 therefore passes the comparison.
   const GLfloat border[4] = { 1, 0, 0, 0 };
   glTexParameterfv( GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border );
   // Compare mode makes a shadow sampler return the result of comparing a reference depth with the
   // stored depth, instead of the raw depth.
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LESS );
   printOpenGLErrors( 12, nullptr, NYRA_FILE_LINE_STR );

   GLint previous = 0;
   glGetIntegerv( GL_DRAW_FRAMEBUFFER_BINDING, &previous );
   glBindFramebuffer( GL_FRAMEBUFFER, shadowFBO );
   // The framebuffer has no colour attachment, so no colour buffer is selected for drawing.
   const GLenum none = GL_NONE;
   glDrawBuffers( 1, &none );
   printOpenGLErrors( 12, nullptr, NYRA_FILE_LINE_STR );

   glClear( GL_DEPTH_BUFFER_BIT );
   glEnable( GL_CULL_FACE );
   // Culling front faces, together with the polygon offset below, pushes the stored depths
   // slightly back. This is the usual way to stop surfaces shadowing themselves.
   glCullFace( GL_FRONT );

   // The bias maps clip coordinates from -1..1 into texture space 0..1 on each axis: x' = 0.5·x +
   // 0.5·w. After the divide, -1 becomes 0 and 1 stays 1.
   Mat4 bias;
   bias[0] = bias[5] = bias[10] = 0.5f;
   bias[12] = bias[13] = bias[14] = 0.5f;
   const Mat4 shadow = bias * sc.getCameraProjectionMatrix() * sc.getCameraViewMatrix();
   // State 1 is sent while the world is drawn from the light into the depth map.
   sendCameraTransforms( sc.getCameraViewMatrix(), sc.getCameraProjectionMatrix(), 1, &shadow );

   glEnable( GL_POLYGON_OFFSET_FILL );
   glPolygonOffset( 1, 1 );
   wList.renderWorld( sc );

   glDisable( GL_CULL_FACE );
   // Restores the caller's framebuffer and the viewing camera's viewport. That camera's matrices
   // are then resent with state 2 and the light's shadow matrix for the scene pass.
   glBindFramebuffer( GL_FRAMEBUFFER, static_cast< GLuint >( previous ) );
   glActiveTexture( GL_TEXTURE0 );
   glBindTexture( GL_TEXTURE_2D, 0 );
   const auto& cvp = cam.getCameraViewport();
   glViewport( cvp.getX(), cvp.getY(), static_cast< GLsizei >( cvp.getWidth() ),
               static_cast< GLsizei >( cvp.getHeight() ) );
   sendCameraTransforms( cam.getCameraViewMatrix(), cam.getCameraProjectionMatrix(), 2, &shadow );
}

void NyraGLRendererBase::freeShadowMapMemory()
{
   if( !onShaderPath() )
      return;
   // After this teardown the initialised flag is false, so the next generateShadowMap or
   // initShadowMapData builds everything again. The polygon offset that generateShadowMap turns on
   // is turned off here.
   delete shadowMapCam;
   shadowMapCam = nullptr;
   if( shadowFBO != 0 )
      glDeleteFramebuffers( 1, &shadowFBO );
   if( depthTex != 0 )
      glDeleteTextures( 1, &depthTex );
   shadowFBO = 0;
   depthTex = 0;
   shadowMappingIsInitialized = false;
   glDisable( GL_POLYGON_OFFSET_FILL );
   glPolygonOffset( 0, 0 );
}

// ---- Base: picking look-ups ---------------------------------------------------------------

void NyraGLRendererBase::readPickPixel( unsigned int x, unsigned int y, GLubyte pixel[3] )
{
   // The pixel starts black, so a rejected position returns 0,0,0.
   pixel[0] = pixel[1] = pixel[2] = 0;
   GLint viewport[4] = {};
   glGetIntegerv( GL_VIEWPORT, viewport );
   // Window y runs down from the top, while GL rows run up from the bottom. With a viewport 600
   // high, y = 0 reads row 599, and y = 600 gives -1, which is rejected. The viewport's origin is
   // not added.
   const long long row = static_cast< long long >( viewport[3] ) - 1 - static_cast< long long >( y );
   if( row < 0 || x > static_cast< unsigned int >( INT32_MAX ) )
      return; // outside the framebuffer: nothing is read
   glReadBuffer( GL_BACK );
   // Alignment 1 makes glReadPixels write exactly three bytes for one RGB pixel into the
   // three-byte array.
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( static_cast< GLint >( x ), static_cast< GLint >( row ), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel );
}

WO* NyraGLRendererBase::findLastSelectedWO( unsigned int x, unsigned int y, const Camera&, const WorldContainer& wList )
{
   GLubyte pixel[3];
   // Reads the colour the selection frame left at the pixel. The GUI list is searched before the
   // world, so a GUI object with that colour wins.
   readPickPixel( x, y, pixel );
   for( size_t i = 0; i < wList.sizeGUIList(); ++i )
      if( WO* hit = matchWOAgainstPixelColor( wList.atGUIList( i ), pixel[0], pixel[1], pixel[2] ) )
         return hit;
   for( size_t i = 0; i < wList.size(); ++i )
      if( WO* hit = matchWOAgainstPixelColor( wList.at( i ), pixel[0], pixel[1], pixel[2] ) )
         return hit;
   return nullptr;
}

WO* NyraGLRendererBase::findLastSelectedWO( const SDL_MouseMotionEvent& e, const Camera& cam,
                                            const WorldContainer& wList )
{
   return findLastSelectedWO( static_cast< unsigned int >( e.x ), static_cast< unsigned int >( e.y ), cam, wList );
}

WO* NyraGLRendererBase::matchWOAgainstPixelColor( WO* wo, GLubyte red, GLubyte green, GLubyte blue )
{
   // Searches depth-first: the object is tested before its children, and the first match is
   // returned.
   if( wo == nullptr )
      return nullptr;
   GLubyte r = 0, g = 0, b = 0;
   wo->convertIDtoUniqueColor( r, g, b );
   if( r == red && g == green && b == blue )
      return wo;
   for( WO* child : wo->getChildren() )
      if( WO* hit = matchWOAgainstPixelColor( child, red, green, blue ) )
         return hit;
   return nullptr;
}

bool NyraGLRendererBase::findLastSelectedCoordinate( unsigned int x, unsigned int y, const Camera& cam,
                                                     Vector& outFoundCoord )
{
   // Unprojects the depth stored at the pixel back into world space through the camera's view,
   // projection and viewport.
   const Mat4 view = cam.getCameraViewMatrix();
   const Mat4 proj = cam.getCameraProjectionMatrix();
   const auto& cvp = cam.getCameraViewport();
   const int viewport[4] = { cvp.getX(), cvp.getY(), static_cast< int >( cvp.getWidth() ),
                             static_cast< int >( cvp.getHeight() ) };
   const float winX = static_cast< float >( x );
   const float winY = static_cast< float >( static_cast< long long >( viewport[3] ) - 1 - static_cast< long long >( y ) );
   // winZ starts at 1 and is replaced by the depth read at the pixel. Where nothing was drawn, it
   // holds the cleared depth.
   GLfloat winZ = 1.0f;
   glReadBuffer( GL_BACK );
   glReadPixels( static_cast< GLint >( x ), static_cast< GLint >( winY ), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &winZ );
   float ox = 0, oy = 0, oz = 0;
   // nyraGluUnProject fails when the projection-view product cannot be inverted. The out vector is
   // left untouched in that case.
   if( !nyraGluUnProject( winX, winY, winZ, view.getPtr(), proj.getPtr(), viewport, &ox, &oy, &oz ) )
   {
      std::cout << NYRA_FILE_LINE_STR << " Failed to invert PROJECTION-VIEW matrix within nyraGluUnProject...\n";
      return false;
   }
   outFoundCoord = Vector( ox, oy, oz );
   return true;
}

std::pair< ModelMesh*, int > NyraGLRendererBase::findLastSelectedModelMesh( unsigned int x, unsigned int y,
                                                                             Camera& cam, WO* lastSelectedWO )
{
   // Without a model or meshes, no pass is drawn and {nullptr, -1} is returned.
   if( lastSelectedWO == nullptr || lastSelectedWO->getModel() == nullptr )
      return { nullptr, -1 };
   Model* model = lastSelectedWO->getModel();
   ModelDataShared* mds = model->getModelDataShared();
   if( mds == nullptr || mds->getModelMeshes().empty() )
      return { nullptr, -1 };
   const std::vector< ModelMesh* >& meshes = mds->getModelMeshes();

   // Multisampling stays off from here until return, covering both the draw and the read-back.
   ScopedMultisampleOff noMultisample;
   setUpSingleCamera( cam, true );
   printOpenGLErrors( 70, nullptr, NYRA_FILE_LINE_STR );
   // Draws a fresh frame holding only the chosen object, each mesh in its index colour. This
   // overwrites the selection frame, so callers must read what they need from it first.
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   if( hasMatrixStacks() )
      glMatrixMode( GL_MODELVIEW );
   // When frustum culling is on and the object is outside the frustum, nothing is drawn and the
   // colour loop below finds no match.
   if( !ManagerOpenGLState::enableFrustumCulling || lastSelectedWO->isInViewingFrustum( cam.getNyraGeometryFrustum() ) )
   {
      const Mat4 modelMatrix = model->getModelMatrix();
      // The normal matrix is the camera view times the model's display matrix, and it is passed to
      // each mesh's selection drawing.
      const Mat4 normalMatrix = cam.getCameraViewMatrix() * model->getDisplayMatrix();
      // Below 3.2 a mesh draws under the fixed-function model-view: the model
      // matrix goes onto the stack, as the model's own selection drawing does.
      const bool legacy = !onShaderPath();
      if( legacy )
      {
         glMatrixMode( GL_MODELVIEW );
         glPushMatrix();
         glMultMatrixf( modelMatrix.getPtr() );
         // Lighting, texturing, fog and blending would change the flat index colours read back
         // below.
         glDisable( GL_LIGHTING );
         glDisable( GL_TEXTURE_2D );
         glDisable( GL_FOG );
         glDisable( GL_BLEND );
      }
      for( size_t i = 0; i < meshes.size(); ++i )
      {
         GLubyte r = 0, g = 0, b = 0;
         // Mesh i draws in the colour of its index, so the colour read back names the mesh: 0,0,2
         // means mesh 2.
         convertModelMeshIdxToUniqueColor( static_cast< unsigned int >( i ), r, g, b );
         meshes[i]->renderSelection( modelMatrix, normalMatrix, cam, r, g, b );
      }
      if( legacy )
         glPopMatrix();
   }
   // Flushes the drawing before the pixel is read back.
   glFlush();

   GLubyte pixel[3];
   readPickPixel( x, y, pixel );
   // Reruns the same index-to-colour mapping against the pixel. The first index whose colour
   // matches is returned with its mesh.
   for( size_t i = 0; i < meshes.size(); ++i )
   {
      GLubyte r = 0, g = 0, b = 0;
      convertModelMeshIdxToUniqueColor( static_cast< unsigned int >( i ), r, g, b );
      if( r == pixel[0] && g == pixel[1] && b == pixel[2] )
         return { meshes[i], static_cast< int >( i ) };
   }
   std::cout << "WARNING: " << NYRA_FILE_LINE_STR
             << ": Meshes were found but not selected... But not found in matching loop\n";
   return { nullptr, -1 };
}

// ---- Renderer: creation, frames, stereo, split stereo ----------------------------------------

NyraGLRenderer* NyraGLRenderer::New()
{
   // Creation takes two steps: onCreate runs once the object is fully a NyraGLRenderer, because a
   // virtual call made during base construction would not reach this override.
   auto* r = new NyraGLRenderer();
   r->onCreate();
   return r;
}

NyraGLRenderer::NyraGLRenderer()
{
   // Both stereo settings come from the environment configuration, and text strtof cannot read
   // becomes 0. Only a negative plane distance falls back to half of GL_CLIPPING_PLANE.
   eyeSeparationDistanceInCM = configFloat( "stereoseperation" );
   stereoscopicProjectionPlaneDistance = configFloat( "stereoplane" );
   if( stereoscopicProjectionPlaneDistance < 0 )
      stereoscopicProjectionPlaneDistance = ManagerOpenGLState::GL_CLIPPING_PLANE / 2.0f;
}

NyraGLRenderer::~NyraGLRenderer()
{
   // Each pointer is null when onCreate made no split-stereo targets, and deleting a null pointer
   // does nothing.
   delete leftOrBottomStereoFBO;
   leftOrBottomStereoFBO = nullptr;
   delete leftOrBottomStereoQuad;
   leftOrBottomStereoQuad = nullptr;
   delete rightOrTopStereoFBO;
   rightOrTopStereoFBO = nullptr;
   delete rightOrTopStereoQuad;
   rightOrTopStereoQuad = nullptr;
   // Shadow resources are freed last. On a fixed-function context, freeShadowMapMemory returns at
   // once.
   freeShadowMapMemory();
}

void NyraGLRenderer::onCreate()
{
   const bool horizontal = ManagerWindowing::usingStereoscopicRenderingSplitHorizontally();
   const bool vertical = ManagerWindowing::usingStereoscopicRenderingSplitVertically();
   // Only the side-by-side and over-under modes need offscreen targets. Quad-buffered stereo and
   // mono return here with all four pointers null.
   if( !horizontal && !vertical )
      return;
   const auto w = static_cast< unsigned int >( ManagerWindowing::getWindowWidth() );
   const auto h = static_cast< unsigned int >( ManagerWindowing::getWindowHeight() );
   // Creates one window-sized offscreen target per eye. Each eye renders into its own target, and
   // both are later drawn as textured quads into the window.
   leftOrBottomStereoFBO = NyraFrameBufferObject::New( w, h, 1, true, false, false, false, 16 );
   rightOrTopStereoFBO = NyraFrameBufferObject::New( w, h, 1, true, false, false, false, 16 );
   // In a horizontal split each quad is half the unit width and full height; in a vertical split
   // it is full width and half height.
   const float qw = horizontal ? 0.5f : 1.0f;
   const float qh = horizontal ? 1.0f : 0.5f;
   leftOrBottomStereoQuad = IndexedGeometryQuad::New( QuadOrientation::qoXY, qw, qh, Vector( 1, 1, 1 ), true, false, false );
   rightOrTopStereoQuad = IndexedGeometryQuad::New( QuadOrientation::qoXY, qw, qh, Vector( 1, 1, 1 ), true, false, false );
   std::cout << "Initialized Stereoscopic Frame Buffers...\n";
}

void NyraGLRenderer::render( Camera& cam, WorldContainer& wList )
{
   printOpenGLErrors( 808080, nullptr, NYRA_FILE_LINE_STR );
   // Split modes render each eye into a framebuffer object, plain stereo renders into the left and
   // right back buffers, and otherwise one view is drawn. The window swaps once, after whichever
   // ran.
   if( ManagerWindowing::usingStereoscopicRendering() )
   {
      if( ManagerWindowing::usingStereoscopicRenderingSplitHorizontally() ||
          ManagerWindowing::usingStereoscopicRenderingSplitVertically() )
         renderSplit( cam, wList );
      else
         renderStereo( cam, wList );
   }
   else
      renderSingular( cam, wList );
   SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
}

void NyraGLRenderer::renderSingular( Camera& cam, WorldContainer& wList )
{
   setUpSingleCamera( cam, true );
   printOpenGLErrors( 70, nullptr, NYRA_FILE_LINE_STR );
   renderScene( cam, wList, true );
}

void NyraGLRenderer::renderScene( const Camera& cam, WorldContainer& wList,
                                  bool clearColorDepthStencilBuffersPriorToRender )
{
   if( clearColorDepthStencilBuffersPriorToRender )
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   // Model-view mode is selected only on compatibility contexts, where the fixed-function stacks
   // exist alongside shaders.
   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      glMatrixMode( GL_MODELVIEW );
   ManagerLight::synchronizeLights( cam );
   wList.update( cam );
   if( Axes::isVisible )
      Axes::showAxes( cam );
   // The shadow map is built after the world update and before the world draws, so the scene pass
   // samples a depth map of this frame.
   if( IsUsingShadowMapping )
      generateShadowMap( cam, wList );
   wList.renderWorld( cam );
   // The camera draws itself (its box, its joint); the hook is not const.
   const_cast< Camera& >( cam ).render( cam );
   // The GUI is drawn after the world and the camera, so it lies on top.
   wList.renderGUI( cam );
   glFlush();
   // Captures read the back buffer after the flush and before render swaps it.
   performPendingCaptures();
}

NyraGLRenderer::EyeFrustum NyraGLRenderer::stereoEyeFrustum( bool righthand, float horizontalFOVDeg,
                                                             float verticalFOVDeg, float Near, float Z, float A )
{
   // w and h are the view's width and height on the plane at distance Z, and s scales them back to
   // the near plane. For example, Z = 10, a 90° horizontal field, Near = 1 and A = 2 give w = 20
   // and s = 0.1. The right eye then gets left -1.1 and right 0.9, and the left eye -0.9 and 1.1.
   const float w = 2.0f * Z * std::tan( horizontalFOVDeg * DEGtoRAD / 2.0f );
   const float h = 2.0f * Z * std::tan( verticalFOVDeg * DEGtoRAD / 2.0f );
   const float s = Near / Z;
   EyeFrustum e{};
   // Each eye's frustum is skewed by half the separation, so the two views meet on the plane at Z,
   // where the images have no parallax.
   if( righthand )
   {
      e.left = -( w / 2 + A / 2 ) * s;
      e.right = ( w / 2 - A / 2 ) * s;
   }
   else
   {
      e.left = -( w / 2 - A / 2 ) * s;
      e.right = ( w / 2 + A / 2 ) * s;
   }
   e.bottom = -( h / 2 ) * s;
   e.top = ( h / 2 ) * s;
   return e;
}

void NyraGLRenderer::setUpStereoCamera( float left, float right, float bottom, float top, float Near, float Far,
                                        bool righthandCamera, float eyeSeperationDist, Camera& cam )
{
   // Each move is relative to the camera's current position: the right eye moves A against the eye
   // axis, then the left eye moves 2A along it. With A = 6.5, the right eye sits 6.5 right of
   // centre and the left eye 6.5 left of it. The caller's final move of -A returns the camera, so
   // the right eye must be drawn first.
   cam.update();
   const Vector d = eyeAxis( cam );
   if( righthandCamera )
      cam.moveRelative( d * -eyeSeperationDist );
   else
      cam.moveRelative( d * ( 2.0f * eyeSeperationDist ) );
   cam.updateFrustumNormals();
   cam.updateViewMatrix();
   // Builds the same off-axis projection that glFrustum loads, for the uniform block, because core
   // contexts have no glFrustum.
   const Mat4 projection = frustumMatrix( left, right, bottom, top, Near, Far );
   // On compatibility contexts of 3.2 or later, both the stack and the block are filled.
   if( hasMatrixStacks() )
   {
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glFrustum( left, right, bottom, top, Near, Far );
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
      glMultMatrixf( cam.getCameraViewMatrix().getPtr() );
   }
   // The shader path reads the eye's matrices from the block.
   if( onShaderPath() )
      sendCameraTransforms( cam.getCameraViewMatrix(), projection, 0 );
   ManagerLight::syncLightPositionsFromWOToOpenGL();
}

void NyraGLRenderer::renderStereo( Camera& cam, WorldContainer& wList )
{
   // Quad-buffered stereo gives each eye its own back buffer. The right eye goes first, because
   // the moves in setUpStereoCamera assume that order.
   renderEye( cam, wList, true, GL_BACK_RIGHT, nullptr );
   renderEye( cam, wList, false, GL_BACK_LEFT, nullptr );
   // Undoes the net offset of the two eye moves, -A + 2A, so the camera ends where the frame
   // began.
   cam.moveRelative( eyeAxis( cam ) * -eyeSeparationDistanceInCM );
}

void NyraGLRenderer::renderSplit( Camera& cam, WorldContainer& wList )
{
   // Uses the same eye order into the two framebuffer objects; the right eye goes to the right or
   // top target.
   renderEye( cam, wList, true, GL_NONE, rightOrTopStereoFBO );
   renderEye( cam, wList, false, GL_NONE, leftOrBottomStereoFBO );
   cam.moveRelative( eyeAxis( cam ) * -eyeSeparationDistanceInCM );
   // Once the camera is restored, both eye textures are drawn into the window's halves.
   if( ManagerWindowing::usingStereoscopicRenderingSplitHorizontally() )
      renderSplitHorizontally( cam );
   else if( ManagerWindowing::usingStereoscopicRenderingSplitVertically() )
      renderSplitVertically( cam );
}

void NyraGLRenderer::renderEye( Camera& cam, WorldContainer& wList, bool rightEye, GLenum drawBuffer,
                                NyraFrameBufferObject* target )
{
   // Each eye uses the camera's own near plane, fields of view and far plane, plus the configured
   // plane distance and eye separation.
   const float n = cam.getCameraNearClippingPlaneDistance();
   const float A = eyeSeparationDistanceInCM;
   const EyeFrustum e = stereoEyeFrustum( rightEye, cam.getCameraHorizontalFOVDeg(), cam.getCameraVerticalFOVDeg(), n,
                                          stereoscopicProjectionPlaneDistance, A );
   setUpStereoCamera( e.left, e.right, e.bottom, e.top, n, cam.getCameraFarClippingPlaneDistance(), rightEye, A, cam );
   // GL_NONE means the current draw buffer is kept; split mode draws through the target instead.
   if( drawBuffer != GL_NONE )
      glDrawBuffer( drawBuffer );
   if( target )
      target->bind();
   renderScene( cam, wList, true );
   if( target )
      target->unbind( true );
}

void NyraGLRenderer::renderSplitHorizontally( Camera& )
{
   // With matrix stacks, the second translation adds to the first. The left eye's quad is placed
   // at (0.25, 0.5) and the right eye's at (0.75, 0.5) in the unit window space.
   renderSplitQuads( Vector( 0.25f, 0.5f, 0 ), Vector( 0.5f, 0, 0 ) );
}

void NyraGLRenderer::renderSplitVertically( Camera& )
{
   // Likewise, the bottom quad is placed at (0.5, 0.25) and the top quad at (0.5, 0.75).
   renderSplitQuads( Vector( 0.5f, 0.25f, 0 ), Vector( 0, 0.5f, 0 ) );
}

void NyraGLRenderer::renderSplitQuads( const Vector& firstOffset, const Vector& secondOffset )
{
   // Without the targets and quads made in onCreate, nothing is drawn.
   if( !leftOrBottomStereoFBO || !rightOrTopStereoFBO || !leftOrBottomStereoQuad || !rightOrTopStereoQuad )
      return;
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   const bool stacks = hasMatrixStacks();
   if( stacks )
   {
      glMatrixMode( GL_PROJECTION );
      glPushMatrix();
      glLoadIdentity();
      // A 0..1 orthographic projection maps the window to the unit square in which the split
      // offsets are given. Both stacks are pushed here and popped at the end, so the caller's
      // matrices come back unchanged.
      nyraGluOrtho2D( 0, 1, 0, 1 );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glLoadIdentity();
   }
   // Each material wraps the target's texture without owning it: the target keeps rendering into it.
   {
      ModelMeshSkin skin( leftOrBottomStereoFBO->generateTexFromFBO() );
      skin.setColor4f( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
      skin.setMeshShadingType( mstSMOOTH );
      skin.bind( nullptr );
      if( stacks )
      {
         glTranslatef( firstOffset.x, firstOffset.y, firstOffset.z );
         glDisable( GL_LIGHTING );
         glDisable( GL_STENCIL_TEST );
         glEnable( GL_TEXTURE_2D );
      }
      // Blending is off so each eye image replaces what lies beneath it instead of mixing with it.
      glDisable( GL_BLEND );
      leftOrBottomStereoQuad->render();
      skin.unbind();
   }
   {
      ModelMeshSkin skin( rightOrTopStereoFBO->generateTexFromFBO() );
      skin.setColor4f( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
      skin.setMeshShadingType( mstSMOOTH );
      skin.bind( nullptr );
      if( stacks )
         glTranslatef( secondOffset.x, secondOffset.y, secondOffset.z );
      rightOrTopStereoQuad->render();
      skin.unbind();
   }
   if( stacks )
   {
      glMatrixMode( GL_PROJECTION );
      glPopMatrix();
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
}

// ---- Renderer: selection frame ---------------------------------------------------------------

void NyraGLRenderer::renderSelection( Camera& cam, WorldContainer& wList, SelectionQueryResult& queryResult,
                                      unsigned int pixelX, unsigned int pixelY )
{
   printOpenGLErrors( 808080, nullptr, NYRA_FILE_LINE_STR );
   // The selection frame is drawn first and the object is read from it. The clicked coordinate is
   // read next from the same frame's depth, before findLastSelectedModelMesh clears and redraws
   // the buffers.
   renderSelectionSingular( cam, wList );
   WO* lastSelectedWO = findLastSelectedWO( pixelX, pixelY, cam, wList );
   Vector coord( 0, 0, 0 );
   findLastSelectedCoordinate( pixelX, pixelY, cam, coord );
   // When no object is at the pixel, the query result is left as it was.
   if( lastSelectedWO == nullptr )
      return;
   const auto [mesh, index] = findLastSelectedModelMesh( pixelX, pixelY, cam, lastSelectedWO );
   queryResult = SelectionQueryResult( lastSelectedWO, mesh, index, pixelX, pixelY, coord );
}

void NyraGLRenderer::renderSelectionSingular( Camera& cam, WorldContainer& wList )
{
   setUpSingleCamera( cam, true );
   printOpenGLErrors( 70, nullptr, NYRA_FILE_LINE_STR );
   renderSelectionScene( cam, wList, true );
}

void NyraGLRenderer::renderSelectionScene( const Camera& cam, WorldContainer& wList,
                                           bool clearColorDepthStencilBuffersPriorToRender )
{
   // Multisampling stays off for the whole selection frame, so ID colours reach the buffer
   // unblended.
   ScopedMultisampleOff noMultisample;
   if( clearColorDepthStencilBuffersPriorToRender )
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      glMatrixMode( GL_MODELVIEW );
   ManagerLight::synchronizeLights( cam );
   wList.update( cam );
   // Only selection drawing runs here: no axes, no shadow map, no separate renderGUI call and no
   // swap. The frame stays in the back buffer for the pixel reads.
   wList.renderWorldSelection( cam );
   const_cast< Camera& >( cam ).renderSelection( cam );
   glFlush();
   performPendingCaptures();
}

} // namespace Nyra
