// qorm_3rdlib_world: opens the demo world (GLViewNewModule) and runs it until
// it is closed, or for a fixed number of frames:
//
//    qorm_3rdlib_world [--frames N] [{key=value} ...]
//
// The {key=value} settings go to the engine (e.g. {glContextProfile=core}).
// With --frames N the engine shuts down after N frames. Exits 0 after the
// engine has shut down; 2 on a malformed --frames.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "GLViewNewModule.h"
#include "NyraConstants.h"
#include "NyraUtil_string.h"

namespace
{

// The demo module, made the way GLViewNewModule::New makes it, that ends the
// loop after a number of frames when given one.
class BoundedDemoModule : public Nyra::GLViewNewModule
{
public:
   static BoundedDemoModule* New( const std::vector< std::string >& args, std::optional< uint64_t > frames )
   {
      auto* module = new BoundedDemoModule( args, frames );
      module->init( Nyra::GRAVITY, Nyra::Vector( 0, 0, -1 ), "nyra.conf", Nyra::petODE );
      module->onCreate();
      return module;
   }

   void updateWorld() override
   {
      GLViewNewModule::updateWorld();
      if( frames && ++updates == *frames )
         shutdownEngine();
   }

protected:
   BoundedDemoModule( const std::vector< std::string >& args, std::optional< uint64_t > frames )
      : GLViewNewModule( args ), frames( frames )
   {
   }

private:
   std::optional< uint64_t > frames; ///< shut down after this many; none: run until closed
   uint64_t updates = 0;
};

} // namespace

int main( int argc, char** argv )
{
   std::vector< std::string > args;
   std::optional< uint64_t > frames;
   for( int i = 0; i < argc; ++i )
   {
      const std::string a = argv[i];
      if( a != "--frames" )
      {
         args.push_back( a );
         continue;
      }
      const std::optional< int > n = i + 1 < argc ? Nyra::toInt( argv[i + 1] ) : std::nullopt;
      if( !n || *n < 1 || std::to_string( *n ) != argv[i + 1] )
      {
         fmt::print( "ERROR: {:s}: --frames needs a whole number of frames above 0\n", NYRA_FILE_LINE_STR );
         return 2;
      }
      frames = static_cast< uint64_t >( *n );
      ++i;
   }

   // A reset request (-1) starts the world anew; a quit ends the program.
   int status = -1;
   while( status == -1 )
   {
      BoundedDemoModule* module = BoundedDemoModule::New( args, frames );
      status = module->startWorldSimulationLoop();
      delete module;
   }
   return 0;
}
