// Frame time of the renderer: N = 1, 1000 and 10000 boxes, each its own world
// object (one box file through the model cache, its own colour) in a
// WorldList, drawn by NyraGLRenderer::render at 1280 x 720 with an orbiting
// camera that keeps almost all of them in view, on a core and on a
// compatibility context; vsync and GL debug output off; 300 frames after 20.
// Reference in the same run (when built with OpenSceneGraph): N MatrixTransform
// -> Geode -> coloured ShapeDrawable(Box), drawn by an osgViewer embedded in
// the same kind of window with its defaults.
//
//    xvfb-run -a -s "-screen 0 1280x1024x24" build/engine/bench/bench_render
//
// The engine opens one window per process, so the program runs each context
// (and the reference) in a child process of itself, size by size, and prints a summary at
// the end: frame ms, microseconds per object, the ratio to the reference and
// the pick time at 10^4.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "NyraBenchQuietStdout.h"
#include "NyraBenchWindow.h"
#include "Axes.h"
#include "Camera.h"
#include "GLView.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "NyraBenchReporter.h"
#include "NyraGLRenderer.h"
#include "SelectionQueryResult.h"
#include "WO.h"
#include "WorldList.h"

#ifdef NYRA_BENCH_HAVE_OSG
#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>
#include <osgViewer/Viewer>
#endif

using namespace Nyra;

namespace
{

constexpr int kWarmupFrames = 20;
constexpr int kFrames = 300;
constexpr float kSpacing = 3.0f;

const char* const kCubeOBJ = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                             "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
                             "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
                             "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";

// Position and colour of box i of n on a cubic grid centred at the origin.
struct Placement
{
   std::array< float, 3 > pos;
   std::array< float, 3 > colour;
};

std::vector< Placement > grid( int n )
{
   const int side = std::max( 1, static_cast< int >( std::ceil( std::cbrt( static_cast< double >( n ) ) ) ) );
   const float half = ( side - 1 ) * kSpacing / 2;
   std::vector< Placement > out;
   for( int i = 0; i < n; ++i )
   {
      const int x = i % side, y = ( i / side ) % side, z = i / ( side * side );
      out.push_back( { { x * kSpacing - half, y * kSpacing - half, z * kSpacing - half },
                       { 0.3f + 0.7f * x / side, 0.3f + 0.7f * y / side, 0.3f + 0.7f * z / side } } );
   }
   return out;
}

// Orbit radius that keeps the grid in view at a 65 degree vertical field of view.
float orbitRadius( int n )
{
   const int side = std::max( 1, static_cast< int >( std::ceil( std::cbrt( static_cast< double >( n ) ) ) ) );
   return 1.8f * side * kSpacing + 6.0f;
}

// Eye of frame f on a circle about the grid, slightly above it.
std::array< float, 3 > orbitEye( int n, int frame )
{
   const float a = frame * 0.01f, r = orbitRadius( n );
   return { r * std::cos( a ), r * std::sin( a ), 0.3f * r };
}

// ---- Engine -------------------------------------------------------------------------------

// Looks at the origin from the orbit position of the current frame.
class OrbitCamera : public Camera
{
public:
   explicit OrbitCamera( int n ) : Camera( nullptr, nullptr ), n( n ) {}
   void update() override
   {
      const auto e = orbitEye( n, frame );
      const Vector eye( e[0], e[1], e[2] );
      Vector look = Vector( 0, 0, 0 ) - eye;
      look.normalize();
      Vector left = Vector( 0, 0, 1 ).crossProduct( look );
      left.normalize();
      const Vector up = look.crossProduct( left );
      Mat4 m;
      m.setX( look );
      m.setY( left );
      m.setZ( up );
      setDisplayMatrix( m );
      setPosition( eye );
   }
   int n;
   int frame = 0;
};

// The application object that model loading reaches; the bench owns its world itself.
class BenchGLView : public GLView
{
public:
   void loadMap() override {}
};

using NyraBench::QuietStdout;

struct EngineScene
{
   std::unique_ptr< NyraGLRenderer > renderer;
   std::unique_ptr< WorldList > world;
   std::vector< WO* > objects;
   std::unique_ptr< OrbitCamera > cam;

   ~EngineScene()
   {
      if( world )
         world->clear();
      for( WO* wo : objects )
         delete wo;
   }
};

bool openEngineWindow( bool core )
{
   if( !NyraBench::openWindow( { .width = 1280, .height = 720, .version = core ? "4.5" : "2.1", .core = core } ) )
      return false;
   Axes::isVisible = false;
   return true;
}

std::unique_ptr< EngineScene > makeEngineScene( int n, const std::string& boxFile )
{
   QuietStdout quiet;
   auto s = std::make_unique< EngineScene >();
   s->renderer.reset( NyraGLRenderer::New() );
   s->world = std::make_unique< WorldList >( true );
   s->cam = std::make_unique< OrbitCamera >( n );
   int arrived = 0;
   for( const Placement& p : grid( n ) )
   {
      WO* wo = WO::New( boxFile, Vector( 1, 1, 1 ), mstFLAT );
      const Placement place = p;
      wo->upon_async_model_loaded( [wo, place, &arrived] {
         wo->setPosition( Vector( place.pos[0], place.pos[1], place.pos[2] ) );
         ModelMeshSkin& skin = wo->getModel()->getSkin( 0 );
         skin.setColor4f( nyraColor4f( place.colour[0], place.colour[1], place.colour[2], 1.0f ) );
         skin.setDiffuse( nyraColor4f( place.colour[0], place.colour[1], place.colour[2], 1.0f ) );
         ++arrived;
      } );
      s->objects.push_back( wo );
      s->world->push_back( wo );
   }
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 120 );
   while( arrived < n && std::chrono::steady_clock::now() < end )
   {
      ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   if( arrived < n )
      return nullptr;
   return s;
}

std::string& boxFilePath()
{
   static std::string path;
   return path;
}

void BM_EngineFrame( benchmark::State& state )
{
   const int n = static_cast< int >( state.range( 0 ) );
   auto scene = makeEngineScene( n, boxFilePath() );
   if( !scene )
   {
      state.SkipWithError( "models did not load" );
      return;
   }
   QuietStdout quiet;
   for( int f = 0; f < kWarmupFrames; ++f )
   {
      scene->cam->frame = f;
      scene->renderer->render( *scene->cam, *scene->world );
   }
   int frame = kWarmupFrames;
   for( auto _ : state )
   {
      scene->cam->frame = frame++;
      scene->renderer->render( *scene->cam, *scene->world );
   }
   glFinish();
   state.counters["us_per_object"] = benchmark::Counter(
      static_cast< double >( n ), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000 );
}

void BM_EnginePick( benchmark::State& state )
{
   const int n = static_cast< int >( state.range( 0 ) );
   auto scene = makeEngineScene( n, boxFilePath() );
   if( !scene )
   {
      state.SkipWithError( "models did not load" );
      return;
   }
   QuietStdout quiet;
   scene->renderer->render( *scene->cam, *scene->world );
   for( auto _ : state )
   {
      SelectionQueryResult result;
      scene->renderer->renderSelection( *scene->cam, *scene->world, result, 640, 360 );
      benchmark::DoNotOptimize( result.getLastSelectedWO() );
   }
}

// ---- OpenSceneGraph reference ---------------------------------------------------------------

#ifdef NYRA_BENCH_HAVE_OSG
void BM_OSGFrame( benchmark::State& state )
{
   const int n = static_cast< int >( state.range( 0 ) );
   osg::ref_ptr< osg::Group > root = new osg::Group;
   for( const Placement& p : grid( n ) )
   {
      osg::ref_ptr< osg::MatrixTransform > mt = new osg::MatrixTransform;
      mt->setMatrix( osg::Matrix::translate( p.pos[0], p.pos[1], p.pos[2] ) );
      osg::ref_ptr< osg::Geode > geode = new osg::Geode;
      osg::ref_ptr< osg::ShapeDrawable > box = new osg::ShapeDrawable( new osg::Box( osg::Vec3(), 2.0f ) );
      box->setColor( osg::Vec4( p.colour[0], p.colour[1], p.colour[2], 1.0f ) );
      geode->addDrawable( box );
      mt->addChild( geode );
      root->addChild( mt );
   }
   osgViewer::Viewer viewer;
   viewer.setUpViewerAsEmbeddedInWindow( 0, 0, 1280, 720 );
   viewer.setSceneData( root );
   viewer.getCamera()->setProjectionMatrixAsPerspective( 65.0, 1280.0 / 720.0, 0.1, 1000.0 );
   viewer.getCamera()->setClearColor( osg::Vec4( 0, 0, 0, 1 ) );
   viewer.realize();
   auto frameAt = [&]( int f ) {
      const auto e = orbitEye( n, f );
      viewer.getCamera()->setViewMatrixAsLookAt( osg::Vec3d( e[0], e[1], e[2] ), osg::Vec3d(), osg::Vec3d( 0, 0, 1 ) );
      viewer.frame();
      SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
   };
   for( int f = 0; f < kWarmupFrames; ++f )
      frameAt( f );
   int frame = kWarmupFrames;
   for( auto _ : state )
      frameAt( frame++ );
   glFinish();
   state.counters["us_per_object"] = benchmark::Counter(
      static_cast< double >( n ), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000 );
}
#endif

// ---- Driver ---------------------------------------------------------------------------------

// Runs this program for one part, only the benchmarks of size n, and returns
// "name ms" lines of its summary.
std::map< std::string, double > runChild( const std::string& self, const std::string& part, int n )
{
   std::map< std::string, double > ms;
   const std::string cmd = "'" + self + "' --part=" + part + " --benchmark_filter=/" + std::to_string( n ) + "/";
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

int runPart( const std::string& part, int argc, char** argv, int resultFd )
{
   const bool core = part == "core";
   static BenchGLView view; // registers itself as the application object
   if( !openEngineWindow( core ) )
   {
      std::cerr << "no window for " << part << "\n";
      return 1;
   }
   const std::filesystem::path dir = std::filesystem::temp_directory_path() / ( "nyra-bench-render-" + std::to_string( ::getpid() ) );
   std::filesystem::create_directories( dir );
   boxFilePath() = ( dir / "box.obj" ).string();
   std::ofstream( boxFilePath() ) << kCubeOBJ;

   if( part == "osg" )
   {
#ifdef NYRA_BENCH_HAVE_OSG
      benchmark::RegisterBenchmark( "BM_OSGFrame", BM_OSGFrame )
         ->Arg( 1 )->Arg( 1000 )->Arg( 10000 )->Iterations( kFrames )->UseRealTime()->Unit( benchmark::kMillisecond );
#endif
   }
   else
   {
      benchmark::RegisterBenchmark( core ? "BM_EngineFrameCore" : "BM_EngineFrameCompat", BM_EngineFrame )
         ->Arg( 1 )->Arg( 1000 )->Arg( 10000 )->Iterations( kFrames )->UseRealTime()->Unit( benchmark::kMillisecond );
      benchmark::RegisterBenchmark( core ? "BM_EnginePickCore" : "BM_EnginePickCompat", BM_EnginePick )
         ->Arg( 10000 )->Iterations( 20 )->UseRealTime()->Unit( benchmark::kMillisecond );
   }
   benchmark::Initialize( &argc, argv );
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::Real, NyraBench::MsReporter::Key::BenchmarkName );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   std::cout << std::flush;
   for( const auto& [name, value] : reporter.ms )
      ::dprintf( resultFd, "RESULT %s %.6f\n", name.c_str(), value );
   std::error_code ec;
   std::filesystem::remove_all( dir, ec );
   ManagerModelMultiplicity::shutdown();
   ManagerWindowing::shutdown();
   return 0;
}

} // namespace

int main( int argc, char** argv )
{
   for( int i = 1; i < argc; ++i )
   {
      const std::string a = argv[i];
      if( a.rfind( "--part=", 0 ) == 0 )
      {
         // The child: its benchmark table to standard error, the summary lines to standard output.
         const int resultFd = ::dup( 1 );
         ::dup2( 2, 1 );
         std::vector< char* > rest;
         for( int j = 0; j < argc; ++j )
            if( j != i )
               rest.push_back( argv[j] );
         int n = static_cast< int >( rest.size() );
         return runPart( a.substr( 7 ), n, rest.data(), resultFd );
      }
   }
   const std::string self = std::filesystem::canonical( "/proc/self/exe" ).string();
   // Each size runs its engine contexts and the reference back to back, so the
   // ratios compare runs that saw the same load on the machine.
   std::map< std::string, double > ms;
   for( const int n : { 1, 1000, 10000 } )
      for( const char* part : { "core", "compat", "osg" } )
         for( const auto& [k, v] : runChild( self, part, n ) )
            ms[k] = v;

   std::printf( "\n== Frame time (ms), microseconds per object, ratio to OpenSceneGraph (compatibility context)\n" );
   for( const int n : { 1, 1000, 10000 } )
   {
      const std::string suffix = "/" + std::to_string( n ) + "/iterations:300/real_time";
      const double osg = ms.count( "BM_OSGFrame" + suffix ) ? ms["BM_OSGFrame" + suffix] : 0;
      for( const char* kind : { "Core", "Compat" } )
      {
         const std::string key = std::string( "BM_EngineFrame" ) + kind + suffix;
         if( !ms.count( key ) )
            continue;
         const double t = ms[key];
         std::printf( "   N=%-6d engine %-6s %9.3f ms  %8.3f us/object", n, kind, t, t * 1000.0 / n );
         if( osg > 0 )
            std::printf( "   OSG %9.3f ms  %8.3f us/object   ratio %.3f", osg, osg * 1000.0 / n, t / osg );
         std::printf( "\n" );
      }
      if( osg == 0 )
         std::printf( "   N=%-6d OpenSceneGraph reference missing (scripts/install-bench-deps.sh)\n", n );
   }
   for( const char* kind : { "Core", "Compat" } )
   {
      const std::string key = std::string( "BM_EnginePick" ) + kind + "/10000/iterations:20/real_time";
      const std::string frame = std::string( "BM_EngineFrame" ) + kind + "/10000/iterations:300/real_time";
      if( !ms.count( key ) )
         continue;
      std::printf( "   pick at N=10000, %-6s %9.3f ms", kind, ms[key] );
      if( ms.count( frame ) && ms[frame] > 0 )
         std::printf( "  = %.2f frames", ms[key] / ms[frame] );
      std::printf( "\n" );
   }
   return 0;
}
