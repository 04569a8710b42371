#pragma once
// MeshSplitter turns one mesh into smaller meshes, one per non-empty list a
// MeshSplitterFilter gives. Each piece is a new ModelMesh with a clone of the
// mesh's active skin and new per-mesh data whose generator holds the named
// vertices (with their colours, texture coordinates and extra attributes),
// renumbered in first-use order, and the index list in the filter's order.
//
// The caller owns the pieces and their per-mesh data: delete
// piece->getMeshDataShared() and then the piece, or put the pieces in a
// ModelDataShared and release it with ManagerModelMultiplicity::destroyModelSharedData.
//
//    MeshSplitterFilterOctetPoints filter;
//    std::vector< ModelMesh* > pieces = MeshSplitter().splitMesh( mesh, &filter, 2 ); // up to 64 pieces
#include <cstddef>
#include <vector>

namespace Nyra
{

class MeshSplitterFilter;
class ModelDataShared;
class ModelMesh;

class MeshSplitter
{
public:
   MeshSplitter();
   virtual ~MeshSplitter();

   /// The pieces of `mesh` after `passes` rounds of the filter (each round
   /// splits every piece of the previous one; a count below 1 counts as 1). A
   /// null mesh or filter, or a mesh without generator, gives no pieces. The
   /// pieces keep the mesh's parent model when it has one.
   std::vector< ModelMesh* > splitMesh( ModelMesh* mesh, MeshSplitterFilter* filter, int passes );

   /// A new model data (owned by the caller) whose meshes are the pieces of
   /// every mesh of `data` in order: point meshes (skin primitive GL_POINTS)
   /// split by MeshSplitterFilterQuadXYPoints, triangle meshes by
   /// MeshSplitterFilterOctet, any other mesh copied whole. `data` is not
   /// changed. Null for null data.
   [[nodiscard]] ModelDataShared* splitMesh( ModelDataShared* data, int passes );

   /// One piece of the vertices named at the given index positions; positions
   /// past the index list or naming no vertex are skipped. Null when none is left.
   static ModelMesh* makePiece( const ModelMesh& mesh, const std::vector< size_t >& positions );
};

} // namespace Nyra
