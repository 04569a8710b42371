/*
 * Loads an image file with stb_image into a Nyra_stb_image, which owns the returned pixels and
 * frees them with stbi_image_free when destroyed.
 */
#include "NyraUtil_image_load_stb.h"
#include <stb_image.h>

namespace Nyra
{

Nyra_stb_image::Nyra_stb_image( int wPix, int hPix, int numColorChannels, unsigned char* pixels )
   : w( wPix ), h( hPix ), numComp( numColorChannels ), data( pixels )
{
}

Nyra_stb_image::~Nyra_stb_image()
{
   if( data != nullptr )
      stbi_image_free( data );
   data = nullptr;
}

std::shared_ptr<Nyra_stb_image> load_image_from_file( const std::string& fileName, bool flipVertically,
                                                      int desired_NumChannels )
{
   int w = -1, h = -1, n = -1;
   // stb_image keeps this flip setting per thread, and it applies to the stbi_load that follows.
   stbi_set_flip_vertically_on_load_thread( flipVertically ? 1 : 0 );
   unsigned char* data = stbi_load( fileName.c_str(), &w, &h, &n, desired_NumChannels );
   if( data == nullptr )
      w = h = n = -1; // stb_image may have filled some of them before failing
   // With a nonzero desired count stb_image converts to it: an RGB file asked for 4 channels gives
   // n = 3 but 4 components in the array.
   const int numComp = desired_NumChannels != 0 ? desired_NumChannels : n;
   return std::shared_ptr<Nyra_stb_image>( new Nyra_stb_image( w, h, numComp, data ) );
}

} // namespace Nyra
