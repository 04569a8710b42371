#include "ModelParser.h"

#include <utility>

namespace Nyra
{

ModelParser::ModelParser( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType )
   : fileName( fileName ), scale( scale ), shadingType( shadingType )
{
}

ModelParser::~ModelParser() = default;

std::vector< ModelParser::MainThreadTask > ModelParser::takeMainThreadTasks()
{
   return std::exchange( mainThreadTasks, {} );
}

} // namespace Nyra
