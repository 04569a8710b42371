#pragma once
// The sky box: WOSkyBox, the world object, and MGLSkyBox, its textured cube.
#include "MGL.h"
#include "ModelMeshRenderDataGenerator.h"
#include "WO.h"
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nyra
{

class GLSLShader;

/// A camera source for drawing the sky box.
using getCam_func = std::function< const Camera&() >;

// A textured cube centred on the viewing camera and drawn without writing
// depth, so the scene shows in front of a distant panorama. Each skin's image
// holds the six faces as vertical strips of equal width, left to right A to F:
// the horizon faces +Y, +X, -Y, -X, then the floor (-Z) and the ceiling (+Z).
// 3.2+ contexts draw through "shaders/skyboxGL4.vert/.frag" under the media
// root, older ones fixed-function. The camera comes through a holder
// (normally GLView::getCameraPtrPtr()), so a camera switch is followed.
class MGLSkyBox : public MGL
{
public:
   MGLSkyBox( WO* parentWO, std::string texture, Camera** cam, float sideLen );
   MGLSkyBox( WO* parentWO, std::vector< std::string > textures, Camera** cam, float sideLen );
   ~MGLSkyBox() override;

   /// renderGL32 on a 3.2+ context, else renderCompatibility; the argument is not used.
   void render( const Camera& cam ) override;
   /// Nothing: the sky is never picked.
   void renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b ) override;
   ModelDataShared* getModelDataShared() override { return nullptr; }
   const ModelDataShared* getModelDataShared() const override { return nullptr; }
   virtual void renderGL32();
   virtual void renderCompatibility();

   /// The half edge: vertices lie at +-s on each axis.
   float getSideLength() const { return s; }
   /// Rebuilds and uploads the cube with the new half edge.
   void setSideLength( float newSideLength );
   /// Puts the cube's corners at that distance from its centre.
   void setSideLengthAccordingToGLFarPlaneDistance( float distanceToFarPlane );
   /// The distance from the centre to a corner.
   float getLengthToGLFarPlaneDistance() const;
   Camera** getCameraPtrPtr() const { return cam; }
   void setCameraPtrPtr( Camera** c ) { cam = c; }
   /// Draw with this camera instead of the holder's.
   void set_getCam_functor( getCam_func f ) { getCamFunc = std::move( f ); }

   const std::array< unsigned short, 36 >& getIndexList() const { return indexList; }
   const std::array< VertexListEntry, 24 >& getVertexList() const { return vertexList; }
   GLuint getVAO() const { return vaoHandle; }
   GLuint getVertexBuffer() const { return VBOVertexListInterleavedData; }
   GLuint getIndexBuffer() const { return VBOVertexListIndicies; }
   /// The prototype program instance (3.2+ contexts; null elsewhere or when it cannot be built).
   GLSLShader* getSkyboxShader() const { return skyboxShader.get(); }

protected:
   void initStateVariables( float sideLen, Camera** cam );
   void initGLData();
   void generateInterleavedVBOData();
   void createVBOFaceA( GLubyte v, GLubyte i );
   void createVBOFaceB( GLubyte v, GLubyte i );
   void createVBOFaceC( GLubyte v, GLubyte i );
   void createVBOFaceD( GLubyte v, GLubyte i );
   void createVBOFaceE( GLubyte v, GLubyte i );
   void createVBOFaceF( GLubyte v, GLubyte i );
   void updateGPUBuffers();
   /// One skin per image; an image that cannot be loaded gets the default texture.
   void addSkyBoxSkin( const std::string& path );
   const Camera& drawingCamera() const;

   // Texture strip bounds of faces A to F along u.
   float fAs = 0, fAe = 0, fBs = 0, fBe = 0, fCs = 0, fCe = 0, fDs = 0, fDe = 0, fEs = 0, fEe = 0, fFs = 0, fFe = 0;
   float s = 0;            ///< half edge
   Camera** cam = nullptr; ///< camera holder; never null after construction
   std::array< unsigned short, 36 > indexList{};
   std::array< VertexListEntry, 24 > vertexList{};
   GLuint VBOVertexListInterleavedData = 0;
   GLuint VBOVertexListIndicies = 0;
   GLuint vaoHandle = 0;
   std::unique_ptr< GLSLShader > skyboxShader;
   getCam_func getCamFunc;

private:
   /// Writes vertex `at` of the interleaved list.
   void setVertex( size_t at, float x, float y, float z, float u, float v, float nx, float ny, float nz );
};

// The world object of the sky box. Every frame it moves its model to the
// camera and turns the cube so its Z axis follows the camera's axis of
// horizontal rotation (or a fixed axis, setSkyboxNormalVector). The arrow
// keys cycle the skins. Make it with New and insert it into a world list.
class WOSkyBox : public WO
{
public:
   /// The cube's corners at the far clipping distance (ManagerOpenGLState::GL_CLIPPING_PLANE).
   static WOSkyBox* New( const std::string& skyBoxImageName, Camera** cam );
   static WOSkyBox* New( const std::string& skyBoxImageName, Camera** cam, float sideLength );
   static WOSkyBox* New( const std::vector< std::string >& skyBoxImageNames, Camera** cam );
   static WOSkyBox* New( const std::vector< std::string >& skyBoxImageNames, Camera** cam, float sideLength );

   /// Up or Right arrow: next skin; Down or Left: previous skin.
   void onKeyDown( const SDL_KeyboardEvent& key ) override;
   void onKeyUp( const SDL_KeyboardEvent& key ) override;
   /// Follows the holder's camera and re-orients when its axis changed.
   void onUpdateWO() override;
   virtual void onCreate( const std::string& skyBoxImageName, Camera** cam, float sideLen );
   virtual void onCreate( const std::vector< std::string >& skyBoxImageNames, Camera** cam, float sideLen );

   float getSideLength() const;
   void setSideLength( float newSideLength );
   void setSideLengthAccordingToGLFarPlaneDistance( float distanceToFarPlane );
   /// Fixes the cube's up axis; with ignoreAssociatedCamerasNormalDir the camera's is not read.
   void setSkyboxNormalVector( const Vector& normalDirection, bool ignoreAssociatedCamerasNormalDir );
   void setIgnoreAssociateCamerasNormalDir( bool b ) { ignoreAssociatedCamerasNormalDir = b; }
   bool getIgnoreAssociateCamerasNormalDir() const { return ignoreAssociatedCamerasNormalDir; }
   const Vector& getCurrentAxis() const { return curAxisOfHorizontalRotationViaMouseMotion; }
   /// The model to the holder's camera position.
   void setPositionToCamerasPosition();
   Camera** getCamPtrPtr() const;
   void setCamPtrPtr( Camera** cam );
   void set_getCam_functor( getCam_func f );
   MGLSkyBox* getSkyBoxModel() const { return static_cast< MGLSkyBox* >( model ); }

protected:
   WOSkyBox() = default;
   using WO::onCreate;

   Vector curAxisOfHorizontalRotationViaMouseMotion{ 0, 0, 0 };
   bool ignoreAssociatedCamerasNormalDir = false;
};

} // namespace Nyra
