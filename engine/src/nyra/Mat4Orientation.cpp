// Fatal messages of the rotation analysis of Mat4T (Mat4OrientationImpl.h).
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include "Mat4.h"

namespace Nyra
{

namespace Mat4Impl
{

namespace
{
// Prints the text exactly as given and flushes standard output first, because std::abort need not
// flush open streams and the message could otherwise be lost. Then it ends the process and never
// returns.
[[noreturn]] void printAndAbort( const std::string& text )
{
   fmt::print( "{:s}", text );
   std::fflush( stdout );
   std::abort();
}
} // namespace

// location is the call-site text, which the callers here take from NYRA_FILE_LINE_STR. It goes
// right after "ERROR:" in the message.
void abortRodriguesOfNonSkewSymmetric( const char* location )
{
   printAndAbort( fmt::format(
      "ERROR: {:s}: Called on non-skewsymmetric matrix will produce garbage... Opting to crash here for fun...\n",
      location ) );
}

void abortQuatOfSkewSymmetric( const char* location )
{
   printAndAbort( fmt::format(
      "ERROR: {:s} This current Mat4 is *not* a rotation matrix -- it\n"
      "looks like a skew symmetric, perhaps you meant to call toQuat_fromSkewSymmetricMat() or try\n"
      "reorthogonalizing the Mat4 prior to calling this method... Perhaps numerical accuracy is\n"
      "creeping into this matrix... Gonna crash here for your inspection / callstack... Have fun...\n",
      location ) );
}

// matrixText is the matrix already turned into text (the callers pass toString( 5 )). It is
// printed after the advice lines.
void abortAxisAngleOfSkewSymmetric( const std::string& matrixText )
{
   printAndAbort( fmt::format(
      "ERROR: Mat4::toAxisAngle_fromRotationMat_fromRotationMat() called on a Skew Symmetric matrix\n"
      "       Consider calling\n"
      "       Mat4::toAxisAngle_fromRotationMat_fromSkewSymmetricMat() in this case\n"
      "       Gonna crash here for you to inspect your call stack (if in Debug mode)...\n"
      "       Have fun! Good Luck! Oh, Here is the Mat4T:\n{:s}\n",
      matrixText ) );
}

// Same layout as the skew-symmetric message, with the advice reversed, followed by the matrix
// text.
void abortAxisAngleOfNonSkewSymmetric( const std::string& matrixText )
{
   printAndAbort( fmt::format(
      "ERROR: Mat4::toAxisAngle_fromSkewSymmetricMat() called on a non-Skew Symmetric matrix\n"
      "       Consider calling\n"
      "       Mat4::toAxisAngle_fromRotationMat() iff this is a DCM / Rotation Mat.\n"
      "       Gonna crash here for you to inspect your call stack (if in Debug mode)...\n"
      "       Have fun! Good Luck! Oh, Here is the Mat4T:\n{:s}\n",
      matrixText ) );
}

} // namespace Mat4Impl

} // namespace Nyra
