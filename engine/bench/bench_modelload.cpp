// Loading a Wavefront OBJ of a million triangles, in one run: assimp's own
// import of the file, the engine's OBJ reader, the engine's assimp bridge, and
// a full load through the model cache (which reads an ".obj" file with the
// assimp bridge: parse, centring, render data, the master and the caller's
// copy). The file is generated once into a temporary folder: a height field of
// 708 x 709 vertices with texture coordinates and normals, faces "v/vt/vn".
// After the usual output a summary prints the times and the ratios.
//
// The loads that end on the GPU (the OBJ reader followed by the upload, and the
// model cache) need a GL window, so run it under an X server:
//    xvfb-run -a -s "-screen 0 1280x1024x24" build/engine/bench/bench_modelload
// Without a window the upload is not timed and the cache load stops short of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/core.h>

#include <SDL2/SDL.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraBenchQuietStdout.h"
#include "NyraBenchWindow.h"
#include "ModelDataShared.h"
#include "ModelParserAssimp.h"
#include "ModelParserOBJ.h"
#include "ModelParserOBJData.h"
#include "NyraBenchReporter.h"

using namespace Nyra;

namespace
{

constexpr int kCols = 708, kRows = 709; // (kCols - 1) * (kRows - 1) * 2 = 1 001 112 triangles

class GeneratedOBJ
{
public:
   GeneratedOBJ()
   {
      dir = std::filesystem::temp_directory_path() / fmt::format( "nyra-bench-modelload-{}", ::getpid() );
      std::filesystem::create_directories( dir );
      path = ( dir / "grid.obj" ).string();
      std::FILE* f = std::fopen( path.c_str(), "wb" );
      std::string buf;
      buf.reserve( 1 << 20 );
      auto flush = [&] {
         std::fwrite( buf.data(), 1, buf.size(), f );
         buf.clear();
      };
      buf += "# generated height field\nmtllib grid.mtl\n";
      for( int j = 0; j < kRows; ++j )
         for( int i = 0; i < kCols; ++i )
         {
            fmt::format_to( std::back_inserter( buf ), "v {:.6f} {:.6f} {:.6f}\n", i * 0.01,
                            std::sin( i * 0.05 ) * std::cos( j * 0.05 ), j * 0.01 );
            if( buf.size() > ( 1 << 20 ) - 256 )
               flush();
         }
      for( int j = 0; j < kRows; ++j )
         for( int i = 0; i < kCols; ++i )
         {
            fmt::format_to( std::back_inserter( buf ), "vt {:.6f} {:.6f}\n", double( i ) / ( kCols - 1 ),
                            double( j ) / ( kRows - 1 ) );
            if( buf.size() > ( 1 << 20 ) - 256 )
               flush();
         }
      buf += "vn 0 1 0\nusemtl ground\n";
      for( int j = 0; j + 1 < kRows; ++j )
         for( int i = 0; i + 1 < kCols; ++i )
         {
            const int a = j * kCols + i + 1, b = a + 1, c = a + kCols, d = c + 1;
            fmt::format_to( std::back_inserter( buf ), "f {0}/{0}/1 {1}/{1}/1 {2}/{2}/1\nf {0}/{0}/1 {2}/{2}/1 {3}/{3}/1\n",
                            a, b, d, c );
            if( buf.size() > ( 1 << 20 ) - 256 )
               flush();
         }
      flush();
      std::fclose( f );
      std::FILE* m = std::fopen( ( dir / "grid.mtl" ).c_str(), "wb" );
      std::fputs( "newmtl ground\nKa 0.2 0.2 0.2\nKd 0.6 0.5 0.4\nKs 0.1 0.1 0.1\n", m );
      std::fclose( m );
   }
   ~GeneratedOBJ()
   {
      std::error_code ec;
      std::filesystem::remove_all( dir, ec );
   }
   std::filesystem::path dir;
   std::string path;
};

const std::string& objPath()
{
   static GeneratedOBJ obj;
   return obj.path;
}

// The steps the assimp bridge asks for with smooth shading.
constexpr unsigned int kBridgeSteps = aiProcess_CalcTangentSpace | aiProcess_Triangulate |
                                      aiProcess_PreTransformVertices | aiProcess_ImproveCacheLocality |
                                      aiProcess_FixInfacingNormals | aiProcess_SortByPType |
                                      aiProcess_GenSmoothNormals;

void AssimpImport( benchmark::State& state )
{
   const std::string& path = objPath();
   for( auto _ : state )
   {
      Assimp::Importer importer;
      const aiScene* scene = importer.ReadFile( path, 0 );
      if( !scene )
         state.SkipWithError( "assimp import failed" );
      benchmark::DoNotOptimize( scene );
   }
}

void AssimpImportBridgeSteps( benchmark::State& state )
{
   const std::string& path = objPath();
   for( auto _ : state )
   {
      Assimp::Importer importer;
      const aiScene* scene = importer.ReadFile( path, kBridgeSteps );
      if( !scene )
         state.SkipWithError( "assimp import failed" );
      benchmark::DoNotOptimize( scene );
   }
}

void EngineOBJText( benchmark::State& state )
{
   const std::string& path = objPath();
   for( auto _ : state )
   {
      ModelParserOBJData data( path, ModelParserOBJData::directoryOf( path ), Vector( 1, 1, 1 ) );
      if( !data.parseFile( path ) )
         state.SkipWithError( "OBJ text stage failed" );
      benchmark::DoNotOptimize( data.getMeshes().data() );
   }
}

// One reader's parse() of the file; the model is destroyed outside the timing.
template< typename Reader >
void ReaderLoad( benchmark::State& state )
{
   const std::string& path = objPath();
   for( auto _ : state )
   {
      Reader reader( path, Vector( 1, 1, 1 ), mstSMOOTH );
      ModelDataShared* m = reader.parse();
      if( !m )
         state.SkipWithError( "the reader failed" );
      state.PauseTiming();
      ManagerModelMultiplicity::destroyModelSharedData( m );
      state.ResumeTiming();
   }
}
void EngineOBJReader( benchmark::State& state ) { ReaderLoad< ModelParserOBJ >( state ); }
void EngineAssimpBridge( benchmark::State& state ) { ReaderLoad< ModelParserAssimp >( state ); }

// A window with a GL context for the uploads; false (and no window) without a display.
bool openWindow() { return NyraBench::openWindow( {} ); }

bool haveWindow = false;

// The OBJ reader's parse() and the upload of its render data to buffer
// objects, finished by the GPU; the model is destroyed outside the timing.
void EngineOBJReaderToGPU( benchmark::State& state )
{
   if( !haveWindow )
   {
      state.SkipWithError( "no GL window (run under xvfb-run)" );
      for( auto _ : state )
      {
      }
      return;
   }
   const std::string& path = objPath();
   for( auto _ : state )
   {
      ModelParserOBJ reader( path, Vector( 1, 1, 1 ), mstSMOOTH );
      ModelDataShared* m = reader.parse();
      if( !m )
         state.SkipWithError( "the reader failed" );
      else
         ManagerModelMultiplicity::sendModelDataSharedServerSide( m );
      glFinish();
      state.PauseTiming();
      ManagerModelMultiplicity::destroyModelSharedData( m );
      state.ResumeTiming();
   }
}

void ModelCacheLoad( benchmark::State& state )
{
   const std::string& path = objPath();
   for( auto _ : state )
   {
      ModelDataShared* copy = nullptr;
      ManagerModelMultiplicity::loadModelDataShared( &copy, path, Vector( 1, 1, 1 ), mstSMOOTH );
      if( !copy )
         state.SkipWithError( "model cache load failed" );
      if( haveWindow )
         glFinish();
      state.PauseTiming();
      delete copy; // the last copy: the master goes too
      state.ResumeTiming();
   }
}

#define NYRA_LOAD_BENCH( fn ) BENCHMARK( fn )->Iterations( 3 )->Unit( benchmark::kMillisecond )->UseRealTime()
NYRA_LOAD_BENCH( AssimpImport );
NYRA_LOAD_BENCH( AssimpImportBridgeSteps );
NYRA_LOAD_BENCH( EngineOBJText );
NYRA_LOAD_BENCH( EngineOBJReader );
NYRA_LOAD_BENCH( EngineOBJReaderToGPU );
NYRA_LOAD_BENCH( EngineAssimpBridge );
NYRA_LOAD_BENCH( ModelCacheLoad );

} // namespace

int main( int argc, char** argv )
{
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   fmt::print( "Generating {:d} triangles...\n", 2 * ( kCols - 1 ) * ( kRows - 1 ) );
   objPath();
   haveWindow = openWindow();
   if( !haveWindow )
      fmt::print( "No GL window: the upload to the GPU is not timed (run under xvfb-run)...\n" );
   NyraBench::MsReporter reporter;
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   auto t = [&]( const char* n ) { return reporter.ms.count( n ) ? reporter.ms[n] : 0.0; };
   const double imp = t( "AssimpImport" ), impSteps = t( "AssimpImportBridgeSteps" ), text = t( "EngineOBJText" ),
                reader = t( "EngineOBJReader" ), toGPU = t( "EngineOBJReaderToGPU" ), bridge = t( "EngineAssimpBridge" ), cache = t( "ModelCacheLoad" );
   auto ratio = []( double a, double b ) { return b > 0 ? a / b : 0.0; };
   fmt::print( "\nLoading {:d} triangles (real time per load):\n", 2 * ( kCols - 1 ) * ( kRows - 1 ) );
   fmt::print( "  assimp import, no post-processing       {:9.1f} ms\n", imp );
   fmt::print( "  assimp import, the bridge's steps       {:9.1f} ms\n", impSteps );
   fmt::print( "  engine OBJ text stage                   {:9.1f} ms\n", text );
   fmt::print( "  engine OBJ reader (meshes, materials)   {:9.1f} ms\n", reader );
   if( toGPU > 0 )
      fmt::print( "  engine OBJ reader and upload to the GPU {:9.1f} ms\n", toGPU );
   fmt::print( "  engine assimp bridge                    {:9.1f} ms\n", bridge );
   fmt::print( "  model cache load (via the bridge)       {:9.1f} ms\n", cache );
   fmt::print( "Ratios:\n" );
   fmt::print( "  assimp import / engine OBJ reader       {:9.2f}  (target >= 2)\n", ratio( imp, reader ) );
   fmt::print( "  assimp import with steps / OBJ reader   {:9.2f}\n", ratio( impSteps, reader ) );
   fmt::print( "  model cache load / assimp bridge        {:9.2f}  (target <= 1.3)\n", ratio( cache, bridge ) );
   if( haveWindow )
   {
      NyraBench::QuietStdout quiet;
      ManagerModelMultiplicity::shutdown();
      ManagerWindowing::shutdown();
   }
   return 0;
}
