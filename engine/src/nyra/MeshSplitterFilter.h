#pragma once
// MeshSplitterFilter, the interface by which a MeshSplitter asks how to divide
// one mesh: filter() returns one list per piece, each list holding positions in
// the mesh's index list (not vertex numbers). A position whose index names no
// vertex is left out; a mesh without a render-data generator gives empty lists.
#include <cstddef>
#include <vector>

namespace Nyra
{

class ModelMesh;
class ModelMeshRenderDataGenerator;

class MeshSplitterFilter
{
public:
   virtual ~MeshSplitterFilter();
   virtual std::vector< std::vector< size_t > > filter( ModelMesh* mesh ) = 0;

protected:
   /// The mesh's render-data generator; null for a null mesh or one without shared data or generator.
   static const ModelMeshRenderDataGenerator* generatorOf( const ModelMesh* mesh );
};

} // namespace Nyra
