// The renderer. Without GL: the base's refusal, mesh-index colours, the
// stereo settings and eye frusta, the capture flags, the colour match over
// children. On core and compatibility contexts (Xvfb): boxes drawn by
// renderScene stay inside their projected outlines, the selection pass paints
// exactly the id colours there and renderSelection names object, mesh and a
// point on the face; bindings kept across objects of one model and never
// seen by objects that bind their own; the scene order, one capture per
// flag, the shadow resources and pass, the pick row, stereo eye moves, split
// stereo, and drawing into a frame buffer object through the application
// renderer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFrameCapture.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "MGL.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "NyraConstants.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "SelectionQueryResult.h"
#include "WO.h"
#include "WORotatingSign.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// ---- Fixtures ---------------------------------------------------------------------------------

// A camera whose update() only counts; the test places it once.
class CountingCamera : public Camera
{
public:
   // Passes null for both Camera constructor arguments; every use here places the camera
   // afterwards with setPosition, so nothing in these tests depends on a parent or owner.
   CountingCamera() : Camera( nullptr, nullptr ) {}
   // Replaces Camera::update entirely, so the base's update work never runs through this object;
   // only the count moves. The tests read it as a frame tally: 1 after one renderScene, 2 after
   // one stereo frame (one per eye) and 4 after two split stereo frames.
   void update() override { ++updates; }
   // When a log is attached, records "camera" before drawing, so the scene-order check can see
   // that the camera is drawn after the world and before the GUI.
   void render( const Camera& cam ) override
   {
      if( log )
         log->push_back( "camera" );
      Camera::render( cam );
   }
   int updates = 0;
   // Not owned; left null, render logs nothing. It must outlive every render call made while it is
   // set.
   std::vector< std::string >* log = nullptr;
};

// An MGL that draws its box as a solid in one colour.
class SolidBoxMGL : public MGL
{
public:
   // Sets the bounding box from the given size; the box is both what gets drawn and what outline()
   // projects, so the drawn solid and the checked outline come from the same numbers.
   static SolidBoxMGL* New( WO* parent, const Vector& size )
   {
      auto* m = new SolidBoxMGL( parent );
      m->setBoundingBox( size );
      return m;
   }
   // Draws through the selection path with the fixed colour (200, 60, 60) instead of the shaded
   // path, so the box's pixels carry exactly that colour. The split stereo and frame buffer object
   // checks compare pixels with {200, 60, 60}.
   void render( const Camera& cam ) override { MGL::renderSelection( cam, 200, 60, 60 ); }

protected:
   using MGL::MGL;
};

// A world list that logs its passes and which camera each drawing pass used.
class LoggingWorld : public WorldList
{
public:
   // The log is held by reference and must outlive the world; mainCam is used only for an identity
   // comparison and is never dereferenced.
   LoggingWorld( std::vector< std::string >& log, const Camera* mainCam ) : WorldList( true ), log( log ), mainCam( mainCam ) {}
   void update( const Camera& cam ) override
   {
      log.push_back( "update" );
      WorldList::update( cam );
   }
   void renderWorld( const Camera& cam ) override
   {
      // A pass with any camera other than mainCam is logged separately; the shadow pass, which
      // draws with the light's camera, shows up as "renderWorld(other camera)".
      log.push_back( &cam == mainCam ? "renderWorld" : "renderWorld(other camera)" );
      WorldList::renderWorld( cam );
   }
   void renderGUI( const Camera& cam ) override
   {
      log.push_back( "renderGUI" );
      WorldList::renderGUI( cam );
   }
   void renderWorldSelection( const Camera& cam ) override
   {
      log.push_back( "renderWorldSelection" );
      WorldList::renderWorldSelection( cam );
   }
   std::vector< std::string >& log;
   const Camera* mainCam;
};

// A world object that makes a program and a vertex array of its own current
// directly (not through the shader manager) and leaves them current, as
// drawing code of a derived class may; it draws nothing.
class DirectBindingWO : public WO
{
public:
   // onCreate runs before setModel so the object is set up when its model is attached; program and
   // vao are stored last and used by both drawing passes.
   static DirectBindingWO* New( GLuint program, GLuint vao )
   {
      auto* wo = new DirectBindingWO();
      wo->onCreate();
      wo->setModel( SolidBoxMGL::New( wo, Vector( 1, 1, 1 ) ) );
      wo->program = program;
      wo->vao = vao;
      return wo;
   }
   // Draws nothing: both the visible pass and the pick pass only switch bindings and leave them
   // switched for whatever the renderer draws next.
   void render( const Camera& ) override { bindDirectly(); }
   void renderSelection( const Camera& ) override { bindDirectly(); }

private:
   void bindDirectly() const
   {
      glUseProgram( program );
      // A vao of 0 means none was generated (the contexts without vertex arrays), so only the
      // program is switched then.
      if( vao != 0 )
         glBindVertexArray( vao );
   }
   GLuint program = 0;
   GLuint vao = 0;
};

// A world object of a module that draws (and paints for a pick) with a
// vertex array of its own, bound directly and unbound again; with a model
// file it first draws its model through WO's own drawing.
class OwnVertexArrayWO : public WO
{
public:
   // With a model file the object loads that model asynchronously through onCreate with flat
   // shading; without one it is a bare object. drawsModel records which, so render and
   // renderSelection know whether to call WO's drawing first.
   static OwnVertexArrayWO* New( GLuint vao, const std::string& modelFile = "" )
   {
      auto* wo = new OwnVertexArrayWO();
      wo->vao = vao;
      wo->drawsModel = !modelFile.empty();
      if( wo->drawsModel )
         wo->onCreate( modelFile, Vector( 1, 1, 1 ), mstFLAT );
      else
         wo->onCreate();
      return wo;
   }
   void render( const Camera& cam ) override
   {
      // Draws the model first, so the renderer's own bindings for that model are in place when
      // bindOwnAndUnbind replaces them.
      if( drawsModel )
         WO::render( cam );
      bindOwnAndUnbind();
   }
   void renderSelection( const Camera& cam ) override
   {
      if( drawsModel )
         WO::renderSelection( cam );
      bindOwnAndUnbind();
   }

private:
   // Binding then immediately binding 0 means that after this object the current vertex array is
   // 0, not the model's; a renderer that assumed its earlier binding was still current would draw
   // the next box with nothing bound.
   void bindOwnAndUnbind() const
   {
      if( vao == 0 )
         return;
      glBindVertexArray( vao );
      glBindVertexArray( 0 );
   }
   GLuint vao = 0;
   bool drawsModel = false;
};

// Counts the binds of a program or vertex array other than 0 made while it
// lives, standing in for GLEW's entry points (the engine calls GL through them).
class GLBindCounter
{
public:
   // Replaces GLEW's two entry points only when they are loaded; the destructor puts back whatever
   // was saved, so a null pointer stays null. Only one counter may live at a time because counting
   // is a single static.
   GLBindCounter()
   {
      counting = this;
      realBindVertexArray = __glewBindVertexArray;
      realUseProgram = __glewUseProgram;
      if( realBindVertexArray != nullptr )
         __glewBindVertexArray = &bindVertexArray;
      if( realUseProgram != nullptr )
         __glewUseProgram = &useProgram;
   }
   ~GLBindCounter()
   {
      __glewBindVertexArray = realBindVertexArray;
      __glewUseProgram = realUseProgram;
      counting = nullptr;
   }
   // Copies are forbidden because each destructor restores the pointers and clears counting; a
   // second instance would restore them twice and leave counting null.
   GLBindCounter( const GLBindCounter& ) = delete;
   GLBindCounter& operator=( const GLBindCounter& ) = delete;

   int vertexArrayBinds = 0;
   int programBinds = 0;

private:
   static void GLAPIENTRY bindVertexArray( GLuint vao )
   {
      // Binds of 0 are not counted, so unbinding at the end of a pass does not inflate the number;
      // only real switches to a program or vertex array are compared.
      counting->vertexArrayBinds += vao != 0 ? 1 : 0;
      realBindVertexArray( vao );
   }
   static void GLAPIENTRY useProgram( GLuint program )
   {
      counting->programBinds += program != 0 ? 1 : 0;
      realUseProgram( program );
   }
   // Static because GLEW calls plain function pointers that carry no object; the forwarding
   // functions reach the live counter and the saved originals through these.
   static inline GLBindCounter* counting = nullptr;
   static inline PFNGLBINDVERTEXARRAYPROC realBindVertexArray = nullptr;
   static inline PFNGLUSEPROGRAMPROC realUseProgram = nullptr;
};

// The renderer with a light the test chooses for the shadow pass.
class LitRenderer : public NyraGLRenderer
{
public:
   // onCreate runs after construction, as for the renderer made through NyraGLRenderer::New.
   static LitRenderer* New()
   {
      auto* r = new LitRenderer();
      r->onCreate();
      return r;
   }
   // Empty means no light casts shadows; getShadowCastingLight hands this value to the renderer,
   // so assigning it switches the shadow pass on from the next frame.
   std::optional< ShadowLight > light;
   // How many times each frame mode was entered, including direct calls from a test.
   int singular = 0, stereo = 0, split = 0;
   // When true, the overrides count the mode but skip drawing, so render() can be checked for
   // which mode it chooses without a frame being drawn.
   bool recordFrameModesOnly = false;
   void renderSingular( Camera& cam, WorldContainer& w ) override
   {
      ++singular;
      if( !recordFrameModesOnly )
         NyraGLRenderer::renderSingular( cam, w );
   }
   void renderStereo( Camera& cam, WorldContainer& w ) override
   {
      ++stereo;
      if( !recordFrameModesOnly )
         NyraGLRenderer::renderStereo( cam, w );
   }
   void renderSplit( Camera& cam, WorldContainer& w ) override
   {
      ++split;
      if( !recordFrameModesOnly )
         NyraGLRenderer::renderSplit( cam, w );
   }

protected:
   std::optional< ShadowLight > getShadowCastingLight() const override { return light; }
};

using NyraTest::quietly;

// Shader, texture and model managers must be running before a renderer is made or a model file is
// loaded; their output is suppressed.
void startManagers()
{
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   } );
}

// A cube from -1 to 1 on each axis, so 2 units across, with one normal per face and faces written
// as vertex//normal. Its face toward a camera at x = -10 lies at x = -1, which the pick checks
// expect.
const char* const kCubeOBJ = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                             "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
                             "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
                             "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";

// Waits (bounded, on this thread) for the file models of the objects.
void waitForModels( const std::vector< WO* >& wos )
{
   // Registers a callback on each object that counts arrivals, then pumps the pending asynchronous
   // loads on this thread every millisecond until all have arrived or 30 seconds pass. The
   // loader's standard output is captured and dropped.
   int arrived = 0;
   testing::internal::CaptureStdout();
   for( WO* wo : wos )
      wo->upon_async_model_loaded( [&] { ++arrived; } );
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( arrived < static_cast< int >( wos.size() ) && std::chrono::steady_clock::now() < end )
   {
      ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( arrived, static_cast< int >( wos.size() ) ) << "models did not arrive";
}

// File boxes through the model cache, waited for.
std::vector< WO* > loadBoxes( const std::string& file, size_t n )
{
   // All n objects name the same file, so they are served through the model cache; each has unit
   // scale and flat shading.
   std::vector< WO* > out;
   for( size_t i = 0; i < n; ++i )
      out.push_back( quietly( [&] { return WO::New( file, Vector( 1, 1, 1 ), mstFLAT ); } ) );
   waitForModels( out );
   return out;
}

struct P2
{
   double x, y;
};

// Window pixel (origin bottom-left) of a world point through projection * view.
P2 project( const Camera& cam, const Vector& p, int w, int h )
{
   // The matrix is column-major: m[0], m[4], m[8], m[12] form the first row. The point is taken
   // with w = 1, divided by the clip w, and mapped from [-1, 1] to [0, w]; for example a
   // normalised x of 0 lands at w / 2 and -1 at 0.
   const Mat4 pv = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix();
   const float* m = pv.getPtr();
   const double cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
   const double cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
   const double cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
   return { ( cx / cw + 1 ) / 2 * w, ( cy / cw + 1 ) / 2 * h };
}

// The projected outline of a box (convex hull of its corners, counter-clockwise).
std::vector< P2 > outline( const Camera& cam, const Model& model, int w, int h )
{
   // The eight bounding-box corners go through the model matrix and then have the matrix's
   // position added before projection, giving the window points whose convex hull is the box's
   // outline.
   BoundingBox box = model.getBoundingBox();
   Vector c[8];
   box.getBoundingBoxVerts( c );
   const Mat4 mm = model.getModelMatrix();
   std::vector< P2 > pts;
   for( const Vector& v : c )
      pts.push_back( project( cam, mm * v + mm.getPosition(), w, h ) );
   // Monotone chain: points are sorted by x then y, the lower hull is built left to right and the
   // upper hull right to left.
   std::sort( pts.begin(), pts.end(), []( P2 a, P2 b ) { return a.x < b.x || ( a.x == b.x && a.y < b.y ); } );
   auto cross = []( P2 o, P2 a, P2 b ) { return ( a.x - o.x ) * ( b.y - o.y ) - ( a.y - o.y ) * ( b.x - o.x ); };
   std::vector< P2 > hull( 2 * pts.size() );
   size_t k = 0;
   for( size_t i = 0; i < pts.size(); ++i )
   {
      // A turn with cross <= 0 is clockwise or straight, so the middle point is dropped; collinear
      // points therefore never stay, and the hull comes out strictly counter-clockwise.
      while( k >= 2 && cross( hull[k - 2], hull[k - 1], pts[i] ) <= 0 )
         --k;
      hull[k++] = pts[i];
   }
   // t = k + 1 stops the upper-hull loop from popping points of the finished lower hull.
   for( size_t i = pts.size() - 1, t = k + 1; i > 0; --i )
   {
      while( k >= t && cross( hull[k - 2], hull[k - 1], pts[i - 1] ) <= 0 )
         --k;
      hull[k++] = pts[i - 1];
   }
   // The last point pushed repeats the first, so it is dropped.
   hull.resize( k - 1 );
   return hull;
}

// +1 inside by more than `slack` pixels, -1 outside by more, 0 in the band between.
int classify( const std::vector< P2 >& hull, P2 p, double slack )
{
   // For a counter-clockwise hull an inside point lies left of every edge, so every signed line
   // distance is positive and the minimum is the distance to the nearest edge. Outside, at least
   // one is negative, and the hull lies within that edge's half-plane, so -1 means the point is
   // truly more than slack pixels out.
   double minDist = 1e9;
   for( size_t i = 0; i < hull.size(); ++i )
   {
      const P2 a = hull[i], b = hull[( i + 1 ) % hull.size()];
      const double len = std::hypot( b.x - a.x, b.y - a.y );
      const double d = ( ( b.x - a.x ) * ( p.y - a.y ) - ( b.y - a.y ) * ( p.x - a.x ) ) / len;
      minDist = std::min( minDist, d );
   }
   return minDist > slack ? 1 : ( minDist < -slack ? -1 : 0 );
}

// Averages the vertices rather than weighting by area; for a convex hull that average always lies
// inside, which is all the picks need.
P2 centroid( const std::vector< P2 >& hull )
{
   P2 c{ 0, 0 };
   for( const P2& p : hull )
      c = { c.x + p.x / hull.size(), c.y + p.y / hull.size() };
   return c;
}

using RGB = std::array< int, 3 >;

// Pack alignment 1 keeps rows tightly packed: with a width of 3, a row is 9 bytes, which would
// otherwise be padded to 12. Rows come back bottom-up, so index y * w + x counts y from the
// bottom.
std::vector< RGB > readBack( int w, int h )
{
   std::vector< GLubyte > raw( static_cast< size_t >( w ) * h * 3 );
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, raw.data() );
   std::vector< RGB > px( static_cast< size_t >( w ) * h );
   for( size_t i = 0; i < px.size(); ++i )
      px[i] = { raw[3 * i], raw[3 * i + 1], raw[3 * i + 2] };
   return px;
}

RGB idColour( const WO& wo )
{
   GLubyte r, g, b;
   wo.convertIDtoUniqueColor( r, g, b );
   return { r, g, b };
}

class RendererOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, RendererOnContext,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21,
                                             GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// Bindings held across the objects of a pass, on both core versions and on
// the legacy path, where nothing is held.
class HeldBindingsOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, HeldBindingsOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Core45,
                                             GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

// ---- Without GL -------------------------------------------------------------------------------

TEST( NyraGLRenderer, TheAbstractBaseRefusesToBeMade )
{
   testing::internal::CaptureStdout();
   EXPECT_EQ( NyraGLRendererBase::New(), nullptr );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: Cannot Instantiate abstract class! Must invoke on NyraGLRenderer subclass to create instance...\n"
              "   returning NULL renderer from call...\n" );
}

TEST( NyraGLRenderer, MeshIndexColours )
{
   struct Case
   {
      unsigned int index;
      RGB colour;
   };
   // The low 24 bits of the index are written to r, g and b from high byte to low: 256 gives (0,
   // 1, 0), 0x123456 gives (0x12, 0x34, 0x56), and 0xFF000001 loses its top byte and gives (0, 0,
   // 1). The channels start at 9 to show all three are written.
   for( const Case c : { Case{ 0, { 0, 0, 0 } }, Case{ 1, { 0, 0, 1 } }, Case{ 255, { 0, 0, 255 } },
                         Case{ 256, { 0, 1, 0 } }, Case{ 0x123456, { 0x12, 0x34, 0x56 } },
                         Case{ 0xFF000001u, { 0, 0, 1 } } } )
   {
      GLubyte r = 9, g = 9, b = 9;
      convertModelMeshIdxToUniqueColor( c.index, r, g, b );
      EXPECT_EQ( ( RGB{ r, g, b } ), c.colour ) << c.index;
   }
}

TEST( NyraGLRenderer, StereoPlaneAndSeparationComeFromTheSettings )
{
   struct Case
   {
      const char* plane;
      const char* separation;
      float expectedPlane;
      float expectedSeparation;
   };
   // The far clipping distance is 1000 unless changed: a negative plane becomes 500.
   for( const Case c : { Case{ "-1", ".05", 500.0f, 0.05f }, Case{ "-7.5", "0.2", 500.0f, 0.2f },
                         Case{ "250", "1", 250.0f, 1.0f }, Case{ "0", "0", 0.0f, 0.0f } } )
   {
      quietly( [&] {
         // Each case feeds the two settings as command-line style arguments before a new renderer
         // reads them; a plane of "0" stays 0 rather than becoming half the far distance.
         ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
            { std::string( "{stereoplane=" ) + c.plane + "}", std::string( "{stereoseperation=" ) + c.separation + "}" } );
      } );
      std::unique_ptr< NyraGLRenderer > r( NyraGLRenderer::New() );
      EXPECT_FLOAT_EQ( r->getStereoscopicProjectionPlaneDistance(), c.expectedPlane ) << c.plane;
      EXPECT_FLOAT_EQ( r->getEyeSeparationDistance(), c.expectedSeparation ) << c.separation;
      EXPECT_EQ( r->getLeftOrBottomStereoFBO(), nullptr ) << "no split mode configured";
      EXPECT_EQ( r->getUniformBlockCameraTransforms(), nullptr ) << "no block without a 3.2 context";
   }
}

TEST( NyraGLRenderer, EyeFrustaAreShiftedByHalfTheSeparation )
{
   // w and h are the width and height of the view at the projection-plane distance Z; each eye's
   // frustum is that view moved by half the separation and scaled to the near plane by n / Z. With
   // w = 200, A = 4 and n / Z = 0.005, the right eye gives left -0.51 and right 0.49, the left eye
   // -0.49 and 0.51, and the bottom is about -0.2887.
   const float hfov = 90, vfov = 60, n = 0.5f, Z = 100, A = 4;
   const auto r = NyraGLRenderer::stereoEyeFrustum( true, hfov, vfov, n, Z, A );
   const auto l = NyraGLRenderer::stereoEyeFrustum( false, hfov, vfov, n, Z, A );
   const float w = 2 * Z * std::tan( 45 * DEGtoRAD ), h = 2 * Z * std::tan( 30 * DEGtoRAD );
   EXPECT_FLOAT_EQ( r.left, -( w / 2 + A / 2 ) * n / Z );
   EXPECT_FLOAT_EQ( r.right, ( w / 2 - A / 2 ) * n / Z );
   EXPECT_FLOAT_EQ( l.left, -( w / 2 - A / 2 ) * n / Z );
   EXPECT_FLOAT_EQ( l.right, ( w / 2 + A / 2 ) * n / Z );
   EXPECT_FLOAT_EQ( r.left, -l.right ) << "mirror images";
   EXPECT_FLOAT_EQ( r.bottom, -( h / 2 ) * n / Z );
   EXPECT_FLOAT_EQ( r.top, l.top );
   // With no separation the frustum is symmetric.
   const auto mono = NyraGLRenderer::stereoEyeFrustum( true, hfov, vfov, n, Z, 0 );
   EXPECT_FLOAT_EQ( mono.left, -mono.right );
}

TEST( NyraGLRenderer, CaptureFlags )
{
   // Both capture flags and shadow mapping start off; the flags are plain setters and getters
   // until a frame consumes them.
   std::unique_ptr< NyraGLRenderer > r( NyraGLRenderer::New() );
   EXPECT_FALSE( r->captureNextFrame() );
   EXPECT_FALSE( r->captureNextFrameToFile() );
   r->captureNextFrame( true );
   EXPECT_TRUE( r->captureNextFrame() );
   r->captureNextFrameToFile( true, "shot.png" );
   EXPECT_TRUE( r->captureNextFrameToFile() );
   EXPECT_EQ( r->getCaptureFilename(), "shot.png" );
   r->captureNextFrameToFile( false );
   EXPECT_FALSE( r->captureNextFrameToFile() );
   EXPECT_EQ( r->getCaptureFilename(), "shot.png" ) << "only the one-argument form leaves the name";
   EXPECT_FALSE( r->isUsingShadowMapping() );
}

TEST( NyraGLRenderer, ColourMatchSearchesChildrenParentFirst )
{
   NyraTest::ScopedTestWorld scopedWorld;
   std::unique_ptr< NyraGLRenderer > r( NyraGLRenderer::New() );
   // 16777216 is 2^24, so the twin's id has the same low 24 bits as 5 and must match colour 5.
   NyraTest::BareWO parent( 5 ), child( 7 ), grandchild( 9 ), twin( 5 + 16777216 );
   parent.getChildren().push_back( &child );
   child.getChildren().push_back( &grandchild );
   // The search checks an object's own colour before its children, depth first: colour 9 is found
   // on the grandchild through the child, and 8 matches nothing anywhere.
   EXPECT_EQ( r->matchWOAgainstPixelColor( &parent, 0, 0, 5 ), &parent );
   EXPECT_EQ( r->matchWOAgainstPixelColor( &parent, 0, 0, 9 ), &grandchild ) << "the child's own colour";
   EXPECT_EQ( r->matchWOAgainstPixelColor( &parent, 0, 0, 8 ), nullptr );
   EXPECT_EQ( r->matchWOAgainstPixelColor( &twin, 0, 0, 5 ), &twin ) << "only the low 24 bits of the id count";
   EXPECT_EQ( r->matchWOAgainstPixelColor( nullptr, 0, 0, 0 ), nullptr );
   // The children lists are emptied before these stack objects are destroyed, since, as the later
   // tests show by deleting only a parent, a parent tears down its children.
   child.getChildren().clear();
   parent.getChildren().clear();
}

// ---- Image and pick checks ----------------------------------------------------------------------

TEST_P( RendererOnContext, BoxesStayInTheirOutlinesAndPicksNameObjectMeshAndFacePoint )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   NyraTest::ScopedTestWorld scopedWorld;
   std::ofstream( tmp.file( "box.obj" ) ) << kCubeOBJ;
   startManagers();
   Axes::isVisible = false;
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();

   // Camera at x = -10 looking along +X: file boxes show their face at x = -1, and the 1.5-unit
   // MGL box its face at x = -0.75, the values in frontX below.
   CountingCamera cam;
   cam.setPosition( Vector( -10, 0, 0 ) ); // looking along +X, Z up
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   WorldList world( true );
   std::vector< WO* > boxes = loadBoxes( "box.obj", 2 );
   // Positions keep the three outlines apart on screen, so where() never finds a pixel inside two
   // of them.
   boxes[0]->setPosition( Vector( 0, -4, -1 ) );
   boxes[1]->setPosition( Vector( 0, 0, 2.5f ) );
   WO* mglBox = WO::New();
   mglBox->setModel( SolidBoxMGL::New( mglBox, Vector( 1.5f, 1.5f, 1.5f ) ) );
   mglBox->setPosition( Vector( 0, 4, -2 ) );
   boxes.push_back( mglBox );
   for( WO* b : boxes )
      world.push_back( b );

   // 0.25, 0.5 and 0.75 become 64, 128 and 191 in bytes (63.75, 127.5 and 191.25 rounded), the
   // values checked against the bottom-left pixel.
   glClearColor( 0.25f, 0.5f, 0.75f, 1.0f );
   quietly( [&] {
      renderer->setUpSingleCamera( cam, true );
      renderer->renderScene( cam, world, true );
   } );
   // One renderScene updates the camera exactly once.
   EXPECT_EQ( cam.updates, 1 );
   const std::vector< RGB > image = readBack( W, H );
   // The bottom-left pixel is taken as the clear colour; no box outline reaches that corner.
   const RGB clear = image[0];
   EXPECT_NEAR( clear[0], 64, 1 );
   EXPECT_NEAR( clear[1], 128, 1 );
   EXPECT_NEAR( clear[2], 191, 1 );

   std::vector< std::vector< P2 > > hulls;
   for( WO* b : boxes )
      hulls.push_back( outline( cam, *b->getModel(), W, H ) );
   // Returns the index of the box whose outline holds the pixel centre, -1 when it is clear of
   // all, and -2 when it is within 1 pixel of any outline; -2 pixels are skipped because
   // anti-aliasing or rasterisation rules may go either way there.
   auto where = [&]( int x, int y ) {
      int in = -1;
      for( size_t i = 0; i < hulls.size(); ++i )
      {
         const int c = classify( hulls[i], { x + 0.5, y + 0.5 }, 1.0 );
         if( c == 0 )
            return -2; // on an outline: not judged
         if( c == 1 )
            in = static_cast< int >( i );
      }
      return in;
   };
   int insideCount = 0, wrong = 0;
   for( int y = 0; y < H; ++y )
      for( int x = 0; x < W; ++x )
      {
         const int at = where( x, y );
         const RGB& p = image[static_cast< size_t >( y * W + x )];
         if( at == -1 && p != clear )
            ++wrong;
         if( at >= 0 )
         {
            ++insideCount;
            if( p == clear )
               ++wrong;
         }
      }
   // The boxes must cover a real area, so a scene that drew nothing cannot pass on zero wrong
   // pixels.
   EXPECT_GT( insideCount, 1000 );
   EXPECT_EQ( wrong, 0 ) << "pixels on the wrong side of an outline";

   // The selection pass: exactly the id colours inside, the clear colour outside.
   // It clears with the current clear colour, which the widget pass set to black.
   glClearColor( 0.25f, 0.5f, 0.75f, 1.0f );
   std::vector< std::string > unused;
   quietly( [&] { renderer->renderSelectionSingular( cam, world ); } );
   const std::vector< RGB > ids = readBack( W, H );
   wrong = 0;
   for( int y = 0; y < H; ++y )
      for( int x = 0; x < W; ++x )
      {
         const int at = where( x, y );
         const RGB& p = ids[static_cast< size_t >( y * W + x )];
         if( at == -1 && p != clear )
            ++wrong;
         // Each box paints its own id colour over its whole outline, and nothing bleeds onto the
         // background.
         if( at >= 0 && p != idColour( *boxes[static_cast< size_t >( at )] ) )
            ++wrong;
         // Edges too: with multisampling off no pixel blends two colours into a third.
         bool known = p == clear;
         for( WO* b : boxes )
            known = known || p == idColour( *b );
         if( !known )
            ++wrong;
      }
   EXPECT_EQ( wrong, 0 ) << "selection pixels other than the id colours";

   // Picks at each box's centre; the front face lies at x = -size / 2.
   const float frontX[3] = { -1.0f, -1.0f, -0.75f };
   for( size_t i = 0; i < boxes.size(); ++i )
   {
      const P2 c = centroid( hulls[i] );
      // Selection coordinates count rows from the top while the hull counts from the bottom: with
      // H = 600 and a centroid y of 300.4, py is 599 - 300 = 299.
      const auto px = static_cast< unsigned int >( c.x );
      const auto py = static_cast< unsigned int >( H - 1 - static_cast< int >( c.y ) );
      SelectionQueryResult result;
      quietly( [&] { renderer->renderSelection( cam, world, result, px, py ); } );
      EXPECT_EQ( result.getLastSelectedWO(), boxes[i] ) << i;
      EXPECT_EQ( result.getX(), px );
      EXPECT_EQ( result.getY(), py );
      if( i < 2 )
      {
         // Each file box is a single mesh, so the pick names mesh 0 and its first model mesh.
         EXPECT_EQ( result.getLastSelectedModelMeshIdx(), 0 );
         EXPECT_EQ( result.getLastSelectedModelMesh(), boxes[i]->getModel()->getModelDataShared()->getModelMeshes()[0] );
      }
      else
      {
         EXPECT_EQ( result.getLastSelectedModelMeshIdx(), -1 ) << "an MGL has no meshes";
         EXPECT_EQ( result.getLastSelectedModelMesh(), nullptr );
      }
      ASSERT_TRUE( result.getLastSelectedCoordinate().has_value() );
      const Vector hit = *result.getLastSelectedCoordinate();
      // The hit lies on the front face within 0.02, and within 1 unit of the box centre across it,
      // which is the half-width of a file box.
      EXPECT_NEAR( hit.x, frontX[i], 0.02 ) << i;
      const Vector centre = boxes[i]->getPosition();
      EXPECT_LT( std::fabs( hit.y - centre.y ), 1.0f ) << i;
      EXPECT_LT( std::fabs( hit.z - centre.z ), 1.0f ) << i;
   }

   // The background leaves the caller's result untouched.
   SelectionQueryResult empty;
   // Pixel (1, 1) near the top-left corner is background, so the result is left as it was given.
   quietly( [&] { renderer->renderSelection( cam, world, empty, 1, 1 ); } );
   EXPECT_EQ( empty.getLastSelectedWO(), nullptr );
   EXPECT_FALSE( empty.getLastSelectedCoordinate().has_value() );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // The world list is emptied before the objects are deleted, so it never holds deleted pointers.
   world.clear();
   for( WO* b : boxes )
      delete b;
}

// ---- Bindings kept across the objects of a pass ----------------------------------------------------

// The set-up of a box scene on the current window: managers, a box file, a
// camera at (-10, 0, 0) looking along +X and a renderer.
struct BoxStage
{
   // Members are built in declaration order before this body runs, so the shader cache, temp
   // directory, test world, window size and camera exist first; the box file is then written, the
   // managers started and the renderer made. The renderer is declared last, so it is destroyed
   // before the world and the temp directory.
   BoxStage()
   {
      std::ofstream( tmp.file( "box.obj" ) ) << kCubeOBJ;
      startManagers();
      Axes::isVisible = false;
      cam.setPosition( Vector( -10, 0, 0 ) );
      renderer.reset( quietly( [] { return NyraGLRenderer::New(); } ) );
   }
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   NyraTest::ScopedTestWorld scopedWorld;
   // Read once, when the stage is built, from the window already open.
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   CountingCamera cam;
   std::unique_ptr< NyraGLRenderer > renderer;
};

// Boxes of one model share program and vertex array, which a pass keeps
// bound from one box to the next; the pass ends with neither bound. Render
// data made in the middle of a pass (the middle box switched to smooth shading
// draws its first time) leaves the vertex array of the boxes around it
// intact, this frame and the next.
TEST_P( RendererOnContext, APassEndsWithNothingBoundAndMidPassUploadsKeepTheOtherBoxes )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   BoxStage stage;
   const int W = stage.W, H = stage.H;

   CountingCamera& cam = stage.cam;
   NyraGLRenderer* renderer = stage.renderer.get();
   WorldList world( true );
   std::vector< WO* > boxes = loadBoxes( "box.obj", 3 );
   for( size_t i = 0; i < boxes.size(); ++i )
   {
      // Boxes sit at y = -3, 0 and 3, side by side across the view.
      boxes[i]->setPosition( Vector( 0, 3.0f * ( static_cast< float >( i ) - 1.0f ), 0 ) );
      world.push_back( boxes[i] );
   }
   // Only the middle box's skin changes, so it alone needs new smooth render data on its first
   // draw, between the two flat boxes.
   boxes[1]->getModel()->getSkin( 0 ).setMeshShadingType( mstSMOOTH );

   glClearColor( 0.25f, 0.5f, 0.75f, 1.0f );
   // The first frame places the boxes and uploads the smooth render data; the
   // boxes it left intact show in the frames after it.
   std::vector< RGB > frames[3];
   for( size_t f = 0; f < 3; ++f )
   {
      std::vector< RGB >& image = frames[f];
      quietly( [&] {
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
      image = readBack( W, H );
      // Both GL's current program and the shader manager's own record must be 0 after a pass; if
      // they disagreed, the next bind could be wrongly skipped.
      GLint program = -1;
      glGetIntegerv( GL_CURRENT_PROGRAM, &program );
      EXPECT_EQ( program, 0 );
      EXPECT_EQ( ManagerShader::getCurrentlyBoundShader(), 0u );
      // The vertex array binding is checked only where vertex arrays exist, on 3.2 or later.
      if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      {
         GLint vao = -1;
         glGetIntegerv( GL_VERTEX_ARRAY_BINDING, &vao );
         EXPECT_EQ( vao, 0 );
      }
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      // Each box is there: a pick at its centre names it.
      for( size_t i = 0; f > 0 && i < boxes.size(); ++i )
      {
         const P2 c = centroid( outline( cam, *boxes[i]->getModel(), W, H ) );
         SelectionQueryResult result;
         quietly( [&] {
            renderer->renderSelection( cam, world, result, static_cast< unsigned >( c.x ),
                                       static_cast< unsigned >( H - 1 - static_cast< int >( c.y ) ) );
         } );
         EXPECT_EQ( result.getLastSelectedWO(), boxes[i] ) << "box " << i << " is missing in frame " << f;
      }
   }
   // Byte-for-byte equal frames show that nothing changed after the first frame's uploads.
   EXPECT_TRUE( frames[1] == frames[2] ) << "the third frame differs from the second";

   world.clear();
   for( WO* b : boxes )
      delete b;
}

// An object between two boxes that binds another program and vertex array
// directly must not make the second box draw with them: the frame and the
// pick equal those of the two boxes alone.
TEST_P( RendererOnContext, DirectBindsBetweenObjectsAreNotTakenForTheKeptOnes )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   BoxStage stage;
   const int W = stage.W, H = stage.H;
   // Vertex arrays exist only on 3.2 or later contexts, so the empty one is made only there and
   // the intruder switches only its program elsewhere.
   const bool core = ManagerOpenGLState::isGLContextProfileVersion32orGreater();

   CountingCamera& cam = stage.cam;
   NyraGLRenderer* renderer = stage.renderer.get();
   std::vector< WO* > boxes = loadBoxes( "box.obj", 2 );
   boxes[0]->setPosition( Vector( 0, -2.5f, 0 ) );
   boxes[1]->setPosition( Vector( 0, 2.5f, 0 ) );
   // Another program with an empty vertex array: a box drawn with them shows nothing.
   GLSLShaderDefaultSelectionGL32* other = ManagerShader::getDefaultSelectionShader();
   GLuint emptyVAO = 0;
   if( core )
      glGenVertexArrays( 1, &emptyVAO );
   // The intruder's program is the default selection shader, a real program different from the
   // boxes' one; a handle of 0 is used if there is none.
   WO* intruder = DirectBindingWO::New( other != nullptr ? other->getHandle() : 0, emptyVAO );
   intruder->setPosition( Vector( 0, 0, 0 ) );

   WorldList alone( true ), between( true );
   // Both lists hold the same two boxes in the same order; only `between` has the intruder in the
   // middle.
   for( WorldList* w : { &alone, &between } )
   {
      w->push_back( boxes[0] );
      if( w == &between )
         w->push_back( intruder );
      w->push_back( boxes[1] );
   }

   glClearColor( 0.25f, 0.5f, 0.75f, 1.0f );
   struct Result
   {
      std::vector< RGB > image;
      WO* picked = nullptr;
   };
   // Stays at (0, 0) until the first pass has placed the boxes, so that first pick reads the
   // bottom-left pixel and its result is ignored.
   P2 second{ 0, 0 };
   auto drawAndPick = [&]( WorldList& world ) {
      Result out;
      quietly( [&] {
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
      out.image = readBack( W, H );
      // Each pass starts from the program and vertex array the intruder left.
      glUseProgram( 0 );
      // The manager's record is reset along with GL, so the two agree on 0 before the next pass.
      ManagerShader::bindShader( 0 );
      SelectionQueryResult result;
      quietly( [&] {
         renderer->renderSelection( cam, world, result, static_cast< unsigned >( second.x ),
                                    static_cast< unsigned >( H - 1 - static_cast< int >( second.y ) ) );
      } );
      out.picked = result.getLastSelectedWO();
      glUseProgram( 0 );
      ManagerShader::bindShader( 0 );
      return out;
   };
   // A first pass of each world places its objects.
   drawAndPick( alone );
   // The outline is taken only after a pass has placed the boxes.
   second = centroid( outline( cam, *boxes[1]->getModel(), W, H ) );
   drawAndPick( between );
   const Result reference = drawAndPick( alone );
   const Result withIntruder = drawAndPick( between );
   EXPECT_EQ( reference.picked, boxes[1] );
   EXPECT_EQ( withIntruder.picked, boxes[1] );
   // The warm-up passes of both lists come first, so both compared frames are drawn from settled
   // render data.
   EXPECT_TRUE( reference.image == withIntruder.image ) << "the direct binds changed the frame";

   alone.clear();
   between.clear();
   delete intruder;
   for( WO* b : boxes )
      delete b;
   if( emptyVAO != 0 )
      glDeleteVertexArrays( 1, &emptyVAO );
}

// An object between two objects of one model draws with code of its own
// that binds a vertex array directly: a rotating sign, a module's object
// with nothing else to draw, and one that first draws its model (the same
// model) through WO's drawing. Whether the three are a plain parent's
// children or objects of the list, the frame and the pick pass raise no GL
// error as they go, the third object shows in its place and a pick there
// names it.
TEST_P( HeldBindingsOnContext, AnObjectDrawingWithItsOwnVertexArrayLeavesTheNextObjectOfTheModelIntact )
{
   // Without the debug callback the world list reads and prints the GL errors
   // after each of its objects, and the pick pass after each of its own.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false,
                           { NyraTest::sharedMediaArg(), "{glDebugMessageCallbackIsEnabled=0}" } );
   BoxStage stage;
   const int W = stage.W, H = stage.H;
   CountingCamera& cam = stage.cam;
   NyraGLRenderer* renderer = stage.renderer.get();
   // The two solid images give the sign's faces something to load.
   ASSERT_TRUE( NyraTest::writeSolidBMP( stage.tmp.file( "face1.bmp" ), 230, 10, 10 ) );
   ASSERT_TRUE( NyraTest::writeSolidBMP( stage.tmp.file( "face2.bmp" ), 10, 10, 230 ) );
   GLuint ownVAO = 0;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      glGenVertexArrays( 1, &ownVAO );
   // The bytes the clear colour below turns into.
   const RGB clear{ 64, 128, 191 };

   enum class Middle
   {
      RotatingSign,
      OwnVertexArray,
      ModelThenOwnVertexArray
   };
   // Indexed by the enum's value, so the order must follow the enum.
   const char* const names[] = { "rotating sign", "own vertex array", "model, then own vertex array" };
   for( const Middle middleKind : { Middle::RotatingSign, Middle::OwnVertexArray, Middle::ModelThenOwnVertexArray } )
      for( const bool asChildren : { true, false } )
      {
         SCOPED_TRACE( std::string( names[static_cast< int >( middleKind )] ) +
                       ( asChildren ? ", children of a plain object" : ", objects of the list" ) );
         std::vector< WO* > boxes = loadBoxes( "box.obj", 2 );
         WO* middle = nullptr;
         switch( middleKind )
         {
            case Middle::RotatingSign:
               middle = quietly( [&] {
                  return WORotatingSign::New( stage.tmp.file( "face1.bmp" ), stage.tmp.file( "face2.bmp" ), 1000,
                                              200, 0, 4, 2, Vector( 1, 1, 1 ) );
               } );
               break;
            case Middle::OwnVertexArray: middle = OwnVertexArrayWO::New( ownVAO ); break;
            case Middle::ModelThenOwnVertexArray:
               middle = quietly( [&] { return OwnVertexArrayWO::New( ownVAO, "box.obj" ); } );
               // The middle object's model must be loaded before it can draw through WO.
               waitForModels( { middle } );
               break;
         }
         // Culling is turned off so the middle object is drawn even before it is placed.
         middle->useFrustumCulling = false;
         const std::vector< WO* > inOrder = { boxes[0], middle, boxes[1] };

         WorldList world( true );
         WO* parent = nullptr;
         // As children, one parent in the list holds all three; as list objects, the opaque render
         // order keeps them in insertion order, so the middle object is always drawn between the
         // two boxes.
         if( asChildren )
         {
            parent = WO::New();
            for( WO* wo : inOrder )
               parent->getChildren().push_back( wo );
            world.push_back( parent );
         }
         else
            for( WO* wo : inOrder )
            {
               wo->renderOrderType = roOPAQUE; // drawn in the order of insertion
               world.push_back( wo );
            }
         // Positions are set after insertion; the first frame below is what places them.
         boxes[0]->setPosition( Vector( 0, -3, 0 ) );
         middle->setPosition( Vector( 0, 0, 0 ) );
         boxes[1]->setPosition( Vector( 0, 3, 0 ) );

         // The first frame places the objects and uploads their render data.
         for( int f = 0; f < 2; ++f )
         {
            SCOPED_TRACE( "frame " + std::to_string( f ) );
            // The widget root leaves its own clear colour.
            glClearColor( clear[0] / 255.0f, clear[1] / 255.0f, clear[2] / 255.0f, 1.0f );
            // Output is captured per frame so that any "GL ERROR" printed by the world list shows
            // up as a failure.
            testing::internal::CaptureStdout();
            renderer->setUpSingleCamera( cam, true );
            renderer->renderScene( cam, world, true );
            EXPECT_THAT( testing::internal::GetCapturedStdout(), Not( HasSubstr( "GL ERROR" ) ) );
            EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
         }
         const P2 third = centroid( outline( cam, *boxes[1]->getModel(), W, H ) );
         const std::vector< RGB > image = readBack( W, H );
         // The readback counts rows from the bottom, so the centroid's y indexes it directly,
         // while the pick below flips it.
         const RGB shown = image[static_cast< size_t >( third.y ) * W + static_cast< size_t >( third.x )];
         // The summed channel difference from the clear colour must exceed 12, so a pixel that
         // merely rounds differently does not count as the box.
         EXPECT_GT( std::abs( shown[0] - clear[0] ) + std::abs( shown[1] - clear[1] ) + std::abs( shown[2] - clear[2] ),
                    12 )
            << "the third object is missing";

         SelectionQueryResult result;
         testing::internal::CaptureStdout();
         renderer->renderSelection( cam, world, result, static_cast< unsigned >( third.x ),
                                    static_cast< unsigned >( H - 1 - static_cast< int >( third.y ) ) );
         EXPECT_THAT( testing::internal::GetCapturedStdout(), Not( HasSubstr( "GL ERROR" ) ) );
         EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
         EXPECT_EQ( result.getLastSelectedWO(), boxes[1] );

         world.clear();
         // Deleting the parent takes its three children with it; otherwise each object is deleted
         // in turn.
         if( parent != nullptr )
            delete parent;
         else
            for( WO* wo : inOrder )
               delete wo;
      }
   // The sign's images reach the GPU before the window goes.
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   // Textures still waiting are pushed to the GPU until none remain or 30 seconds pass, so none is
   // left pending when the window closes.
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      quietly( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
      std::this_thread::yield();
   }
   if( ownVAO != 0 )
      glDeleteVertexArrays( 1, &ownVAO );
}

// Plain objects of one model keep its program and vertex array bound from
// one to the next, side by side in the list and from a parent to its
// children: a pass over four boxes binds them as often as a pass over one.
TEST_P( HeldBindingsOnContext, PlainObjectsOfOneModelBindItsProgramAndVertexArrayOncePerPass )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   BoxStage stage;
   CountingCamera& cam = stage.cam;
   NyraGLRenderer* renderer = stage.renderer.get();
   std::vector< WO* > boxes = loadBoxes( "box.obj", 4 );
   // boxes[2] and boxes[3] become children of boxes[1], so `four` reaches four boxes through two
   // list entries.
   boxes[1]->getChildren().push_back( boxes[2] );
   boxes[1]->getChildren().push_back( boxes[3] );
   const float y[4] = { -4.5f, -1.5f, 1.5f, 4.5f };
   for( size_t i = 0; i < boxes.size(); ++i )
      boxes[i]->setPositionIgnoringAllChildren( Vector( 0, y[i], 0 ) );

   WorldList one( true ), four( true );
   one.push_back( boxes[0] );
   four.push_back( boxes[0] );
   four.push_back( boxes[1] );

   struct Binds
   {
      int vertexArrays, programs;
   };
   auto pass = [&]( WorldList& world ) {
      // The counter lives only for this pass, so its numbers cover exactly one frame, and GLEW's
      // entry points are restored when the lambda returns.
      GLBindCounter counter;
      quietly( [&] {
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      return Binds{ counter.vertexArrayBinds, counter.programBinds };
   };
   // A first pass of each world uploads the render data.
   pass( one );
   pass( four );
   const Binds ofOne = pass( one ), ofFour = pass( four );
   // Four boxes of one model must bind no more often than one box: the bindings are held across
   // siblings and from a parent to its children.
   EXPECT_EQ( ofFour.vertexArrays, ofOne.vertexArrays );
   EXPECT_EQ( ofFour.programs, ofOne.programs );
   // Only on 3.2 or later must a pass bind anything at all; on the 2.1 path both counts may be
   // zero.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      EXPECT_GT( ofOne.vertexArrays, 0 );
      EXPECT_GT( ofOne.programs, 0 );
   }

   one.clear();
   four.clear();
   delete boxes[0];
   // boxes[2] and boxes[3] are not deleted here.
   delete boxes[1]; // and its children
}

// ---- Scene order and captures -------------------------------------------------------------------

TEST_P( RendererOnContext, SceneOrderAndOneCapturePerFlag )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   startManagers();
   Axes::isVisible = false;
   CountingCamera cam;
   std::vector< std::string > log;
   // The camera and the world write to the same log, so their calls interleave in the order they
   // happened.
   cam.log = &log;
   LoggingWorld world( log, &cam );
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );

   // A frame updates the world, draws it, draws the camera and then the GUI, in that order.
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   EXPECT_EQ( log, ( std::vector< std::string >{ "update", "renderWorld", "camera", "renderGUI" } ) );
   log.clear();
   quietly( [&] { renderer->renderSelectionSingular( cam, world ); } );
   // The selection pass updates and draws the world's selection colours only, with no camera or
   // GUI.
   EXPECT_EQ( log, ( std::vector< std::string >{ "update", "renderWorldSelection" } ) );

   // Starting from an empty buffer lets the frame count below be exact.
   ManagerFrameCapture::clearBuffer();
   renderer->captureNextFrame( true );
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   EXPECT_FALSE( renderer->captureNextFrame() );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u );
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   // The flag is cleared after the first frame writes its capture, so the second frame adds
   // nothing.
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u ) << "the flag is one-shot";
   const NyraFrameCapture* frame = ManagerFrameCapture::getFrameFromBufferAtIndex( 0 );
   ASSERT_NE( frame, nullptr );
   EXPECT_EQ( frame->getWidth(), static_cast< unsigned int >( ManagerWindowing::getWindowWidth() ) );

   // With no name given, the file is written into the current directory as 00000.bmp; the flag is
   // one-shot, so the second frame writes no 00001.bmp.
   renderer->captureNextFrameToFile( true ); // automatic name
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   EXPECT_TRUE( std::filesystem::exists( "00000.bmp" ) );
   EXPECT_FALSE( std::filesystem::exists( "00001.bmp" ) );
   EXPECT_FALSE( renderer->captureNextFrameToFile() );

   // The selection view takes the file capture too, and clears the name once it has written the
   // file.
   renderer->captureNextFrameToFile( true, "pick.png" ); // the selection view consumes it
   quietly( [&] { renderer->renderSelectionSingular( cam, world ); } );
   EXPECT_TRUE( std::filesystem::exists( "pick.png" ) );
   EXPECT_TRUE( renderer->getCaptureFilename().empty() );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u ) << "file captures leave the buffer as it was";
   // The buffer is emptied so no capture is left for other tests.
   ManagerFrameCapture::clearBuffer();
   world.clear();
}

// ---- Shadow map ---------------------------------------------------------------------------------

TEST( NyraGLRendererGL, ShadowResourcesAreMadeOnceAndThePassUsesTheLightCamera )
{
   // Shadow mapping is checked on a 4.5 core context; the next test covers its refusal below 3.2.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   Axes::isVisible = false;
   CountingCamera cam;
   std::vector< std::string > log;
   LoggingWorld world( log, &cam );
   std::unique_ptr< LitRenderer > renderer( quietly( [] { return LitRenderer::New(); } ) );

   // Switching shadow mapping on creates the depth texture, frame buffer and light camera at once,
   // not at the next frame.
   renderer->isUsingShadowMapping( true );
   ASSERT_TRUE( renderer->isShadowMappingInitialized() );
   const GLuint tex = renderer->getShadowMapDepthTexture(), fbo = renderer->getShadowMapFBO();
   EXPECT_TRUE( glIsTexture( tex ) );
   GLint side = 0;
   glBindTexture( GL_TEXTURE_2D, tex );
   // The depth texture is 8192 pixels on a side.
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side );
   glBindTexture( GL_TEXTURE_2D, 0 );
   EXPECT_EQ( side, 8192 );
   EXPECT_TRUE( renderer->getShadowMapCamera().isRenderingToShadowMap() );
   // Switching on twice, off and on again reuses the first texture and frame buffer rather than
   // making new ones.
   renderer->isUsingShadowMapping( true );
   renderer->isUsingShadowMapping( false );
   renderer->isUsingShadowMapping( true );
   EXPECT_EQ( renderer->getShadowMapDepthTexture(), tex ) << "made once, reused";
   EXPECT_EQ( renderer->getShadowMapFBO(), fbo );

   // No light: no shadow pass, the block keeps state 0.
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   EXPECT_EQ( log, ( std::vector< std::string >{ "update", "renderWorld", "renderGUI" } ) );
   // With no light, the shading state written into the uniform block stays 0.
   EXPECT_EQ( renderer->getUniformBlockCameraTransforms()->getBuffer().ShadowMapShadingState, 0 );

   // A light: the world is drawn for the light's camera first, then with the shadow map.
   log.clear();
   NyraGLRendererBase::ShadowLight light;
   // A directional light standing at (0, 0, 50).
   light.position = Vector( 0, 0, 50 );
   light.directional = true;
   renderer->light = light;
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   // With a light, the world is drawn first for the light's camera into the shadow map, then for
   // the main camera.
   EXPECT_EQ( log, ( std::vector< std::string >{ "update", "renderWorld(other camera)", "renderWorld", "renderGUI" } ) );
   const auto& block = renderer->getUniformBlockCameraTransforms()->getBuffer();
   EXPECT_EQ( block.ShadowMapShadingState, 2 );
   // After the frame, the block holds the main camera's view, not the light's.
   for( int i = 0; i < 16; ++i )
      EXPECT_FLOAT_EQ( block.View[i], cam.getCameraViewMatrix()[i] );
   Camera& sc = renderer->getShadowMapCamera();
   // The light's camera is orthographic, stands at the light's position and covers the full
   // 8192-pixel map.
   EXPECT_EQ( sc.getCameraProjectionType(), Camera::pmptORTHOGRAPHIC );
   EXPECT_EQ( sc.getPosition(), Vector( 0, 0, 50 ) );
   EXPECT_EQ( sc.getCameraViewport().getWidth(), 8192u );
   // Polygon offset stays enabled after the frame.
   EXPECT_TRUE( glIsEnabled( GL_POLYGON_OFFSET_FILL ) );
   GLint viewport[4];
   glGetIntegerv( GL_VIEWPORT, viewport );
   // The viewport is restored to the main camera's and the default frame buffer is bound again, so
   // drawing after the pass lands on the window.
   EXPECT_EQ( viewport[2], static_cast< GLint >( cam.getCameraViewport().getWidth() ) ) << "back to the camera's viewport";
   GLint drawFB = -1;
   glGetIntegerv( GL_DRAW_FRAMEBUFFER_BINDING, &drawFB );
   EXPECT_EQ( drawFB, 0 );

   // Freeing clears the handles and disables polygon offset, but shadow mapping stays requested,
   // so the next frame rebuilds the resources.
   renderer->freeShadowMapMemory();
   EXPECT_FALSE( renderer->isShadowMappingInitialized() );
   EXPECT_EQ( renderer->getShadowMapDepthTexture(), 0u );
   EXPECT_FALSE( glIsEnabled( GL_POLYGON_OFFSET_FILL ) );
   quietly( [&] { renderer->renderSingular( cam, world ); } );
   EXPECT_TRUE( renderer->isShadowMappingInitialized() ) << "a later pass makes them again";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   world.clear();
}

TEST( NyraGLRendererGL, ShadowMappingNeedsGL32 )
{
   // On a 2.1 context the request prints an error and creates nothing.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   testing::internal::CaptureStdout();
   renderer->isUsingShadowMapping( true );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "ERROR: SHADOW MAPPING REQUIRES GL 3.2+ or greater" ) );
   EXPECT_FALSE( renderer->isShadowMappingInitialized() );
   EXPECT_EQ( renderer->getShadowMapFBO(), 0u );
}

// ---- Pick pixel row -----------------------------------------------------------------------------

TEST_P( RendererOnContext, PickReadsRowHeightMinusOneMinusYAndChildrenAfterParents )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache; // the widget root's shader
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   CountingCamera cam;
   NyraTest::ScopedTestWorld scopedWorld;
   // BareWO ids 3, 4, 10 and 11 are small, so each id colour is (0, 0, id); the rows below are
   // cleared to those blues.
   NyraTest::BareWO top( 3 ), bottom( 4 ), parent( 10 ), child( 11 );
   parent.getChildren().push_back( &child );
   WorldList world( false );
   world.push_back( &top );
   world.push_back( &bottom );
   world.push_back( &parent );

   // The colour buffer is prepared directly with scissored clears rather than drawn, so each row
   // holds exactly the chosen blue.
   glViewport( 0, 0, W, H );
   glDisable( GL_MULTISAMPLE );
   glEnable( GL_SCISSOR_TEST );
   auto fillRow = [&]( int row, GLubyte blue ) {
      glScissor( 0, row, W, 1 );
      glClearColor( 0, 0, blue / 255.0f, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
   };
   glScissor( 0, 0, W, H );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   // Row H - 1 is the top of the window and row 0 the bottom; row 100 holds the child's colour.
   fillRow( H - 1, 3 );
   fillRow( 0, 4 );
   fillRow( 100, 11 );
   glDisable( GL_SCISSOR_TEST );

   // The pick reads row H - 1 - y: y = 0 reads row H - 1 (blue 3), y = H - 1 reads row 0 (blue 4),
   // and y = H - 101 reads row 100 (blue 11).
   EXPECT_EQ( renderer->findLastSelectedWO( 5, 0, cam, world ), &top ) << "y = 0 reads the top row";
   EXPECT_EQ( renderer->findLastSelectedWO( 5, static_cast< unsigned int >( H - 1 ), cam, world ), &bottom );
   // Colour 11 belongs to no list object; it is found on the parent's child once the parent's own
   // colour, 10, has not matched.
   EXPECT_EQ( renderer->findLastSelectedWO( 5, static_cast< unsigned int >( H - 1 - 100 ), cam, world ), &child );
   // y = 50 reads a black row whose colour matches none of the ids.
   EXPECT_EQ( renderer->findLastSelectedWO( 5, 50, cam, world ), nullptr );
   EXPECT_EQ( renderer->findLastSelectedWO( 5, static_cast< unsigned int >( H + 20 ), cam, world ), nullptr )
      << "a row outside reads nothing";
   // The mouse event form takes its coordinates from e.x and e.y, here the same point as the first
   // pick.
   SDL_MouseMotionEvent e{};
   e.x = 5;
   e.y = 0;
   EXPECT_EQ( renderer->findLastSelectedWO( e, cam, world ), &top );
   // Without an object or meshes the mesh look-up reports nothing.
   EXPECT_EQ( renderer->findLastSelectedModelMesh( 5, 0, cam, nullptr ), ( std::pair< ModelMesh*, int >{ nullptr, -1 } ) );
   // An object without a model has no meshes, so the result is (nullptr, -1), as for a null
   // object.
   EXPECT_EQ( renderer->findLastSelectedModelMesh( 5, 0, cam, &top ), ( std::pair< ModelMesh*, int >{ nullptr, -1 } ) );
   parent.getChildren().clear();
   world.clear();
}

// ---- Stereo -------------------------------------------------------------------------------------

TEST_P( RendererOnContext, StereoEyeMovesCancelAndEachEyeUpdatesTheCamera )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg(), "{stereoseperation=0.5}" } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   Axes::isVisible = false;
   CountingCamera cam;
   cam.setPosition( Vector( 1, 2, 3 ) );
   std::vector< std::string > log;
   LoggingWorld world( log, &cam );
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   // CountingCamera's update does nothing but count, so the camera's matrices and frustum info are
   // computed here before the frame.
   cam.updateAllMatriciesAndFrustumInfo();

   quietly( [&] { renderer->renderStereo( cam, world ); } );
   // Errors are drained so the checks below start from a clean error state.
   while( glGetError() != GL_NO_ERROR ) // a mono window refuses the stereo draw buffers
      ;
   EXPECT_EQ( cam.updates, 2 ) << "once per eye";
   // The camera is moved to each eye and back, and the moves add up to nothing.
   EXPECT_EQ( cam.getPosition(), Vector( 1, 2, 3 ) ) << "the three moves cancel";

   // The last eye set up is the left one: its frustum on the stacks and in the block.
   const float n = cam.getCameraNearClippingPlaneDistance();
   const auto l = NyraGLRenderer::stereoEyeFrustum( false, cam.getCameraHorizontalFOVDeg(),
                                                    cam.getCameraVerticalFOVDeg(), n,
                                                    renderer->getStereoscopicProjectionPlaneDistance(), 0.5f );
   // These are the two frustum-matrix entries the eye frustum sets: 2n / (r - l) at index 0 and (r
   // + l) / (r - l) at index 8. For the left eye, r + l = A·n / Z, which is positive.
   const float expected0 = 2 * n / ( l.right - l.left ), expected8 = ( l.right + l.left ) / ( l.right - l.left );
   // The fixed-function projection stack is read only on compatibility contexts; core contexts
   // have none.
   if( !ManagerOpenGLState::isGLContextProfileCore() )
   {
      GLfloat p[16];
      glGetFloatv( GL_PROJECTION_MATRIX, p );
      EXPECT_FLOAT_EQ( p[0], expected0 );
      EXPECT_FLOAT_EQ( p[8], expected8 );
   }
   // The block exists only where the renderer made one; on contexts without it the check is
   // skipped.
   if( auto* block = renderer->getUniformBlockCameraTransforms() )
   {
      EXPECT_FLOAT_EQ( block->getBuffer().Projection[0], expected0 );
      EXPECT_FLOAT_EQ( block->getBuffer().Projection[8], expected8 );
      EXPECT_GT( expected8, 0.0f ) << "the left eye's frustum is shifted toward the right";
   }
   world.clear();
}

TEST( NyraGLRendererGL, SplitStereoShowsEachEyeInItsHalfAndKeepsTheTargetTextures )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{usestereo=1}", "{stereomode=splithorizontal}" } );
   ASSERT_TRUE( ManagerWindowing::usingStereoscopicRenderingSplitHorizontally() );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   Axes::isVisible = false;
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   CountingCamera cam;
   cam.setPosition( Vector( -10, 0, 0 ) );
   WorldList world( true );
   WO* box = WO::New();
   box->setModel( SolidBoxMGL::New( box, Vector( 4, 4, 4 ) ) );
   world.push_back( box );

   std::unique_ptr< LitRenderer > renderer( quietly( [] { return LitRenderer::New(); } ) );
   ASSERT_NE( renderer->getLeftOrBottomStereoFBO(), nullptr );
   ASSERT_NE( renderer->getRightOrTopStereoFBO(), nullptr );
   // Each eye's target is as wide as the whole window.
   EXPECT_EQ( renderer->getLeftOrBottomStereoFBO()->getWidthPixels(), static_cast< unsigned int >( W ) );
   const GLuint leftTex = renderer->getLeftOrBottomStereoFBO()->getTextureHandles()[0];
   const GLuint rightTex = renderer->getRightOrTopStereoFBO()->getTextureHandles()[0];

   glClearColor( 0.25f, 0.5f, 0.75f, 1.0f );
   // Two frames, two eyes each: the camera's count of 4 below comes from that.
   for( int frame = 0; frame < 2; ++frame )
      quietly( [&] { renderer->renderSplit( cam, world ); } );
   EXPECT_TRUE( glIsTexture( leftTex ) ) << "the per-frame wrappers left the target textures alone";
   EXPECT_TRUE( glIsTexture( rightTex ) );
   EXPECT_EQ( cam.updates, 4 );
   EXPECT_EQ( cam.getPosition(), Vector( -10, 0, 0 ) );
   // Every frame buffer bind of the frame was paired with an unbind.
   EXPECT_EQ( NyraFrameBufferObject::getBindStackSize(), 0u );

   // Each half shows the box at its middle and the clear colour at its edges.
   const std::vector< RGB > image = readBack( W, H );
   auto at = [&]( int x, int y ) { return image[static_cast< size_t >( y * W + x )]; };
   const RGB boxColour{ 200, 60, 60 };
   // W / 4 and 3W / 4 are the middles of the left and right halves; both eyes must show the box
   // there.
   EXPECT_EQ( at( W / 4, H / 2 ), boxColour ) << "left eye in the left half";
   EXPECT_EQ( at( 3 * W / 4, H / 2 ), boxColour ) << "right eye in the right half";
   // Points two pixels in from the left, top and right edges, and at the seam's top, must show no
   // box colour.
   EXPECT_NE( at( 2, H / 2 ), boxColour );
   EXPECT_NE( at( W / 2, 2 ), boxColour );
   EXPECT_NE( at( W - 3, H / 2 ), boxColour );

   // The frame mode follows the window's flags; resizes change nothing.
   renderer->recordFrameModesOnly = true;
   // Only the chosen mode is counted; the two earlier direct renderSplit calls make up the rest of
   // the 3.
   quietly( [&] { renderer->render( cam, world ); } );
   EXPECT_EQ( renderer->split, 3 ) << "two direct calls and the frame";
   EXPECT_EQ( renderer->singular, 0 );
   // A resize leaves the stereo targets at the window's width.
   renderer->onResizeWindow( 10, 10 );
   EXPECT_EQ( renderer->getLeftOrBottomStereoFBO()->getWidthPixels(), static_cast< unsigned int >( W ) );
   world.clear();
   delete box;
}

TEST( NyraGLRendererGL, SplitStereoDrawsEachEyeFromItsPlaceIntoItsTarget )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{usestereo=1}", "{stereomode=splitvertical}",
                             "{stereoseperation=0.5}" } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   Axes::isVisible = false;
   CountingCamera cam;
   const Vector start( 1, 2, 3 );
   cam.setPosition( start );
   cam.updateAllMatriciesAndFrustumInfo();
   // The camera's up direction crossed with its look direction points to the viewer's left.
   const Vector toViewersLeft = cam.getNormalDirection().crossProduct( cam.getLookDirection() );

   // Where each world pass stands, which frame buffer it draws into and how its frustum leans.
   struct EyePass
   {
      Vector position;
      GLint drawFramebuffer;
      float frustumShift;
   };
   class EyeRecordingWorld : public WorldList
   {
   public:
      EyeRecordingWorld() : WorldList( true ) {}
      // Records, for each world pass, the camera's position, the bound draw frame buffer and
      // projection entry 8, which is (r + l) / (r - l) and so carries the sign of the frustum's
      // shift.
      void renderWorld( const Camera& c ) override
      {
         GLint fb = 0;
         glGetIntegerv( GL_DRAW_FRAMEBUFFER_BINDING, &fb );
         GLfloat p[16];
         glGetFloatv( GL_PROJECTION_MATRIX, p );
         passes.push_back( { c.getPosition(), fb, p[8] } );
         WorldList::renderWorld( c );
      }
      std::vector< EyePass > passes;
   } world;

   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   ASSERT_NE( renderer->getRightOrTopStereoFBO(), nullptr );
   ASSERT_NE( renderer->getLeftOrBottomStereoFBO(), nullptr );
   quietly( [&] { renderer->renderSplit( cam, world ); } );

   // The right eye first, into the top target; then the left eye into the bottom one.
   struct Eye
   {
      const char* name;
      NyraFrameBufferObject* target;
      float side; ///< +1 toward the viewer's left
   };
   const Eye eyes[] = { { "right eye", renderer->getRightOrTopStereoFBO(), -1.0f },
                        { "left eye", renderer->getLeftOrBottomStereoFBO(), 1.0f } };
   ASSERT_EQ( world.passes.size(), 2u );
   for( size_t i = 0; i < 2; ++i )
   {
      const EyePass& pass = world.passes[i];
      const Eye& eye = eyes[i];
      const GLint fbo = static_cast< GLint >( eye.target->getGLHandle() );
      const GLint aaFbo = static_cast< GLint >( eye.target->getAntiAliasFBHandle() );
      EXPECT_NE( pass.drawFramebuffer, 0 ) << eye.name;
      // The pass may draw into either the target's own frame buffer or its anti-alias one; either
      // way it is not the window's.
      EXPECT_TRUE( pass.drawFramebuffer == fbo || pass.drawFramebuffer == aaFbo ) << eye.name;
      // Each eye stands the full configured separation, 0.5, to the side of the start point: the
      // right eye toward the viewer's right, the left eye toward the viewer's left.
      const Vector want = start + toViewersLeft * ( eye.side * 0.5f );
      EXPECT_NEAR( pass.position.x, want.x, 1e-5f ) << eye.name;
      EXPECT_NEAR( pass.position.y, want.y, 1e-5f ) << eye.name;
      EXPECT_NEAR( pass.position.z, want.z, 1e-5f ) << eye.name;
      // The right eye's entry must be negative and the left eye's positive, matching the positive
      // shift checked for the left eye above.
      EXPECT_GT( pass.frustumShift * eye.side, 0.0f ) << eye.name << ": the frustum leans toward the other eye";
   }
   // The camera is back at its start point and no frame buffer bind is left open.
   EXPECT_EQ( cam.getPosition(), start );
   EXPECT_EQ( NyraFrameBufferObject::getBindStackSize(), 0u );
   world.clear();
}

TEST( NyraGLRendererGL, SplitModeWithoutStereoStillMakesTheTargetsButDrawsMono )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { "{usestereo=0}", "{stereomode=splitvertical}", NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache; // the widget root's shader
   CountingCamera cam;
   WorldList world( true );
   std::unique_ptr< LitRenderer > renderer( quietly( [] { return LitRenderer::New(); } ) );
   // Split mode still makes both targets even with stereo off, but a frame takes the single-camera
   // path.
   EXPECT_NE( renderer->getLeftOrBottomStereoFBO(), nullptr );
   EXPECT_NE( renderer->getRightOrTopStereoFBO(), nullptr );
   renderer->recordFrameModesOnly = true;
   quietly( [&] { renderer->render( cam, world ); } );
   EXPECT_EQ( renderer->singular, 1 );
   EXPECT_EQ( renderer->split + renderer->stereo, 0 );
}

// ---- Drawing into a frame buffer object ---------------------------------------------------------

TEST_P( RendererOnContext, FrameBufferObjectDrawsAWorldThroughTheApplicationRenderer )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   Axes::isVisible = false;
   NyraTest::TestGLView& view = NyraTest::testGLView();
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   // The view is given this renderer so the frame buffer object draws through it; it is cleared
   // again at the end, before the renderer is destroyed.
   view.setGLRenderer( renderer.get() );
   CountingCamera cam;
   cam.setPosition( Vector( -10, 0, 0 ) );
   WorldList world( true );
   WO* box = WO::New();
   box->setModel( SolidBoxMGL::New( box, Vector( 4, 4, 4 ) ) );
   world.push_back( box );

   std::unique_ptr< NyraFrameBufferObject > fbo(
      quietly( [] { return NyraFrameBufferObject::New( 64, 64, 1, true, false, false, false, 16 ); } ) );
   // A green clear colour, which the corner pixel must show.
   fbo->getClearColor() = nyraColor4f( 0.0f, 1.0f, 0.0f, 1.0f );
   auto vp = cam.getCameraViewport();
   // The camera's viewport and aspect ratio are set to the 64 by 64 target, so the box is centred
   // and not stretched.
   vp.setSize( 64, 64 );
   cam.setCameraViewport( vp );
   cam.setCameraAspectRatioWidthToHeight( 1.0f );
   fbo->bind();
   quietly( [&] { fbo->renderToCurrentTarget( world, cam, false, true, true, true ); } );
   // While drawing into the frame buffer object, the screen width reports the target's 64 pixels.
   EXPECT_EQ( ManagerWindowing::getScreenWidth(), 64 );
   // Both pixels are read from the first colour attachment before unbinding: the centre, which the
   // 4-unit box covers, and a corner it does not reach.
   RGB centre = pixelAt< 3 >( 32, 32, GL_COLOR_ATTACHMENT0 ), corner = pixelAt< 3 >( 1, 1, GL_COLOR_ATTACHMENT0 );
   fbo->unbind( false );
   EXPECT_EQ( centre, ( RGB{ 200, 60, 60 } ) );
   EXPECT_EQ( corner, ( RGB{ 0, 255, 0 } ) ) << "the FBO's clear colour";
   // Drawing into the target leaves the camera's projection perspective.
   EXPECT_EQ( cam.getCameraProjectionType(), Camera::pmptPERSPECTIVE );

   // The single-object form is checked only on compatibility contexts, where the fixed-function
   // matrix stacks it fills exist.
   if( !ManagerOpenGLState::isGLContextProfileCore() )
   {
      // One object with the camera's own matrices on the fixed-function stacks.
      fbo->getClearColor() = nyraColor4f( 0.0f, 0.0f, 1.0f, 1.0f );
      fbo->bind();
      quietly( [&] { fbo->renderToCurrentTarget( box, cam, false, true ); } );
      centre = pixelAt< 3 >( 32, 32, GL_COLOR_ATTACHMENT0 );
      corner = pixelAt< 3 >( 1, 1, GL_COLOR_ATTACHMENT0 );
      fbo->unbind( false );
      EXPECT_EQ( centre, ( RGB{ 200, 60, 60 } ) );
      EXPECT_EQ( corner, ( RGB{ 0, 0, 255 } ) );
   }
   // Neither drawing form may leave a GL error behind.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   view.setGLRenderer( nullptr );
   world.clear();
   delete box;
}
