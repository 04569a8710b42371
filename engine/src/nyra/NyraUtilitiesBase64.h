#pragma once
// Base64 text of byte arrays (RFC 4648 alphabet): an encoder writing lines of
// 72 characters with "=" fill, and a decoder for outside text.
#include <string>
#include <vector>

namespace Nyra::NyraUtil
{

/// Base64 text of data: a line feed after every 72 characters (never at the
/// end), then (3 - n mod 3) mod 3 "=". Empty data gives an empty text.
std::string encodeBinaryToBase64( const std::vector< unsigned char >& data );

/// Bytes of Base64 text. White space anywhere is skipped; every "=" decodes as
/// "A" and removes one byte from the end; m characters give floor(6m / 8) bytes
/// before that. Text holding any other character outside the alphabet prints an
/// error line and gives an empty vector, as does text with more "=" than bytes.
std::vector< unsigned char > encodeBase64ToBinary( const std::string& base64 );

/// Length of the padded text of numBinaryBytes bytes without line feeds,
/// 4 ceil(n / 3), plus 1 for a terminating zero when asked.
int getDstBufferSizeRequired_toEncodeBinaryToBase64( int numBinaryBytes, bool addNullTerminatorToDst );

} // namespace Nyra::NyraUtil
