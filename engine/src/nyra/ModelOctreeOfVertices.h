#pragma once
// ModelOctreeOfVertices, an octree over a model's triangles for line picking.
#include <GL/glew.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Mat4.h"
#include "NyraGeometricTerm.h"
#include "NyraGeometryTriangleIndexed.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class NyraGeometryRayVsFace;

/// The 16-byte debug vertex of the octree boxes, also its GPU layout.
struct VertexListEntryGL_C4UB_V3F
{
   GLubyte r, g, b, a;
   GLfloat x, y, z;
};

// Spatial index over the triangles of one model: each node is a box (centre,
// full extents); inner nodes have eight children tiling the box, leaves keep
// the triangles that may touch their box (a triangle may sit in several
// leaves) and the vertices inside it. A ray or segment query examines only the
// leaves the line crosses, nearest entry first, and stops after the first
// leaf with a hit.
//
// The vertex list must outlive the tree and stay unchanged while it exists;
// the index list is read only while building. Only complete triples count and
// triples with an index not below the vertex count are skipped. A zero extent
// of the root box is widened to a thousandth of the largest so flat models
// still split. render() draws every node's box (GL thread only).
class ModelOctreeOfVertices
{
public:
   static constexpr unsigned int glIndexCount = 24;
   static constexpr unsigned int glVertCount = 24;

   /// The root: builds the whole tree down to maxNumSubdivisions levels; a node
   /// holding at least maxNumFacesPerSubnode faces is split further. Zero limits
   /// are reported and taken as 1.
   ModelOctreeOfVertices( const Vector& center, const Vector& lxlylz, const std::vector< Vector >& verts,
                          const std::vector< unsigned int >& indicies, unsigned int maxNumFacesPerSubnode,
                          unsigned int maxNumSubdivisions );
   /// A child node at currentLevel and its subtree.
   ModelOctreeOfVertices( const Vector& center, const Vector& lxlylz, const std::vector< Vector >& verts,
                          const std::vector< unsigned int >& indicies, unsigned int currentLevel,
                          unsigned int maxLevel, unsigned int maxNumFacesPerSubnode );
   virtual ~ModelOctreeOfVertices();
   ModelOctreeOfVertices( const ModelOctreeOfVertices& ) = delete;
   ModelOctreeOfVertices& operator=( const ModelOctreeOfVertices& ) = delete;

   /// geoSUCCESS with the nearest hit of the first crossed leaf that has one
   /// (output, *hitFace with an unnormalised normal), else geoERROR with both
   /// untouched. statistics: x crossed leaves, y faces examined, z faces whose
   /// plane the line crossed.
   NyraGeometricTerm getNearestPointWhereLineIntersectsNearestFaceInOctee( const Vector& rayTail,
                                                                          const Vector& rayHead, Vector& output,
                                                                          bool isLineSegment,
                                                                          NyraGeometryRayVsFace* hitFace,
                                                                          Vector* statistics );
   /// Adds every leaf the line crosses, keyed by the distance from rayTail to
   /// its entry point (0 when rayTail is inside); equal keys keep insertion order.
   /// An endless line (isLineSegment false) crosses leaves on both sides of its two
   /// points, keyed by their nearest distance from rayTail along the line.
   void getOctnodesIntersectedByLine( const Vector& rayTail, const Vector& rayHead,
                                      std::multimap< float, ModelOctreeOfVertices* >& octnodes, bool isLineSegment );
   /// The leaf whose closed box holds the point, or null.
   ModelOctreeOfVertices* getOctnodeAtPoint( const Vector& pt );

   unsigned int getNumLeafNodes() const;
   unsigned int getNumLeafNodesContainingFaces() const;
   /// Summed over the leaves: a face kept by two leaves counts twice.
   unsigned int getNumContainedFaces() const;
   float getAvgNumOfFacesPerNode() const;
   std::string toString() const;
   std::string toStringRec() const { return std::string(); }

   /// Nearest vertex helpers (no caller in the engine). The float sum of the squared
   /// differences of a and b.
   static float computeDistanceSquaredBetween2Points( const Vector& a, const Vector& b );
   /// The smallest squared distance from p to the eight corners of this node's box.
   float findNearestCornerInThisSubNode( const Vector& p ) const;
   /// (vertex index, squared distance) of the vertex nearest p among the leaves' vertices;
   /// (-1, -1) when this box's nearest corner is farther than dist (squared). An inner node
   /// asks its children in order, each with its own nearest-corner distance as the bound,
   /// and prints "Found new min at index: " with the index each time a child's answer is
   /// better; a leaf without vertices answers (-1, FLT_MAX).
   std::pair< int, float > recFindNearestPointInThisPointSet( const Vector& p, float dist ) const;

   /// Draws this node's box and every box below it.
   void render( const Camera& cam, const Mat4& modelMatrix );

   bool isLeaf() const { return isLeafNode; }
   unsigned int getLevel() const { return level; }
   const std::vector< ModelOctreeOfVertices* >& getSubNodes() const { return subNodes; }
   /// Leaves: the vertex indices inside the closed box, ascending.
   const std::vector< int >& getVertIndicies() const { return vertIndicies; }
   const std::vector< NyraGeometryTriangleIndexed >& getContainedFaces() const { return containedFaces; }
   const Vector& getPos() const { return pos; }
   const Vector& getDim() const { return dim; }

private:
   void createSubNodes( unsigned int maxLevel, unsigned int maxNumFacesPerSubnode,
                        const std::vector< unsigned int >& indicies );
   void computeContainedFaces( const std::vector< unsigned int >& indicies );
   void computeContainedVerts( const std::vector< unsigned int >& indicies );
   void buildDebugBox();

   bool isLeafNode = false;
   unsigned int level = 0;
   std::vector< ModelOctreeOfVertices* > subNodes;
   std::vector< int > vertIndicies;
   std::vector< NyraGeometryTriangleIndexed > containedFaces;
   const std::vector< Vector >& vertList;
   Vector pos;
   Vector dim;
   GLubyte* glIndices = nullptr;
   VertexListEntryGL_C4UB_V3F* glVerts = nullptr;
   GLuint vao = 0;
   GLuint vertBO = 0;
   GLuint idxBO = 0;
};

} // namespace Nyra
