#pragma once
// A check made before a model file is handed to assimp: OFF and PLY headers
// declare element counts, and assimp sizes its arrays from them before it
// reads the body. A header declaring more elements than the rest of the file
// could hold (35 billion vertices in 1 KB) makes the import run for minutes
// and take gigabytes; such a file is refused here instead. So is a PLY file
// whose header never ends (no "end_header" line), on which assimp's header
// reader loops for ever.
//
// The bound is a lower one that every well-formed file meets: in text every
// vertex, face or property takes at least one character and one separator,
// in binary at least the bytes of its fixed-size fields. Files of other
// kinds, files whose header is not recognised and files that are not regular
// files pass unchecked. (Binary STL needs no check: assimp takes an STL as
// binary only when its size matches the triangle count exactly.)
#include <string>

namespace Nyra
{

/// Why the file's header counts cannot fit in the file, or an empty string
/// when they can (or the file is of no checked kind). The kind is chosen by
/// the path's ending (".off", ".ply", in any case).
std::string findImpossibleModelHeaderCounts( const std::string& path );

} // namespace Nyra
