#pragma once
#include <string>
#include <vector>

/// Prints one line with the vector (1, 1, 1) scaled by 2; the arguments are not used.
void bar( const std::vector< std::string >& args );
