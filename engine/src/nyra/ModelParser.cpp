/*
 * Helpers shared by the model readers. The constructor keeps the path, scale and shading type that
 * a subclass's parse() reads. loadTextureOrDefault turns a failed texture load into a warning plus
 * the manager's default texture. takeMainThreadTasks passes the queued GL-thread work to the
 * caller.
 */
#include "ModelParser.h"

#include <filesystem>
#include <utility>

#include <fmt/core.h>

#include "ManagerTex.h"
#include "NyraUtil_string.h"

namespace Nyra
{

ModelParser::ModelParser( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType )
   : fileName( fileName ), scale( scale ), shadingType( shadingType )
{
}

ModelParser::~ModelParser() = default;

Tex ModelParser::loadTextureOrDefault( const std::string& path, const std::string& readerName )
{
   if( auto tex = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE ) )
      return *tex;
   // absolute() reports failure through ec instead of throwing, so a path it cannot resolve still
   // reaches the warning and the fallback.
   std::error_code ec;
   fmt::print( "WARNING: {:s} Failed to load texture:\n   {:s}\n   from {:s} parser... Make sure file exists and\n"
               "   path is correct.\n   Using DEFAULT TEX instead - it will look ugly!\n\n",
               NYRA_FILE_LINE_STR, std::filesystem::absolute( path, ec ).lexically_normal().string(), readerName );
   return ManagerTex::getDefaultTex();
}

std::vector< ModelParser::MainThreadTask > ModelParser::takeMainThreadTasks()
{
   // The list is moved out and replaced by an empty one, so a second call returns nothing until
   // parse() queues more.
   return std::exchange( mainThreadTasks, {} );
}

} // namespace Nyra
