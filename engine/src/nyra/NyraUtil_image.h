#pragma once
#include <memory>
#include <string>

namespace Nyra
{

class Nyra_stb_image;

// Decodes an image file through stb_image. flipVertically sets stb_image's
// flip flag of the calling thread only, so texture workers may call this
// concurrently. desired_NumChannels asks for that many channels (0: as the
// file stores them). Never returns null: when decoding fails the image's
// data is null and w, h are -1. Defined in NyraUtil_image_load_stb.cpp.
std::shared_ptr<Nyra_stb_image> load_image_from_file( const std::string& fileName, bool flipVertically,
                                                      int desired_NumChannels );

// A decoded image: w x h pixels of numComp 8-bit channels, rows tightly
// packed. Owns its pixel buffer and frees it with stb_image; held only
// through the shared pointer load_image_from_file returns, never copied.
class Nyra_stb_image
{
public:
   ~Nyra_stb_image();
   Nyra_stb_image() = delete;
   Nyra_stb_image( const Nyra_stb_image& ) = delete;
   Nyra_stb_image& operator=( const Nyra_stb_image& ) = delete;
   Nyra_stb_image( Nyra_stb_image&& ) = delete;
   Nyra_stb_image& operator=( Nyra_stb_image&& ) = delete;

   int w = -1;
   int h = -1;
   int numComp = -1;
   unsigned char* data = nullptr;

private:
   Nyra_stb_image( int wPix, int hPix, int numColorChannels, unsigned char* data );
   friend std::shared_ptr<Nyra_stb_image> load_image_from_file( const std::string&, bool, int );
};

} // namespace Nyra
