#pragma once
// 8- and 16-bit ImageWrappers into GL textures: a new texture from an image,
// or new pixels for a texture of the same size, kind and component count.
// Main thread only, with the GL context current.
#include <optional>
#include "NyraUtil_image.h"
#include "Tex.h"

namespace Nyra
{

/// A new texture (level 0 only, internal format GL_RGBA) holding the image:
/// 1 component is uploaded as GL_RED, 3 as GL_RGB, 4 or more (with a warning)
/// as GL_RGB of GL_UNSIGNED_BYTE. Empty, with a message, for a missing pixel
/// array or any other component count (the upload would read past the array).
template< typename T >
std::optional< Tex > create_Texture_from_Image( const ImageWrapper< T >& img );

/// Replaces level 0 of the texture with the image. False, with a message and
/// the texture unchanged, when the sizes differ, the image's component count
/// or component type differs from the texture record's raw format and type,
/// or the pixel array is missing; false also when the GL reported an error.
template< typename T >
bool update_Existing_Texture_from_Image( Tex& tex, const ImageWrapper< T >& img );

extern template std::optional< Tex > create_Texture_from_Image( const ImageWrapper< uint8_t >& );
extern template std::optional< Tex > create_Texture_from_Image( const ImageWrapper< uint16_t >& );
extern template bool update_Existing_Texture_from_Image( Tex&, const ImageWrapper< uint8_t >& );
extern template bool update_Existing_Texture_from_Image( Tex&, const ImageWrapper< uint16_t >& );

} // namespace Nyra
