// The OBJ/MTL text stage on arbitrary bytes. The same bytes serve as every
// material library the text names, so one input drives both readers; the
// meshes it gives must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ModelParserOBJData.h"

using namespace Nyra;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string text( reinterpret_cast< const char* >( data ), size );
   ModelParserOBJData obj( "fuzz.obj", "", Vector( 1, 2, 3 ), [&text]( const std::string&, std::string& out ) {
      out = text;
      return true;
   } );
   obj.parse( text );
   for( const auto& m : obj.getMeshes() )
   {
      if( m.indicies.empty() || m.indicies.size() % 3 != 0 || m.fileVertex.size() != m.verts.size() )
         std::abort();
      for( const uint32_t i : m.indicies )
         if( i >= m.verts.size() )
            std::abort();
      for( const uint32_t v : m.fileVertex )
         if( v < 1 || v > obj.getNumFileVertices() )
            std::abort();
      if( m.material.map_Kd.empty() ? !m.texCoords.empty() : m.texCoords.size() != m.verts.size() )
         std::abort();
   }
   return 0;
}
