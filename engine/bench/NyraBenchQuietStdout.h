#pragma once
// Silences standard output (the engine's notices) for the life of the object,
// at the file-descriptor level, so C and C++ writers are both quiet.
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace NyraBench
{

class QuietStdout
{
public:
   QuietStdout()
   {
      std::fflush( stdout );
      saved = ::dup( 1 );
      const int devnull = ::open( "/dev/null", O_WRONLY );
      ::dup2( devnull, 1 );
      ::close( devnull );
   }
   ~QuietStdout()
   {
      std::cout << std::flush;
      std::fflush( stdout );
      ::dup2( saved, 1 );
      ::close( saved );
   }
   QuietStdout( const QuietStdout& ) = delete;
   QuietStdout& operator=( const QuietStdout& ) = delete;

private:
   int saved; ///< the real standard output while silenced
};

} // namespace NyraBench
