// The VRML 1.0 reader's text stages on arbitrary bytes: shapes, the composite
// lists and the first shape's texture correction and vertex list, which must
// stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ModelMeshRenderDataGenerator.h"
#include "ModelParserVRML.h"

using namespace Nyra;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   std::istringstream in( std::string( reinterpret_cast< const char* >( data ), size ) );
   ModelParserVRML reader( "fuzz/model.wrl", Vector( 1, 2, 3 ), mstSMOOTH );
   if( !reader.initFromVRML( in, "fuzz.wrl", Vector( 1, 2, 3 ) ) )
      return 0;
   for( const int i : reader.getCompositeIndexList() )
      if( i < 0 || static_cast< size_t >( i ) >= reader.getCompositeVertexList().size() )
         std::abort();
   reader.createVertexLists();
   const size_t n = reader.getVertexList().size();
   if( n != reader.getOriginalVertexList().size() || reader.getOriginalIndexList().size() % 3 != 0 )
      std::abort();
   for( const int i : reader.getOriginalIndexList() )
      if( i < 0 || static_cast< size_t >( i ) >= n )
         std::abort();
   return 0;
}
