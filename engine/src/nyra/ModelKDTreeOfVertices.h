#pragma once
// ModelKDTreeOfVertices, a 3-D k-d tree over the vertices a model's index list uses.
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "Vector.h"

namespace Nyra
{

// Nearest-vertex queries over one model. Built once from a vertex list and an
// index list (each referenced vertex once, indices not below the vertex count
// skipped); node i splits on axis depth mod 3 at the upper median, ties on an
// axis ordered by vertex index. The vertex list must outlive the tree and stay
// unchanged while it exists; the index list is read only while building.
//
//    ModelKDTreeOfVertices tree( verts, indices );
//    auto [index, distSq] = tree.findNearestPointInThisPointSet( p );
class ModelKDTreeOfVertices
{
public:
   static constexpr unsigned int NUM_DIMENSIONS = 3;

   struct TreeNode
   {
      unsigned int value = static_cast< unsigned int >( -1 ); ///< vertex index
      TreeNode* leftChild = nullptr;
      TreeNode* rightChild = nullptr;
      Vector pos;     ///< the vertex itself, kept beside the index for the search
      Vector lo, hi;  ///< the box around the vertices of this subtree
   };

   ModelKDTreeOfVertices( const std::vector< Vector >& verts, const std::vector< unsigned int >& indicies );
   virtual ~ModelKDTreeOfVertices();
   ModelKDTreeOfVertices( const ModelKDTreeOfVertices& ) = delete;
   ModelKDTreeOfVertices& operator=( const ModelKDTreeOfVertices& ) = delete;

   /// (index of the nearest vertex, squared distance); (0, FLT_MAX) for an empty
   /// tree. Of vertices at equal distance the one the search meets first wins.
   std::pair< unsigned int, float > findNearestPointInThisPointSet( const Vector& p ) const;
   /// "Walking KD Tree depth first, left to right", then one line per node in pre-order.
   void printKDTree( std::ostream& os ) const;

   const TreeNode* getRoot() const { return root; }
   /// Every referenced vertex index, ascending.
   const std::vector< unsigned int >& getUniqueIndicies() const { return uniqueIndicies; }

private:
   /// One vertex while building: its coordinates and vertex index.
   struct Rec
   {
      float c[NUM_DIMENSIONS];
      uint32_t vertex;
   };
   /// Per axis, the vertices of the subtree being built in that axis's order,
   /// in one of two buffers (bit `axis` of `parity` says which).
   struct BuildLists;
   /// Builds the subtree of positions [begin, end) at the given depth, nodes in pre-order.
   TreeNode* buildKDTree( BuildLists& lists, uint32_t begin, uint32_t end, unsigned int depth, unsigned int parity );
   TreeNode* newNode( const Rec& r );
   void recWalkKDTree( const TreeNode* node, std::ostream& os, unsigned int depth ) const;

   TreeNode* root = nullptr;
   [[maybe_unused]] const std::vector< Vector >& verts; ///< the vertex list (nodes keep their positions)
   std::vector< unsigned int > uniqueIndicies;
   /// Storage of every node, in pre-order (nodeCount of them, room for one
   /// per referenced vertex), in pages of its own (see the constructor).
   TreeNode* nodes = nullptr;
   size_t nodeCount = 0;
   size_t nodeBytes = 0; ///< bytes mapped for the nodes
};

} // namespace Nyra
