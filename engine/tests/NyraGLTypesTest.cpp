/*
 * Checks the engine's colour, enum, vertex-layout and GL error-printing types against exact
 * strings and byte values. Two small helpers turn colours and enums into strings, so each
 * expectation compares one string. The colour tests cover float-to-byte conversion, saturating and
 * wrapping arithmetic, indexing, and the abort on a bad index. The error-printer tests feed
 * detail::printGLErrorsFrom from a fake queue kept at file scope, so each drain call replaces that
 * queue before the printer reads it. Only the last test needs a real GL window; it changes a
 * global configuration variable and sets it back to its starting value.
 */
#include <gtest/gtest.h>
#include <deque>
#include <sstream>
#include <unistd.h>
#include "ManagerEnvironmentConfiguration.h"
#include "NyraGLTestUtil.h"
#include "NyraGLTypes.h"
#include "WO.h"

using namespace Nyra;

namespace
{

// Prints the four channels as decimal numbers joined by commas, e.g. "255,0,10,99"; the int casts
// stop GLubyte channels from streaming as characters.
std::string rgba( const nyraColor4ub& c )
{
   std::stringstream ss;
   ss << int( c.r ) << "," << int( c.g ) << "," << int( c.b ) << "," << int( c.a );
   return ss.str();
}

// Captures whatever operator<< writes for a value, so enum text forms can be compared as whole
// strings.
template< typename E >
std::string text( E e )
{
   std::stringstream ss;
   ss << e;
   return ss.str();
}

} // namespace

TEST( NyraColor, DefaultsAreOpaqueWhite )
{
   EXPECT_EQ( rgba( nyraColor4ub() ), "255,255,255,255" );
   // A default float colour holds 1.0 in every channel, matching the byte colour's 255.
   const nyraColor4f f;
   EXPECT_EQ( f.r, 1.0f );
   EXPECT_EQ( f.g, 1.0f );
   EXPECT_EQ( f.b, 1.0f );
   EXPECT_EQ( f.a, 1.0f );
}

TEST( NyraColor, ByteConstructorsWrapAndTruncate )
{
   struct Case
   {
      const char* what;
      nyraColor4ub got;
      const char* expected;
   };
   // Worked rows: 1.2 gives 306, which keeps 50; -0.1 gives -25, which wraps to 231; 1000 gives
   // 255000, leaving 24; -1000 leaves 232; 2.0 gives 510, leaving 254. Integer arguments keep only
   // their low byte, so 300 becomes 44 and -1 becomes 255.
   const Case cases[] = {
      // float channels: channel * 255 truncated toward zero, low eight bits kept
      { "from nyraColor4f", nyraColor4ub( nyraColor4f( 0.5f, 1.0f, 1.2f, -0.1f ) ), "127,255,50,231" },
      { "four floats", nyraColor4ub( 0.5f, 1.0f, 1.2f, -0.1f ), "127,255,50,231" },
      { "floats far outside 0..1", nyraColor4ub( 1000.0f, -1000.0f, 2.0f, 0.0f ), "24,232,254,0" },
      { "huge float keeps the low bits", nyraColor4ub( 1.0e9f, 0.0f, 0.0f, 0.0f ), "0,0,0,0" },
      { "not a number reads as 0", nyraColor4ub( NAN, 1.0f, 1.0f, 1.0f ), "0,255,255,255" },
      { "vector rgb, alpha 255", nyraColor4ub( Vector( 0.0f, 0.5f, 1.0f ) ), "0,127,255,255" },
      { "signed ints keep the low byte", nyraColor4ub( 300, -1, 256, 0 ), "44,255,0,0" },
      { "unsigned ints keep the low byte", nyraColor4ub( 511u, 256u, 255u, 1u ), "255,0,255,1" },
      { "bytes stored unchanged", nyraColor4ub( GLubyte( 1 ), GLubyte( 2 ), GLubyte( 3 ), GLubyte( 4 ) ), "1,2,3,4" },
   };
   // The row's description is streamed with each failure, so the failing row can be told apart.
   for( const auto& c : cases )
      EXPECT_EQ( rgba( c.got ), c.expected ) << c.what;
}

TEST( NyraColor, FloatConstructors )
{
   // Bytes are divided by 255 on the way in, so 51 becomes 0.2 and 102 becomes 0.4.
   const nyraColor4f fromBytes( nyraColor4ub( 0, 51, 255, 102 ) );
   EXPECT_FLOAT_EQ( fromBytes.r, 0.0f );
   EXPECT_FLOAT_EQ( fromBytes.g, 0.2f );
   EXPECT_FLOAT_EQ( fromBytes.b, 1.0f );
   EXPECT_FLOAT_EQ( fromBytes.a, 0.4f );

   // The float constructor stores channels as given, with no clamping, so values outside 0..1
   // survive until they are converted to bytes.
   const nyraColor4f unclamped( 2.0f, -1.0f, 0.5f, 7.0f );
   EXPECT_EQ( unclamped.r, 2.0f );
   EXPECT_EQ( unclamped.g, -1.0f );
   EXPECT_EQ( unclamped.a, 7.0f );

   // A Vector fills r, g and b, and alpha stays at 1.
   const nyraColor4f fromVector( Vector( 0.1f, 0.2f, 0.3f ) );
   EXPECT_EQ( fromVector.b, 0.3f );
   EXPECT_EQ( fromVector.a, 1.0f );
}

TEST( NyraColor, EveryByteSurvivesTheTripToFloatAndBack )
{
   // Dividing by 255 and multiplying back can land just below the original integer, and truncation
   // would then lose one. This loop checks that all 256 byte values come back exactly.
   for( int v = 0; v < 256; ++v )
   {
      const GLubyte byte = static_cast< GLubyte >( v );
      const nyraColor4ub back( nyraColor4f( byte, byte, byte, byte ) );
      ASSERT_EQ( rgba( back ), rgba( nyraColor4ub( byte, byte, byte, byte ) ) ) << v;
   }
}

TEST( NyraColor, SumAndDifferenceSaturateOnEveryChannel )
{
   struct Case
   {
      nyraColor4ub left, right;
      const char* sum;
      const char* difference;
   };
   // Unlike scaling, + and - clamp each channel, alpha included, to 0..255: 200+100 gives 255, and
   // 10-20 gives 0.
   const Case cases[] = {
      { { 200, 200, 200, 200 }, { 100, 10, 0, 100 }, "255,210,200,255", "100,190,200,100" },
      { { 10, 200, 0, 0 }, { 20, 100, 0, 0 }, "30,255,0,0", "0,100,0,0" },
      { { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, "255,255,255,255", "0,0,0,0" },
      { { 0, 0, 0, 0 }, { 255, 1, 0, 128 }, "255,1,0,128", "0,0,0,0" },
   };
   for( const auto& c : cases )
   {
      EXPECT_EQ( rgba( c.left + c.right ), c.sum );
      EXPECT_EQ( rgba( c.left - c.right ), c.difference );

      // Each compound operator is checked twice: the left operand must change, and the returned
      // value must equal it.
      nyraColor4ub acc = c.left;
      const nyraColor4ub returned = ( acc += c.right );
      EXPECT_EQ( rgba( acc ), c.sum );
      EXPECT_EQ( rgba( returned ), c.sum );

      acc = c.left;
      const nyraColor4ub returnedDiff = ( acc -= c.right );
      EXPECT_EQ( rgba( acc ), c.difference );
      EXPECT_EQ( rgba( returnedDiff ), c.difference );
   }
}

TEST( NyraColor, EqualityComparesAllFourChannels )
{
   // A difference in alpha alone, or in red alone, must each break equality.
   EXPECT_TRUE( nyraColor4ub( 1, 2, 3, 4 ) == nyraColor4ub( 1, 2, 3, 4 ) );
   EXPECT_FALSE( nyraColor4ub( 1, 2, 3, 4 ) == nyraColor4ub( 1, 2, 3, 5 ) );
   EXPECT_FALSE( nyraColor4ub( 0, 2, 3, 4 ) == nyraColor4ub( 1, 2, 3, 4 ) );
}

TEST( NyraColor, ScalingLeavesAlphaAndWrapsBytes )
{
   // Scaling touches only r, g and b, and it wraps instead of saturating: 200*2 = 400 keeps 144
   // and 128*2 = 256 keeps 0, while alpha stays 255.
   const nyraColor4ub c( 200, 128, 100, 255 );
   EXPECT_EQ( rgba( c * 2.0f ), "144,0,200,255" );
   EXPECT_EQ( rgba( 2.0f * c ), "144,0,200,255" );
   EXPECT_EQ( rgba( nyraColor4ub( 10, 20, 30, 40 ) * 0.5f ), "5,10,15,40" );
   // A factor of 1 must give back every byte exactly, including 255, for every red value.
   for( int v = 0; v < 256; ++v )
   {
      const nyraColor4ub any( v, 255 - v, v / 2, v );
      ASSERT_TRUE( any * 1.0f == any ) << v;
   }

   // Float scaling also leaves alpha alone and does not clamp, so 2*3 stays 6 and -1*3 stays -3.
   const nyraColor4f f = nyraColor4f( 0.5f, -1.0f, 2.0f, 0.25f ) * 3.0f;
   EXPECT_FLOAT_EQ( f.r, 1.5f );
   EXPECT_FLOAT_EQ( f.g, -3.0f );
   EXPECT_FLOAT_EQ( f.b, 6.0f );
   EXPECT_FLOAT_EQ( f.a, 0.25f );
   EXPECT_FLOAT_EQ( ( 3.0f * nyraColor4f( 0.5f, 0, 0, 0.25f ) ).r, 1.5f );
}

TEST( NyraColor, IndexReachesEachChannel )
{
   // Indices 0..3 map to r, g, b, a, so a write through c[2] must land in the b field.
   nyraColor4ub c( 1, 2, 3, 4 );
   c[2] = 9;
   const nyraColor4ub& cc = c;
   EXPECT_EQ( int( cc[0] ), 1 );
   EXPECT_EQ( int( cc[1] ), 2 );
   EXPECT_EQ( int( c.b ), 9 );
   EXPECT_EQ( int( cc[3] ), 4 );

   nyraColor4f f( 0.1f, 0.2f, 0.3f, 0.4f );
   f[3] = 0.9f;
   const nyraColor4f& cf = f;
   EXPECT_EQ( cf[0], 0.1f );
   EXPECT_EQ( cf[3], 0.9f );
}

// Indexes a colour with `i` after sending standard output to standard error,
// where the death test reads the message.
template< typename Color >
void indexWithStdoutOnStderr( size_t i )
{
   // Buffered output is flushed first, so it reaches the original stdout. Otherwise it would be
   // written into stderr once dup2 points stdout's descriptor there.
   std::fflush( stdout );
   ::dup2( STDERR_FILENO, STDOUT_FILENO );
   // Odd indices read through the const reference and even ones write through the non-const
   // object, so one helper reaches both overloads of operator[].
   Color c;
   const Color& cc = c;
   ( i & 1 ) ? (void)cc[i] : (void)( c[i] = 0 );
}

TEST( NyraColorDeathTest, IndexOutOfRangeAborts )
{
   // Backslashes are doubled because the regex passes through a C++ string literal. The message
   // tail is shared by both colour types.
   const std::string tail = "::operator\\[\\] - index out of bounds \\(not 0,1,2,3\\)\\.\\.\\. Fix this call\\.\\.\\. "
                            "Now going to std::abort\\(\\)\\.";
   // The file name is matched loosely. It is followed by digits for the source line, then the
   // class name.
   const std::string ub = "^ERROR: .*NyraGLTypes.cpp:[0-9]+nyraColor4ub" + tail;
   const std::string f = "^ERROR: .*NyraGLTypes.cpp:[0-9]+nyraColor4f" + tail;
   // Index 4 is even, so it takes the writable path; 7 and 99 are odd and take the const path.
   EXPECT_DEATH( indexWithStdoutOnStderr< nyraColor4ub >( 4 ), ub );   // writable form
   EXPECT_DEATH( indexWithStdoutOnStderr< nyraColor4ub >( 7 ), ub );   // const form
   EXPECT_DEATH( indexWithStdoutOnStderr< nyraColor4f >( 4 ), f );
   EXPECT_DEATH( indexWithStdoutOnStderr< nyraColor4f >( 99 ), f );
}

TEST( NyraGLEnums, TextForms )
{
   // Each enum streams as its type name, two colons and the enumerator name.
   EXPECT_EQ( text( mstSMOOTH ), "MESH_SHADING_TYPE::mstSMOOTH" );
   EXPECT_EQ( text( mstFLAT ), "MESH_SHADING_TYPE::mstFLAT" );
   EXPECT_EQ( text( mstNONE ), "MESH_SHADING_TYPE::mstNONE" );
   EXPECT_EQ( text( mstAUTO ), "MESH_SHADING_TYPE::mstAUTO" );
   EXPECT_EQ( text( mstNOTINITIALIZED ), "MESH_SHADING_TYPE::mstNOTINITIALIZED" );
   EXPECT_EQ( text( mstNUM_MESH_SHADING_TYPE ), "MESH_SHADING_TYPE::mstNUM_MESH_SHADING_TYPE" );
   EXPECT_EQ( text( mrtVA ), "MESH_RENDER_TYPE::mrtVA" );
   EXPECT_EQ( text( mrtVBO ), "MESH_RENDER_TYPE::mrtVBO" );
   // Value 2 is cast rather than named, yet it still has its own text form.
   EXPECT_EQ( text( static_cast< MESH_RENDER_TYPE >( 2 ) ), "MESH_RENDER_TYPE::mrtVA_AND_VBO" );
   EXPECT_EQ( text( mrtNUM_MESH_RENDER_TYPE ), "MESH_RENDER_TYPE::mrtNUM_MESH_RENDER_TYPE" );
   EXPECT_EQ( text( COMPATIBILITY ), "NYRA_GL_CONTEXT_PROFILE::COMPATIBILITY" );
   EXPECT_EQ( text( CORE ), "NYRA_GL_CONTEXT_PROFILE::CORE" );
   EXPECT_EQ( text( ES ), "NYRA_GL_CONTEXT_PROFILE::ES" );
   EXPECT_EQ( text( UNINITIALIZED ), "NYRA_GL_CONTEXT_PROFILE::UNINITIALIZED" );
   // Each of the three enums takes one byte, which is why out-of-range values are printed as
   // characters below.
   EXPECT_EQ( sizeof( MESH_SHADING_TYPE ), 1u );
   EXPECT_EQ( sizeof( MESH_RENDER_TYPE ), 1u );
   EXPECT_EQ( sizeof( NYRA_GL_CONTEXT_PROFILE ), 1u );
}

TEST( NyraGLEnums, OutOfRangeValuesWriteTheRawByte )
{
   // 'A' is outside the shading values. The printer writes the raw byte, so the text holds the
   // letter A, while 7 and 4 show up as control characters.
   const std::string shading = text( static_cast< MESH_SHADING_TYPE >( 'A' ) );
   const std::string render = text( static_cast< MESH_RENDER_TYPE >( 7 ) );
   const std::string profile = text( static_cast< NYRA_GL_CONTEXT_PROFILE >( 4 ) );
   EXPECT_TRUE( shading.starts_with( "MESH_SHADING_TYPE::  ERROR type not found for A, " ) ) << shading;
   EXPECT_TRUE( render.starts_with( std::string( "MESH_RENDER_TYPE::  ERROR type not found for \x07, " ) ) ) << render;
   EXPECT_TRUE( profile.starts_with( std::string( "NYRA_GL_CONTEXT_PROFILE::  ERROR type not found for \x04, " ) ) )
      << profile;
   // Every error form also names NyraGLTypes.cpp with a line and ends with a newline.
   for( const auto& s : { shading, render, profile } )
   {
      EXPECT_NE( s.find( "NyraGLTypes.cpp:" ), std::string::npos ) << s;
      EXPECT_TRUE( s.ends_with( "\n" ) ) << s;
   }
}

TEST( NyraGLTypes, VertexLayoutConstants )
{
   // The interleaved layout packs two texture floats (bytes 0 to 8), four colour bytes (8 to 12),
   // a three-float normal (12 to 24) and a three-float position (24 to 36), for a 36-byte stride.
   EXPECT_EQ( VERTEX_LIST_TEX_COORD_OFFSET, 0u );
   EXPECT_EQ( VERTEX_LIST_COLOR_OFFSET, 8u );
   EXPECT_EQ( VERTEX_LIST_NORMAL_OFFSET, 12u );
   EXPECT_EQ( VERTEX_LIST_VERTEX_OFFSET, 24u );
   EXPECT_EQ( VERTEX_LIST_STRIDE, 36u );
}

TEST( NyraVertexData, TextOfAFullAndAnEmptyView )
{
   float pos[] = { 1.0f, -2.5f, 3.0f };
   float normal[] = { 0.0f, 0.0f, 1.0f };
   float tex[] = { 0.25f, 0.75f };
   float attr = 4.5f;
   GLubyte color[] = { 255, 0, 10, 99 };
   // The vertex data only points at the caller's arrays, so the locals above must outlive the
   // toString call.
   nyraVertexData v;
   v.vert3f = pos;
   v.normal3f = normal;
   v.tex = tex;
   v.attribute = &attr;
   v.color = color;
   // Position and normal print with three decimals, texture coordinates and the attribute in
   // default form. Only the first three colour bytes appear, written as floats.
   EXPECT_EQ( v.toString(), "Vertex: (1.000, -2.500, 3.000)\n"
                            "Normal: (0.000, 0.000, 1.000)\n"
                            "Tex (assuming one 2D coord): 0.25, 0.75\n"
                            "Attribute (assuming one float): 4.5\n"
                            "Color (assuming RGB): (255.000, 0.000, 10.000)\n" );

   // A default-constructed value holds null pointers, and each one prints as NULL instead of being
   // read.
   EXPECT_EQ( nyraVertexData().toString(), "Vertex: NULL\n"
                                           "Normal: NULL\n"
                                           "Tex (assuming one 2D coord): NULL\n"
                                           "Attribute (assuming one float): NULL\n"
                                           "Color (assuming RGB): NULL\n" );
}

// A fake GL error queue for the drain loop.
namespace
{
// Shared by every drain call; tests inspect it after a call to see what was fetched.
std::deque< GLenum > fakeQueue;
// Counts fetches so a test can see codes that were read and then dropped; only the test that
// resets it reads it.
int fakeFetches = 0;

// Hands out queued codes front first and returns GL_NO_ERROR once the queue is empty, which is
// what ends the printer's loop.
GLenum fetchFromFakeQueue()
{
   ++fakeFetches;
   if( fakeQueue.empty() )
      return GL_NO_ERROR;
   const GLenum e = fakeQueue.front();
   fakeQueue.pop_front();
   return e;
}

// Never reports GL_NO_ERROR, so only the printer's own cut-off can end a loop fed from this
// source.
GLenum alwaysInvalidOperation()
{
   ++fakeFetches;
   return GL_INVALID_OPERATION;
}

// Replaces the fake queue, captures stdout around one printer run and returns the text, with count
// set to the number of errors reported. The location is fixed, which is why every expected line
// ends in where.cpp:12.
std::string drain( std::deque< GLenum > codes, int i, const WO* wo, size_t& count )
{
   fakeQueue = std::move( codes );
   testing::internal::CaptureStdout();
   count = detail::printGLErrorsFrom( &fetchFromFakeQueue, i, wo, "where.cpp:12" );
   return testing::internal::GetCapturedStdout();
}
} // namespace

TEST( PrintOpenGLErrors, OneLinePerCodeInTheFixedFormat )
{
   struct Case
   {
      GLenum code;
      const char* line;
   };
   // Each line reads " NYRA GL ERROR[k] - ", then the code's name, the caller's integer and the
   // location. A code with no name is written in hex after a fixed phrase.
   const Case cases[] = {
      { GL_INVALID_ENUM, " NYRA GL ERROR[0] - INVALID ENUM 999 - where.cpp:12\n" },
      { GL_INVALID_VALUE, " NYRA GL ERROR[0] - INVALID VALUE 999 - where.cpp:12\n" },
      { GL_INVALID_OPERATION, " NYRA GL ERROR[0] - INVALID OPERATION 999 - where.cpp:12\n" },
      { GL_STACK_OVERFLOW, " NYRA GL ERROR[0] - GL_STACK_OVERFLOW 999 - where.cpp:12\n" },
      { GL_STACK_UNDERFLOW, " NYRA GL ERROR[0] - GL_STACK_UNDERFLOW999 - where.cpp:12\n" },
      { GL_OUT_OF_MEMORY, " NYRA GL ERROR[0] - GL_OUT_OF_MEMORY 999 - where.cpp:12\n" },
      { GL_INVALID_FRAMEBUFFER_OPERATION, " NYRA GL ERROR[0] - GL_INVALID_FRAMEBUFFER_OPERATION 999 - where.cpp:12\n" },
      { GL_CONTEXT_LOST, " NYRA GL ERROR[0] - GL_CONTEXT_LOST 999 - where.cpp:12\n" },
      { 0x0508, " NYRA GL ERROR[0] - glGetError returned undefined error 0x508 - where.cpp:12\n" },
   };
   for( const auto& c : cases )
   {
      size_t count = 0;
      EXPECT_EQ( drain( { c.code }, 999, nullptr, count ), c.line );
      // A one-code queue reports one error; the GL_NO_ERROR fetched after it is not counted.
      EXPECT_EQ( count, 1u );
   }
}

TEST( PrintOpenGLErrors, CountsInDecimalAfterAHexCodeAndNamesTheObject )
{
   std::unique_ptr< WO > wo( WO::New() );
   wo->setLabel( "crate" );
   size_t count = 0;
   // Twelve codes push the index past 9, so ERROR[10] and ERROR[11] must still print in decimal
   // after a hex code. A hex mode left on the stream would show them as a and b.
   std::deque< GLenum > codes = { GL_INVALID_VALUE, GL_INVALID_VALUE, GL_INVALID_VALUE, GL_INVALID_VALUE,
                                  GL_INVALID_VALUE, GL_INVALID_VALUE, GL_INVALID_VALUE, GL_INVALID_VALUE,
                                  GL_INVALID_VALUE, GL_INVALID_VALUE, 0x0508,           GL_INVALID_ENUM };
   const std::string out = drain( codes, -3, wo.get(), count );
   EXPECT_EQ( count, 12u );
   // When an object is given, each error line is followed by its label, a space and its ID.
   const std::string obj = "crate " + std::to_string( wo->getID() ) + "\n";
   EXPECT_NE( out.find( " NYRA GL ERROR[10] - glGetError returned undefined error 0x508 - where.cpp:12\n" + obj +
                        " NYRA GL ERROR[11] - INVALID ENUM -3 - where.cpp:12\n" + obj ),
              std::string::npos )
      << out;
   // The integer -3 prints with its sign.
   EXPECT_TRUE( out.starts_with( " NYRA GL ERROR[0] - INVALID VALUE -3 - where.cpp:12\n" + obj ) ) << out;
}

TEST( PrintOpenGLErrors, StopsAfterTheSecondInvalidOperation )
{
   std::unique_ptr< WO > wo( WO::New() );
   wo->setLabel( "w" );
   // Reset because the counter is shared, and other tests also fetch.
   fakeFetches = 0;
   testing::internal::CaptureStdout();
   // This source never empties, so the printer must stop by itself: it reports two INVALID
   // OPERATION codes and discards the third code it fetched.
   const size_t count = detail::printGLErrorsFrom( &alwaysInvalidOperation, 1, wo.get(), "d" );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( count, 2u );
   EXPECT_EQ( fakeFetches, 3 ) << "the code fetched after the second is discarded";
   const std::string obj = "w " + std::to_string( wo->getID() ) + "\n";
   EXPECT_EQ( out, " NYRA GL ERROR[0] - INVALID OPERATION 1 - d\n" + obj + " NYRA GL ERROR[1] - INVALID OPERATION 1 - d\n" +
                      obj );
}

TEST( PrintOpenGLErrors, InvalidOperationsNeedNotBeAdjacent )
{
   size_t count = 0;
   // The second INVALID OPERATION comes third, after an unrelated code. After counting three the
   // printer still fetches the fourth code, but neither prints nor counts it.
   const std::string out =
      drain( { GL_INVALID_OPERATION, GL_INVALID_ENUM, GL_INVALID_OPERATION, GL_INVALID_VALUE }, 0, nullptr, count );
   EXPECT_EQ( count, 3u );
   EXPECT_TRUE( fakeQueue.empty() ) << "the code after the second INVALID OPERATION is fetched and dropped";
   EXPECT_EQ( out.find( "INVALID VALUE" ), std::string::npos );
}

TEST( PrintOpenGLErrors, EmptyQueuePrintsNothing )
{
   // Starting at 7 shows that the call writes 0 into count rather than leaving it unchanged.
   size_t count = 7;
   EXPECT_EQ( drain( {}, 0, nullptr, count ), "" );
   EXPECT_EQ( count, 0u );
}

TEST( PrintOpenGLErrors, WithoutAContextReturnsZero )
{
   // Without a current GL context, both overloads return 0 and print nothing.
   testing::internal::CaptureStdout();
   EXPECT_EQ( printOpenGLErrors( 1, nullptr, "x" ), 0u );
   EXPECT_EQ( printOpenGLErrors( "x" ), 0u );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_FALSE( nyraHasCurrentGLContext() );
}

// On a real context: the switch leaves errors queued for a later reader.
TEST( PrintOpenGLErrors, DisabledPrintLeavesTheErrorQueued )
{
   // Opens a compatibility window with the debug-message callback turned off; the assertion
   // requires printing to start out enabled.
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21, false, { "{glDebugMessageCallbackIsEnabled=0}" } );
   ASSERT_EQ( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ), "0" );
   // Clears any errors left over from window setup, so the only queued error is the one raised
   // next.
   while( glGetError() != GL_NO_ERROR )
   {
   }

   glEnable( 0x1234 ); // GL_INVALID_ENUM
   // With printing disabled, the call returns 0 and leaves the error queued for the next call.
   ManagerEnvironmentConfiguration::registerVariable( "glDebug_DisablePrintOpenGLErrors", "1" );
   EXPECT_EQ( printOpenGLErrors( 999, nullptr, "here" ), 0u );

   // Setting "0" both turns printing back on and restores the value asserted at the start.
   ManagerEnvironmentConfiguration::registerVariable( "glDebug_DisablePrintOpenGLErrors", "0" );
   testing::internal::CaptureStdout();
   EXPECT_EQ( printOpenGLErrors( 999, nullptr, "here" ), 1u );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), " NYRA GL ERROR[0] - INVALID ENUM 999 - here\n" );
   // The previous call drained the queue, so this one finds nothing.
   EXPECT_EQ( printOpenGLErrors( "here" ), 0u );
}
