/*
 * Uploads 8- or 16-bit ImageWrapper pixels into GL textures, either as a new texture or over level
 * 0 of an existing one. Creation records the size, raw format and raw type in the TexDataShared
 * that the returned Tex shares. Update checks the next image against that record before
 * glTexSubImage2D. Both bind, upload inside a TightRowUnpacking scope and unbind, so the GL
 * context must be current.
 */
#include "NyraUtil_image_Tex_Conversions.h"
#include <GL/glew.h>
#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <type_traits>
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include "TexDataShared.h"

namespace Nyra
{

namespace
{

// glTypeOf maps uint8_t and uint16_t onto these GL enums, so the GL component types must have
// exactly those sizes for a T array to be read as uploaded.
static_assert( std::is_same_v< GLushort, uint16_t > && std::is_same_v< GLubyte, uint8_t > );

template< typename T >
constexpr GLenum glTypeOf()
{
   return std::is_same_v< T, uint8_t > ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT;
}

// Components per pixel of a raw texel format; 0 for formats the conversions never make.
int componentsOf( GLenum rawFormat )
{
   // update compares this count with the image's, so a texture recorded as GL_RGB takes only
   // 3-component images.
   switch( rawFormat )
   {
      case GL_RED: return 1;
      case GL_RGB: return 3;
      case GL_RGBA: return 4;
      default: return 0;
   }
}

// Sets the unpack alignment to one byte (rows have no padding) for a scope.
class TightRowUnpacking
{
public:
   // Rows of w * components * sizeof(T) bytes need not be multiples of 4. A 5-pixel-wide 8-bit RGB
   // row is 15 bytes, and at alignment 4 GL would step 16 bytes per row and read past the array.
   TightRowUnpacking()
   {
      glGetIntegerv( GL_UNPACK_ALIGNMENT, &previous );
      glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
   }
   ~TightRowUnpacking() { glPixelStorei( GL_UNPACK_ALIGNMENT, previous ); }
   TightRowUnpacking( const TightRowUnpacking& ) = delete;
   TightRowUnpacking& operator=( const TightRowUnpacking& ) = delete;

private:
   // Overwritten by glGetIntegerv in the constructor; 4 is GL's initial value.
   GLint previous = 4;
};

} // namespace

template< typename T >
std::optional< Tex > create_Texture_from_Image( const ImageWrapper< T >& img )
{
   static_assert( std::is_same_v< T, uint8_t > || std::is_same_v< T, uint16_t > );
   if( img.dat == nullptr )
   {
      fmt::print( "ERROR: {:s}: create_Texture_from_Image(...) was given an image without pixels ({:d} x {:d})...\n",
                  NYRA_FILE_LINE_STR, img.w, img.h );
      return std::nullopt;
   }
   // Rejects 0, 2 and negative counts; 4 or more passes on to the GL_RGB branch below.
   if( img.numComponents != 1 && img.numComponents < 3 )
   {
      fmt::print( "ERROR: {:s}: create_Texture_from_Image(...) cannot upload an image of {:d} components per "
                  "pixel (1, 3 or 4 are)...\n",
                  NYRA_FILE_LINE_STR, img.numComponents );
      return std::nullopt;
   }

   GLuint name = 0;
   glGenTextures( 1, &name );
   auto tds = std::make_shared< TexDataShared >( name );
   Tex tex( tds );
   // glTexImage2D acts on whatever texture is bound to GL_TEXTURE_2D, so the bind must come first.
   tex.bind();
   // update_Existing_Texture_from_Image checks against these fields, and the upload reads its
   // format and type back from them, so the texture and its record agree.
   tds->setTextureDimensions( static_cast< unsigned int >( img.w ), static_cast< unsigned int >( img.h ) );
   tds->isMipmapped( false );
   // With GL_RGBA inside, a GL_RED image gets green and blue 0 and alpha 1, and an RGB image gets
   // alpha 1.
   tds->setGLInternalFormat( GL_RGBA );
   tds->setGLRawTexelType( glTypeOf< T >() );
   if( img.numComponents == 3 )
      tds->setGLRawTexelFormat( GL_RGB );
   else if( img.numComponents == 1 )
      tds->setGLRawTexelFormat( GL_RED );
   else
   {
      // Four or more components: read as three bytes per pixel, never past the array.
      fmt::print( "{:s}: Invalid raw image type in create_Texture_from_Image(...)... Probably gonna see garbage...\n",
                  NYRA_FILE_LINE_STR );
      tds->setGLRawTexelFormat( GL_RGB );
      tds->setGLRawTexelType( GL_UNSIGNED_BYTE );
   }
   printOpenGLErrors( 12345, nullptr, NYRA_FILE_LINE_STR );
   {
      TightRowUnpacking unpack;
      glTexImage2D( GL_TEXTURE_2D, 0, tds->getGLInternalFormat(), img.w, img.h, 0, tds->getGLRawTexelFormat(),
                    tds->getGLRawTexelType(), img.dat.get() );
   }
   tex.unbind();
   return tex;
}

template< typename T >
bool update_Existing_Texture_from_Image( Tex& tex, const ImageWrapper< T >& img )
{
   static_assert( std::is_same_v< T, uint8_t > || std::is_same_v< T, uint16_t > );
   const std::shared_ptr< TexDataShared > tds = tex.getTexDataShared();
   if( tds == nullptr || static_cast< int64_t >( img.h ) != tex.getHeightInPixels() ||
       static_cast< int64_t >( img.w ) != tex.getWidthInPixels() )
   {
      fmt::print( "ERROR: {:s}... Different Dimensions...\n", NYRA_FILE_LINE_STR );
      return false;
   }
   if( img.dat == nullptr )
   {
      fmt::print( "ERROR: {:s}: update_Existing_Texture_from_Image(...) was given an image without pixels...\n",
                  NYRA_FILE_LINE_STR );
      return false;
   }
   const int texComponents = componentsOf( tds->getGLRawTexelFormat() );
   // A texture made from a 4-component 16-bit image is recorded as GL_RGB of GL_UNSIGNED_BYTE. Any
   // later 4-component image then fails here (4 against 3), and so does any uint16_t image.
   if( img.numComponents != texComponents || tds->getGLRawTexelType() != glTypeOf< T >() )
   {
      fmt::print( "ERROR: {:s}: update_Existing_Texture_from_Image(...): the image has {:d} components of {:d} "
                  "bytes, the texture takes {:d} of raw type {:#x}...\n",
                  NYRA_FILE_LINE_STR, img.numComponents, sizeof( T ), texComponents, tds->getGLRawTexelType() );
      return false;
   }

   printOpenGLErrors( 12345, nullptr, NYRA_FILE_LINE_STR );
   tex.bind();
   {
      TightRowUnpacking unpack;
      // The texture's own size is used; the check above made it equal to the image's.
      glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, static_cast< GLsizei >( tex.getWidthInPixels() ),
                       static_cast< GLsizei >( tex.getHeightInPixels() ), tds->getGLRawTexelFormat(),
                       tds->getGLRawTexelType(), img.dat.get() );
   }
   tex.unbind();
   // True only when the error report after the upload returns 0.
   return printOpenGLErrors( 12345, nullptr, NYRA_FILE_LINE_STR ) == 0;
}

template std::optional< Tex > create_Texture_from_Image( const ImageWrapper< uint8_t >& );
template std::optional< Tex > create_Texture_from_Image( const ImageWrapper< uint16_t >& );
template bool update_Existing_Texture_from_Image( Tex&, const ImageWrapper< uint8_t >& );
template bool update_Existing_Texture_from_Image( Tex&, const ImageWrapper< uint16_t >& );

} // namespace Nyra
