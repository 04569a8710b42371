#pragma once
// Shared pieces of the shader tests.
#include "ManagerShader.h"
#include "NyraTestUtil.h"
#include <string>

namespace NyraTest
{

// The setting that points the shader classes at the repository's media root.
inline std::string sharedMediaArg()
{
   return "{sharedmultimediapath=" + sharedMediaDir() + "}";
}

// Empties the shader cache at the end of a scope, as the engine's tear-down
// does; declare it after the window and before any shader instance.
struct ShaderCacheScope
{
   ShaderCacheScope() = default;
   ~ShaderCacheScope() { Nyra::ManagerShader::shutdown(); }
   ShaderCacheScope( const ShaderCacheScope& ) = delete;
   ShaderCacheScope& operator=( const ShaderCacheScope& ) = delete;
};

} // namespace NyraTest
