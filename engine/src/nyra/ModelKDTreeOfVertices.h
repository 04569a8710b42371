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
//
// The search walks a packed copy of the vertices (16 bytes each, a subtree's
// vertices contiguous with its root at the middle); the linked nodes mirror it
// for getRoot() and printKDTree(). About 44 bytes per referenced vertex.
class ModelKDTreeOfVertices
{
public:
   static constexpr unsigned int NUM_DIMENSIONS = 3;

   struct TreeNode
   {
      unsigned int value = static_cast< unsigned int >( -1 ); ///< vertex index
      TreeNode* leftChild = nullptr;
      TreeNode* rightChild = nullptr;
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
   /// One vertex of the search array: its coordinates and vertex index.
   struct Point
   {
      float c[NUM_DIMENSIONS];
      uint32_t vertex;
   };
   /// A point while building: orderable keys of its coordinates (they sort
   /// as the floats do, -0 equal to +0), in the storage of the points.
   struct Key
   {
      uint32_t c[NUM_DIMENSIONS];
      uint32_t vertex;
   };
   /// Per axis, the distance from the query point to the region of the
   /// subtree being searched (0 inside it).
   struct Offsets
   {
      float d[NUM_DIMENSIONS];
   };
   struct Search;

   /// Orders points [begin, end) into the subtree of the given depth, its
   /// root at the middle, the left subtree before, the right one after, and
   /// links their nodes.
   void buildKDTree( uint32_t begin, uint32_t end, unsigned int depth );
   static void recNNSearch( Search& s, uint32_t begin, uint32_t end, unsigned int axis, Offsets off );
   void recWalkKDTree( const TreeNode* node, std::ostream& os, unsigned int depth ) const;

   TreeNode* root = nullptr;
   [[maybe_unused]] const std::vector< Vector >& verts; ///< the vertex list (the tree keeps copies of its points)
   std::vector< unsigned int > uniqueIndicies;
   /// The search array (nodeCount points) and, entry for entry, the linked
   /// nodes, each in pages of its own (see the constructor).
   Point* points = nullptr;
   TreeNode* nodes = nullptr;
   size_t nodeCount = 0;
   size_t pointBytes = 0; ///< bytes mapped for the points
   size_t nodeBytes = 0;  ///< bytes mapped for the nodes
};

} // namespace Nyra
