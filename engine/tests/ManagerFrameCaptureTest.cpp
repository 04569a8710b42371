// Frame captures: the capture object's files (BMP or PNG by name, round trips,
// BMPs of other depths, write failures), the buffer and its numbered names,
// the metric forwarders, and captures of the window and of a texture on a
// core and a compatibility context (contents, row packing, pack state).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <fmt/core.h>

#include "ManagerFrameCapture.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "Tex.h"
#include "TexDataShared.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty string, since the
// stream fails and the iterator starts at its end.
std::string fileBytes( const std::string& name )
{
   std::ifstream f( name, std::ios::binary );
   return std::string( std::istreambuf_iterator< char >( f ), {} );
}

// Copies four bytes at offset at into a uint32_t in host byte order, which matches the
// little-endian BMP fields on a little-endian host. Callers must ensure at + 4 does not pass the
// end; the BMP checks first assert at least 54 bytes.
uint32_t le32( const std::string& b, size_t at )
{
   uint32_t v = 0;
   std::memcpy( &v, b.data() + at, 4 );
   return v;
}

// A capture of w x h pixels whose bytes count up.
std::unique_ptr< NyraFrameCapture > counting( unsigned int w, unsigned int h, const std::string& name = "" )
{
   // Widened to size_t before multiplying, so large sizes do not wrap in unsigned int; for 5 x 4
   // this gives 60 bytes.
   const size_t n = static_cast< size_t >( w ) * h * 3;
   // Byte i holds i * 7 + 1, wrapping past 255, so neighbouring bytes and channels differ and any
   // swap or row shift shows up in a compare. Byte 0 is 1, byte 1 is 8 and byte 2 is 15. The
   // buffer is handed to setFrameData and is not freed here.
   auto* data = new char[n];
   for( size_t i = 0; i < n; ++i )
      data[i] = static_cast< char >( i * 7 + 1 );
   auto c = std::make_unique< NyraFrameCapture >();
   c->setFrameData( w, h, 3, data, name, false, true );
   return c;
}

// A BMP file: 40-byte header, optional palette, rows padded to 4 bytes, bottom row first.
std::string bmp( int w, int h, int bpp, const std::string& rowData, const std::vector< uint32_t >& palette = {} )
{
   // Rounds the row's bit count up to a multiple of 32, then converts it to bytes. For w 3 at 8
   // bits: (24 + 31) / 32 * 4 = 4 bytes. For w 4 at 24 bits: 127 / 32 * 4 = 12 bytes, with no
   // padding.
   const size_t rowBytes = ( static_cast< size_t >( w ) * bpp + 31 ) / 32 * 4;
   std::string data;
   for( int y = 0; y < h; ++y )
   {
      // Every row is the same rowData, cut or zero-padded to rowBytes.
      std::string row = rowData;
      row.resize( rowBytes, '\0' );
      data += row;
   }
   // Both helpers append in host byte order, so the file is valid BMP only on a little-endian
   // host.
   auto put32 = []( std::string& s, uint32_t v ) { s.append( reinterpret_cast< const char* >( &v ), 4 ); };
   auto put16 = []( std::string& s, uint16_t v ) { s.append( reinterpret_cast< const char* >( &v ), 2 ); };
   // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
   // palette entry. With three palette entries that is 66.
   const uint32_t offset = 14 + 40 + static_cast< uint32_t >( palette.size() ) * 4;
   std::string s = "BM";
   // File size field, then the reserved field, then the offset of the pixel data.
   put32( s, offset + static_cast< uint32_t >( data.size() ) );
   put32( s, 0 );
   put32( s, offset );
   // The info header: its size, width, and a positive height, which means rows are stored bottom
   // row first.
   put32( s, 40 );
   put32( s, static_cast< uint32_t >( w ) );
   put32( s, static_cast< uint32_t >( h ) );
   // One plane, then the bit depth, then compression 0 for uncompressed data and the pixel data
   // size.
   put16( s, 1 );
   put16( s, static_cast< uint16_t >( bpp ) );
   put32( s, 0 );
   put32( s, static_cast< uint32_t >( data.size() ) );
   // Horizontal and vertical resolution in pixels per metre.
   put32( s, 2835 );
   put32( s, 2835 );
   // Colours used is the palette size; important colours is 0.
   put32( s, static_cast< uint32_t >( palette.size() ) );
   put32( s, 0 );
   for( uint32_t c : palette )
      put32( s, c );
   return s + data;
}

void writeFile( const std::string& name, const std::string& bytes )
{
   // The temporary stream is destroyed at the end of the statement, which flushes and closes the
   // file before any later read.
   std::ofstream( name, std::ios::binary ) << bytes;
}

// Each test gets a fresh manager state from init and shutdown around it. The temporary directory
// lives as a member for the whole test.
class FrameCapture : public ::testing::Test
{
protected:
   void SetUp() override { ManagerFrameCapture::init(); }
   void TearDown() override { ManagerFrameCapture::shutdown(); }
   NyraTest::ScopedTempDir dir;
};

} // namespace

// ---- The capture object and its files ------------------------------------------------------

TEST_F( FrameCapture, NameEndingInPngInAnyCaseWritesPngOtherNames24BitBmp )
{
   // Five pixels of 3 bytes make 15-byte rows, so a BMP row needs one padding byte.
   const auto c = counting( 5, 4 );
   // "cpng" has no dot yet is expected as PNG: the ending is matched without a dot, in any case.
   for( const std::string name : { "a.png", "b.PNG", "cpng", "d.PnG" } )
   {
      ASSERT_TRUE( c->toFile( name, false ) ) << name;
      EXPECT_EQ( fileBytes( name ).substr( 0, 8 ), std::string( "\x89PNG\r\n\x1a\n", 8 ) ) << name;
   }
   // Any ending other than png, including a known image type or none, falls back to BMP.
   for( const std::string name : { "e.bmp", "f.jpg", "noextension" } )
   {
      ASSERT_TRUE( c->toFile( name, false ) ) << name;
      const std::string b = fileBytes( name );
      // 54 bytes is the 14-byte file header plus the 40-byte info header, the minimum before pixel
      // data.
      ASSERT_GE( b.size(), 54u ) << name;
      EXPECT_EQ( b.substr( 0, 2 ), "BM" ) << name;
      // Offsets 18 and 22 hold width and height; offset 28 is the low byte of the 16-bit
      // bits-per-pixel field.
      EXPECT_EQ( le32( b, 18 ), 5u ) << name;
      EXPECT_EQ( le32( b, 22 ), 4u ) << name;
      EXPECT_EQ( b[28], 24 ) << name << ": 24 bits a pixel";
   }
}

TEST_F( FrameCapture, WrittenAndReadBackGivesTheSameCaptureAtAnyRowWidth )
{
   // Rows of 3, 9 and 954 bytes: none is a multiple of 4, so the writer must pad and the reader
   // must drop the padding to give back the exact buffer.
   for( const unsigned int w : { 1u, 3u, 318u } )
   {
      const auto c = counting( w, 5 );
      const std::string name = "w" + std::to_string( w ) + ".bmp";
      ASSERT_TRUE( c->toFile( name, false ) );
      NyraFrameCapture back;
      // The name is set before reading so the test can check that fromFile does not replace it
      // with the file's path.
      back.setFileName( "kept" );
      ASSERT_TRUE( back.fromFile( name ) );
      EXPECT_EQ( back.getFileName(), "kept" ) << "reading leaves the name";
      EXPECT_EQ( back.getWidth(), w );
      EXPECT_EQ( back.getHeight(), 5u );
      EXPECT_EQ( back.getBytesPerPixel(), 3u );
      // Sizes are asserted equal first, so the memcmp below cannot read past either buffer.
      ASSERT_EQ( back.getSizeInBytes(), c->getSizeInBytes() );
      EXPECT_EQ( std::memcmp( back.getPixelData(), c->getPixelData(), c->getSizeInBytes() ), 0 ) << "width " << w;
   }
   // transposeBGRtoRGB swaps the first and third byte in the file.
   const auto c = counting( 2, 1 );
   ASSERT_TRUE( c->toFile( "swapped.bmp", true ) );
   NyraFrameCapture back;
   ASSERT_TRUE( back.fromFile( "swapped.bmp" ) );
   // Byte 0 and byte 2 of the first pixel come back exchanged; byte 1 is not compared.
   EXPECT_EQ( back.getPixelData()[0], c->getPixelData()[2] );
   EXPECT_EQ( back.getPixelData()[2], c->getPixelData()[0] );
}

// BMPs of other depths give a capture of their own bytes per pixel; broken ones give false.
TEST_F( FrameCapture, ReadingOtherDepthsAndBrokenFilesNeverOverruns )
{
   // loads is the expected fromFile result; bpp is the expected bytes per pixel when it loads.
   struct Case
   {
      const char* name;
      std::string bytes;
      bool loads;
      unsigned int bpp;
   };
   // 4 x 4 at 24 bits: 12-byte rows with no padding, 54 + 48 = 102 bytes.
   const std::string full = bmp( 4, 4, 24, std::string( 12, 'x' ) );
   // A 70-byte file claiming 2 x 19726336 pixels of 32 bits (150 MiB).
   std::string huge = bmp( 2, 2, 32, std::string( 8, 'x' ) );
   // Offsets 22 to 25 are the little-endian height field; only it changes, while the pixel data
   // stays 16 bytes. The test expects false and no pixel buffer.
   huge[22] = 0;
   huge[23] = 0;
   huge[24] = 0x2d;
   huge[25] = 0x01;
   // The palette case stores three 8-bit indices per row, padded to 4 bytes, and expects 1 byte
   // per pixel. Truncated drops the last 20 bytes of pixel data. Header stops at 30 bytes, inside
   // the info header.
   const std::vector< Case > cases = {
      { "pal8.bmp", bmp( 3, 2, 8, std::string( "\0\1\2", 3 ), { 0x0000FF, 0x00FF00, 0xFF0000 } ), true, 1 },
      { "rgb16.bmp", bmp( 2, 2, 16, std::string( "\0\x7c\xe0\x03", 4 ) ), true, 2 },
      { "rgb32.bmp", bmp( 2, 2, 32, std::string( "\1\2\3\0\4\5\6\0", 8 ) ), true, 4 },
      { "truncated.bmp", full.substr( 0, full.size() - 20 ), false, 0 },
      { "header.bmp", full.substr( 0, 30 ), false, 0 },
      { "huge.bmp", huge, false, 0 },
      // 30 bytes: a header cut before its compression field, claiming 4 x 67108864 pixels.
      { "hugecut.bmp", full.substr( 0, 22 ) + std::string( "\0\0\0\4\0\0\x18\0", 8 ), false, 0 },
      { "empty.bmp", "", false, 0 },
      { "text.bmp", "not an image at all", false, 0 },
   };
   for( const Case& c : cases )
   {
      writeFile( c.name, c.bytes );
      NyraFrameCapture f;
      // Standard output is captured so the failure message can be compared exactly.
      testing::internal::CaptureStdout();
      const bool loaded = f.fromFile( c.name );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( loaded, c.loads ) << c.name;
      if( !loaded )
      {
         EXPECT_EQ( out, std::string( "Failed to load Frame Capture '" ) + c.name + "'...\n" );
         // A failed load leaves no pixel buffer behind.
         EXPECT_EQ( f.getPixelData(), nullptr );
         continue;
      }
      EXPECT_EQ( f.getBytesPerPixel(), c.bpp ) << c.name;
      // The size must equal width x height x bytes per pixel, with no row padding carried over
      // from the file.
      EXPECT_EQ( f.getSizeInBytes(), static_cast< size_t >( f.getWidth() ) * f.getHeight() * c.bpp );
   }
   NyraFrameCapture f;
   testing::internal::CaptureStdout();
   EXPECT_FALSE( f.fromFile( "missing.bmp" ) );
   // The captured output is read only to end the capture; the missing file's message is not
   // checked.
   testing::internal::GetCapturedStdout();
}

TEST_F( FrameCapture, WritesReportTheirRealResult )
{
   const auto c = counting( 3, 3 );
   // The folders do not exist, so opening fails, and both the BMP and PNG writers report false
   // rather than true.
   EXPECT_FALSE( c->toFile( "no/such/folder/x.bmp", false ) );
   EXPECT_FALSE( c->toFile( "no/such/folder/x.png", false ) );
   // A capture with no frame data refuses to write and prints the message below.
   NyraFrameCapture empty;
   testing::internal::CaptureStdout();
   EXPECT_FALSE( empty.toFile( "e.bmp", false ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "NyraFrameCapture has no valid Frame Data, call NyraFrameCapture::setFrameData() first...\n" );
   testing::internal::CaptureStdout();
   // This overload writes to the stored file name, which counting left empty.
   EXPECT_FALSE( c->toFile( false ) );
   const std::string out = testing::internal::GetCapturedStdout();
   // rfind with position 0 is true only if the output begins with "ERROR: ".
   EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u );
   EXPECT_NE( out.find( ". NyraFrameCapture::fileName is empty. No file name specified to write to file...\n" ),
              std::string::npos );
   // The refused write of the empty capture created no file.
   EXPECT_FALSE( std::filesystem::exists( "e.bmp" ) );
}

TEST_F( FrameCapture, FlipToStringAndNullMetrics )
{
   // At 2 x 3 pixels each row is 6 bytes and the buffer 18 bytes. Flipping puts old row 2 (bytes
   // 12 to 17) first, and the middle row of an odd height stays.
   auto c = counting( 2, 3 );
   const std::vector< char > before( c->getPixelData(), c->getPixelData() + c->getSizeInBytes() );
   c->flipFrameDataVertically();
   EXPECT_EQ( std::memcmp( c->getPixelData(), before.data() + 12, 6 ), 0 ) << "last row first";
   EXPECT_EQ( std::memcmp( c->getPixelData() + 6, before.data() + 6, 6 ), 0 ) << "middle row stays";
   // fmt's {:} prints the pointer, so the text matches only for this capture's own buffer address.
   EXPECT_EQ( c->toString(), fmt::format( "NyraFrameCapture Info:\n   Width: 2, Height: 3   Bytes Per Pixel: 3   "
                                          "SizeBytes: 18\n   Pixel Data Address: '{:}'\n",
                                          static_cast< const void* >( c->getPixelData() ) ) );
   const std::vector< std::vector< bool > > grid;
   // Every metric returns -1.0f when given no capture to compare with.
   EXPECT_EQ( c->calculateRMSLuminanceDifference( nullptr, false, grid ), -1.0f );
   EXPECT_EQ( c->calculateWeightedMipmapDifference( nullptr, false, grid ), -1.0f );
   EXPECT_EQ( c->calculateCIELABDeltaEpsilon( nullptr, false, grid ), -1.0f );
   EXPECT_EQ( c->calculateHueAngleMetric( nullptr, false, grid, "hue.txt" ), -1.0f );
   EXPECT_EQ( c->calculateSpatialHueAngleMetric( nullptr, false, grid ), -1.0f );
   const auto same = counting( 2, 3 );
   // Flipping again restores the original order, so c equals a fresh counting( 2, 3 ) byte for
   // byte and the RMS difference is 0.
   c->flipFrameDataVertically();
   EXPECT_FLOAT_EQ( c->calculateRMSLuminanceDifference( same.get(), false, grid ), 0.0f );
}

// ---- The buffer without a window --------------------------------------------------------------

TEST_F( FrameCapture, NamesCountUpFromTheFirstFreeAndWindowlessCapturesAreEmpty )
{
   // Names are five zero-padded digits plus .bmp; with no such files present, the first is
   // 00000.bmp.
   EXPECT_EQ( ManagerFrameCapture::getNextCandidateFrameCaptureFileName(), "00000.bmp" );
   writeFile( "00000.bmp", "x" );
   writeFile( "00002.bmp", "x" );
   // With 00000 and 00002 taken, the result is 00001: the first free number is used, not one past
   // the highest.
   EXPECT_EQ( ManagerFrameCapture::getNextCandidateFrameCaptureFileName(), "00001.bmp" );

   // The rest of this test relies on there being no window.
   ASSERT_FALSE( ManagerWindowing::windowExists() );
   // Starts at 7 so the test can see the call overwrite it.
   unsigned int index = 7;
   // With true the frame is not kept in the buffer, which the GL test shows by contrast with
   // false. The name is still the next free candidate.
   const auto [ok, name] = ManagerFrameCapture::captureFrameToFile( "", true, &index );
   EXPECT_FALSE( ok ) << "nothing to write without a window";
   EXPECT_EQ( name, "00001.bmp" );
   // The maximum uint32_t marks a frame that was not kept in the buffer.
   EXPECT_EQ( index, std::numeric_limits< uint32_t >::max() );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 0u );
   EXPECT_FALSE( std::filesystem::exists( "00001.bmp" ) );

   // Without a window, a buffer capture still adds an entry at index 0, but that entry holds no
   // pixels.
   EXPECT_EQ( ManagerFrameCapture::captureFrameToBuffer(), 0u );
   EXPECT_EQ( ManagerFrameCapture::getFrameFromBufferAtIndex( 0 )->getPixelData(), nullptr );
   EXPECT_EQ( ManagerFrameCapture::getFrameFromBufferAtIndex( 1 ), nullptr );
   // The buffer holds one entry, so index 1 equals its size and is refused.
   EXPECT_FALSE( ManagerFrameCapture::clearBufferAtIndex( 1 ) ) << "index equal to the size";
   testing::internal::CaptureStdout();
   // Index 0 fails because its frame has no data; index 1 fails because it is out of range.
   EXPECT_FALSE( ManagerFrameCapture::writeFrameAtIndexToFile( 0, "x.bmp", false ) );
   EXPECT_FALSE( ManagerFrameCapture::writeFrameAtIndexToFile( 1, "x.bmp", false ) );
   // Writes none of the empty frames; with true the buffer is emptied afterwards, as the next
   // check shows.
   EXPECT_EQ( ManagerFrameCapture::writeAllBufferedFramesToFile( true ), 0u );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 0u );
}

// ---- Captures of the window and of textures (run under xvfb-run) --------------------------------

namespace
{

// Runs each GL test once per context kind, with the same init, shutdown and temporary directory as
// the base fixture.
class FrameCaptureGL : public FrameCapture, public ::testing::WithParamInterface< GLContextKind >
{
};

// Blue everywhere, a green square of 20 pixels whose lower-left corner is at (150, 110).
void drawScene()
{
   // The scissor test is turned off first so the blue clear covers the whole framebuffer, whatever
   // state came before.
   glDisable( GL_SCISSOR_TEST );
   glClearColor( 0.0f, 0.0f, 1.0f, 1.0f );
   glClear( GL_COLOR_BUFFER_BIT );
   glEnable( GL_SCISSOR_TEST );
   // The green clear covers columns 150 to 169 and GL rows 110 to 129, counted from the bottom.
   glScissor( 150, 110, 20, 20 );
   glClearColor( 0.0f, 1.0f, 0.0f, 1.0f );
   glClear( GL_COLOR_BUFFER_BIT );
   glDisable( GL_SCISSOR_TEST );
   // glFinish makes the drawing complete before any capture reads the framebuffer.
   glFinish();
}

// Blue, green, red bytes of the pixel at column x, row y from the top.
std::vector< int > bgrAt( const NyraFrameCapture& c, unsigned int x, unsigned int y )
{
   // The capture is row-major with the top row first and tight rows. For width 318, x 160 and y
   // 119, the offset is (119 * 318 + 160) * 3 = 114006.
   const auto* p = reinterpret_cast< const unsigned char* >( c.getPixelData() ) +
                   ( static_cast< size_t >( y ) * c.getWidth() + x ) * c.getBytesPerPixel();
   // Read as unsigned char so full intensity compares as 255, not -1.
   return { p[0], p[1], p[2] };
}

// The colours are in blue, green, red byte order, so pure blue is 255, 0, 0.
const std::vector< int > kBlue = { 255, 0, 0 };
const std::vector< int > kGreen = { 0, 255, 0 };

} // namespace

// The name generator appends the context kind's text to each test name.
INSTANTIATE_TEST_SUITE_P( Contexts, FrameCaptureGL,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// A window 318 pixels wide: rows of 954 bytes, not a multiple of 4 or 8.
TEST_P( FrameCaptureGL, CaptureHoldsTheDrawnFrameInTightRowsAndRestoresThePackState )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { "{width=318}", "{height=240}" } );
   drawScene();
   // Sets a non-default pack state and binds a pixel pack buffer. glReadPixels would otherwise
   // pack with this state or write into the buffer, so the capture has to override it and restore
   // it afterwards.
   GLuint pbo = 0;
   glGenBuffers( 1, &pbo );
   glBindBuffer( GL_PIXEL_PACK_BUFFER, pbo );
   glPixelStorei( GL_PACK_ALIGNMENT, 8 );
   glPixelStorei( GL_PACK_ROW_LENGTH, 500 );
   glPixelStorei( GL_PACK_SKIP_PIXELS, 3 );
   glPixelStorei( GL_PACK_SKIP_ROWS, 2 );

   const auto c = ManagerFrameCapture::captureFrame( ManagerFrameCapture::ReadBuffer::Back );
   GLint state[5] = {};
   glGetIntegerv( GL_PACK_ALIGNMENT, &state[0] );
   glGetIntegerv( GL_PACK_ROW_LENGTH, &state[1] );
   glGetIntegerv( GL_PACK_SKIP_PIXELS, &state[2] );
   glGetIntegerv( GL_PACK_SKIP_ROWS, &state[3] );
   glGetIntegerv( GL_PIXEL_PACK_BUFFER_BINDING, &state[4] );
   // The capture must restore every value it changed, including the buffer binding.
   EXPECT_EQ( std::vector< GLint >( state, state + 5 ), ( std::vector< GLint >{ 8, 500, 3, 2, GLint( pbo ) } ) );
   // Puts GL's default pack state back so later tests in the same context start from the defaults.
   glBindBuffer( GL_PIXEL_PACK_BUFFER, 0 );
   glDeleteBuffers( 1, &pbo );
   glPixelStorei( GL_PACK_ALIGNMENT, 4 );
   glPixelStorei( GL_PACK_ROW_LENGTH, 0 );
   glPixelStorei( GL_PACK_SKIP_PIXELS, 0 );
   glPixelStorei( GL_PACK_SKIP_ROWS, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   ASSERT_EQ( c->getWidth(), 318u );
   ASSERT_EQ( c->getHeight(), 240u );
   // 318 * 240 * 3 = 228960 bytes; 4-byte aligned rows would take 956 bytes each instead of 954.
   EXPECT_EQ( c->getSizeInBytes(), 318u * 240u * 3u );
   EXPECT_EQ( bgrAt( *c, 0, 0 ), kBlue ) << "top-left corner";
   EXPECT_EQ( bgrAt( *c, 317, 239 ), kBlue ) << "bottom-right corner";
   // GL row 110 from the bottom is capture row 240 - 1 - 110 from the top.
   EXPECT_EQ( bgrAt( *c, 160, 240 - 1 - 120 ), kGreen ) << "centre of the square";
   // GL row 110 from the bottom becomes capture row 129 from the top.
   EXPECT_EQ( bgrAt( *c, 150, 240 - 1 - 110 ), kGreen ) << "its lower-left pixel";
   // Column 149 lies just left of the square, so it is still blue.
   EXPECT_EQ( bgrAt( *c, 149, 240 - 1 - 110 ), kBlue ) << "left of the square";

   // Into the buffer and to files: the files hold the same pixels.
   ManagerFrameCapture::captureFrameToBuffer( ManagerFrameCapture::ReadBuffer::Back );
   // The three buffered frames take indices 0, 1 and 2.
   ManagerFrameCapture::captureFrameToBuffer( ManagerFrameCapture::ReadBuffer::Back );
   ManagerFrameCapture::captureFrameToBuffer( ManagerFrameCapture::ReadBuffer::Back );
   // Only frame 2 is named. The others receive numbered names 00000.bmp and 00001.bmp when
   // written.
   ManagerFrameCapture::getFrameFromBufferAtIndex( 2 )->setFileName( "named.PNG" );
   // All three are written and, with true, the buffer is emptied.
   EXPECT_EQ( ManagerFrameCapture::writeAllBufferedFramesToFile( true ), 3u );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 0u );
   // Bytes 1 to 3 of the PNG signature spell PNG; byte 0 is 0x89.
   EXPECT_EQ( fileBytes( "named.PNG" ).substr( 1, 3 ), "PNG" );
   for( const char* name : { "00000.bmp", "00001.bmp" } )
   {
      NyraFrameCapture f;
      ASSERT_TRUE( f.fromFile( name ) ) << name;
      // The scene did not change, so each file read back must equal the first capture byte for
      // byte.
      ASSERT_EQ( f.getSizeInBytes(), c->getSizeInBytes() );
      EXPECT_EQ( std::memcmp( f.getPixelData(), c->getPixelData(), c->getSizeInBytes() ), 0 ) << name;
   }

   unsigned int index = 0;
   const auto [ok, name] =
      ManagerFrameCapture::captureFrameToFile( "", true, &index, ManagerFrameCapture::ReadBuffer::Back );
   EXPECT_TRUE( ok );
   // 00000 and 00001 now exist, so the next free name is 00002.
   EXPECT_EQ( name, "00002.bmp" );
   EXPECT_EQ( index, 4294967295u );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 0u );
   // With false the frame stays in the buffer at index 0, and the index is reported.
   const auto [kept, keptName] = ManagerFrameCapture::captureFrameToFile( "k.bmp", false, &index,
                                                                          ManagerFrameCapture::ReadBuffer::Back );
   EXPECT_TRUE( kept );
   EXPECT_EQ( index, 0u );
   EXPECT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u );
   EXPECT_TRUE( ManagerFrameCapture::clearBufferAtIndex( 0 ) );
}

// A float texture is read as bytes into exactly width x height x 3 bytes.
TEST_P( FrameCaptureGL, TextureOfFloatTexelsIsCapturedAsBytes )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Seven pixels of 3 bytes make 21-byte rows, which are not 4-byte aligned.
   const unsigned int w = 7, h = 3;
   // Four floats per texel, for red, green, blue and alpha.
   std::vector< float > texels( static_cast< size_t >( w ) * h * 4 );
   for( size_t i = 0; i < texels.size(); i += 4 )
   {
      texels[i + 0] = 1.0f; // red
      texels[i + 1] = 0.0f;
      texels[i + 2] = 0.0f;
      texels[i + 3] = 1.0f;
   }
   texels[0] = 0.0f; // pixel (0, 0) of the texture, its bottom row: blue
   texels[2] = 1.0f;
   GLuint name = 0;
   glGenTextures( 1, &name );
   glBindTexture( GL_TEXTURE_2D, name );
   // Nearest minification avoids the default mipmapped filter, under which a texture with only
   // level 0 is incomplete.
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
   glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, texels.data() );
   glBindTexture( GL_TEXTURE_2D, 0 );
   // The texture data is described with the same formats as the GL texture just made, and then
   // given that GL texture's name.
   auto tds = std::make_shared< TexDataShared >( "float", w, h, false, GL_RGBA32F, GL_RGBA, GL_FLOAT );
   tds->setGLTex( name );
   tds->setTexFullyInitializedState( true );
   const Tex tex( tds );

   // The viewport is saved so the test can check that captureTexture leaves it unchanged.
   GLint viewport[4] = {};
   glGetIntegerv( GL_VIEWPORT, viewport );
   testing::internal::CaptureStdout();
   // The output is kept for the width assertion's message.
   const auto c = ManagerFrameCapture::captureTexture( tex );
   const std::string out = testing::internal::GetCapturedStdout();
   GLint after[4] = {};
   glGetIntegerv( GL_VIEWPORT, after );
   EXPECT_EQ( std::vector< GLint >( after, after + 4 ), std::vector< GLint >( viewport, viewport + 4 ) );
   ASSERT_EQ( c->getWidth(), w ) << out;
   ASSERT_EQ( c->getHeight(), h );
   EXPECT_EQ( c->getSizeInBytes(), static_cast< size_t >( w ) * h * 3 );
   // Texture row 0, the bottom row, becomes the capture's last row, so texel (0, 0) appears at row
   // h - 1.
   EXPECT_EQ( bgrAt( *c, 0, h - 1 ), kBlue ) << "the bottom row comes last";
   // Red in blue, green, red order is 0, 0, 255.
   EXPECT_EQ( bgrAt( *c, 1, h - 1 ), ( std::vector< int >{ 0, 0, 255 } ) );
   // The texture's top-right texel lands at the capture's first row, last column.
   EXPECT_EQ( bgrAt( *c, w - 1, 0 ), ( std::vector< int >{ 0, 0, 255 } ) );

   // A name ending in .png writes PNG here too.
   EXPECT_TRUE( ManagerFrameCapture::captureTextureToFile( tex, "tex.png" ) );
   EXPECT_EQ( fileBytes( "tex.png" ).substr( 1, 3 ), "PNG" );
   // SetUp gave an empty buffer, so the frame goes to index 0 and keeps the given name.
   EXPECT_EQ( ManagerFrameCapture::captureTextureToBuffer( tex, "t.bmp" ), 0u );
   EXPECT_EQ( ManagerFrameCapture::getFrameFromBufferAtIndex( 0 )->getFileName(), "t.bmp" );
}
