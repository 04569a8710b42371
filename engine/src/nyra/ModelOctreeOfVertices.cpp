/*
 * Builds an octree over one model's triangles and answers line-picking and nearest-vertex queries
 * against it. The root constructor clamps zero limits to 1 and widens any flat extent, then splits
 * into eight half-size children. Each child keeps the faces that may touch its box. It becomes a
 * leaf at the level limit or when fewer faces than the threshold remain; otherwise it rebuilds an
 * index list from its kept faces and splits again. Line queries gather crossed leaves ordered by
 * entry distance and test their faces leaf by leaf. render() builds each node's wire box lazily on
 * first draw and then draws it.
 */
#include "ModelOctreeOfVertices.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <iostream>

#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraGLTypes.h"
#include "NyraGeometryPlane.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"

// Index
//   Construction
//   Line queries
//   Nearest vertex
//   Statistics and text
//   Debug drawing

namespace Nyra
{

// ---- Construction ------------------------------------------------------------------------

ModelOctreeOfVertices::ModelOctreeOfVertices( const Vector& center, const Vector& lxlylz,
                                              const std::vector< Vector >& verts,
                                              const std::vector< unsigned int >& indicies,
                                              unsigned int maxNumFacesPerSubnode, unsigned int maxNumSubdivisions )
   : vertList( verts ), pos( center ), dim( lxlylz )
{
   std::cout << "Octree Public constructor for " << verts.size() << " vertices, at " << maxNumFacesPerSubnode
             << " faces per subnode and " << maxNumSubdivisions << " subdivisions.\n";
   // Zero limits are reported and raised to 1 rather than refused, so construction always finishes
   // with a usable tree.
   if( maxNumFacesPerSubnode == 0 )
   {
      std::cout << "\n\nERROR: ModelOctreeOfVertices must have at least 1 face per Subnode to form an octree.\n";
      maxNumFacesPerSubnode = 1;
   }
   if( maxNumSubdivisions == 0 )
   {
      std::cout << "\n\nERROR: ModelOctreeOfVertices must have at least 1 subdivision to form an octree.\n"
                << "   Setting Octree numSubdivisions to 1 and continuing construction.\n";
      maxNumSubdivisions = 1;
   }
   // A flat box would give its children planes that reject nothing: every
   // child would keep every face and the tree would grow without bound.
   const float largest = std::max( { dim.x, dim.y, dim.z } );
   // The test `!(*e > 0)` also catches negative and NaN extents. For example, dim (10, 4, 0)
   // becomes (10, 4, 0.01); an all-zero box becomes 0.001 on every axis.
   const float widened = largest > 0 ? largest * 1e-3f : 1e-3f;
   for( float* e : { &dim.x, &dim.y, &dim.z } )
      if( !( *e > 0 ) )
         *e = widened;
   // The root itself is never a leaf, even when it holds fewer faces than the threshold; it splits
   // at least once.
   createSubNodes( maxNumSubdivisions, maxNumFacesPerSubnode, indicies );
}

ModelOctreeOfVertices::ModelOctreeOfVertices( const Vector& center, const Vector& lxlylz,
                                              const std::vector< Vector >& verts,
                                              const std::vector< unsigned int >& indicies,
                                              unsigned int currentLevel, unsigned int maxLevel,
                                              unsigned int maxNumFacesPerSubnode )
   : level( currentLevel ), vertList( verts ), pos( center ), dim( lxlylz )
{
   // Faces are filtered before the leaf decision, so a child's face count is what decides whether
   // it splits. With maxLevel 2 the root is level 0, its children are level 1, and their children
   // at level 2 are always leaves.
   computeContainedFaces( indicies );
   if( level >= maxLevel || containedFaces.size() < maxNumFacesPerSubnode )
   {
      isLeafNode = true;
      computeContainedVerts( indicies );
      return;
   }
   // The children get only this node's surviving faces as a fresh index list, so each level tests
   // fewer triangles than the one above.
   std::vector< unsigned int > own;
   own.reserve( containedFaces.size() * 3 );
   for( const NyraGeometryTriangleIndexed& f : containedFaces )
   {
      own.push_back( static_cast< unsigned int >( f.a ) );
      own.push_back( static_cast< unsigned int >( f.b ) );
      own.push_back( static_cast< unsigned int >( f.c ) );
   }
   // Inner nodes keep no faces, so face statistics and line queries see faces only in leaves.
   containedFaces.clear();
   containedFaces.shrink_to_fit();
   createSubNodes( maxLevel, maxNumFacesPerSubnode, own );
}

ModelOctreeOfVertices::~ModelOctreeOfVertices()
{
   // Children are deleted recursively. The GL names are nonzero only after buildDebugBox ran on a
   // 3.2+ context, so nodes never rendered release nothing there.
   for( ModelOctreeOfVertices* n : subNodes )
      delete n;
   subNodes.clear();
   delete[] glIndices;
   delete[] glVerts;
   if( vao != 0 )
      glDeleteVertexArrays( 1, &vao );
   if( vertBO != 0 )
      glDeleteBuffers( 1, &vertBO );
   if( idxBO != 0 )
      glDeleteBuffers( 1, &idxBO );
}

void ModelOctreeOfVertices::createSubNodes( unsigned int maxLevel, unsigned int maxNumFacesPerSubnode,
                                            const std::vector< unsigned int >& indicies )
{
   // Child centres sit at pos plus or minus a quarter of the extent on each axis, with half the
   // extent. For example, pos 0 and dim (8, 8, 8) give centres at (±2, ±2, ±2), each child 4 wide,
   // tiling [-4, 4] exactly.
   const Vector d = dim / 4.0f;
   const Vector half = dim / 2.0f;
   // This sign order fixes the child order, which getOctnodeAtPoint and the nearest-vertex search
   // depend on when a point sits on a shared face.
   const float s[8][3] = { { 1, 1, 1 },  { 1, 1, -1 },  { 1, -1, 1 },  { 1, -1, -1 },
                           { -1, 1, 1 }, { -1, 1, -1 }, { -1, -1, 1 }, { -1, -1, -1 } };
   subNodes.reserve( 8 );
   for( const auto& k : s )
      subNodes.push_back( new ModelOctreeOfVertices( pos + Vector( k[0] * d.x, k[1] * d.y, k[2] * d.z ), half,
                                                     vertList, indicies, level + 1, maxLevel,
                                                     maxNumFacesPerSubnode ) );
}

void ModelOctreeOfVertices::computeContainedFaces( const std::vector< unsigned int >& indicies )
{
   // The six outward planes of the box are axis-aligned: a triangle is dropped
   // only when all three vertices lie beyond one and the same plane.
   const Vector hi = pos + dim / 2.0f;
   const Vector lo = pos - dim / 2.0f;
   const size_t n = vertList.size();
   // The condition `i + 2 < size` reads only complete triples, and it cannot underflow on lists
   // shorter than three.
   for( size_t i = 0; i + 2 < indicies.size(); i += 3 )
   {
      const unsigned int ia = indicies[i], ib = indicies[i + 1], ic = indicies[i + 2];
      // A triple is dropped if any one of its indices is out of range.
      if( ia >= n || ib >= n || ic >= n )
         continue;
      const Vector &a = vertList[ia], &b = vertList[ib], &c = vertList[ic];
      // The comparisons are strict, so a triangle with all vertices exactly on a box face is kept.
      // A triangle that lies outside but crosses no single plane, such as one passing near a
      // corner, is also kept.
      if( ( a.x > hi.x && b.x > hi.x && c.x > hi.x ) || ( a.y < lo.y && b.y < lo.y && c.y < lo.y ) ||
          ( a.x < lo.x && b.x < lo.x && c.x < lo.x ) || ( a.y > hi.y && b.y > hi.y && c.y > hi.y ) ||
          ( a.z < lo.z && b.z < lo.z && c.z < lo.z ) || ( a.z > hi.z && b.z > hi.z && c.z > hi.z ) )
         continue;
      containedFaces.emplace_back( static_cast< int >( ia ), static_cast< int >( ib ), static_cast< int >( ic ),
                                   vertList );
   }
}

// For a leaf, indicies is the parent's rebuilt list, so only vertices of faces that reached this
// node are considered.
void ModelOctreeOfVertices::computeContainedVerts( const std::vector< unsigned int >& indicies )
{
   const Vector hi = pos + dim / 2.0f;
   const Vector lo = pos - dim / 2.0f;
   for( unsigned int i : indicies )
   {
      if( i >= vertList.size() )
         continue;
      const Vector& v = vertList[i];
      // The box is closed, so a vertex on a shared face is listed by every leaf that touches it.
      if( v.x >= lo.x && v.x <= hi.x && v.y >= lo.y && v.y <= hi.y && v.z >= lo.z && v.z <= hi.z )
         vertIndicies.push_back( static_cast< int >( i ) );
   }
   // The same vertex appears once per triangle that uses it; sorting then unique leaves each index
   // once, in ascending order.
   std::sort( vertIndicies.begin(), vertIndicies.end() );
   vertIndicies.erase( std::unique( vertIndicies.begin(), vertIndicies.end() ), vertIndicies.end() );
}

// ---- Line queries ------------------------------------------------------------------------

namespace
{
// The endless line through tail and head against the closed box centred at the origin with
// the given full extents: false when they do not meet; else the distance from tail to the
// nearest point of the line inside the box, either way along the line (0 when tail is inside).
bool endlessLineEntryDistance( const Vector& tail, const Vector& head, const Vector& extents, float& distance )
{
   // This is the slab test, done in double. The line is tail + s·d, with s = 0 at tail and s = 1
   // at head.
   const double t[3] = { tail.x, tail.y, tail.z };
   const double d[3] = { double( head.x ) - tail.x, double( head.y ) - tail.y, double( head.z ) - tail.z };
   const double half[3] = { extents.x / 2.0, extents.y / 2.0, extents.z / 2.0 };
   double lo = -std::numeric_limits< double >::infinity(), hi = std::numeric_limits< double >::infinity();
   for( int k = 0; k < 3; ++k )
   {
      // When the line runs parallel to this axis, it either lies between the two planes for its
      // whole length or misses the box.
      if( d[k] == 0 )
      {
         if( std::fabs( t[k] ) > half[k] )
            return false;
         continue;
      }
      // The values a and b are the line parameters where it crosses the two planes of this axis.
      // The running [lo, hi] interval is the part of the line inside every slab seen so far.
      const double a = ( -half[k] - t[k] ) / d[k], b = ( half[k] - t[k] ) / d[k];
      lo = std::max( lo, std::min( a, b ) );
      hi = std::min( hi, std::max( a, b ) );
   }
   if( lo > hi )
      return false;
   // If lo > 0 the box lies ahead of tail. If hi < 0 it lies behind, at -hi. Otherwise tail is
   // inside. For example, tail (-5, 0, 0), head (-4, 0, 0) and half 1 give lo 4 and hi 6, so the
   // distance is 4.
   const double nearest = lo > 0 ? lo : ( hi < 0 ? -hi : 0.0 );
   // Scaling by |d| turns the parameter into a length. The parameter measures multiples of the
   // tail-to-head vector, not units of distance.
   distance = static_cast< float >( nearest * std::sqrt( d[0] * d[0] + d[1] * d[1] + d[2] * d[2] ) );
   return true;
}
} // namespace

void ModelOctreeOfVertices::getOctnodesIntersectedByLine( const Vector& rayTail, const Vector& rayHead,
                                                          std::multimap< float, ModelOctreeOfVertices* >& octnodes,
                                                          bool isLineSegment )
{
   // Both box tests assume a box centred at the origin, so the line is moved into this node's
   // frame. The children receive the unshifted points and shift by their own centres.
   const Vector tail = rayTail - pos;
   const Vector head = rayHead - pos;
   float entryDistance = 0;
   if( isLineSegment )
   {
      Vector entry( 0, 0, 0 ), exit;
      bool foundEntry = false, foundExit = false;
      if( intersectLineAABB( tail, head, dim, entry, exit, foundEntry, foundExit, isLineSegment ) == geoOUTSIDE )
         return;
      entryDistance = ( entry - tail ).magnitude();
   }
   else if( !endlessLineEntryDistance( tail, head, dim, entryDistance ) )
      return; // the box test of intersectLineAABB takes every line as a segment
   // A child is visited only when its parent's box is crossed, which prunes whole subtrees.
   if( isLeafNode )
   {
      octnodes.emplace( entryDistance, this );
      return;
   }
   for( ModelOctreeOfVertices* n : subNodes )
      n->getOctnodesIntersectedByLine( rayTail, rayHead, octnodes, isLineSegment );
}

NyraGeometricTerm ModelOctreeOfVertices::getNearestPointWhereLineIntersectsNearestFaceInOctee(
   const Vector& rayTail, const Vector& rayHead, Vector& output, bool isLineSegment, NyraGeometryRayVsFace* hitFace,
   Vector* statistics )
{
   // A multimap iterates in ascending key order, so leaves are visited nearest entry first.
   std::multimap< float, ModelOctreeOfVertices* > leaves;
   getOctnodesIntersectedByLine( rayTail, rayHead, leaves, isLineSegment );
   if( statistics )
      *statistics = Vector( static_cast< float >( leaves.size() ), 0, 0 );
   if( leaves.empty() )
      return geoERROR;

   float best = FLT_MAX;
   bool found = false;
   for( const auto& [key, leaf] : leaves )
   {
      for( const NyraGeometryTriangleIndexed& f : leaf->containedFaces )
      {
         const Vector &a = vertList[f.a], &b = vertList[f.b], &c = vertList[f.c];
         // The normal is not normalised. The plane's fourth term is n·a, so the plane passes
         // through vertex a.
         const Vector n = ( b - a ).crossProduct( c - a );
         const NyraGeometryPlane plane( n.x, n.y, n.z, n.dotProduct( a ) );
         if( statistics )
            statistics->y += 1;
         Vector pt;
         // A face whose plane is parallel to the line, or out of reach of the segment, is skipped.
         if( intersectLinePlane( rayTail, rayHead, plane, pt, isLineSegment, nullptr ) != geoSUCCESS )
            continue;
         if( statistics )
            statistics->z += 1;
         // The comparison key is the distance from rayTail to the hit, so within one leaf the hit
         // nearest the tail wins.
         const float t = ( pt - rayTail ).magnitude();
         // The distance check runs before the triangle containment test, so a farther plane hit
         // skips that test entirely.
         if( !( t < best ) || !isInsideTriangle( pt, a, b, c ) )
            continue;
         best = t;
         output = pt;
         found = true;
         if( hitFace )
         {
            *hitFace = NyraGeometryRayVsFace( a, b, c, n, static_cast< unsigned int >( f.a ),
                                              static_cast< unsigned int >( f.b ), static_cast< unsigned int >( f.c ) );
            hitFace->contactPt = pt;
            hitFace->hasValidContactPt = true;
            hitFace->hasValidTangentData = false;
         }
      }
      if( found )
         break; // a face of a farther leaf never wins over a hit in a nearer one
   }
   return found ? geoSUCCESS : geoERROR;
}

// Descent follows the first child in sign order whose closed box holds the point and prints each
// step. Null comes back when no child holds it, for instance for a point outside the root.
ModelOctreeOfVertices* ModelOctreeOfVertices::getOctnodeAtPoint( const Vector& pt )
{
   if( isLeafNode )
      return this;
   for( ModelOctreeOfVertices* n : subNodes )
   {
      const Vector hi = n->pos + n->dim / 2.0f;
      const Vector lo = n->pos - n->dim / 2.0f;
      if( pt.x >= lo.x && pt.x <= hi.x && pt.y >= lo.y && pt.y <= hi.y && pt.z >= lo.z && pt.z <= hi.z )
      {
         std::cout << " Pt " << pt.toString() << " lies between " << hi.toString() << " and " << lo.toString()
                   << "\n";
         return n->getOctnodeAtPoint( pt );
      }
   }
   return nullptr;
}

// ---- Nearest vertex ----------------------------------------------------------------------

float ModelOctreeOfVertices::computeDistanceSquaredBetween2Points( const Vector& a, const Vector& b )
{
   return Nyra::computeDistanceSquaredBetween2Points( a, b );
}

float ModelOctreeOfVertices::findNearestCornerInThisSubNode( const Vector& p ) const
{
   const Vector half = dim / 2.0f;
   float nearest = FLT_MAX;
   // All eight combinations of plus and minus half-extent give the box corners.
   for( const float sx : { 1.0f, -1.0f } )
      for( const float sy : { 1.0f, -1.0f } )
         for( const float sz : { 1.0f, -1.0f } )
            nearest = std::min( nearest, computeDistanceSquaredBetween2Points(
                                            p, pos + Vector( sx * half.x, sy * half.y, sz * half.z ) ) );
   return nearest;
}

std::pair< int, float > ModelOctreeOfVertices::recFindNearestPointInThisPointSet( const Vector& p, float dist ) const
{
   // A child is pruned when even its nearest corner is farther, squared, than the bound. This
   // pruned result (-1, -1) differs from the (-1, FLT_MAX) an empty leaf returns.
   const float corner = findNearestCornerInThisSubNode( p );
   if( corner > dist )
      return { -1, -1.0f };
   std::pair< int, float > best( -1, FLT_MAX );
   if( isLeafNode )
   {
      for( const int i : vertIndicies )
      {
         const float d = computeDistanceSquaredBetween2Points( p, vertList[static_cast< size_t >( i )] );
         if( d < best.second )
            best = { i, d };
      }
      return best;
   }
   for( const ModelOctreeOfVertices* n : subNodes )
   {
      // Each child is given this node's nearest-corner distance as its bound, not the best
      // distance found so far.
      const std::pair< int, float > found = n->recFindNearestPointInThisPointSet( p, corner );
      // A negative index marks a pruned or empty child; such results never replace the current
      // best.
      if( found.first >= 0 && found.second < best.second )
      {
         best = found;
         std::cout << "Found new min at index: " << found.first << "\n";
      }
   }
   return best;
}

// ---- Statistics and text -----------------------------------------------------------------

unsigned int ModelOctreeOfVertices::getNumLeafNodes() const
{
   if( isLeafNode )
      return 1;
   unsigned int sum = 0;
   for( const ModelOctreeOfVertices* n : subNodes )
      sum += n->getNumLeafNodes();
   return sum;
}

unsigned int ModelOctreeOfVertices::getNumLeafNodesContainingFaces() const
{
   if( isLeafNode )
      return containedFaces.empty() ? 0 : 1;
   unsigned int sum = 0;
   for( const ModelOctreeOfVertices* n : subNodes )
      sum += n->getNumLeafNodesContainingFaces();
   return sum;
}

unsigned int ModelOctreeOfVertices::getNumContainedFaces() const
{
   if( isLeafNode )
      return static_cast< unsigned int >( containedFaces.size() );
   unsigned int sum = 0;
   for( const ModelOctreeOfVertices* n : subNodes )
      sum += n->getNumContainedFaces();
   return sum;
}

// A leaf count of 0 is divided as 1, so the result is never a division by zero.
float ModelOctreeOfVertices::getAvgNumOfFacesPerNode() const
{
   const unsigned int leaves = getNumLeafNodes();
   return static_cast< float >( getNumContainedFaces() ) / static_cast< float >( leaves == 0 ? 1 : leaves );
}

std::string ModelOctreeOfVertices::toString() const
{
   return "Octnode: Pos " + pos.toString() + "   Dim " + dim.toString() + "\n" + "   Num Leaf Nodes: " +
          std::to_string( getNumLeafNodes() ) + "\n" + "   Num Leaf Nodes Containing Faces: " +
          std::to_string( getNumLeafNodesContainingFaces() ) + "\n" +
          "   Avg Num Faces per Node: " + std::to_string( getAvgNumOfFacesPerNode() ) + "\n" +
          "   Num contained Faces: " + std::to_string( getNumContainedFaces() ) + "\n";
}

// ---- Debug drawing -----------------------------------------------------------------------

void ModelOctreeOfVertices::buildDebugBox()
{
   const float xp = pos.x + dim.x / 2, xn = pos.x - dim.x / 2;
   const float yp = pos.y + dim.y / 2, yn = pos.y - dim.y / 2;
   const float zp = pos.z + dim.z / 2, zn = pos.z - dim.z / 2;
   // These are 24 endpoints, read in pairs as 12 edges: four edges along each of Z, Y and X.
   const float corners[24][3] = {
      // along Z
      { xp, yp, zn }, { xp, yp, zp }, { xp, yn, zn }, { xp, yn, zp },
      { xn, yp, zn }, { xn, yp, zp }, { xn, yn, zn }, { xn, yn, zp },
      // along Y
      { xp, yp, zp }, { xp, yn, zp }, { xp, yp, zn }, { xp, yn, zn },
      { xn, yp, zp }, { xn, yn, zp }, { xn, yp, zn }, { xn, yn, zn },
      // along X
      { xp, yp, zp }, { xn, yp, zp }, { xp, yn, zp }, { xn, yn, zp },
      { xp, yp, zn }, { xn, yp, zn }, { xp, yn, zn }, { xn, yn, zn } };
   glVerts = new VertexListEntryGL_C4UB_V3F[glVertCount];
   glIndices = new GLubyte[glIndexCount];
   for( unsigned int i = 0; i < glVertCount; ++i )
   {
      // Colour shows edge direction at half alpha: indices 0 to 7 (along Z) are blue, 8 to 15
      // (along Y) green, and 16 to 23 (along X) red.
      const GLubyte r = i >= 16 ? 255 : 0, g = ( i >= 8 && i < 16 ) ? 255 : 0, b = i < 8 ? 255 : 0;
      glVerts[i] = { r, g, b, 127, corners[i][0], corners[i][1], corners[i][2] };
      glIndices[i] = static_cast< GLubyte >( i );
   }
   // Older contexts draw from the client arrays alone, so vertex arrays and buffers are made only
   // on 3.2+ contexts.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   glGenBuffers( 1, &vertBO );
   glBindBuffer( GL_ARRAY_BUFFER, vertBO );
   glBufferData( GL_ARRAY_BUFFER, sizeof( VertexListEntryGL_C4UB_V3F ) * glVertCount, glVerts, GL_STATIC_DRAW );
   glGenBuffers( 1, &idxBO );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, idxBO );
   // The index buffer size is glIndexCount bytes, because each index is one GLubyte.
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, glIndexCount, glIndices, GL_STATIC_DRAW );
   const GLuint posLoc = ManagerShader::getDefaultAttributeLocationVertexPosition();
   glEnableVertexAttribArray( posLoc );
   // Offset 4 skips the four colour bytes to reach x. The stride is the 16-byte entry, with colour
   // at offset 0.
   glVertexAttribPointer( posLoc, 3, GL_FLOAT, GL_FALSE, sizeof( VertexListEntryGL_C4UB_V3F ),
                          reinterpret_cast< const GLvoid* >( 4 ) );
   const GLuint colorLoc = ManagerShader::getDefaultAttributeLocationVertexColor();
   // A location of -1 means the default shader has no colour attribute, so that array stays
   // disabled.
   if( colorLoc != static_cast< GLuint >( -1 ) )
   {
      glEnableVertexAttribArray( colorLoc );
      glVertexAttribPointer( colorLoc, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof( VertexListEntryGL_C4UB_V3F ), nullptr );
   }
   glBindVertexArray( 0 );
}

void ModelOctreeOfVertices::render( const Camera& cam, const Mat4& modelMatrix )
{
   // The first render builds the box, so the first call must be made with a GL context current.
   if( glVerts == nullptr )
      buildDebugBox();
   printOpenGLErrors( 1, nullptr, NYRA_FILE_LINE_STR );
   // The order projection × view × model applies the model matrix first. Only the 3.2+ path uses
   // this matrix.
   const Mat4 mvp = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * modelMatrix;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
      if( shader )
      {
         shader->bind( mvp );
         glBindVertexArray( vao );
         // 24 byte indices with GL_LINES draw the 12 box edges. Nothing is drawn when the default
         // lines shader is missing.
         glDrawRangeElements( GL_LINES, 0, glVertCount, glIndexCount, GL_UNSIGNED_BYTE, nullptr );
         glBindVertexArray( 0 );
         shader->unbind();
      }
   }
   else
   {
      // The caller's fixed-function matrices already hold the model matrix.
      glDisable( GL_TEXTURE_2D );
      // Texture, fog and lighting stay disabled after return, and the caller's state is not
      // restored.
      glDisable( GL_FOG );
      glDisable( GL_LIGHTING );
      glEnableClientState( GL_VERTEX_ARRAY );
      glEnableClientState( GL_COLOR_ARRAY );
      glVertexPointer( 3, GL_FLOAT, sizeof( VertexListEntryGL_C4UB_V3F ), &glVerts[0].x );
      glColorPointer( 4, GL_UNSIGNED_BYTE, sizeof( VertexListEntryGL_C4UB_V3F ), &glVerts[0].r );
      glDrawElements( GL_LINES, glIndexCount, GL_UNSIGNED_BYTE, glIndices );
      glDisableClientState( GL_COLOR_ARRAY );
      glDisableClientState( GL_VERTEX_ARRAY );
   }
   // Inner nodes and leaves each draw their own box, so every child's edges overlap its parent's
   // box.
   for( ModelOctreeOfVertices* n : subNodes )
      n->render( cam, modelMatrix );
}

} // namespace Nyra
