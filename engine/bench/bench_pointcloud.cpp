// Refilling and drawing a point cloud every frame: 10^6 and 10^7 points,
// each frame = new point data, one draw, one swap, in a 640 x 480 window with
// vsync off, the points spread over the window (one pixel each).
//   engine     IndexedGeometryPointCloud::setPoints (same size) + render(),
//              4.5 core context, a pass-through program bound by the bench
//   floor      glBufferSubData of the same bytes + glDrawArrays(GL_POINTS),
//              same context and program
//   growth     a fresh cloud per frame filled by setPoints (buffers allocated)
//   billboard  MGLPointSetShaderAccelerated drawn through Model::render:
//              every point a camera-facing textured quad (10^6 only)
//   reference  OpenSceneGraph (when built with it): an osg::Geometry whose
//              vertex array lives in a buffer object, rewritten and dirtied
//              every frame, drawn by an osgViewer embedded in a 4.5
//              compatibility window (OpenSceneGraph's fixed-function path
//              needs one)
//
//    xvfb-run -a -s "-screen 0 1280x1024x24" build/engine/bench/bench_pointcloud
//
// The engine opens one window per process, so each part runs in a child
// process of this program, the engine's and the reference's back to back at
// each size; the summary at the end gives nanoseconds per point
// and the ratios to the floor and to the reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "NyraBenchQuietStdout.h"
#include "NyraBenchWindow.h"
#include "Camera.h"
#include "GLSLShaderPointTesselatorBillboard.h"
#include "GLView.h"
#include "IndexedGeometryPointCloud.h"
#include "MGLPointSetShaderAccelerated.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "NyraBenchReporter.h"

#ifdef NYRA_BENCH_HAVE_OSG
#include <osg/Geode>
#include <osg/Geometry>
#include <osgViewer/Viewer>
#endif

using namespace Nyra;

namespace
{

constexpr int kWidth = 640, kHeight = 480;
constexpr long kSizes[] = { 1000000L, 10000000L };
constexpr long kBillboardSize = 1000000L; // billboards are drawn at this size only

int framesFor( long n )
{
   return n >= 10000000 ? 3 : 10;
}

// n points spread over the window in normalised device coordinates, in two
// versions (odd and even frames) so that every frame sends other data.
const std::vector< Vector >& pointsFor( long n, int frame )
{
   static std::map< std::pair< long, int >, std::vector< Vector > > sets;
   auto& pts = sets[{ n, frame % 2 }];
   if( pts.empty() )
   {
      std::mt19937 rng( 7 );
      std::uniform_real_distribution< float > u( -0.95f, 0.95f );
      const float d = 0.001f * float( frame % 2 );
      pts.resize( size_t( n ) );
      for( auto& p : pts )
         p = Vector( u( rng ) + d, u( rng ), 0 );
   }
   return pts;
}

using NyraBench::QuietStdout;

bool openWindow( bool core )
{
   if( !NyraBench::openWindow( { .width = kWidth, .height = kHeight, .core = core } ) )
      return false;
   glViewport( 0, 0, kWidth, kHeight );
   glDisable( GL_DEPTH_TEST );
   glDisable( GL_CULL_FACE );
   glPointSize( 1 );
   return true;
}

void swap()
{
   SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
}

// Position at location 0 passed through, white.
GLuint passThroughProgram()
{
   const char* vs = "#version 330 core\nlayout(location = 0) in vec3 VertexPosition;\n"
                    "void main() { gl_Position = vec4(VertexPosition, 1.0); }\n";
   const char* fs = "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(1.0); }\n";
   auto compile = []( GLenum type, const char* src ) {
      GLuint s = glCreateShader( type );
      glShaderSource( s, 1, &src, nullptr );
      glCompileShader( s );
      return s;
   };
   GLuint p = glCreateProgram();
   GLuint v = compile( GL_VERTEX_SHADER, vs ), f = compile( GL_FRAGMENT_SHADER, fs );
   glAttachShader( p, v );
   glAttachShader( p, f );
   glLinkProgram( p );
   glDeleteShader( v );
   glDeleteShader( f );
   return p;
}

// Two untimed frames: shader variants built, both point sets made, buffers in use.
template< typename F >
void warmUp( F&& oneFrame )
{
   oneFrame();
   oneFrame();
   glFinish();
}

// Seconds per point; the table prints it with its SI prefix ("4.2ns").
void perPointCounter( benchmark::State& state, long n )
{
   state.counters["ns_per_point"] =
      benchmark::Counter( double( n ), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                          benchmark::Counter::OneK::kIs1000 );
}

// ---- Engine and floor ---------------------------------------------------------------------

void BM_Engine( benchmark::State& state )
{
   const long n = state.range( 0 );
   const GLuint program = passThroughProgram();
   std::unique_ptr< IndexedGeometryPointCloud > cloud;
   {
      QuietStdout quiet;
      cloud.reset( IndexedGeometryPointCloud::New( pointsFor( n, 0 ), false, false, false ) );
   }
   glUseProgram( program );
   int frame = 1;
   auto oneFrame = [&] {
      const auto& pts = pointsFor( n, frame++ );
      glClear( GL_COLOR_BUFFER_BIT );
      cloud->setPoints( pts );
      cloud->render();
      swap();
   };
   warmUp( oneFrame );
   for( auto _ : state )
      oneFrame();
   glFinish();
   glUseProgram( 0 );
   glDeleteProgram( program );
   perPointCounter( state, n );
}

void BM_Floor( benchmark::State& state )
{
   const long n = state.range( 0 );
   const GLuint program = passThroughProgram();
   GLuint vao = 0, vbo = 0;
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   glGenBuffers( 1, &vbo );
   glBindBuffer( GL_ARRAY_BUFFER, vbo );
   glBufferData( GL_ARRAY_BUFFER, GLsizeiptr( n * 12 ), pointsFor( n, 0 ).data(), GL_DYNAMIC_DRAW );
   glEnableVertexAttribArray( 0 );
   glVertexAttribPointer( 0, 3, GL_FLOAT, GL_FALSE, 0, nullptr );
   glUseProgram( program );
   int frame = 1;
   auto oneFrame = [&] {
      const auto& pts = pointsFor( n, frame++ );
      glClear( GL_COLOR_BUFFER_BIT );
      glBufferSubData( GL_ARRAY_BUFFER, 0, GLsizeiptr( n * 12 ), pts.data() );
      glDrawArrays( GL_POINTS, 0, GLsizei( n ) );
      swap();
   };
   warmUp( oneFrame );
   for( auto _ : state )
      oneFrame();
   glFinish();
   glUseProgram( 0 );
   glBindVertexArray( 0 );
   glDeleteBuffers( 1, &vbo );
   glDeleteVertexArrays( 1, &vao );
   glDeleteProgram( program );
   perPointCounter( state, n );
}

void BM_Growth( benchmark::State& state )
{
   const long n = state.range( 0 );
   const GLuint program = passThroughProgram();
   glUseProgram( program );
   int frame = 1;
   auto oneFrame = [&] {
      const auto& pts = pointsFor( n, frame++ );
      glClear( GL_COLOR_BUFFER_BIT );
      IndexedGeometryPointCloud cloud( false, false, false );
      {
         QuietStdout quiet;
         cloud.setPoints( pts );
      }
      cloud.render();
      swap();
   };
   warmUp( oneFrame );
   for( auto _ : state )
      oneFrame();
   glFinish();
   glUseProgram( 0 );
   glDeleteProgram( program );
   perPointCounter( state, n );
}

// ---- Billboards ---------------------------------------------------------------------------

// Looks along +X at the point set from x = -2.
class BenchCamera : public Camera
{
public:
   BenchCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

class BenchGLView : public GLView
{
public:
   void loadMap() override {}
   void setCamera( Camera* c ) { cam = c; }
};

BenchGLView& benchView()
{
   static BenchGLView view; // registers itself as the application object
   return view;
}

void BM_Billboard( benchmark::State& state )
{
   const long n = state.range( 0 );
   BenchCamera camera;
   camera.setPosition( Vector( -2, 0, 0 ) );
   camera.updateAllMatriciesAndFrustumInfo();
   benchView().setCamera( &camera );
   // The window's points turned to stand in the camera's view (y, z plane).
   std::vector< Vector > pts = pointsFor( n, 0 );
   for( auto& p : pts )
      p = Vector( 0, -p.x, p.y );
   std::vector< GLuint > idx( pts.size() );
   for( size_t i = 0; i < idx.size(); ++i )
      idx[i] = GLuint( i );
   std::unique_ptr< MGLPointSetShaderAccelerated > model;
   {
      QuietStdout quiet;
      model.reset( MGLPointSetShaderAccelerated::New( nullptr, pts, idx, GL_POINTS, false, 0,
                                                      nyraColor4ub( 255, 255, 255, 255 ) ) );
      // Quads of about two pixels, as the window's points are one.
      for( ModelMesh* mesh : model->getModelDataShared()->getModelMeshes() )
         if( auto* s = dynamic_cast< GLSLShaderPointTesselatorBillboard* >( mesh->getSkin().getShader() ) )
            s->setDimXY( 0.01f, 0.01f );
      // The particle image decodes on a worker; hand it over before timing.
      for( int i = 0; i < 5000 && ManagerTex::getNumPendingAsyncTextures() > 0; ++i )
      {
         ManagerTex::sendPendingAsyncTexturesToGfxMemory();
         std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
      }
   }
   auto oneFrame = [&] {
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      model->render( camera );
      swap();
   };
   warmUp( oneFrame );
   for( auto _ : state )
      oneFrame();
   glFinish();
   model.reset();
   benchView().setCamera( nullptr );
   perPointCounter( state, n );
}

// ---- OpenSceneGraph reference -------------------------------------------------------------

#ifdef NYRA_BENCH_HAVE_OSG
void BM_OSG( benchmark::State& state )
{
   const long n = state.range( 0 );
   osg::ref_ptr< osg::Vec3Array > verts = new osg::Vec3Array( unsigned( n ) );
   std::memcpy( static_cast< void* >( &( *verts )[0] ), pointsFor( n, 0 ).data(), size_t( n ) * 12 );
   verts->setDataVariance( osg::Object::DYNAMIC );
   osg::ref_ptr< osg::Geometry > geom = new osg::Geometry;
   geom->setUseDisplayList( false );
   geom->setUseVertexBufferObjects( true );
   geom->setDataVariance( osg::Object::DYNAMIC );
   geom->setVertexArray( verts );
   osg::ref_ptr< osg::Vec4Array > white = new osg::Vec4Array( 1 );
   ( *white )[0] = osg::Vec4( 1, 1, 1, 1 );
   geom->setColorArray( white, osg::Array::BIND_OVERALL );
   geom->addPrimitiveSet( new osg::DrawArrays( GL_POINTS, 0, GLsizei( n ) ) );
   geom->setInitialBound( osg::BoundingBox( -1, -1, -1, 1, 1, 1 ) );
   geom->setComputeBoundingBoxCallback( new osg::Drawable::ComputeBoundingBoxCallback );
   osg::ref_ptr< osg::Geode > geode = new osg::Geode;
   geode->addDrawable( geom );
   geode->getOrCreateStateSet()->setMode( GL_LIGHTING, osg::StateAttribute::OFF );

   osgViewer::Viewer viewer;
   viewer.setUpViewerAsEmbeddedInWindow( 0, 0, kWidth, kHeight );
   viewer.setSceneData( geode );
   viewer.getCamera()->setProjectionMatrix( osg::Matrix::identity() );
   viewer.getCamera()->setViewMatrix( osg::Matrix::identity() );
   viewer.getCamera()->setComputeNearFarMode( osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR );
   viewer.getCamera()->setCullingMode( osg::CullSettings::NO_CULLING );
   viewer.getCamera()->setClearColor( osg::Vec4( 0, 0, 0, 1 ) );
   viewer.realize();
   int frame = 1;
   auto oneFrame = [&] {
      const auto& pts = pointsFor( n, frame++ );
      std::memcpy( static_cast< void* >( &( *verts )[0] ), pts.data(), size_t( n ) * 12 );
      verts->dirty();
      viewer.frame();
      swap();
   };
   warmUp( oneFrame );
   for( auto _ : state )
      oneFrame();
   glFinish();
   perPointCounter( state, n );
}
#endif

// ---- Driver -------------------------------------------------------------------------------

std::map< std::string, double > runChild( const std::string& self, const std::string& part, long n )
{
   std::map< std::string, double > ms;
   const std::string cmd = "'" + self + "' --part=" + part + " --size=" + std::to_string( n );
   FILE* p = ::popen( cmd.c_str(), "r" );
   if( p == nullptr )
      return ms;
   char line[512];
   while( std::fgets( line, sizeof line, p ) )
   {
      std::istringstream in( line );
      std::string tag, name;
      double value = 0;
      if( in >> tag >> name >> value && tag == "RESULT" )
         ms[name] = value;
      else
         std::cerr << line;
   }
   ::pclose( p );
   return ms;
}

void registerSizes( const char* name, void ( *fn )( benchmark::State& ), std::vector< long > sizes )
{
   for( long n : sizes )
      benchmark::RegisterBenchmark( name, fn )
         ->Arg( n )
         ->Iterations( framesFor( n ) )
         ->UseRealTime()
         ->Unit( benchmark::kMillisecond );
}

// One part ("engine" or "osg") at one size, in this process.
int runPart( const std::string& part, long n, int argc, char** argv, int resultFd )
{
   const bool osg = part == "osg";
   benchView();
   if( !openWindow( !osg ) )
   {
      std::cerr << "no window for " << part << "\n";
      return 1;
   }
   if( osg )
   {
#ifdef NYRA_BENCH_HAVE_OSG
      registerSizes( "BM_OSG", BM_OSG, { n } );
#endif
   }
   else
   {
      // Side by side, so that a changing machine load hits them alike.
      registerSizes( "BM_Floor", BM_Floor, { n } );
      registerSizes( "BM_Engine", BM_Engine, { n } );
      registerSizes( "BM_Growth", BM_Growth, { n } );
      if( n == kBillboardSize )
         registerSizes( "BM_Billboard", BM_Billboard, { n } );
   }
   benchmark::Initialize( &argc, argv );
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::Real, NyraBench::MsReporter::Key::BenchmarkName );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   std::cout << std::flush;
   for( const auto& [name, value] : reporter.ms )
   {
      const std::string fn = name.substr( 0, name.find( '/' ) );
      const std::string rest = name.substr( name.find( '/' ) + 1 );
      ::dprintf( resultFd, "RESULT %s/%s %.6f\n", fn.c_str(), rest.substr( 0, rest.find( '/' ) ).c_str(), value );
   }
   {
      QuietStdout quiet;
      ManagerModelMultiplicity::shutdown();
      ManagerWindowing::shutdown();
   }
   std::_Exit( 0 ); // the application object and GL state need no orderly teardown here
}

} // namespace

int main( int argc, char** argv )
{
   std::string part;
   long size = 0;
   std::vector< char* > rest;
   for( int i = 0; i < argc; ++i )
   {
      const std::string a = argv[i];
      if( a.rfind( "--part=", 0 ) == 0 )
         part = a.substr( 7 );
      else if( a.rfind( "--size=", 0 ) == 0 )
         size = std::atol( a.c_str() + 7 );
      else
         rest.push_back( argv[i] );
   }
   if( !part.empty() )
   {
      // The child: its benchmark table to standard error, the summary lines to standard output.
      const int resultFd = ::dup( 1 );
      ::dup2( 2, 1 );
      int n = static_cast< int >( rest.size() );
      return runPart( part, size, n, rest.data(), resultFd );
   }
   // The engine and its reference back to back at each size.
   const std::string self = std::filesystem::canonical( "/proc/self/exe" ).string();
   std::map< std::string, double > ms;
   for( long n : kSizes )
      for( const char* p : { "engine", "osg" } )
         for( const auto& [k, v] : runChild( self, p, n ) )
            ms[k] = v;

   auto nsPerPoint = [&]( const std::string& key, long n ) { return ms.count( key ) ? ms[key] * 1e6 / n : 0.0; };
   std::printf( "\n== Refill and draw per frame, ns per point (ratios: engine / floor, engine / OpenSceneGraph)\n" );
   for( long n : kSizes )
   {
      const std::string s = "/" + std::to_string( n );
      const double engine = nsPerPoint( "BM_Engine" + s, n ), floor = nsPerPoint( "BM_Floor" + s, n );
      const double osg = nsPerPoint( "BM_OSG" + s, n ), growth = nsPerPoint( "BM_Growth" + s, n );
      std::printf( "   N=%-9ld engine %7.2f  floor %7.2f  ratio %.3f", n, engine, floor,
                   floor > 0 ? engine / floor : 0.0 );
      if( osg > 0 )
         std::printf( "   OpenSceneGraph %7.2f  ratio %.3f", osg, engine / osg );
      else
         std::printf( "   OpenSceneGraph reference missing (scripts/install-bench-deps.sh)" );
      std::printf( "\n   N=%-9ld growth path (fresh cloud per frame) %7.2f\n", n, growth );
      const double bb = nsPerPoint( "BM_Billboard" + s, n );
      if( bb > 0 )
         std::printf( "   N=%-9ld billboard draw (camera-facing quads) %7.2f\n", n, bb );
   }
   return 0;
}
