// Image wrappers (reports, sizes, shared pixels) and their conversion into GL
// textures, read back with glGetTexImage on core and compatibility contexts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraUtil_image.h"
#include "NyraUtil_image_Tex_Conversions.h"
#include "TexDataShared.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Builds a w by h image of comps components per pixel that owns its buffer. Each value is ((i*7+3)
// % 251) * step, so neighbouring values differ and no value repeats within 251 entries; for
// example i = 0 gives 3*step and i = 1 gives 10*step. With step 257 every 16-bit value is v*257
// with v at most 250, and such a value survives storage at 8 bits and comes back exactly.
template< typename T >
ImageWrapper< T > patternImage( int w, int h, int comps, T step )
{
   // The count is formed in size_t so that w*h*comps cannot overflow int before it is widened.
   const size_t n = static_cast< size_t >( w ) * h * comps;
   // The array form of shared_ptr releases with delete[], and every copy of the wrapper shares
   // this one buffer.
   std::shared_ptr< T[] > px( new T[n] );
   for( size_t i = 0; i < n; ++i )
      px[i] = static_cast< T >( ( i * 7 + 3 ) % 251 * step );
   return ImageWrapper< T >( w, h, comps, px, true );
}

template< typename T >
std::vector< T > pixelsOf( const ImageWrapper< T >& img )
{
   // Copies getSizeBytes()/sizeof(T) elements, which is the whole buffer, into a vector so that
   // two images compare with a single EXPECT_EQ.
   return std::vector< T >( img.dat.get(), img.dat.get() + img.getSizeBytes() / sizeof( T ) );
}

// Level 0 of the texture in the given format and type, rows tightly packed.
template< typename T >
std::vector< T > readTexture( const Tex& tex, GLenum format, GLenum type, size_t count )
{
   // count must equal w*h times the components of format, because glGetTexImage writes that many
   // elements into the vector.
   std::vector< T > out( count );
   glBindTexture( GL_TEXTURE_2D, tex.getGLTex() );
   // A pack alignment of 1 keeps rows such as 5-byte ones from being padded to 8 on read-back. The
   // default of 4 is put back afterwards so that later tests start from GL's initial state.
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glGetTexImage( GL_TEXTURE_2D, 0, format, type, out.data() );
   glPixelStorei( GL_PACK_ALIGNMENT, 4 );
   glBindTexture( GL_TEXTURE_2D, 0 );
   return out;
}

} // namespace

// ---- Wrappers and reports ------------------------------------------------------------------

TEST( ImageWrapper, ReportsOfEachKind )
{
   std::shared_ptr< uint8_t[] > none;
   struct Case
   {
      std::string report, expected;
   };
   // Each label is right-aligned to the width of the title: the 19 characters of
   // ImageWrapper_uint8t, the 20 of the uint16 title, and 17 for both ImageWrapper_f32t and the
   // space-led ImageWrapperInfo. sizeBytes is w*h*components*bytesPerComp; for example 3*2*3*2 =
   // 36. Both the free toString and the member form are covered.
   const Case cases[] = {
      { toString( ImageWrapper_uint8t( 3, 2, 1, nullptr, true ) ),
        "ImageWrapper_uint8t:\n              w x h: 3 x 2\n      numComponents: 1\n       bytesPerComp: 1\n"
        "          sizeBytes: 6\n" },
      { ImageWrapper_uint16t( 3, 2, 3, nullptr, true ).toString(),
        "ImageWrapper_uint16t:\n               w x h: 3 x 2\n       numComponents: 3\n        bytesPerComp: 2\n"
        "           sizeBytes: 36\n" },
      { toString( ImageWrapper_uint32t( 1, 1, 4, nullptr, false ) ),
        "ImageWrapper_uint32t:\n               w x h: 1 x 1\n       numComponents: 4\n        bytesPerComp: 4\n"
        "           sizeBytes: 16\n" },
      { toString( ImageWrapper_f32t( 2, 2, 1, nullptr, true ) ),
        "ImageWrapper_f32t:\n            w x h: 2 x 2\n    numComponents: 1\n     bytesPerComp: 4\n"
        "        sizeBytes: 16\n" },
      { ImageWrapperInfo{ 640, 480, 3, 1, true }.toString(),
        " ImageWrapperInfo:\n            w x h: 640 x 480\n    numComponents: 3\n     bytesPerComp: 1\n"
        "        sizeBytes: 921600\n" },
   };
   for( const Case& c : cases )
      EXPECT_EQ( c.report, c.expected );
}

TEST( ImageWrapper, SizesAreSixtyFourBitAndTheHeaderOrdersMemberwise )
{
   // 70000*70000*4 components*4 bytes = 78,400,000,000, which only a 64-bit size can hold.
   const ImageWrapper_f32t big( 70000, 70000, 4, nullptr, true );
   EXPECT_EQ( big.getSizeBytes(), 78400000000ull ) << "past 32 bits";
   EXPECT_NE( big.toString().find( "sizeBytes: 78400000000\n" ), std::string::npos );
   // A negative width gives a size of 0 instead of a negative or wrapped value.
   EXPECT_EQ( ImageWrapperInfo( { -1, 5, 3, 1, true } ).getSizeBytes(), 0u );

   // The meta info carries a bytesPerComp of 2 for the uint16 wrapper.
   const ImageWrapperInfo info = ImageWrapper_uint16t( 4, 3, 1, nullptr, false ).getMetaInfo();
   EXPECT_EQ( info, ( ImageWrapperInfo{ 4, 3, 1, 2, false } ) );
   // Ordering goes member by member in the order w, h, numComp, bytesPerComp, and the first one
   // that differs decides. Here numComp 1 against 2 decides. In the next check w 4 against 5
   // decides, even though the other members are larger on the left.
   EXPECT_LT( ( ImageWrapperInfo{ 4, 3, 1, 2, false } ), ( ImageWrapperInfo{ 4, 3, 2, 1, false } ) );
   EXPECT_LT( ( ImageWrapperInfo{ 4, 3, 1, 2, false } ), ( ImageWrapperInfo{ 5, 0, 0, 0, false } ) );
}

TEST( ImageWrapper, CopiesShareThePixels )
{
   ImageWrapper_uint8t a = patternImage< uint8_t >( 2, 2, 1, 1 );
   // Both copy construction and copy assignment share the pixel buffer, so a write through a is
   // seen through b and c, and the use count is 3.
   ImageWrapper_uint8t b = a;
   ImageWrapper_uint8t c;
   c = b;
   a.dat[0] = 42;
   EXPECT_EQ( b.dat[0], 42 );
   EXPECT_EQ( c.dat[0], 42 );
   EXPECT_EQ( a.dat.use_count(), 3 );
   EXPECT_EQ( c.bytesPerComponent, 1 );
}

// ---- Conversions on GL contexts -----------------------------------------------------------

class ImageToTexture : public ::testing::TestWithParam< GLContextKind >
{
};

// Each case runs on two compatibility contexts and one core 4.5 context, and each test is named
// after its context kind.
INSTANTIATE_TEST_SUITE_P( Contexts, ImageToTexture,
                          ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Compatibility33,
                                             GLContextKind::Core45 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// Every row size here is no multiple of four bytes. The upload must therefore use an unpack
// alignment of 1 and must put 4 back afterwards, which the check after each case confirms.
TEST_P( ImageToTexture, RowsThatAreNoMultipleOfFourBytesReadBackExactly )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Internal format RGBA keeps 8 bits: 16-bit values are multiples of 257 to come back exactly.
   struct Case
   {
      int w, h, comps;
      bool sixteen;
      GLenum format;
   };
   const Case cases[] = {
      { 5, 3, 1, false, GL_RED },  // 5-byte rows
      { 3, 4, 3, false, GL_RGB },  // 9-byte rows
      { 3, 2, 1, true, GL_RED },   // 6-byte rows
      { 7, 3, 3, true, GL_RGB },   // 42-byte rows
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( testing::Message() << c.w << "x" << c.h << "x" << c.comps << ( c.sixteen ? " 16-bit" : " 8-bit" ) );
      if( c.sixteen )
      {
         // The step of 257 is needed because the RGBA internal format keeps only 8 bits per
         // channel.
         const auto img = patternImage< uint16_t >( c.w, c.h, c.comps, 257 );
         std::optional< Tex > t = create_Texture_from_Image( img );
         ASSERT_TRUE( t.has_value() );
         EXPECT_EQ( readTexture< uint16_t >( *t, c.format, GL_UNSIGNED_SHORT, img.getSizeBytes() / 2 ), pixelsOf( img ) );
         auto next = patternImage< uint16_t >( c.w, c.h, c.comps, 257 );
         for( size_t i = 0; i < next.getSizeBytes() / 2; ++i )
            next.dat[i] = static_cast< uint16_t >( 65535 - next.dat[i] );
         // The update rewrites the pixels of the existing texture, and the read-back then has to
         // show the inverted values.
         EXPECT_TRUE( update_Existing_Texture_from_Image( *t, next ) );
         EXPECT_EQ( readTexture< uint16_t >( *t, c.format, GL_UNSIGNED_SHORT, next.getSizeBytes() / 2 ),
                    pixelsOf( next ) );
      }
      else
      {
         const auto img = patternImage< uint8_t >( c.w, c.h, c.comps, 1 );
         std::optional< Tex > t = create_Texture_from_Image( img );
         ASSERT_TRUE( t.has_value() );
         EXPECT_EQ( readTexture< uint8_t >( *t, c.format, GL_UNSIGNED_BYTE, img.getSizeBytes() ), pixelsOf( img ) );
         auto next = patternImage< uint8_t >( c.w, c.h, c.comps, 1 );
         for( size_t i = 0; i < next.getSizeBytes(); ++i )
            next.dat[i] = static_cast< uint8_t >( 255 - next.dat[i] );
         EXPECT_TRUE( update_Existing_Texture_from_Image( *t, next ) );
         EXPECT_EQ( readTexture< uint8_t >( *t, c.format, GL_UNSIGNED_BYTE, next.getSizeBytes() ), pixelsOf( next ) );
      }
      GLint unpack = 0;
      glGetIntegerv( GL_UNPACK_ALIGNMENT, &unpack );
      EXPECT_EQ( unpack, 4 ) << "the unpack alignment is restored";
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( ImageToTexture, TheTextureRecordOfEachImageKind )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   struct Case
   {
      std::optional< Tex > tex;
      GLenum format, type;
      bool warns;
   };
   // Creates a texture with stdout captured. It returns the texture together with whether the
   // invalid-raw-type warning was printed.
   auto made = []( auto img ) {
      testing::internal::CaptureStdout();
      std::optional< Tex > t = create_Texture_from_Image( img );
      const std::string out = testing::internal::GetCapturedStdout();
      return std::make_pair( t, out.find( "Invalid raw image type in create_Texture_from_Image" ) != std::string::npos );
   };
   const auto [grey8, w1] = made( patternImage< uint8_t >( 4, 4, 1, 1 ) );
   const auto [rgb16, w2] = made( patternImage< uint16_t >( 4, 4, 3, 1 ) );
   const auto [rgba8, w3] = made( patternImage< uint8_t >( 4, 4, 4, 1 ) );
   const auto [rgba16, w4] = made( patternImage< uint16_t >( 4, 4, 4, 1 ) );
   // The internal format is always RGBA. Four-component images, whether of 8 or 16 bits, are
   // recorded as GL_RGB with GL_UNSIGNED_BYTE, and only they print the warning.
   const Case cases[] = {
      { grey8, GL_RED, GL_UNSIGNED_BYTE, w1 },
      { rgb16, GL_RGB, GL_UNSIGNED_SHORT, w2 },
      { rgba8, GL_RGB, GL_UNSIGNED_BYTE, w3 }, // the four-component fallback
      { rgba16, GL_RGB, GL_UNSIGNED_BYTE, w4 },
   };
   for( size_t i = 0; i < std::size( cases ); ++i )
   {
      const Case& c = cases[i];
      ASSERT_TRUE( c.tex.has_value() ) << i;
      const auto tds = c.tex->getTexDataShared();
      EXPECT_EQ( tds->getGLInternalFormat(), GL_RGBA ) << i;
      EXPECT_EQ( tds->getGLRawTexelFormat(), c.format ) << i;
      EXPECT_EQ( tds->getGLRawTexelType(), c.type ) << i;
      EXPECT_FALSE( tds->isMipmapped() ) << i;
      EXPECT_EQ( c.tex->getWidthInPixels(), 4u ) << i;
      EXPECT_EQ( c.tex->getHeightInPixels(), 4u ) << i;
      EXPECT_NE( c.tex->getGLTex(), 0u ) << i;
      // The warning is expected exactly for the two four-component cases, at indexes 2 and 3.
      EXPECT_EQ( c.warns, i >= 2 ) << i;
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( ImageToTexture, UploadsThatWouldReadPastThePixelsAreRefused )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // A refused creation must print an "ERROR: " line and return no texture.
   auto refusedCreate = []( auto img ) {
      testing::internal::CaptureStdout();
      const bool made = create_Texture_from_Image( img ).has_value();
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE( out.find( "ERROR: " ), std::string::npos ) << out;
      return !made;
   };
   // Two components, zero components and a null pixel buffer must all be refused without reading
   // pixels.
   EXPECT_TRUE( refusedCreate( patternImage< uint8_t >( 4, 4, 2, 1 ) ) );
   EXPECT_TRUE( refusedCreate( patternImage< uint16_t >( 4, 4, 2, 1 ) ) );
   EXPECT_TRUE( refusedCreate( patternImage< uint8_t >( 4, 4, 0, 1 ) ) );
   EXPECT_TRUE( refusedCreate( ImageWrapper_uint8t( 4, 4, 3, nullptr, true ) ) );

   // This output is captured only to keep it quiet, and is discarded.
   testing::internal::CaptureStdout();
   std::optional< Tex > rgb8 = create_Texture_from_Image( patternImage< uint8_t >( 4, 4, 3, 1 ) );
   testing::internal::GetCapturedStdout();
   ASSERT_TRUE( rgb8.has_value() );
   struct Case
   {
      const char* what;
      std::function< bool() > update;
      const char* message;
   };
   // An update must match the texture's width, height, component count and component size, and it
   // needs pixels. Each refusal returns false with its own message.
   const Case cases[] = {
      { "other width", [&] { return update_Existing_Texture_from_Image( *rgb8, patternImage< uint8_t >( 5, 4, 3, 1 ) ); },
        "... Different Dimensions...\n" },
      { "other height", [&] { return update_Existing_Texture_from_Image( *rgb8, patternImage< uint8_t >( 4, 3, 3, 1 ) ); },
        "... Different Dimensions...\n" },
      { "fewer components",
        [&] { return update_Existing_Texture_from_Image( *rgb8, patternImage< uint8_t >( 4, 4, 1, 1 ) ); },
        "the image has 1 components" },
      { "more components",
        [&] { return update_Existing_Texture_from_Image( *rgb8, patternImage< uint8_t >( 4, 4, 4, 1 ) ); },
        "the image has 4 components" },
      { "other component type",
        [&] { return update_Existing_Texture_from_Image( *rgb8, patternImage< uint16_t >( 4, 4, 3, 1 ) ); },
        "the image has 3 components of 2 bytes" },
      { "no pixels",
        [&] { return update_Existing_Texture_from_Image( *rgb8, ImageWrapper_uint8t( 4, 4, 3, nullptr, true ) ); },
        "without pixels" },
   };
   for( const Case& c : cases )
   {
      testing::internal::CaptureStdout();
      EXPECT_FALSE( c.update() ) << c.what;
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE( out.find( c.message ), std::string::npos ) << c.what << ": " << out;
      // rfind with position 0 can only match at the start, so the output must begin with "ERROR:
      // ".
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << c.what << ": " << out;
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}
