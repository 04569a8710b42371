/*
 * Implements the colour, vertex-view and enum-printing helpers and the GL error printer. Float
 * colour channels reach bytes through toByte, byte colours saturate under + and -, and channel
 * indexing for both colour types goes through channelAt, which aborts on an index outside 0..3.
 * printOpenGLErrors checks a cached configuration setting and then a current SDL GL context before
 * it passes glGetError to detail::printGLErrorsFrom, which drains the queue.
 */
#include "NyraGLTypes.h"
#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include "ManagerEnvironmentConfiguration.h"
#include "NyraUtil_string.h"
#include "WO.h"

namespace Nyra
{

namespace
{

// Flushes before std::abort because abort does not flush stream buffers, so the message would
// otherwise never appear.
[[noreturn]] void abortOnBadIndex( const char* loc, const char* typeName )
{
   std::cout << "ERROR: " << loc << typeName
             << "::operator[] - index out of bounds (not 0,1,2,3)... Fix this call... Now going to std::abort()."
             << std::flush;
   std::abort();
}

// r, g, b or a of a colour (const or not) for 0..3; aborts for any other index.
template< typename Color >
auto& channelAt( Color& c, size_t i, const char* typeName, const char* loc )
{
   // With auto& the return type becomes const GLubyte& or const GLfloat& for a const colour, so
   // one template serves both operator[] overloads. The default branch never falls through because
   // abortOnBadIndex is noreturn.
   switch( i )
   {
      case 0: return c.r;
      case 1: return c.g;
      case 2: return c.b;
      case 3: return c.a;
      default: abortOnBadIndex( loc, typeName );
   }
}

template< typename Enum, size_t N >
std::ostream& printEnum( std::ostream& os, Enum t, const char* enumName, const char* const ( &names )[N],
                         const char* loc )
{
   // Looks the name up by the enum's underlying byte. A value at or above N, the length of the
   // names array, prints an error line naming loc instead of indexing past the array.
   const auto v = static_cast< unsigned char >( t );
   if( v < N )
      return os << enumName << "::" << names[v];
   return os << enumName << "::  ERROR type not found for " << static_cast< char >( v ) << ", " << loc << "\n";
}

std::string vectorText( float x, float y, float z )
{
   return Vector( x, y, z ).toString();
}

} // namespace

GLubyte nyraColor4ub::toByte( float channel )
{
   // Truncate toward zero, keep the low eight bits of the integer; fmod keeps
   // this defined for products outside the range of int (and NaN gives 0).
   const float product = std::trunc( channel * 255.0f );
   if( std::isnan( product ) )
      return 0;
   // Worked numbers: 1.5 gives 382.5, which truncates to 382, and 382 mod 256 is 126. For -0.1 the
   // product truncates to -25 and fmod keeps it at -25, so the next line adds 256 and the result
   // is 231.
   double low = std::fmod( static_cast< double >( product ), 256.0 );
   if( low < 0 )
      low += 256.0;
   return static_cast< GLubyte >( low );
}

nyraColor4ub::nyraColor4ub( const nyraColor4f& c ) : r( toByte( c.r ) ), g( toByte( c.g ) ), b( toByte( c.b ) ), a( toByte( c.a ) )
{
}

nyraColor4ub::nyraColor4ub( float r, float g, float b, float a )
   : r( toByte( r ) ), g( toByte( g ) ), b( toByte( b ) ), a( toByte( a ) )
{
}

nyraColor4ub::nyraColor4ub( const Vector& rgb ) : r( toByte( rgb.x ) ), g( toByte( rgb.y ) ), b( toByte( rgb.z ) ), a( 255 )
{
}

// Each static_cast keeps the low eight bits, so 300 becomes 44 and -1 becomes 255.
nyraColor4ub::nyraColor4ub( int r, int g, int b, int a )
   : r( static_cast< GLubyte >( r ) ), g( static_cast< GLubyte >( g ) ), b( static_cast< GLubyte >( b ) ),
     a( static_cast< GLubyte >( a ) )
{
}

nyraColor4ub::nyraColor4ub( unsigned int r, unsigned int g, unsigned int b, unsigned int a )
   : r( static_cast< GLubyte >( r ) ), g( static_cast< GLubyte >( g ) ), b( static_cast< GLubyte >( b ) ),
     a( static_cast< GLubyte >( a ) )
{
}

nyraColor4ub::nyraColor4ub( GLubyte r, GLubyte g, GLubyte b, GLubyte a ) : r( r ), g( g ), b( b ), a( a )
{
}

bool nyraColor4ub::operator==( const nyraColor4ub& c ) const
{
   return r == c.r && g == c.g && b == c.b && a == c.a;
}

nyraColor4ub nyraColor4ub::operator+( const nyraColor4ub& c ) const
{
   nyraColor4ub out;
   for( size_t i = 0; i < 4; ++i )
   {
      // The sum is taken in unsigned, so 200 + 100 is 300 before the clamp gives 255 instead of
      // wrapping to 44 in a byte.
      const unsigned int sum = unsigned( ( *this )[i] ) + unsigned( c[i] );
      out[i] = static_cast< GLubyte >( sum > 255u ? 255u : sum );
   }
   return out;
}

// Returns a copy of the updated colour, not a reference to it.
nyraColor4ub nyraColor4ub::operator+=( const nyraColor4ub& c )
{
   *this = *this + c;
   return *this;
}

nyraColor4ub nyraColor4ub::operator-( const nyraColor4ub& c ) const
{
   nyraColor4ub out;
   for( size_t i = 0; i < 4; ++i )
   {
      // The difference is signed, so 10 - 20 is -10 and clamps to 0 instead of wrapping to 246.
      const int diff = int( ( *this )[i] ) - int( c[i] );
      out[i] = static_cast< GLubyte >( diff < 0 ? 0 : diff );
   }
   return out;
}

nyraColor4ub nyraColor4ub::operator-=( const nyraColor4ub& c )
{
   *this = *this - c;
   return *this;
}

GLubyte& nyraColor4ub::operator[]( size_t i )
{
   return channelAt( *this, i, "nyraColor4ub", NYRA_FILE_LINE_STR );
}

const GLubyte& nyraColor4ub::operator[]( size_t i ) const
{
   return channelAt( *this, i, "nyraColor4ub", NYRA_FILE_LINE_STR );
}

nyraColor4f::nyraColor4f( const nyraColor4ub& c ) : nyraColor4f( c.r, c.g, c.b, c.a )
{
}

// 255 maps to exactly 1.0 and 0 to 0.0; bytes in between give fractions, such as 51 / 255 = 0.2.
nyraColor4f::nyraColor4f( GLubyte r, GLubyte g, GLubyte b, GLubyte a )
   : r( r / 255.0f ), g( g / 255.0f ), b( b / 255.0f ), a( a / 255.0f )
{
}

nyraColor4f::nyraColor4f( float r, float g, float b, float a ) : r( r ), g( g ), b( b ), a( a )
{
}

nyraColor4f::nyraColor4f( const Vector& rgb ) : r( rgb.x ), g( rgb.y ), b( rgb.z ), a( 1.0f )
{
}

GLfloat& nyraColor4f::operator[]( size_t i )
{
   return channelAt( *this, i, "nyraColor4f", NYRA_FILE_LINE_STR );
}

// Returns the channel by value, copied from the const reference that channelAt yields.
GLfloat nyraColor4f::operator[]( size_t i ) const
{
   return channelAt( *this, i, "nyraColor4f", NYRA_FILE_LINE_STR );
}

nyraColor4f operator*( const nyraColor4f& c, float s )
{
   return nyraColor4f( c.r * s, c.g * s, c.b * s, c.a );
}

nyraColor4f operator*( float s, const nyraColor4f& c )
{
   return c * s;
}

nyraColor4ub operator*( const nyraColor4ub& c, float s )
{
   // Goes through nyraColor4f, so r, g and b are scaled as floats with alpha untouched. toByte
   // then converts back with its truncate-and-wrap rule.
   return nyraColor4ub( nyraColor4f( c ) * s );
}

nyraColor4ub operator*( float s, const nyraColor4ub& c )
{
   return c * s;
}

// Only clears the pointers; the arrays they view are not released here.
nyraVertexData::~nyraVertexData()
{
   vert3f = nullptr;
   normal3f = nullptr;
   tex = nullptr;
   attribute = nullptr;
   color = nullptr;
}

std::string nyraVertexData::toString() const
{
   std::stringstream ss;
   // part writes the label, then calls write only when the pointer is non-null and prints NULL
   // otherwise. The lambdas passed in can therefore dereference their pointer without checking it.
   auto part = [&ss]( const char* label, const void* p, auto&& write ) {
      ss << label;
      if( p )
         write();
      else
         ss << "NULL";
   };
   part( "Vertex: ", vert3f, [&] { ss << vectorText( vert3f[0], vert3f[1], vert3f[2] ); } );
   part( "\nNormal: ", normal3f, [&] { ss << vectorText( normal3f[0], normal3f[1], normal3f[2] ); } );
   part( "\nTex (assuming one 2D coord): ", tex, [&] { ss << tex[0] << ", " << tex[1]; } );
   part( "\nAttribute (assuming one float): ", attribute, [&] { ss << *static_cast< const float* >( attribute ); } );
   // The colour bytes are widened to float for Vector, so the channels print as numbers from 0 to
   // 255.
   part( "\nColor (assuming RGB): ", color, [&] { ss << vectorText( color[0], color[1], color[2] ); } );
   ss << "\n";
   return ss.str();
}

std::ostream& operator<<( std::ostream& os, const MESH_SHADING_TYPE& t )
{
   static const char* const names[] = { "mstSMOOTH", "mstFLAT", "mstNONE", "mstAUTO", "mstNOTINITIALIZED",
                                        "mstNUM_MESH_SHADING_TYPE" };
   return printEnum( os, t, "MESH_SHADING_TYPE", names, NYRA_FILE_LINE_STR );
}

std::ostream& operator<<( std::ostream& os, const MESH_RENDER_TYPE& t )
{
   static const char* const names[] = { "mrtVA", "mrtVBO", "mrtVA_AND_VBO", "mrtNUM_MESH_RENDER_TYPE" };
   return printEnum( os, t, "MESH_RENDER_TYPE", names, NYRA_FILE_LINE_STR );
}

std::ostream& operator<<( std::ostream& os, const NYRA_GL_CONTEXT_PROFILE& t )
{
   static const char* const names[] = { "COMPATIBILITY", "CORE", "ES", "UNINITIALIZED" };
   return printEnum( os, t, "NYRA_GL_CONTEXT_PROFILE", names, NYRA_FILE_LINE_STR );
}

// SDL video is checked first, so the current GL context is only asked for once SDL video is
// running.
bool nyraHasCurrentGLContext()
{
   return SDL_WasInit( SDL_INIT_VIDEO ) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

namespace
{
// The setting "glDebug_DisablePrintOpenGLErrors", looked up again only after
// the settings changed: the printer runs several times per drawn object.
bool errorPrintingDisabled()
{
   // Both statics persist across calls. While getGeneration still returns 0 the setting is never
   // read, and disabled stays false.
   static uint64_t seenGeneration = 0;
   static bool disabled = false;
   const uint64_t generation = ManagerEnvironmentConfiguration::getGeneration();
   if( generation != seenGeneration )
   {
      disabled = *toBool( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ) );
      seenGeneration = generation;
   }
   return disabled;
}
} // namespace

size_t printOpenGLErrors( int i, WO* wo, std::string_view desc )
{
   // Both early returns leave any queued GL errors in place, so a later call can still drain them.
   if( errorPrintingDisabled() )
      return 0;
   if( !nyraHasCurrentGLContext() )
      return 0;
   // glGetError is passed by address, so the same drain loop can read codes from any function with
   // that signature.
   return detail::printGLErrorsFrom( &glGetError, i, wo, desc );
}

size_t printOpenGLErrors( std::string_view desc )
{
   return printOpenGLErrors( 0, nullptr, desc );
}

size_t detail::printGLErrorsFrom( GLenum ( *fetchError )(), int i, const WO* wo, std::string_view desc )
{
   size_t count = 0;
   bool invalidOpSeen = false;
   bool secondInvalidOpSeen = false;
   GLenum err = fetchError();
   // The loop ends at GL_NO_ERROR or right after the second GL_INVALID_OPERATION has been printed,
   // and any codes still queued then stay queued. For INVALID_ENUM, INVALID_OPERATION,
   // INVALID_OPERATION, OUT_OF_MEMORY, three lines print and 3 is returned.
   while( err != GL_NO_ERROR && !( invalidOpSeen && secondInvalidOpSeen ) )
   {
      const char* text = nullptr;
      switch( err )
      {
         case GL_INVALID_ENUM: text = "] - INVALID ENUM "; break;
         case GL_INVALID_VALUE: text = "] - INVALID VALUE "; break;
         case GL_INVALID_OPERATION: text = "] - INVALID OPERATION "; break;
         case GL_STACK_OVERFLOW: text = "] - GL_STACK_OVERFLOW "; break;
         case GL_STACK_UNDERFLOW: text = "] - GL_STACK_UNDERFLOW"; break;
         case GL_OUT_OF_MEMORY: text = "] - GL_OUT_OF_MEMORY "; break;
         case GL_INVALID_FRAMEBUFFER_OPERATION: text = "] - GL_INVALID_FRAMEBUFFER_OPERATION "; break;
         case GL_CONTEXT_LOST: text = "] - GL_CONTEXT_LOST "; break;
         default: break;
      }
      // Known codes print together with the call-site number i; an unrecognised code prints its
      // value in hex and leaves i out.
      if( text )
         std::cout << " NYRA GL ERROR[" << count << text << i << " - " << desc << "\n";
      else
         std::cout << " NYRA GL ERROR[" << count << "] - glGetError returned undefined error 0x" << std::hex << err
                   << std::dec << " - " << desc << "\n";

      // The first GL_INVALID_OPERATION only sets invalidOpSeen. A later one also sets
      // secondInvalidOpSeen, which stops the loop before the next fetch.
      if( err == GL_INVALID_OPERATION )
      {
         if( invalidOpSeen )
            secondInvalidOpSeen = true;
         invalidOpSeen = true;
      }
      // The object's label and id follow every error line, not just the first one.
      if( wo )
         std::cout << wo->getLabel() << " " << wo->getID() << "\n";
      // count numbers the printed lines from 0 and is also the return value.
      ++count;
      err = fetchError();
   }
   return count;
}

} // namespace Nyra
