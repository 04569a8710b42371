#pragma once
// Small value types and enumerations shared by every part of the engine that
// talks to OpenGL, and the GL error-queue printer.
#include <GL/glew.h>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include "Vector.h"

namespace Nyra
{

class WO;
struct nyraColor4f;

enum MESH_SHADING_TYPE : unsigned char
{
   mstSMOOTH = 0,
   mstFLAT,
   mstNONE,
   mstAUTO,
   mstNOTINITIALIZED,
   mstNUM_MESH_SHADING_TYPE
};

enum MESH_RENDER_TYPE : unsigned char
{
   mrtVA = 0,
   mrtVBO,
   mrtVA_AND_VBO,
   mrtNUM_MESH_RENDER_TYPE
};

enum NYRA_GL_CONTEXT_PROFILE : unsigned char
{
   COMPATIBILITY = 0,
   CORE,
   ES,
   UNINITIALIZED
};

std::ostream& operator<<( std::ostream& os, const MESH_SHADING_TYPE& t );
std::ostream& operator<<( std::ostream& os, const MESH_RENDER_TYPE& t );
std::ostream& operator<<( std::ostream& os, const NYRA_GL_CONTEXT_PROFILE& t );

// Byte offsets of one vertex of the interleaved layout T2F_C4UB_N3F_V3F.
constexpr unsigned int VERTEX_LIST_TEX_COORD_OFFSET = 0;
constexpr unsigned int VERTEX_LIST_COLOR_OFFSET = 8;
constexpr unsigned int VERTEX_LIST_NORMAL_OFFSET = 12;
constexpr unsigned int VERTEX_LIST_VERTEX_OFFSET = 24;
constexpr unsigned int VERTEX_LIST_STRIDE = 36;

// RGBA colour of four bytes, packed so an array of them is a GL colour array.
// Float channels convert by truncating channel * 255 and keeping the low
// eight bits: values outside 0..1 wrap, they are not clamped.
struct nyraColor4ub
{
   GLubyte r = 255;
   GLubyte g = 255;
   GLubyte b = 255;
   GLubyte a = 255;

   nyraColor4ub() = default;
   nyraColor4ub( const nyraColor4f& c );
   nyraColor4ub( float r, float g, float b, float a );
   explicit nyraColor4ub( const Vector& rgb ); ///< alpha 255
   nyraColor4ub( int r, int g, int b, int a ); ///< low eight bits of each
   nyraColor4ub( unsigned int r, unsigned int g, unsigned int b, unsigned int a );
   nyraColor4ub( GLubyte r, GLubyte g, GLubyte b, GLubyte a );

   bool operator==( const nyraColor4ub& c ) const;
   nyraColor4ub operator+( const nyraColor4ub& c ) const; ///< saturates at 255
   nyraColor4ub operator+=( const nyraColor4ub& c );
   nyraColor4ub operator-( const nyraColor4ub& c ) const; ///< saturates at 0
   nyraColor4ub operator-=( const nyraColor4ub& c );

   /// r, g, b, a for 0..3; any other index prints and aborts.
   GLubyte& operator[]( size_t i );
   const GLubyte& operator[]( size_t i ) const;

   /// The float-to-byte rule for one channel.
   static GLubyte toByte( float channel );
};

// RGBA colour of four floats, packed so its address serves as float[4].
// Channels are never clamped.
struct nyraColor4f
{
   GLfloat r = 1.0f;
   GLfloat g = 1.0f;
   GLfloat b = 1.0f;
   GLfloat a = 1.0f;

   nyraColor4f() = default;
   nyraColor4f( const nyraColor4ub& c ); ///< each byte / 255
   nyraColor4f( GLubyte r, GLubyte g, GLubyte b, GLubyte a );
   nyraColor4f( float r, float g, float b, float a );
   explicit nyraColor4f( const Vector& rgb ); ///< alpha 1

   /// r, g, b, a for 0..3; any other index prints and aborts.
   GLfloat& operator[]( size_t i );
   GLfloat operator[]( size_t i ) const;
};

static_assert( sizeof( nyraColor4ub ) == 4, "nyraColor4ub must stay packed" );
static_assert( sizeof( nyraColor4f ) == 16, "nyraColor4f must stay packed" );

/// r, g and b scaled, alpha untouched; the byte form converts back by the
/// float-to-byte rule, so a factor above 1 wraps.
nyraColor4ub operator*( const nyraColor4ub& c, float s );
nyraColor4ub operator*( float s, const nyraColor4ub& c );
nyraColor4f operator*( const nyraColor4f& c, float s );
nyraColor4f operator*( float s, const nyraColor4f& c );

// A view of one vertex inside arrays owned by somebody else; owns nothing.
struct nyraVertexData
{
   float* vert3f = nullptr;
   float* normal3f = nullptr;
   float* tex = nullptr;
   void* attribute = nullptr;
   GLubyte* color = nullptr;

   nyraVertexData() = default;
   ~nyraVertexData();
   nyraVertexData( const nyraVertexData& ) = default;
   nyraVertexData& operator=( const nyraVertexData& ) = default;

   std::string toString() const;
};

struct nyraTexture4f
{
   GLfloat u;
   GLfloat v;
   GLfloat c;
   GLfloat d;
   nyraTexture4f( GLfloat u, GLfloat v, GLfloat c, GLfloat d ) : u( u ), v( v ), c( c ), d( d ) {}
};

static_assert( sizeof( nyraTexture4f ) == 16, "nyraTexture4f must stay packed" );

/// Drains the GL error queue, printing one line per error (and the object's
/// label and id when `wo` is given); returns the number printed. Returns 0
/// at once, leaving the queue as it is, while the setting
/// "glDebug_DisablePrintOpenGLErrors" is true or no GL context is current.
/// `i` identifies the call site, `desc` is usually its source location.
size_t printOpenGLErrors( int i, WO* wo, std::string_view desc );
size_t printOpenGLErrors( std::string_view desc );

/// True when SDL video is running and a GL context is current on this thread.
bool nyraHasCurrentGLContext();

namespace detail
{
/// The drain loop of printOpenGLErrors reading codes from `fetchError`;
/// the setting and the context are not consulted.
size_t printGLErrorsFrom( GLenum ( *fetchError )(), int i, const WO* wo, std::string_view desc );
} // namespace detail

} // namespace Nyra
