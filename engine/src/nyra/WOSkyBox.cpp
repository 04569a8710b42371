/*
 * Builds and draws a sky box: a 24-vertex, 36-index cube that is textured from one image split
 * into six strips. MGLSkyBox builds its GL objects first, then fills and uploads the cube, then
 * loads one skin per image. On 3.2+ contexts it uses a VAO and the sky-box shader. On older
 * contexts it uses buffers in VBO render mode, or client arrays otherwise. Each frame WOSkyBox
 * moves the model to the camera and rebuilds the display matrix when the camera's rotation axis
 * changes. The model then draws the cube at the camera's position without writing depth.
 */
#include "WOSkyBox.h"

#include "Camera.h"
#include "GLSLShader.h"
#include "GLSLUniform.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_string.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace Nyra
{

namespace
{
constexpr GLsizeiptr kVertexBytes = 24 * sizeof( VertexListEntry ); // 864
constexpr GLsizeiptr kIndexBytes = 36 * sizeof( unsigned short );    // 72
constexpr float kVMin = 0.001f;
// The distance from a cube's centre to a corner is the half edge times the square root of 3.
const float kSqrt3 = std::sqrt( 3.0f );

// Buffer offsets are passed to GL in pointer form while a buffer is bound.
const GLvoid* bufferOffset( size_t bytes )
{
   return reinterpret_cast< const GLvoid* >( bytes );
}
} // namespace

// ---- MGLSkyBox: construction ----------------------------------------------------------------

MGLSkyBox::MGLSkyBox( WO* parentWO, std::string texture, Camera** cam, float sideLen )
   : MGLSkyBox( parentWO, std::vector< std::string >{ std::move( texture ) }, cam, sideLen )
{
}

MGLSkyBox::MGLSkyBox( WO* parentWO, std::vector< std::string > textures, Camera** cam, float sideLen )
   : MGL( parentWO )
{
   // The GL objects must exist before initStateVariables uploads into them. Without a current
   // context both handles stay 0 and the upload is skipped.
   initGLData();
   initStateVariables( sideLen, cam );
   for( const std::string& path : textures )
      addSkyBoxSkin( path );
}

MGLSkyBox::~MGLSkyBox()
{
   if( nyraHasCurrentGLContext() )
   {
      if( vaoHandle != 0 )
         glDeleteVertexArrays( 1, &vaoHandle );
      // Both buffers are created together, so checking one handle covers both.
      if( VBOVertexListInterleavedData != 0 )
      {
         glDeleteBuffers( 1, &VBOVertexListInterleavedData );
         glDeleteBuffers( 1, &VBOVertexListIndicies );
      }
   }
   // Clearing the functor and the shader prototype ends their lifetime while the object is still
   // being torn down.
   getCamFunc = nullptr;
   skyboxShader.reset();
}

void MGLSkyBox::initGLData()
{
   if( !nyraHasCurrentGLContext() )
      return;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      const std::string& smm = ManagerEnvironmentConfiguration::getSMM();
      skyboxShader.reset(
         ManagerShader::loadShader( smm + "/shaders/skyboxGL4.vert", smm + "/shaders/skyboxGL4.frag", "", 4, 5, 3 ) );
      if( skyboxShader )
      {
         // Uniform order matters: renderGL32 writes the model matrix into the entry at index 1,
         // which is ModelMat.
         skyboxShader->addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, skyboxShader->getHandle() ) );
         skyboxShader->addUniform( new GLSLUniform( "ModelMat", utMAT4, skyboxShader->getHandle() ) );
      }
      else
         std::cout << "ERROR: " << NYRA_FILE_LINE_STR
                   << ": the sky-box program (shaders/skyboxGL4.vert, .frag) could not be built; the sky box draws "
                      "nothing...\n";
      // The VAO records the attribute pointers and the element-buffer binding. Later
      // glBufferSubData calls on the element target rely on that binding.
      glGenVertexArrays( 1, &vaoHandle );
      glBindVertexArray( vaoHandle );
      glGenBuffers( 1, &VBOVertexListInterleavedData );
      glGenBuffers( 1, &VBOVertexListIndicies );
      glBindBuffer( GL_ARRAY_BUFFER, VBOVertexListInterleavedData );
      // Storage is allocated empty here and filled later by updateGPUBuffers, which writes exactly
      // these sizes.
      glBufferData( GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_STATIC_DRAW );
      glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOVertexListIndicies );
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, nullptr, GL_STATIC_DRAW );
      const GLuint pos = ManagerShader::getDefaultAttributeLocationVertexPosition();
      const GLuint tex = ManagerShader::getDefaultAttributeLocationVertexTexCoord();
      glVertexAttribPointer( pos, 3, GL_FLOAT, GL_FALSE, sizeof( VertexListEntry ),
                             bufferOffset( offsetof( VertexListEntry, x ) ) );
      glVertexAttribPointer( tex, 2, GL_FLOAT, GL_FALSE, sizeof( VertexListEntry ),
                             bufferOffset( offsetof( VertexListEntry, u ) ) );
      glEnableVertexAttribArray( pos );
      glEnableVertexAttribArray( tex );
      // The VAO is unbound before the array buffer, so the element binding it recorded is kept.
      glBindVertexArray( 0 );
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
      return;
   }
   // Outside VBO render mode no buffers are made. Both handles stay 0 and drawing uses the
   // client-side arrays.
   if( ManagerModelMultiplicity::getRenderMode() != rhmVBO_VERTEX_BUFFER_OBJECT )
      return;
   printOpenGLErrors( 232, nullptr, NYRA_FILE_LINE_STR );
   glGenBuffers( 1, &VBOVertexListInterleavedData );
   glGenBuffers( 1, &VBOVertexListIndicies );
   glBindBuffer( GL_ARRAY_BUFFER, VBOVertexListInterleavedData );
   glBufferData( GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_STATIC_DRAW );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOVertexListIndicies );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, nullptr, GL_STATIC_DRAW );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   printOpenGLErrors( 233, nullptr, NYRA_FILE_LINE_STR );
}

void MGLSkyBox::initStateVariables( float sideLen, Camera** camHolder )
{
   // Splits u into sixths: face A spans 0 to 1/6, B spans 1/6 to 2/6, and so on, with F ending at
   // 1.
   const float k = 1.0f / 6.0f;
   fAs = 0;
   fAe = fBs = k;
   fBe = fCs = 2 * k;
   fCe = fDs = 3 * k;
   fDe = fEs = 4 * k;
   fEe = fFs = 5 * k;
   fFe = 1;
   // The half edge must be set before the vertices are generated, because setVertex scales by it.
   s = sideLen;
   // Depth writes are turned off so the sky never hides later geometry.
   isUsingDepthMask( false );
   generateInterleavedVBOData();
   updateGPUBuffers();
   // The null check runs after the upload, so a null holder aborts only once the cube is already
   // built.
   if( camHolder == nullptr )
   {
      std::cout << "ERROR: User passed nullptr cam into MGLSkyBox Constructor. " << NYRA_FILE_LINE_STR << "\n"
                << std::flush;
      std::abort();
   }
   cam = camHolder;
}

void MGLSkyBox::setVertex( size_t at, float x, float y, float z, float u, float v, float nx, float ny, float nz )
{
   // Every vertex is opaque white, so the texture alone gives the colour.
   VertexListEntry& e = vertexList[at];
   e.u = u;
   e.v = v;
   e.r = e.g = e.b = e.a = 255;
   e.nx = nx;
   e.ny = ny;
   e.nz = nz;
   e.x = x * s;
   e.y = y * s;
   e.z = z * s;
}

void MGLSkyBox::generateInterleavedVBOData()
{
   // Each face takes 4 vertices and 6 indices. The first argument is the vertex base (0, 4, ...,
   // 20) and the second is the index base (0, 6, ..., 30), which fills all 24 and 36 entries.
   createVBOFaceA( 0, 0 );
   createVBOFaceB( 4, 6 );
   createVBOFaceC( 8, 12 );
   createVBOFaceD( 12, 18 );
   createVBOFaceE( 16, 24 );
   createVBOFaceF( 20, 30 );
}

namespace
{
// Indices of a face: two triangles, either (0 1 2)(0 2 3) around the quad or
// (0 1 2)(1 2 3) as a strip, from vertex base b.
void writeFaceIndices( std::array< unsigned short, 36 >& list, GLubyte b, GLubyte i, bool strip )
{
   const unsigned short v = b;
   const unsigned short quad[6] = { v, static_cast< unsigned short >( v + 1 ), static_cast< unsigned short >( v + 2 ),
                                    v, static_cast< unsigned short >( v + 2 ), static_cast< unsigned short >( v + 3 ) };
   const unsigned short tri[6] = { v,
                                   static_cast< unsigned short >( v + 1 ),
                                   static_cast< unsigned short >( v + 2 ),
                                   static_cast< unsigned short >( v + 1 ),
                                   static_cast< unsigned short >( v + 2 ),
                                   static_cast< unsigned short >( v + 3 ) };
   // Example for face C (base 8, quad): 8 9 10 8 10 11 are written at indices 12 to 17. Face E in
   // strip form gives 16 17 18 17 18 19.
   for( size_t k = 0; k < 6; ++k )
      list[i + k] = strip ? tri[k] : quad[k];
}
} // namespace

void MGLSkyBox::createVBOFaceA( GLubyte v, GLubyte i )
{
   setVertex( v + 0, -1, 1, -1, fAs, kVMin, 0, -1, 0 );
   setVertex( v + 1, 1, 1, -1, fAe, kVMin, 0, -1, 0 );
   setVertex( v + 2, 1, 1, 1, fAe, 1, 0, -1, 0 );
   setVertex( v + 3, -1, 1, 1, fAs, 1, 0, -1, 0 );
   writeFaceIndices( indexList, v, i, false );
}

void MGLSkyBox::createVBOFaceB( GLubyte v, GLubyte i )
{
   setVertex( v + 0, 1, 1, -1, fBs, kVMin, -1, 0, 0 );
   setVertex( v + 1, 1, -1, -1, fBe, kVMin, -1, 0, 0 );
   setVertex( v + 2, 1, -1, 1, fBe, 1, -1, 0, 0 );
   setVertex( v + 3, 1, 1, 1, fBs, 1, -1, 0, 0 );
   writeFaceIndices( indexList, v, i, false );
}

void MGLSkyBox::createVBOFaceC( GLubyte v, GLubyte i )
{
   // Faces C and D start at their strip's end bound, so u runs right to left across them.
   setVertex( v + 0, -1, -1, -1, fCe, kVMin, 0, 1, 0 );
   setVertex( v + 1, 1, -1, -1, fCs, kVMin, 0, 1, 0 );
   setVertex( v + 2, 1, -1, 1, fCs, 1, 0, 1, 0 );
   setVertex( v + 3, -1, -1, 1, fCe, 1, 0, 1, 0 );
   writeFaceIndices( indexList, v, i, false );
}

void MGLSkyBox::createVBOFaceD( GLubyte v, GLubyte i )
{
   setVertex( v + 0, -1, 1, -1, fDe, kVMin, 1, 0, 0 );
   setVertex( v + 1, -1, -1, -1, fDs, kVMin, 1, 0, 0 );
   setVertex( v + 2, -1, -1, 1, fDs, 1, 1, 0, 0 );
   setVertex( v + 3, -1, 1, 1, fDe, 1, 1, 0, 0 );
   writeFaceIndices( indexList, v, i, false );
}

void MGLSkyBox::createVBOFaceE( GLubyte v, GLubyte i )
{
   setVertex( v + 0, 1, 1, -1, fEe, kVMin, 0, 0, 1 );
   setVertex( v + 1, -1, 1, -1, fEe, 1, 0, 0, 1 );
   setVertex( v + 2, 1, -1, -1, fEs, kVMin, 0, 0, 1 );
   setVertex( v + 3, -1, -1, -1, fEs, 1, 0, 0, 1 );
   // Faces E and F list their corners in strip order, so the strip form of the indices is used.
   writeFaceIndices( indexList, v, i, true );
}

void MGLSkyBox::createVBOFaceF( GLubyte v, GLubyte i )
{
   setVertex( v + 0, 1, 1, 1, fFs, kVMin, 0, 0, 1 );
   setVertex( v + 1, -1, 1, 1, fFs, 1, 0, 0, 1 );
   setVertex( v + 2, 1, -1, 1, fFe, kVMin, 0, 0, 1 );
   setVertex( v + 3, -1, -1, 1, fFe, 1, 0, 0, 1 );
   writeFaceIndices( indexList, v, i, true );
}

void MGLSkyBox::updateGPUBuffers()
{
   // With no buffers, as in client-array mode, there is nothing to upload; drawing reads
   // vertexList and indexList directly.
   if( !nyraHasCurrentGLContext() || VBOVertexListInterleavedData == 0 )
      return;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      glBindVertexArray( vaoHandle );
      glBindBuffer( GL_ARRAY_BUFFER, VBOVertexListInterleavedData );
      glBufferSubData( GL_ARRAY_BUFFER, 0, kVertexBytes, vertexList.data() );
      // No element buffer is bound explicitly here, because binding the VAO restores it.
      glBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, kIndexBytes, indexList.data() );
      glBindVertexArray( 0 );
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
      return;
   }
   glBindBuffer( GL_ARRAY_BUFFER, VBOVertexListInterleavedData );
   // The compatibility path re-specifies the whole storage with the data instead of sub-updating
   // it.
   glBufferData( GL_ARRAY_BUFFER, kVertexBytes, vertexList.data(), GL_STATIC_DRAW );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOVertexListIndicies );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, indexList.data(), GL_STATIC_DRAW );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
}

void MGLSkyBox::addSkyBoxSkin( const std::string& path )
{
   std::optional< Tex > loaded = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   // An image that cannot be loaded keeps its skin, on the default texture.
   addSkin( loaded ? std::move( *loaded ) : ManagerTex::getDefaultTex() );
   // The skin just added holds the texture, loaded or default, in slot 0.
   Tex& tex = skins.back().getMultiTextureSet()[0];
   tex.setMagFilter( GL_LINEAR );
   tex.setMinFilter( GL_LINEAR );
   // Clamping stops the strip edges from sampling across the wrap of the image.
   tex.setWrapS( GL_CLAMP_TO_EDGE );
   tex.setWrapT( GL_CLAMP_TO_EDGE );
   // Each skin gets its own copy of the program. Without a shader, as on older contexts, skins
   // have none.
   if( skyboxShader )
      skins.back().setShader( skyboxShader->getCopyOfThisInstance() );
}

// ---- MGLSkyBox: size and drawing ------------------------------------------------------------

void MGLSkyBox::setSideLength( float newSideLength )
{
   s = newSideLength;
   // initStateVariables sets s again and also resets the strip bounds and the depth-mask flag,
   // regenerates all vertices and re-uploads them.
   initStateVariables( newSideLength, cam );
}

void MGLSkyBox::setSideLengthAccordingToGLFarPlaneDistance( float distanceToFarPlane )
{
   // Example: a far distance of 1000 gives a half edge of about 577.35, which puts the corners at
   // 1000.
   setSideLength( distanceToFarPlane / kSqrt3 );
}

float MGLSkyBox::getLengthToGLFarPlaneDistance() const
{
   return s * kSqrt3;
}

const Camera& MGLSkyBox::drawingCamera() const
{
   // A set functor takes precedence over the holder, and the holder is dereferenced only when
   // there is no functor.
   return getCamFunc ? getCamFunc() : **cam;
}

void MGLSkyBox::render( const Camera& )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderGL32();
   else
      renderCompatibility();
}

void MGLSkyBox::renderSelection( const Camera&, GLubyte, GLubyte, GLubyte )
{
}

void MGLSkyBox::renderGL32()
{
   // Drawing needs a built program, at least one skin and a camera from either source.
   if( !skyboxShader || skins.empty() || ( !getCamFunc && *cam == nullptr ) )
      return;
   const Camera& c = drawingCamera();
   setPosition( c.getPosition() );
   Mat4 modelMat = getDisplayMatrix();
   // The position is taken from the camera directly, so the cube is centred on the camera even if
   // the display matrix holds another translation.
   modelMat.setPosition( c.getPosition() );
   const ModelMeshSkin& skin = skins[skinIndex];
   const ModelMeshSkin::ShaderParams params( modelMat, modelMat, c );
   skin.bind( &params );
   // Index 1 is ModelMat, as added in initGLData; programs with fewer uniforms skip this step.
   if( GLSLShader* shader = skin.getShader(); shader != nullptr && shader->getUniforms()->size() > 1 )
      ( *shader->getUniforms() )[1]->setValues( modelMat.getPtr() );
   // Depth writes follow the model's flag, which initStateVariables sets to off.
   glDepthMask( isUsingDepthMask() ? GL_TRUE : GL_FALSE );
   glBindVertexArray( vaoHandle );
   // The draw uses 36 indices over vertices 0 to 23.
   glDrawRangeElements( GL_TRIANGLES, 0, 23, 36, GL_UNSIGNED_SHORT, bufferOffset( 0 ) );
   glBindVertexArray( 0 );
   // Depth writes are turned back on only when this draw turned them off.
   if( !isUsingDepthMask() )
      glDepthMask( GL_TRUE );
   skin.unbind();
}

void MGLSkyBox::renderCompatibility()
{
   if( skins.empty() || ( !getCamFunc && *cam == nullptr ) )
      return;
   const Camera& c = drawingCamera();
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   setPosition( c.getPosition() );
   const Vector p = c.getPosition();
   glTranslatef( p.x, p.y, p.z );
   // The translation is applied first, so the display matrix rotates the cube about the camera's
   // position.
   glMultMatrixf( getDisplayMatrix().getPtr() );
   const ModelMeshSkin& skin = skins[skinIndex];
   skin.bind( nullptr );
   // The sky is drawn without lighting.
   glDisable( GL_LIGHTING );

   const bool vbo = VBOVertexListInterleavedData != 0;
   // Attribute pointers: offsets into the bound buffer, or into the client array.
   // Integer sums: an offset added to a null pointer is undefined.
   const uintptr_t base = vbo ? 0 : reinterpret_cast< uintptr_t >( vertexList.data() );
   const auto at = [base]( size_t offset ) { return reinterpret_cast< const GLvoid* >( base + offset ); };
   // With buffers bound the indices are an offset of 0; without them they point to indexList
   // itself.
   const GLvoid* indices = vbo ? bufferOffset( 0 ) : static_cast< const GLvoid* >( indexList.data() );
   if( vbo )
   {
      glBindBuffer( GL_ARRAY_BUFFER, VBOVertexListInterleavedData );
      glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, VBOVertexListIndicies );
   }
   glDepthMask( isUsingDepthMask() ? GL_TRUE : GL_FALSE );
   glEnableClientState( GL_VERTEX_ARRAY );
   glEnableClientState( GL_COLOR_ARRAY );
   glEnableClientState( GL_NORMAL_ARRAY );
   glEnableClientState( GL_TEXTURE_COORD_ARRAY );
   const GLsizei stride = sizeof( VertexListEntry );
   glTexCoordPointer( 2, GL_FLOAT, stride, at( offsetof( VertexListEntry, u ) ) );
   glColorPointer( 4, GL_UNSIGNED_BYTE, stride, at( offsetof( VertexListEntry, r ) ) );
   glNormalPointer( GL_FLOAT, stride, at( offsetof( VertexListEntry, nx ) ) );
   glVertexPointer( 3, GL_FLOAT, stride, at( offsetof( VertexListEntry, x ) ) );
   glDrawRangeElements( GL_TRIANGLES, 0, 23, 36, GL_UNSIGNED_SHORT, indices );
   glDisableClientState( GL_VERTEX_ARRAY );
   glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_NORMAL_ARRAY );
   glDisableClientState( GL_TEXTURE_COORD_ARRAY );
   if( vbo )
   {
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
      glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   }
   skin.unbind();
   glPopMatrix();
}

// ---- WOSkyBox -------------------------------------------------------------------------------

WOSkyBox* WOSkyBox::New( const std::string& skyBoxImageName, Camera** cam )
{
   // The default half edge puts the cube's corners at the far clipping distance.
   return New( skyBoxImageName, cam, ManagerOpenGLState::GL_CLIPPING_PLANE / kSqrt3 );
}

WOSkyBox* WOSkyBox::New( const std::string& skyBoxImageName, Camera** cam, float sideLength )
{
   WOSkyBox* wo = new WOSkyBox();
   wo->onCreate( skyBoxImageName, cam, sideLength );
   return wo;
}

WOSkyBox* WOSkyBox::New( const std::vector< std::string >& skyBoxImageNames, Camera** cam )
{
   return New( skyBoxImageNames, cam, ManagerOpenGLState::GL_CLIPPING_PLANE / kSqrt3 );
}

WOSkyBox* WOSkyBox::New( const std::vector< std::string >& skyBoxImageNames, Camera** cam, float sideLength )
{
   WOSkyBox* wo = new WOSkyBox();
   wo->onCreate( skyBoxImageNames, cam, sideLength );
   return wo;
}

void WOSkyBox::onCreate( const std::string& skyBoxImageName, Camera** cam, float sideLen )
{
   setModel( new MGLSkyBox( this, skyBoxImageName, cam, sideLen ) );
   renderOrderType = roOPAQUE;
   // Frustum culling is off because the box surrounds the camera.
   useFrustumCulling = false;
   setLabel( "Skybox" );
}

void WOSkyBox::onCreate( const std::vector< std::string >& skyBoxImageNames, Camera** cam, float sideLen )
{
   setModel( new MGLSkyBox( this, skyBoxImageNames, cam, sideLen ) );
   renderOrderType = roOPAQUE;
   useFrustumCulling = false;
   // Only this overload reads the camera's axis at creation. The other one starts at (0,0,0), so
   // its first update with a camera builds the matrix.
   if( *cam != nullptr )
      curAxisOfHorizontalRotationViaMouseMotion = ( *cam )->getCameraAxisOfHorizontalRotationViaMouseMotion();
   setLabel( "Skybox" );
}

float WOSkyBox::getSideLength() const
{
   return getSkyBoxModel()->getSideLength();
}

void WOSkyBox::setSideLength( float newSideLength )
{
   getSkyBoxModel()->setSideLength( newSideLength );
}

void WOSkyBox::setSideLengthAccordingToGLFarPlaneDistance( float distanceToFarPlane )
{
   if( model != nullptr )
      getSkyBoxModel()->setSideLengthAccordingToGLFarPlaneDistance( distanceToFarPlane );
}

void WOSkyBox::setSkyboxNormalVector( const Vector& normalDirection, bool ignore )
{
   // This does not rebuild the matrix; the next onUpdateWO does, always so when ignore is true.
   curAxisOfHorizontalRotationViaMouseMotion = normalDirection;
   ignoreAssociatedCamerasNormalDir = ignore;
}

void WOSkyBox::setPositionToCamerasPosition()
{
   // The holder is assumed non-null; only the camera it holds is checked.
   Camera* c = *getCamPtrPtr();
   if( c != nullptr )
      model->setPosition( c->getPosition() );
}

Camera** WOSkyBox::getCamPtrPtr() const
{
   return getSkyBoxModel()->getCameraPtrPtr();
}

void WOSkyBox::setCamPtrPtr( Camera** cam )
{
   getSkyBoxModel()->setCameraPtrPtr( cam );
}

void WOSkyBox::set_getCam_functor( getCam_func f )
{
   getSkyBoxModel()->set_getCam_functor( std::move( f ) );
}

void WOSkyBox::onKeyDown( const SDL_KeyboardEvent& key )
{
   switch( key.keysym.sym )
   {
      case SDLK_UP:
      // Up and Right both advance the skin, and Down and Left both go back.
      case SDLK_RIGHT: model->useNextSkin( 0 ); break;
      case SDLK_DOWN:
      case SDLK_LEFT: model->usePreviousSkin( 0 ); break;
      default: break;
   }
}

void WOSkyBox::onKeyUp( const SDL_KeyboardEvent& )
{
}

void WOSkyBox::onUpdateWO()
{
   Camera* c = *getCamPtrPtr();
   if( c == nullptr )
      return;
   setPositionToCamerasPosition();
   const Vector camAxis = c->getCameraAxisOfHorizontalRotationViaMouseMotion();
   // With the camera's axis ignored, the matrix is rebuilt every frame from the fixed axis.
   // Otherwise it is rebuilt only when the axes differ by more than the 0.001 tolerance.
   const bool changed =
      ignoreAssociatedCamerasNormalDir || !curAxisOfHorizontalRotationViaMouseMotion.isEqual( camAxis, 0.001f );
   if( !changed )
      return;
   if( !ignoreAssociatedCamerasNormalDir )
      curAxisOfHorizontalRotationViaMouseMotion = camAxis;
   const Vector z = curAxisOfHorizontalRotationViaMouseMotion;
   // The basis is built from the axis. For z = (0,0,1), y = z × (1,0,0) = (0,1,0) and x = y × z =
   // (1,0,0), which gives the identity.
   const Vector y = z.crossProduct( Vector( 1, 0, 0 ) ).normalizeMe();
   const Vector x = y.crossProduct( z );
   // Each group of four holds x, y and z followed by 0, and the last group is (0,0,0,1) with no
   // translation.
   const float m[16] = { x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1 };
   model->setDisplayMatrix( m );
}

} // namespace Nyra
