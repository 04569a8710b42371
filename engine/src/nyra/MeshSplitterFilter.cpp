/*
 * Holds the base-class destructor and the null-checked lookup of a mesh's render-data generator
 * that the filters share.
 */
#include "MeshSplitterFilter.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"

namespace Nyra
{

MeshSplitterFilter::~MeshSplitterFilter() = default;

const ModelMeshRenderDataGenerator* MeshSplitterFilter::generatorOf( const ModelMesh* mesh )
{
   if( mesh == nullptr || mesh->getMeshDataShared() == nullptr )
      return nullptr;
   return mesh->getMeshDataShared()->getRenderDataGenerator();
}

} // namespace Nyra
