/*
 * Draws a mesh as an impostor. generateTexture moves the parent model so the mesh sits at the
 * origin, aims the camera at it from the same relative place, renders only the mesh into
 * billboardTex through the shared render target, then restores the pose. render builds a
 * camera-facing frame every draw, stores it as the generation frame on the first draw after a new
 * picture, and draws the quad with the texture. updateTextureRotation compares the two frames. The
 * LOD slots drive it: a full update makes a picture, while a plain update only refreshes the turn.
 */
#include "MMLODBillboard.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include "Camera.h"
#include "GLSLShader.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerLight.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "Mat4.h"
#include "Model.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshSkin.h"
#include "NyraFBOUserSpecifiedRenderTarget.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"

// Index
//   Construction
//   Level-of-detail slots
//   Drawing the impostor
//   Making the picture

namespace Nyra
{

namespace
{

// Wraps one of the 16-float arrays kept here as a Mat4.
Mat4 toMat4( const float* m16 )
{
   Mat4 m;
   m.set( m16 );
   return m;
}

// The 3 x 3 part of m in a 4 x 4 matrix whose fourth row and column are (0, 0, 0, 1).
Mat4 upperLeft3x3( const float* m16 )
{
   Mat4 m;
   // The index col * 4 + row reads column-major storage, so entry 9 is column 2, row 1; entries 12
   // to 14 (translation) are not copied.
   for( int col = 0; col < 3; ++col )
      for( int row = 0; row < 3; ++row )
         m[col * 4 + row] = m16[col * 4 + row];
   return m;
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

MMLODBillboard::MMLODBillboard( ModelMesh* mesh, Camera** camera, NyraFBOUserSpecifiedRenderTarget* target )
   : ModelMeshLOD( mesh ), camera( camera ), fboTarget( target )
{
   // A 1 x 1 texture to start with; generateTexture resizes its storage to the picture size before
   // rendering into it.
   billboardTex =
      ManagerTex::loadDynamicTex( GL_TEXTURE_2D, 0, 1, 1, GL_RGBA, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
   // Clamping keeps samples at the quad's border from wrapping round to the opposite edge of the
   // picture.
   billboardTex.setWrapS( GL_CLAMP_TO_EDGE );
   billboardTex.setWrapT( GL_CLAMP_TO_EDGE );
   // A 10 x 10 quad in the XY plane; generateTexture resizes it to the mesh's extent.
   quad = IndexedGeometryQuad::New( qoXY, 10, 10, Vector( 1, 1, 1 ), true, false, false );
   const std::string dir = ManagerEnvironmentConfiguration::getSMM() + "/shaders/";
   // The shader may come back null; render and generateTexture both check for that.
   billboardShader = ManagerShader::loadShader( dir + "discardTextureCoordsOutsideRange.vert",
                                                dir + "discardTextureCoordsOutsideRange.frag", "", GL_TRIANGLES,
                                                GL_TRIANGLE_STRIP, 3 );
}

MMLODBillboard::~MMLODBillboard()
{
   // Assigning an empty share releases this billboard's hold on the texture data before the quad
   // and the shader are deleted.
   billboardTex = Tex( std::shared_ptr< TexDataShared >() );
   delete quad;
   quad = nullptr;
   delete billboardShader;
   billboardShader = nullptr;
}

// ---- Level-of-detail slots ---------------------------------------------------------------

void MMLODBillboard::onUpdateLOD()
{
   // Only the turn is refreshed; the picture stays as it is until a full update.
   updateTextureRotation();
}

void MMLODBillboard::onFullUpdateLOD()
{
   // generateTexture only sets the flag for the generation frame; the frame itself is copied on
   // the next render, so the turn computed here still uses the stored frames.
   generateTexture();
   updateTextureRotation();
}

ModelMeshLOD* MMLODBillboard::cloneMe() const
{
   // The copy shares the mesh, the camera pointer and the target, but builds its own texture, quad
   // and shader, and its flags and matrices start at their defaults.
   return new MMLODBillboard( mesh, camera, fboTarget );
}

void MMLODBillboard::updateTextureRotation()
{
   // The current billboard frame expressed in the one the picture was made in
   // (G^T C): a turn within the texture plane, whatever the viewing direction.
   const Mat4 R = upperLeft3x3( generationBillboardMatrix ).transpose4x4() * upperLeft3x3( billboardMatrix );
   // Turning about (0.5, 0.5) keeps the texture centre in place: a quarter turn sending (x, y) to
   // (-y, x) maps (1, 0.5) to (0.5, 1) and leaves (0.5, 0.5) where it is.
   const Mat4 t = Mat4::translateIdentityMat( Vector( 0.5f, 0.5f, 0 ) ) * R *
                  Mat4::translateIdentityMat( Vector( -0.5f, -0.5f, 0 ) );
   std::copy( t.getPtr(), t.getPtr() + 16, textureRotationMatrix );
}

float* MMLODBillboard::getTransformedVertices()
{
   const Mat4 B = toMat4( billboardMatrix );
   const float* v = quad->getVertices();
   // Corner i is written to out[3 * i] through out[3 * i + 2]; the array comes from new[].
   auto* out = new float[12];
   for( int i = 0; i < 4; ++i )
   {
      const Vector p = B * Vector( v[3 * i], v[3 * i + 1], v[3 * i + 2] );
      out[3 * i] = p.x;
      out[3 * i + 1] = p.y;
      out[3 * i + 2] = p.z;
   }
   return out;
}

void MMLODBillboard::incrementSizeOfTextureAndScale( const Vector& d )
{
   quad->setScaleOfSize( quad->getSizeScale() + d );
   quad->setScaleOfTexture( quad->getTextureScale() + d );
}

void MMLODBillboard::textureSizeFor( const Vector& lxlySS, unsigned int& outWidth, unsigned int& outHeight )
{
   // Rounded to nearest from the absolute extent: an on-screen size of (-63.6, 12.4) gives 64 x
   // 12, and any extent under 0.5 gives 0, which generateTexture refuses.
   outWidth = static_cast< unsigned int >( std::fabs( lxlySS.x ) + 0.5f );
   outHeight = static_cast< unsigned int >( std::fabs( lxlySS.y ) + 0.5f );
}

// ---- Drawing the impostor ----------------------------------------------------------------

void MMLODBillboard::render( const Camera& )
{
   // camera points to the current camera pointer, so a change of camera is followed without
   // telling this object; the argument is ignored.
   Camera* cam = camera ? *camera : nullptr;
   // The client-side fixed-function calls below are not available in a core profile, so nothing is
   // drawn there.
   if( cam == nullptr || mesh == nullptr || mesh->getParentModel() == nullptr ||
       ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glEnable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_MODELVIEW );

   const Vector p = mesh->getCurrentPositionGlobal() + centerOffsetFromMesh;
   const Vector look = ( cam->getPosition() - p ).normalizeMe();
   // side is perpendicular to both the camera's viewing direction and look, and up = look x side,
   // so the frame is orthogonal with look as the quad's normal.
   const Vector side = cam->getNormalDirection().crossProduct( look ).normalizeMe();
   const Vector up = look.crossProduct( side );
   const Mat4 B( side, up, look );
   std::copy( B.getPtr(), B.getPtr() + 16, billboardMatrix );
   // The first draw after a new picture records its frame as the generation frame, which
   // updateTextureRotation then compares against.
   if( CopyBillboardMatrixOnNextRender )
   {
      std::copy( billboardMatrix, billboardMatrix + 16, generationBillboardMatrix );
      CopyBillboardMatrixOnNextRender = false;
   }

   glPushMatrix();
   // The translations add to the modelview in force at the call: first the mesh's offset from its
   // parent model, then the picture's centre offset.
   const Vector offset = mesh->getCurrentOffsetFromParentModel();
   glTranslatef( offset.x, offset.y, offset.z );
   glTranslatef( centerOffsetFromMesh.x, centerOffsetFromMesh.y, centerOffsetFromMesh.z );
   // With UseTextureFace the quad is drawn once more, turned by textureRotationMatrix rather than
   // the billboard frame, before the billboard texture is bound here.
   if( UseTextureFace )
   {
      glPushMatrix();
      glMultMatrixf( textureRotationMatrix );
      glColor3f( 1, 1, 1 );
      quad->render();
      glPopMatrix();
   }
   glMultMatrixf( billboardMatrix );
   glColor3ub( 255, 255, 255 );
   // The texture matrix carries the turn only when UseTextureRotation is on; otherwise it is a
   // default Mat4.
   billboardTex.setTexMatrix( UseTextureRotation ? toMat4( textureRotationMatrix ) : Mat4() );
   billboardTex.bind();
   if( billboardShader )
      billboardShader->bind();
   quad->render();
   if( billboardShader )
      billboardShader->unbind();
   billboardTex.unbind();
   glPopMatrix();
}

// ---- Making the picture ------------------------------------------------------------------

void MMLODBillboard::generateTexture()
{
   Camera* cam = camera ? *camera : nullptr;
   Model* parent = mesh ? mesh->getParentModel() : nullptr;
   // The checks run in this order, so only the first missing item is reported, and nothing has
   // been changed when the method returns.
   const char* missing = fboTarget == nullptr      ? "render target"
                         : billboardShader == nullptr ? "shader"
                         : cam == nullptr             ? "camera"
                         : parent == nullptr          ? "mesh with a parent model"
                         : ManagerOpenGLState::isGLContextProfileCore() ? "compatibility context"
                                                                        : nullptr;
   if( missing != nullptr )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": MMLODBillboard has no " << missing
                << "; the impostor keeps its previous picture...\n";
      return;
   }

   // Place the mesh's centre at the origin and the camera where it sees the
   // mesh from the same relative place.
   const Mat4 camOrientation = cam->getDisplayMatrix();
   // Every exit after the pose changes below must call restorePose, which puts back the camera's
   // orientation and position and the parent's position, then refreshes the camera.
   const Vector camPos = cam->getPosition();
   const Vector parentPos = parent->getPosition();
   const Vector rel = camPos - mesh->getCurrentPositionGlobal();
   // With the parent at minus the mesh's original offset, the mesh lands at the origin; rel keeps
   // the camera where it stood relative to the mesh. A camera at (10, 0, 0) and a mesh at (4, 0,
   // 0) give a camera at (6, 0, 0).
   parent->setPosition( Vector( 0, 0, 0 ) - mesh->getOriginalOffsetFromParentModel() );
   cam->setPosition( rel );
   auto restorePose = [&] {
      cam->setDisplayMatrix( camOrientation );
      cam->setPosition( camPos );
      parent->setPosition( parentPos );
      cam->updateAllMatriciesAndFrustumInfo();
   };

   const Vector meshPosWS = mesh->getCurrentPositionGlobal();
   // The camera is aimed first at the mesh position to find the bounding box centre from here,
   // then re-aimed at that centre so the picture is centred on the box.
   cam->setCameraLookAtPoint( meshPosWS );
   cam->updateViewMatrix();
   Vector bbCenterWS;
   mesh->getBillboardLxLyInWorldSpace( cam, &bbCenterWS );
   cam->setCameraLookAtPoint( bbCenterWS );
   cam->updateViewMatrix();
   std::cout << "Setting camera to look at meshPosWS " << meshPosWS << "...\n"
             << "Now Setting camera to look at bbBBoxCenterWS " << bbCenterWS << "...\n";

   // The extent is measured again from the re-aimed view.
   const Vector lxlyWS = mesh->getBillboardLxLyInWorldSpace( cam, &bbCenterWS );
   float w = 0;
   Vector ssCenter;
   Vector lxlySS = mesh->getBillboardLxLyInScreenSpace( cam, nullptr, &w, &ssCenter );

   // The world extent is split into a direction and a length, the direction is taken into the
   // camera's frame and then scaled back, and its y and z sizes become the quad's size; a length
   // under 0.00001 gives zero size.
   const float m = lxlyWS.length();
   const Vector d = m < 0.00001f ? Vector( 0, 0, 0 ) : lxlyWS / m;
   const Vector dCam = cam->getModel()->transformVecThroughInverseOfCurrentDisplayMatrix( d ) * m;
   const Vector scale( std::fabs( dCam.y ), std::fabs( dCam.z ), 1 );
   std::cout << "Scale Vec is " << scale << "...\n";

   unsigned int width = 0, height = 0;
   textureSizeFor( lxlySS, width, height );
   std::cout << "bbLxLySS is (PRIOR to viewport resize) : " << lxlySS << "\n"
             << "Setting Texture size to: " << width << ", " << height << "...\n";
   // A texture with no pixels cannot be rendered into, so the pose is restored and the old picture
   // kept.
   if( width == 0 || height == 0 )
   {
      restorePose();
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR
                << ": MMLODBillboard's mesh has no size on screen; the impostor keeps its previous picture...\n";
      return;
   }

   // The whole viewport is saved because setSize changes it below; it goes back after the render.
   const CameraViewport viewportBefore = cam->getCameraViewportCopy();
   cam->update();
   cam->updateFrustumNormals();
   cam->updateViewMatrix();
   cam->updateProjectionMatrixUsingPerspectiveProjection();
   cam->getCameraViewport().setSize( width, height );

   // The texture storage takes the picture size before it is attached as the render target.
   billboardTex.getTexDataShared()->setTextureDimensions( width, height );
   // The clear colour is saved, then set to transparent black so pixels outside the mesh have zero
   // alpha, and restored once the target is unbound.
   GLfloat clearBefore[4] = {};
   glGetFloatv( GL_COLOR_CLEAR_VALUE, clearBefore );
   fboTarget->setRenderTarget( billboardTex.getGLTex(), width, height, true, false );
   fboTarget->bind();
   glClearColor( 0, 0, 0, 0 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );

   int vp[4] = {};
   cam->getCameraViewport().getGLViewportDataIntoArrayForGL( vp );
   glViewport( vp[0], vp[1], vp[2], vp[3] );
   // The screen extent is measured again against the resized viewport, so the pick region matches
   // the picture's pixels.
   lxlySS = mesh->getBillboardLxLyInScreenSpace( cam, nullptr, &w, &ssCenter );
   std::cout << "bbLxLySS (AFTER viewport resize): " << lxlySS << " SS BBox Center " << ssCenter << "\n";
   std::printf( "Viewport info: %d, %d, %d, %d\n", vp[0], vp[1], vp[2], vp[3] );
   std::fflush( stdout );

   // The projection narrowed to the mesh's screen box, so the picture is the mesh.
   const Mat4 pick = nyraGluPickMatrix( ssCenter.x, ssCenter.y, lxlySS.x, lxlySS.y, vp );
   glMatrixMode( GL_PROJECTION );
   glLoadMatrixf( ( pick * cam->getCameraProjectionMatrix() ).getPtr() );
   glMatrixMode( GL_MODELVIEW );
   glLoadMatrixf( cam->getCameraViewMatrix().getPtr() );
   ManagerLight::syncLightPositionsFromWOToOpenGL();
   glMatrixMode( GL_MODELVIEW );
   ManagerLight::synchronizeLights( *cam );
   glEnable( GL_BLEND );

   renderMeshForTextureGeneration( *cam );
   fboTarget->unbind( true );
   glClearColor( clearBefore[0], clearBefore[1], clearBefore[2], clearBefore[3] );

   // The viewport goes back first and then the pose; restorePose ends by recomputing the camera's
   // matrices and frustum.
   cam->setCameraViewport( viewportBefore );
   restorePose();

   // The quad takes the size measured in the camera's frame. The centre offset and the flag let
   // the next render place the new picture and record its frame.
   quad->resize( scale.x, scale.y );
   centerOffsetFromMesh = bbCenterWS - meshPosWS;
   CopyBillboardMatrixOnNextRender = true;
}

void MMLODBillboard::renderMeshForTextureGeneration( const Camera& )
{
   // A mesh without shared data draws nothing, which leaves the cleared, fully transparent
   // picture.
   ModelMeshDataShared* data = mesh->getMeshDataShared();
   if( data == nullptr )
      return;
   glEnable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   const Vector p = mesh->getCurrentPositionGlobal();
   // The global position is taken while the parent is moved, so this is the point the camera was
   // aimed at.
   glTranslatef( p.x, p.y, p.z );
   glColor3ub( 255, 255, 255 );
   ModelMeshSkin& skin = mesh->getSkin();
   skin.bind( nullptr );
   data->render( skin );
   skin.unbind();
   glPopMatrix();
}

} // namespace Nyra
