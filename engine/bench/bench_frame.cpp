// One windowless main-loop iteration of the application object (time step,
// physics step, every object's update with its joints re-posing the locked
// children, message dispatch, texture and model hand-backs) over N top-level
// objects with two jointed children each, beside OpenSceneGraph's update
// traversal (osgUtil::UpdateVisitor) of N transforms with two child
// transforms whose update callbacks recompute their matrix from the parent's.
// An empty world shows the loop's own cost. After the usual output a summary
// prints microseconds per iteration and the ratio engine / OpenSceneGraph.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GLView.h"
#include "MGLNullModel.h"
#include "NyraBenchReporter.h"
#include "NyraConstants.h"
#include "WO.h"
#include "WorldList.h"

#ifdef NYRA_BENCH_HAVE_OSG
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/NodeCallback>
#include <osg/ref_ptr>
#include <osgUtil/UpdateVisitor>
#endif

using namespace Nyra;

namespace
{

const int kCounts[] = { 1000, 10000, 100000 };

// A port free for TCP and UDP at the time of asking.
uint16_t freePort()
{
   for( ;; )
   {
      const int t = ::socket( AF_INET, SOCK_STREAM, 0 );
      sockaddr_in a{};
      a.sin_family = AF_INET;
      socklen_t n = sizeof( a );
      const bool bound = ::bind( t, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0 &&
                         ::getsockname( t, reinterpret_cast< sockaddr* >( &a ), &n ) == 0;
      ::close( t );
      const int u = ::socket( AF_INET, SOCK_DGRAM, 0 );
      const bool udpFree = bound && ::bind( u, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
      ::close( u );
      if( udpFree )
         return ntohs( a.sin_port );
   }
}

// A windowless module whose world is N objects, each with two children
// locked to it by joints; run( k ) runs k main-loop iterations.
class FrameModule : public GLView
{
public:
   static FrameModule* New( int n )
   {
      // The repository's media root, for the default texture.
      const std::string mediaRoot = NYRA_BENCH_SHARED_MM_DIR;
      const std::vector< std::string > args = { "{createwindow=0}", "{minmillisecperframe=0}", "{showfps=0}",
                                                "{NetServerListenPort=" + std::to_string( freePort() ) + "}",
                                                "{sharedmultimediapath=" + mediaRoot + "}" };
      auto* m = new FrameModule( args, n );
      m->init( GRAVITY, Vector( 0, 0, -1 ), "nyra.conf", petODE );
      return m;
   }

   void loadMap() override
   {
      worldLst = new WorldList( true );
      actorLst = new WorldList( true );
      netLst = new WorldList( true );
      for( int i = 0; i < n; ++i )
      {
         WO* parent = WO::New();
         parent->setModel( MGLNullModel::New( parent ) );
         parent->setPosition( Vector( static_cast< float >( i % 100 ), static_cast< float >( i / 100 ), 0 ) );
         for( const float side : { -1.0f, 1.0f } )
         {
            WO* child = WO::New();
            child->setModel( MGLNullModel::New( child ) );
            parent->getChildren().push_back( child );
            child->setPosition( parent->getPosition() + Vector( side, 0, 0.5f ) );
            child->lockWRTparent_using_current_relative_pose();
         }
         worldLst->push_back( parent );
      }
   }

   void updateWorld() override
   {
      GLView::updateWorld();
      if( --remaining == 0 )
         receivedShutdownSignal = true;
   }

   void run( int iterations )
   {
      remaining = iterations;
      receivedShutdownSignal = false;
      startWorldSimulationLoop();
   }

private:
   FrameModule( const std::vector< std::string >& args, int n ) : GLView( args, "nyra.conf" ), n( n ) {}
   int n;
   int remaining = 0;
};

void engineFrame( benchmark::State& state )
{
   FrameModule* m = FrameModule::New( static_cast< int >( state.range( 0 ) ) );
   m->run( 1 );
   for( auto _ : state )
      m->run( 1 );
   state.SetItemsProcessed( state.iterations() * state.range( 0 ) );
   delete m;
}

#ifdef NYRA_BENCH_HAVE_OSG
// Recomputes the child's matrix from its parent's each update traversal.
class FollowParent : public osg::NodeCallback
{
public:
   explicit FollowParent( const osg::Matrix& offset ) : offset( offset ) {}
   void operator()( osg::Node* node, osg::NodeVisitor* nv ) override
   {
      auto* mt = static_cast< osg::MatrixTransform* >( node );
      const auto* parent = static_cast< const osg::MatrixTransform* >( mt->getParent( 0 ) );
      mt->setMatrix( offset * parent->getMatrix() );
      traverse( node, nv );
   }

private:
   osg::Matrix offset;
};

void osgUpdateTraversal( benchmark::State& state )
{
   const int n = static_cast< int >( state.range( 0 ) );
   osg::ref_ptr< osg::Group > root = new osg::Group;
   for( int i = 0; i < n; ++i )
   {
      osg::ref_ptr< osg::MatrixTransform > parent = new osg::MatrixTransform;
      parent->setMatrix( osg::Matrix::translate( i % 100, i / 100, 0 ) );
      for( const double side : { -1.0, 1.0 } )
      {
         osg::ref_ptr< osg::MatrixTransform > child = new osg::MatrixTransform;
         child->setUpdateCallback( new FollowParent( osg::Matrix::translate( side, 0, 0.5 ) ) );
         parent->addChild( child );
      }
      root->addChild( parent );
   }
   osg::ref_ptr< osgUtil::UpdateVisitor > visitor = new osgUtil::UpdateVisitor;
   unsigned int frame = 0;
   for( auto _ : state )
   {
      visitor->reset();
      visitor->setTraversalNumber( ++frame );
      root->accept( *visitor );
   }
   state.SetItemsProcessed( state.iterations() * n );
}
#endif

} // namespace

int main( int argc, char** argv )
{
   const auto name = []( const char* what, int n ) { return std::string( what ) + "/" + std::to_string( n ); };
   benchmark::RegisterBenchmark( name( "GLView_frame", 0 ).c_str(), engineFrame )->Arg( 0 )->MinTime( 0.3 );
   for( const int n : kCounts )
   {
      benchmark::RegisterBenchmark( name( "GLView_frame", n ).c_str(), engineFrame )->Arg( n )->MinTime( 0.3 );
#ifdef NYRA_BENCH_HAVE_OSG
      benchmark::RegisterBenchmark( name( "osg_UpdateVisitor", n ).c_str(), osgUpdateTraversal )
         ->Arg( n )
         ->MinTime( 0.3 );
#endif
   }
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   // Processor time of the calling thread: the figures hold on a busy machine
   // too (the module's network thread sleeps throughout). The module's
   // start-up and tear-down lines go to standard output as well.
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::CPU, NyraBench::MsReporter::Key::FunctionName );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   std::printf( "\n%-10s %16s %16s %10s\n", "objects", "engine us/iter", "OSG us/iter", "ratio" );
   const auto empty = reporter.ms.find( name( "GLView_frame", 0 ) );
   if( empty != reporter.ms.end() )
      std::printf( "%-10d %16.3f %16s %10s\n", 0, empty->second * 1e3, "-", "-" );
   for( const int n : kCounts )
   {
      const auto e = reporter.ms.find( name( "GLView_frame", n ) );
      if( e == reporter.ms.end() )
         continue; // filtered out
      const auto o = reporter.ms.find( name( "osg_UpdateVisitor", n ) );
      if( o == reporter.ms.end() )
         std::printf( "%-10d %16.3f %16s %10s\n", n, e->second * 1e3, "(no OSG)", "-" );
      else
         std::printf( "%-10d %16.3f %16.3f %9.2fx\n", n, e->second * 1e3, o->second * 1e3, e->second / o->second );
   }
#ifndef NYRA_BENCH_HAVE_OSG
   std::printf( "OpenSceneGraph not found: its reference is left out (scripts/install-bench-deps.sh)\n" );
#endif
   return 0;
}
