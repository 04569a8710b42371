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
// The search walks a packed copy of the coordinates (12 bytes each, a
// subtree's vertices contiguous with its root at the middle); the linked nodes
// mirror it, give each position's vertex index and serve getRoot() and
// printKDTree(). The subtrees at one depth (those of at most LEAF_SIZE
// vertices, at least 7) are scanned as buckets, each with the bounding box of
// its vertices. At most 43 bytes per referenced vertex.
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
   /// tree, a point with a NaN coordinate, or when no vertex is nearer than
   /// FLT_MAX. Of vertices at equal distance the one the search meets first wins.
   std::pair< unsigned int, float > findNearestPointInThisPointSet( const Vector& p ) const;
   /// "Walking KD Tree depth first, left to right", then one line per node in pre-order.
   void printKDTree( std::ostream& os ) const;

   const TreeNode* getRoot() const { return root; }
   /// Every referenced vertex index, ascending.
   const std::vector< unsigned int >& getUniqueIndicies() const { return uniqueIndicies; }

   /// A vertex while building (defined with the build).
   struct BuildRecord;

   /// Most vertices in a bucket (a subtree the search scans in one loop).
   static constexpr unsigned int LEAF_SIZE = 16;

private:
   /// The coordinates of one vertex of the search array.
   struct Point
   {
      float c[NUM_DIMENSIONS];
   };
   /// Bounds of the finite vertices of a range (lo above hi when it has none).
   struct Box
   {
      float lo[NUM_DIMENSIONS];
      float hi[NUM_DIMENSIONS];
   };
   /// Per axis, the distance from the query point to the region of the
   /// subtree being searched (0 inside it).
   struct Offsets
   {
      float d[NUM_DIMENSIONS];
   };
   struct Search;
   /// A subtree still to search: its range, depth, level-order number and region.
   struct Range
   {
      uint32_t begin, end, number;
      unsigned int depth, axis;
      Offsets off;
      float regionSq; ///< the squared length of off
   };

   /// Orders the build records [begin, end) into the subtree of the given
   /// depth, its root at the middle, the left subtree before, the right one
   /// after, and links their nodes.
   void buildKDTree( BuildRecord* records, uint32_t begin, uint32_t end, unsigned int depth );
   /// The box of the subtree over [begin, end) at the given depth with the
   /// given number in a level-order numbering (the root 1); the boxes of the
   /// buckets beneath it are stored.
   Box boundSubtree( uint32_t begin, uint32_t end, unsigned int depth, uint32_t number );
   /// Searches the subtree of a range and then the ranges it leaves behind,
   /// with buckets scanned whole (BUCKETS) or node by node.
   template< bool BUCKETS >
   static void recNNSearch( Search& s, const Range& start );
   /// Measures the vertices of a bucket; best and index are the search's so far.
   static void scanBucket( Search& s, const Range& bucket, float& best, unsigned int& index );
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
   /// The depth of the buckets: every subtree there has at most LEAF_SIZE vertices.
   unsigned int bucketDepth = 0;
   /// The boxes of the 2^bucketDepth buckets, left to right.
   std::vector< Box > bucketBoxes;
   Box bounds{}; ///< of all finite vertices
};

} // namespace Nyra
