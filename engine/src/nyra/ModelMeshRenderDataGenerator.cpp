/*
 * Turns the generator's lists (verts, indicies, colors, texCoords, attributes) into a
 * ModelMeshRenderData. generate checks the shading type and that every index names a vertex, then
 * dispatches on shading and primitive type. Unsupported combinations end the process. Each path
 * must run generateOffsets first, which lays out one interleaved vertex record and sets stride. It
 * then allocates a zeroed array of stride times the vertex count, fills it field by field with the
 * populate functions, builds an index array of the narrowest fitting type, and, for shaded meshes,
 * builds normal lines from the finished vertex array. Flat shading temporarily gives every
 * triangle corner its own vertex and restores the caller's lists afterwards; smooth shading
 * averages face normals over vertices at the same position.
 */
#include "ModelMeshRenderDataGenerator.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

// Opaque yellow as RGBA bytes, copied into both ends of every normal-line record.
constexpr GLubyte NORMAL_LINE_COLOR[4] = { 255, 255, 0, 255 };
// All-ones sentinel used both for "vertex has no group" and for an empty hash slot, so real vertex
// and group numbers must stay below it.
constexpr uint32_t NO_GROUP = 0xFFFFFFFFu;

// memcpy rather than a float store because 1-, 2- or 3-byte fields (colours, bool vectors) can
// leave later float fields at unaligned record offsets.
void writeFloats( unsigned char* dst, const float* src, size_t n )
{
   std::memcpy( dst, src, n * sizeof( float ) );
}

// Reads three floats from a possibly unaligned record position.
Vector readVector( const unsigned char* src )
{
   float f[3];
   std::memcpy( f, src, sizeof( f ) );
   return Vector( f[0], f[1], f[2] );
}

// False when any component is NaN or infinite, which is how divisions by a zero determinant are
// caught after normalising.
bool isFinite( const Vector& v )
{
   return std::isfinite( v.x ) && std::isfinite( v.y ) && std::isfinite( v.z );
}

// A unit vector in the face's plane for faces whose texture coordinates give
// no tangent direction: the first non-degenerate edge, else +X.
Vector fallbackTangent( const Vector& e1, const Vector& e2 )
{
   // An edge is rejected when its normalised copy has zero length or is not finite.
   Vector t = e1.normalizeMe();
   if( t.magnitudeSquared() == 0.0f || !isFinite( t ) )
      t = e2.normalizeMe();
   if( t.magnitudeSquared() == 0.0f || !isFinite( t ) )
      t = Vector( 1, 0, 0 );
   return t;
}

// Groups the vertices that have at least one face by exactly equal positions
// (+0 and -0 equal), in linear time: an open-addressing table keyed by the
// position's bits. Group ids are given in increasing order of the groups'
// lowest vertex index. Vertices without faces get NO_GROUP.
class PositionGroups
{
public:
   PositionGroups( const std::vector< Vector >& verts, const std::vector< uint32_t >& faceCount )
      : groupOf( verts.size(), NO_GROUP )
   {
      // Table size is a power of two, at least 16 and at least twice the vertex count, so it is at
      // most half full and `& mask` replaces a modulo; 100 vertices give cap 256, mask 255.
      size_t cap = 16;
      while( cap < 2 * verts.size() )
         cap <<= 1;
      mask = cap - 1;
      slotVertex.assign( cap, NO_GROUP );
      slotGroup.assign( cap, NO_GROUP );
      // Vertices are inserted in increasing order, so the first vertex seen at a position owns the
      // slot, and group numbers follow the groups' lowest vertex index.
      for( uint32_t v = 0; v < verts.size(); ++v )
      {
         if( faceCount[v] == 0 )
            continue;
         const Vector& p = verts[v];
         size_t s = hash( p ) & mask;
         // Linear probing: step to the next slot until it is empty or holds an equal position; a
         // half-empty table guarantees an empty slot is reached.
         while( slotVertex[s] != NO_GROUP && !samePosition( verts[slotVertex[s]], p ) )
            s = ( s + 1 ) & mask;
         if( slotVertex[s] == NO_GROUP )
         {
            slotVertex[s] = v;
            slotGroup[s] = numGroups++;
         }
         // Duplicate positions reuse the slot's group; a new position has just been given the next
         // group number.
         groupOf[v] = slotGroup[s];
      }
   }

   std::vector< uint32_t > groupOf;
   uint32_t numGroups = 0;

private:
   // Exact float comparison, so NaN never equals anything and each vertex with a NaN component
   // gets a group of its own.
   static bool samePosition( const Vector& a, const Vector& b ) { return a.x == b.x && a.y == b.y && a.z == b.z; }
   // Zero of either sign maps to the bits of +0, so -0 and +0, which samePosition treats as equal,
   // also hash equally.
   static uint64_t bits( float f ) { return std::bit_cast< uint32_t >( f == 0.0f ? 0.0f : f ); }
   static size_t hash( const Vector& p )
   {
      // Combines the three component bit patterns; equal positions always give equal hashes, and
      // the constants only spread the bits before masking.
      uint64_t h = bits( p.x ) * 0x9E3779B97F4A7C15ull;
      h ^= bits( p.y ) + 0x7F4A7C159E3779B9ull + ( h << 6 ) + ( h >> 2 );
      h ^= bits( p.z ) * 0xC2B2AE3D27D4EB4Full + ( h << 6 ) + ( h >> 2 );
      h ^= h >> 31;
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 29;
      return static_cast< size_t >( h );
   }

   size_t mask = 0;
   std::vector< uint32_t > slotVertex;
   std::vector< uint32_t > slotGroup;
};

// Per-vertex lists of the triangles that use it, one entry per use, in
// triangle order (compressed rows: the entries of vertex v are
// faces[start[v] .. start[v + 1])).
struct VertexFaces
{
   // Counting sort of triangle uses per vertex; every index must be below numVerts. Example: idx
   // {0,1,2, 2,1,3} with 4 vertices gives count {1,2,2,1}, start {0,1,3,5,6} and faces
   // {0,0,1,0,1,1}.
   VertexFaces( const std::vector< uint32_t >& idx, size_t numVerts, size_t numTris )
      : count( numVerts, 0 ), start( numVerts + 1, 0 ), faces( 3 * numTris )
   {
      for( size_t i = 0; i < 3 * numTris; ++i )
         ++count[idx[i]];
      for( size_t v = 0; v < numVerts; ++v )
         start[v + 1] = start[v] + count[v];
      // Per-vertex write cursors, initialised to each row's start and advanced as entries are
      // placed.
      std::vector< size_t > fill( start.begin(), start.end() - 1 );
      for( size_t i = 0; i < 3 * numTris; ++i )
         faces[fill[idx[i]]++] = static_cast< uint32_t >( i / 3 );
   }
   std::vector< uint32_t > count;
   std::vector< size_t > start;
   std::vector< uint32_t > faces;
};

// The average of the per-face values over each vertex's group, normalised, for
// every vertex with faces; zero for the others. Sums run in increasing vertex
// order and, per vertex, in triangle order, so the result is that of summing a
// group's entries vertex by vertex.
std::vector< Vector > averageOverGroups( const VertexFaces& vf, const PositionGroups& groups,
                                         const std::vector< Vector >& perFace )
{
   // Every group's first vertex has a face, so each cnt[g] ends at least 1 and the division never
   // divides by zero. A triangle that names a vertex twice contributes twice.
   const size_t numVerts = vf.count.size();
   std::vector< Vector > sum( groups.numGroups );
   std::vector< uint32_t > cnt( groups.numGroups, 0 );
   for( size_t v = 0; v < numVerts; ++v )
   {
      const uint32_t g = groups.groupOf[v];
      if( g == NO_GROUP )
         continue;
      for( size_t e = vf.start[v]; e < vf.start[v + 1]; ++e )
      {
         sum[g] += perFace[vf.faces[e]];
         ++cnt[g];
      }
   }
   for( uint32_t g = 0; g < groups.numGroups; ++g )
   {
      sum[g] = sum[g] / static_cast< float >( cnt[g] );
      sum[g].normalize();
   }
   // Vertices without faces keep a default (zero) vector.
   std::vector< Vector > out( numVerts );
   for( size_t v = 0; v < numVerts; ++v )
      if( groups.groupOf[v] != NO_GROUP )
         out[v] = sum[groups.groupOf[v]];
   return out;
}

// Narrows each index with static_cast; the caller must choose T wide enough, which chooseIndexType
// does.
template< typename T >
void* makeIndexArray( const std::vector< uint32_t >& idx )
{
   void* a = ModelMeshRenderData::allocArray( idx.size() * sizeof( T ) );
   T* out = static_cast< T* >( a );
   for( size_t i = 0; i < idx.size(); ++i )
      out[i] = static_cast< T >( idx[i] );
   return a;
}

// Fills 0, 1, …, n-1, the index list for records that are drawn in stored order.
template< typename T >
void* makeSequenceArray( size_t n )
{
   void* a = ModelMeshRenderData::allocArray( n * sizeof( T ) );
   T* out = static_cast< T* >( a );
   for( size_t i = 0; i < n; ++i )
      out[i] = static_cast< T >( i );
   return a;
}

// Allocates and fills an index array of the chosen type; null for GL_OUT_OF_MEMORY.
void* indexArrayOf( const std::vector< uint32_t >& idx, GLenum type )
{
   // GL_OUT_OF_MEMORY, or any other type, falls to default and yields no array.
   switch( type )
   {
      case GL_UNSIGNED_BYTE: return makeIndexArray< uint8_t >( idx );
      case GL_UNSIGNED_SHORT: return makeIndexArray< uint16_t >( idx );
      case GL_UNSIGNED_INT: return makeIndexArray< uint32_t >( idx );
      default: return nullptr;
   }
}

// Prints the message and ends the process with status 1; being [[noreturn]], callers need no
// return after it.
[[noreturn]] void refuse( const char* lines )
{
   std::cout << lines << std::flush;
   std::exit( 1 );
}

} // namespace

ModelMeshRenderDataGenerator::ModelMeshRenderDataGenerator() = default;
ModelMeshRenderDataGenerator::~ModelMeshRenderDataGenerator() = default;

// Judges by the larger of the count and the largest index, so the type also fits the count.
// Example: 300 indices that are all at most 10 give max(300, 10) = 300, which is above 254, so
// GL_UNSIGNED_SHORT is chosen.
GLenum ModelMeshRenderDataGenerator::chooseIndexType( size_t count, uint64_t maxIndex )
{
   const GLenum type = ModelMeshRenderData::narrowestIndexType( std::max< uint64_t >( count, maxIndex ) );
   if( type != GL_OUT_OF_MEMORY )
      return type;
   std::cout << "Too many indices in mesh to fit in GL_UNSIGNED_INT, this behavior is unsupported.\n";
   return GL_OUT_OF_MEMORY;
}

// Any shading type other than smooth, flat or none, such as mstAUTO, aborts the process.
ModelMeshRenderData ModelMeshRenderDataGenerator::generate( MESH_SHADING_TYPE shadingType, GLenum glPrimType )
{
   if( shadingType != mstSMOOTH && shadingType != mstFLAT && shadingType != mstNONE )
   {
      std::cout << "Attempting to generate render data that is not of type MESH_SHADING_TYPE::mstSMOOTH, "
                   "MESH_SHADING_TYPE::mstFLAT, or MESH_SHADING_TYPE::mstNONE.\n"
                << "This is not acceptable behavior.\n"
                << "Press ENTER to exit...\n"
                << std::flush;
      std::abort();
   }
   // Every later step indexes verts and per-vertex tables with these values, so one index at or
   // beyond the vertex count returns empty default render data instead.
   for( uint32_t i : indicies )
      if( i >= verts.size() )
      {
         std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": index " << i << " is out of range of the " << verts.size()
                   << " vertices of this mesh; no render data generated...\n";
         return ModelMeshRenderData();
      }
   // After the check above, default is reached only for mstNONE.
   switch( shadingType )
   {
      case mstSMOOTH: return generateSmooth( glPrimType );
      case mstFLAT: return generateFlat( glPrimType );
      default: return generateNoNormals( glPrimType );
   }
}

// Only GL_TRIANGLES is supported; anything else ends the process.
ModelMeshRenderData ModelMeshRenderDataGenerator::generateFlat( GLenum glPrimType )
{
   if( glPrimType != GL_TRIANGLES )
      refuse( "All primitive types other than GL_TRIANGLES currently unimplemented for generateFlat\n" );
   return generateFlatTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateSmooth( GLenum glPrimType )
{
   // The rejected primitive type is printed before the process ends.
   if( glPrimType != GL_TRIANGLES )
   {
      std::cout << "All primitive types other than GL_TRIANGLES currently unimplemented for 'smooth normals'.\n"
                << "Recieved: " << glPrimType << "\n";
      refuse( "" );
   }
   return generateSmoothTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormals( GLenum glPrimType )
{
   // Dispatches on the output primitive; the next level checks the topology that indicies is
   // stored in (indexTopology).
   switch( glPrimType )
   {
      case GL_POINTS: return generateNoNormalsPoints();
      case GL_LINES: return generateNoNormalsLines();
      case GL_LINE_LOOP: return generateNoNormalsLineLoop();
      case GL_LINE_STRIP: return generateNoNormalsLineStrip();
      case GL_TRIANGLES: return generateNoNormalsTriangles();
      default: refuse( "Only generation of No Normals for { Points, Triangles } are implemented.\n" );
   }
}

// Points drawn from a triangle list need their own index list; points from points reuse the list
// as it is.
ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsPoints()
{
   if( indexTopology == GL_POINTS )
      return generateNoNormalsPointsFromPoints();
   if( indexTopology == GL_TRIANGLES )
      return generateNoNormalsPointsFromTriangles();
   refuse( "Only generation of No Normals Points from { Points, Triangles } are implemented.\n" );
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLines()
{
   if( indexTopology != GL_LINES )
      refuse( "Only generation of No Normals Lines from { Lines } are implemented.\n" );
   return generateNoNormalsLinesFromLines();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLineStrip()
{
   if( indexTopology != GL_LINE_STRIP )
      refuse( "Only generation of No Normals Line Strip from { Line Strip } are implemented.\n" );
   return generateNoNormalsLineStripFromLineStrip();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLineLoop()
{
   if( indexTopology == GL_LINE_LOOP )
      return generateNoNormalsLineLoopFromLineLoop();
   if( indexTopology == GL_TRIANGLES )
      return generateNoNormalsLineLoopFromTriangles();
   refuse( "Only generation of No Normals Points from { LineLoop } are implemented.\n" );
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsTriangles()
{
   // Lays out records without normals, so positions and normals are both at offset 0 but only
   // positions are written.
   generateOffsets( mstNONE );
   return generateNoTransformRequired();
}

// These variants all use the index list unchanged, through the unshaded triangle path.
ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsPointsFromPoints()
{
   return generateNoNormalsTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLinesFromLines()
{
   return generateNoNormalsTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLineStripFromLineStrip()
{
   return generateNoNormalsTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLineLoopFromLineLoop()
{
   return generateNoNormalsTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsLineLoopFromTriangles()
{
   return generateNoNormalsTriangles();
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoNormalsPointsFromTriangles()
{
   // Swapping instead of copying: the triangle list is set aside, replaced by 0..n-1 so each
   // vertex appears once as a point, and swapped back after the index array has been built from
   // it.
   std::vector< uint32_t > triangles;
   triangles.swap( indicies );
   indicies.resize( verts.size() );
   for( size_t i = 0; i < verts.size(); ++i )
      indicies[i] = static_cast< uint32_t >( i );
   generateOffsets( mstNONE );
   ModelMeshRenderData r = generateNoTransformRequired();
   indicies.swap( triangles );
   return r;
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateNoTransformRequired()
{
   const size_t numVerts = verts.size();
   // Relies on generateOffsets having set stride for the current lists; no normal lines are built,
   // so those pointers are null and the count is 0.
   void* vtx = ModelMeshRenderData::allocArray( static_cast< size_t >( stride ) * numVerts );
   populateVertices( vtx );
   populateColors( vtx );
   populateTextures( vtx );
   populateAttributes( vtx );
   GLenum idxType = GL_UNSIGNED_BYTE;
   void* idx = nullptr;
   populateIndicesSmooth( idxType, &idx );
   return buildRenderData( idx, vtx, indicies.size(), numVerts, idxType, nullptr, nullptr, 0, GL_UNSIGNED_BYTE );
}

size_t ModelMeshRenderDataGenerator::resetTangentAttribute()
{
   // The first atVEC3 attribute named "tangent" is emptied and reused; otherwise a new one is
   // appended. A "tangent" attribute of another type is left alone. Either way the caller fills
   // the returned attribute from empty.
   for( size_t i = 0; i < attributes.size(); ++i )
      if( attributes[i].getName() == "tangent" && attributes[i].getType() == atVEC3 )
      {
         attributes[i] = GLSLAttributeArray( "tangent", atVEC3 );
         return i;
      }
   attributes.emplace_back( "tangent", atVEC3 );
   return attributes.size() - 1;
}

Vector ModelMeshRenderDataGenerator::firstSetCoord( uint32_t vertex ) const
{
   // Returns (u, v, 0) from the first texture set, or the zero vector when there is no set or the
   // set is shorter than the vertex number.
   if( texCoords.empty() || vertex >= texCoords[0].first.size() )
      return Vector();
   const nyraTexture4f& t = texCoords[0].first[vertex];
   return Vector( t.u, t.v, 0.0f );
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateFlatTriangles()
{
   std::cout << "Generating Flat Triangles\n";
   const size_t origVerts = verts.size();
   // Tangents need useTangents and at least one texture set. Otherwise tangentAttr is
   // attributes.size(), which matches no attribute, so the skips below never trigger.
   const bool makeTangents = useTangents && !texCoords.empty();
   const size_t tangentAttr = makeTangents ? resetTangentAttribute() : attributes.size();

   // Keep the lists; the duplicated ones are swapped in for this generation.
   std::vector< Vector > keptVerts = verts;
   std::vector< uint32_t > keptIdx = indicies;
   std::vector< nyraColor4ub > keptColors = colors;
   std::vector< std::vector< nyraTexture4f > > keptCoords;
   // Only the coordinate lists are kept; each set's texture target is not changed.
   for( auto& set : texCoords )
      keptCoords.push_back( set.first );
   std::vector< std::vector< GLSLAttributeArray::Element > > keptAttrs;
   for( auto& a : attributes )
      keptAttrs.push_back( a.getElements() );

   // Every later use of a vertex gets a fresh copy of it (and of its colour,
   // coordinates and attribute elements), so no two index positions share one.
   std::vector< bool > seen( origVerts, false );
   // source[v] is the original vertex a record was copied from; records below origVerts are their
   // own source.
   std::vector< uint32_t > source( origVerts );
   for( size_t v = 0; v < origVerts; ++v )
      source[v] = static_cast< uint32_t >( v );
   // The first use of each vertex keeps its number, and each later use appends a copy and is
   // renumbered. Example: {0,1,2, 2,1,3} over 4 vertices becomes {0,1,2, 4,5,3} with source
   // {0,1,2,3,2,1}. Vertices no triangle uses keep their records.
   for( uint32_t& j : indicies )
   {
      if( !seen[j] )
      {
         seen[j] = true;
         continue;
      }
      source.push_back( j );
      verts.push_back( keptVerts[j] );
      j = static_cast< uint32_t >( verts.size() - 1 );
   }
   const size_t numVerts = verts.size();
   if( !colors.empty() )
      for( size_t v = origVerts; v < numVerts; ++v )
         colors.push_back( keptColors[source[v]] );
   // Copies get their source's coordinate, or zeros when the source lies beyond that set's length;
   // empty sets stay empty.
   for( size_t s = 0; s < texCoords.size(); ++s )
      if( !keptCoords[s].empty() )
         for( size_t v = origVerts; v < numVerts; ++v )
            texCoords[s].first.push_back( source[v] < keptCoords[s].size() ? keptCoords[s][source[v]]
                                                                          : nyraTexture4f( 0, 0, 0, 0 ) );
   // Every attribute except the tangent is rebuilt to one element per record from the kept
   // elements, with null where the original had none. The tangent is filled below.
   for( size_t a = 0; a < attributes.size(); ++a )
   {
      if( a == tangentAttr )
         continue;
      const auto& orig = keptAttrs[a];
      auto& el = attributes[a].getElements();
      el.resize( numVerts );
      for( size_t v = 0; v < numVerts; ++v )
         el[v] = source[v] < orig.size() ? orig[source[v]] : nullptr;
   }

   const size_t numTris = indicies.size() / 3;
   // After duplication no corner is shared, so each record takes the tangent of the single
   // triangle that uses it. Unused records keep the zero vector, and exactly numVerts elements are
   // added.
   if( makeTangents )
   {
      std::cout << "Generating tangents flat.\n";
      std::vector< Vector > perVertex( numVerts );
      for( size_t t = 0; t < numTris; ++t )
      {
         const uint32_t i0 = indicies[3 * t], i1 = indicies[3 * t + 1], i2 = indicies[3 * t + 2];
         const Vector tangent = calculateTangentVectorSQPA( verts[i0], verts[i1], verts[i2], firstSetCoord( i0 ),
                                                            firstSetCoord( i1 ), firstSetCoord( i2 ) );
         perVertex[i0] = perVertex[i1] = perVertex[i2] = tangent;
         std::cout << tangent.toString() << "\n";
      }
      for( const Vector& t : perVertex )
         attributes[tangentAttr].addElement( t );
   }

   // Must follow the tangent's filling so that the layout and the element count agree for every
   // attribute.
   generateOffsets( mstFLAT );
   void* vtx = ModelMeshRenderData::allocArray( static_cast< size_t >( stride ) * numVerts );
   unsigned char* rec = static_cast< unsigned char* >( vtx );
   for( size_t t = 0; t < numTris; ++t )
   {
      const Vector& p0 = verts[indicies[3 * t]];
      const Vector& p1 = verts[indicies[3 * t + 1]];
      const Vector& p2 = verts[indicies[3 * t + 2]];
      // (p0-p1)×(p0-p2) equals (p1-p0)×(p2-p0), the same orientation as the smooth path's face
      // normal. It is written into each corner's own record, so no triangle overwrites another's
      // normal.
      Vector n = ( p0 - p1 ).crossProduct( p0 - p2 );
      n.normalize();
      for( size_t c = 0; c < 3; ++c )
         writeFloats( rec + static_cast< size_t >( indicies[3 * t + c] ) * stride + normalsOffset, &n.x, 3 );
   }
   // Fields are disjoint, so writing normals before positions is harmless; processNormalData below
   // needs both in place.
   populateVertices( vtx );
   populateColors( vtx );
   populateTextures( vtx );
   populateAttributes( vtx );
   GLenum idxType = GL_UNSIGNED_BYTE;
   void* idx = nullptr;
   populateIndicesFlat( idxType, &idx );
   const size_t numIdx = indicies.size();

   // Restore the lists; a tangent attribute keeps one element per own vertex.
   verts.swap( keptVerts );
   indicies.swap( keptIdx );
   colors.swap( keptColors );
   for( size_t s = 0; s < texCoords.size(); ++s )
      texCoords[s].first.swap( keptCoords[s] );
   for( size_t a = 0; a < attributes.size(); ++a )
   {
      if( a == tangentAttr )
         attributes[a].getElements().resize( origVerts );
      else
         attributes[a].getElements().swap( keptAttrs[a] );
   }

   void* normalVtx = nullptr;
   void* normalIdx = nullptr;
   GLenum normalIdxType = GL_UNSIGNED_BYTE;
   // Uses numVerts, the duplicated count, because normal lines are read from the vertex array, not
   // from the restored lists.
   populateIndicesNormal( normalIdxType, &normalIdx, numVerts );
   processNormalData( vtx, &normalVtx, numVerts );
   // Two line-end records per vertex record, hence 2 * numVerts.
   return buildRenderData( idx, vtx, numIdx, numVerts, idxType, normalIdx, normalVtx, 2 * numVerts, normalIdxType );
}

ModelMeshRenderData ModelMeshRenderDataGenerator::generateSmoothTriangles()
{
   // Vertices stay shared here; one record per input vertex.
   const size_t numVerts = verts.size();
   const bool makeTangents = useTangents && !texCoords.empty();
   const size_t tangentAttr = makeTangents ? resetTangentAttribute() : attributes.size();

   generateOffsets( mstSMOOTH );
   void* vtx = ModelMeshRenderData::allocArray( static_cast< size_t >( stride ) * numVerts );

   // Face normals (and tangents), then their averages over each group of
   // vertices at one position; every use of a face by a corner counts once.
   const size_t numTris = indicies.size() / 3;
   std::vector< Vector > faceNormals( numTris );
   std::vector< Vector > faceTangents( makeTangents ? numTris : 0 );
   for( size_t t = 0; t < numTris; ++t )
   {
      const uint32_t i0 = indicies[3 * t], i1 = indicies[3 * t + 1], i2 = indicies[3 * t + 2];
      const Vector &p0 = verts[i0], &p1 = verts[i1], &p2 = verts[i2];
      // The face normal is normalised, so every face weighs the same in the average whatever its
      // size.
      Vector e1 = p1 - p0;
      e1.normalize();
      Vector e2 = p2 - p0;
      e2.normalize();
      Vector n = e1.crossProduct( e2 );
      n.normalize();
      faceNormals[t] = n;
      if( makeTangents )
         faceTangents[t] =
            calculateTangentVectorSQPA( p0, p1, p2, firstSetCoord( i0 ), firstSetCoord( i1 ), firstSetCoord( i2 ) );
   }
   // Vertices at one position but with separate indices, such as those split along a texture seam,
   // get one averaged normal and therefore no shading seam.
   const VertexFaces vf( indicies, numVerts, numTris );
   const PositionGroups groups( verts, vf.count );
   const std::vector< Vector > normals = averageOverGroups( vf, groups, faceNormals );
   unsigned char* rec = static_cast< unsigned char* >( vtx );
   // Vertices no triangle uses are skipped and keep the zero normal of the zeroed array.
   for( size_t v = 0; v < numVerts; ++v )
      if( vf.count[v] != 0 )
         writeFloats( rec + v * stride + normalsOffset, &normals[v].x, 3 );

   if( makeTangents )
   {
      std::cout << "Generating tangents smooth\n";
      // Tangents are averaged over the same groups and added one per vertex, zero for vertices
      // without faces.
      for( const Vector& t : averageOverGroups( vf, groups, faceTangents ) )
         attributes[tangentAttr].addElement( t );
   }

   populateVertices( vtx );
   populateColors( vtx );
   populateTextures( vtx );
   populateAttributes( vtx );
   GLenum idxType = GL_UNSIGNED_BYTE;
   void* idx = nullptr;
   populateIndicesSmooth( idxType, &idx );

   void* normalVtx = nullptr;
   void* normalIdx = nullptr;
   GLenum normalIdxType = GL_UNSIGNED_BYTE;
   // Run after the populate calls because it reads the positions and normals just written.
   processNormalData( vtx, &normalVtx, numVerts );
   populateIndicesNormal( normalIdxType, &normalIdx, numVerts );
   return buildRenderData( idx, vtx, indicies.size(), numVerts, idxType, normalIdx, normalVtx, 2 * numVerts,
                           normalIdxType );
}

ModelMeshRenderData ModelMeshRenderDataGenerator::buildRenderData( void* idx, void* vtx, size_t idxCount,
                                                                   size_t vtxCount, GLenum idxType, void* normalIdx,
                                                                   void* normalVtx, size_t normalCount,
                                                                   GLenum normalIdxType )
{
   std::vector< GLSLAttributeType > types;
   std::map< std::string, uint32_t > names;
   // emplace keeps the first entry for a repeated name, so the first attribute with a given name
   // owns it in the map.
   for( size_t i = 0; i < attributes.size(); ++i )
   {
      types.push_back( attributes[i].getType() );
      names.emplace( attributes[i].getName(), static_cast< uint32_t >( i ) );
   }
   // The colour flag is just whether colours exist. The normal-line vertex and index counts are
   // equal because the line indices are the sequence 0..count-1.
   return ModelMeshRenderData( idx, vtx, static_cast< GLsizei >( idxCount ), static_cast< GLsizei >( vtxCount ),
                               idxType, stride, !colors.empty(), numColorChannels, vertsOffset, colorsOffset,
                               normalsOffset, texCoordsOffset, attributesOffset, types, names, normalIdx, normalVtx,
                               static_cast< GLsizei >( normalCount ), static_cast< GLsizei >( normalCount ),
                               normalIdxType, GL_LINES );
}

// Order in a record: position at 0 (12 bytes), normal at 12 when shaded, then each texture set,
// then each attribute, and colour last. Example: smooth, one 2D set, one vec3 attribute, RGBA
// gives texture at 24, attribute at 32, colour at 44 and stride 48.
void ModelMeshRenderDataGenerator::generateOffsets( MESH_SHADING_TYPE shadingType )
{
   vertsOffset = 0;
   normalsOffset = 0;
   colorsOffset = 0;
   texCoordsOffset.clear();
   attributesOffset.clear();
   uint32_t next = 12;
   if( shadingType != mstNONE )
   {
      normalsOffset = 12;
      next += 12;
   }
   for( const auto& set : texCoords )
   {
      texCoordsOffset.push_back( next );
      next += getOffsetFromTextureType( set.second );
   }
   for( const auto& a : attributes )
   {
      attributesOffset.push_back( next );
      next += getOffsetFromAttributeType( a.getType() );
   }
   if( !colors.empty() )
   {
      colorsOffset = next;
      // For any other channel count colorsOffset is still set but no bytes are reserved, and
      // populateColors writes nothing.
      if( numColorChannels == GL_RGB )
         next += 3;
      else if( numColorChannels == GL_RGBA )
         next += 4;
      else
         std::cout << "Error: improper color channel selection\n"
                   << "Bad things will happen.\n";
   }
   stride = static_cast< int32_t >( next );
}

uint32_t ModelMeshRenderDataGenerator::getOffsetFromTextureType( GLenum textureType )
{
   // Four bytes per float component; an unsupported target adds 0 bytes to the record.
   switch( textureType )
   {
      case GL_TEXTURE_1D: return 4;
      case GL_TEXTURE_2D: return 8;
      case GL_TEXTURE_3D: return 12;
      default: std::cout << "Attempting to get offset for unsupported texture dimensionality\n"; return 0;
   }
}

uint32_t ModelMeshRenderDataGenerator::getOffsetFromAttributeType( GLSLAttributeType type )
{
   // Floats and ints take 4 bytes per component, bools 1, and matrices n×n floats; unknown types
   // add 0 bytes.
   switch( type )
   {
      case atFLOAT: return 4;
      case atBOOL: return 1;
      case atINT: return 4;
      case atVEC2: return 8;
      case atVEC3: return 12;
      case atVEC4: return 16;
      case atBVEC2: return 2;
      case atBVEC3: return 3;
      case atBVEC4: return 4;
      case atIVEC2: return 8;
      case atIVEC3: return 12;
      case atIVEC4: return 16;
      case atMAT2: return 16;
      case atMAT3: return 36;
      case atMAT4: return 64;
      default: std::cout << "No size avaialable for type " << static_cast< uint32_t >( type ) << "\n"; return 0;
   }
}

void ModelMeshRenderDataGenerator::populateVertices( void* x )
{
   // The array must hold stride bytes for each vertex in verts.
   unsigned char* rec = static_cast< unsigned char* >( x );
   for( size_t k = 0; k < verts.size(); ++k )
      writeFloats( rec + k * stride + vertsOffset, &verts[k].x, 3 );
}

void ModelMeshRenderDataGenerator::populateColors( void* x )
{
   if( numColorChannels != GL_RGB && numColorChannels != GL_RGBA )
      return;
   unsigned char* rec = static_cast< unsigned char* >( x );
   // Only records covered by both lists are written; the rest keep zero colour. The alpha byte is
   // written only for RGBA.
   const size_t n = std::min( colors.size(), verts.size() );
   for( size_t k = 0; k < n; ++k )
   {
      unsigned char* c = rec + k * stride + colorsOffset;
      c[0] = colors[k].r;
      c[1] = colors[k].g;
      c[2] = colors[k].b;
      if( numColorChannels == GL_RGBA )
         c[3] = colors[k].a;
   }
}

void ModelMeshRenderDataGenerator::populateTextures( void* x )
{
   unsigned char* rec = static_cast< unsigned char* >( x );
   for( size_t i = 0; i < texCoords.size() && i < texCoordsOffset.size(); ++i )
   {
      const GLuint target = texCoords[i].second;
      // Copies the first comps floats of each coordinate, starting at u; an unknown target gives 0
      // and skips the set.
      size_t comps = 0;
      if( target == GL_TEXTURE_1D )
         comps = 1;
      else if( target == GL_TEXTURE_2D )
         comps = 2;
      else if( target == GL_TEXTURE_3D )
         comps = 3;
      const auto& set = texCoords[i].first;
      const size_t n = std::min( set.size(), verts.size() );
      for( size_t k = 0; k < n && comps > 0; ++k )
         writeFloats( rec + k * stride + texCoordsOffset[i], &set[k].u, comps );
   }
}

void ModelMeshRenderDataGenerator::populateAttributes( void* x )
{
   unsigned char* rec = static_cast< unsigned char* >( x );
   for( size_t i = 0; i < attributes.size() && i < attributesOffset.size(); ++i )
   {
      const auto& el = attributes[i].getElements();
      // Never more records than the array holds, whatever the attribute's length.
      const size_t n = std::min( el.size(), verts.size() );
      for( size_t k = 0; k < n; ++k )
      {
         // Only vec3 elements are written; any other type prints the warning once per record and
         // leaves zeros.
         if( attributes[i].getType() != atVEC3 )
         {
            std::cout << "Warning: Everything except atVEC3 is unimplemented!\n";
            continue;
         }
         // Null elements, such as those for copies whose source had none, leave the field zero.
         if( el[k] )
            writeFloats( rec + k * stride + attributesOffset[i], static_cast< const float* >( el[k].get() ), 3 );
      }
   }
}

void ModelMeshRenderDataGenerator::populateIndicesSmooth( GLenum& idxMemType, void** x )
{
   // An empty list leaves maxIndex 0 and selects GL_UNSIGNED_BYTE with a zero-byte array; an
   // oversized one gives GL_OUT_OF_MEMORY and a null array.
   uint32_t maxIndex = 0;
   for( uint32_t i : indicies )
      maxIndex = std::max( maxIndex, i );
   idxMemType = chooseIndexType( indicies.size(), maxIndex );
   *x = indexArrayOf( indicies, idxMemType );
}

void ModelMeshRenderDataGenerator::populateIndicesFlat( GLenum& idxMemType, void** x )
{
   populateIndicesSmooth( idxMemType, x );
}

void ModelMeshRenderDataGenerator::populateIndicesNormal( GLenum& idxMemType, void** x, size_t vertsSize )
{
   // The line records are stored in order, so their indices are 0..2n-1. For example, 200 vertices
   // give 400 entries with a largest index of 399, which needs GL_UNSIGNED_SHORT.
   const size_t n = 2 * vertsSize;
   idxMemType = chooseIndexType( n, n > 0 ? n - 1 : 0 );
   switch( idxMemType )
   {
      case GL_UNSIGNED_BYTE: *x = makeSequenceArray< uint8_t >( n ); break;
      case GL_UNSIGNED_SHORT: *x = makeSequenceArray< uint16_t >( n ); break;
      case GL_UNSIGNED_INT: *x = makeSequenceArray< uint32_t >( n ); break;
      default: *x = nullptr; break;
   }
}

void ModelMeshRenderDataGenerator::processNormalData( void* x, void** y, size_t vertsSize )
{
   const unsigned char* rec = static_cast< const unsigned char* >( x );
   // 32-byte line records: base position (12), colour (4), tip position (12), colour (4). This
   // matches the 16-byte stride and colour offset 12 that ModelMeshRenderData defaults to.
   unsigned char* lines = static_cast< unsigned char* >( ModelMeshRenderData::allocArray( 32 * vertsSize ) );
   for( size_t k = 0; k < vertsSize; ++k )
   {
      const Vector p = readVector( rec + k * stride + vertsOffset );
      // The tip is the position plus the stored normal, so each line is as long as that normal;
      // recalcNormals can rescale it later.
      const Vector tip = p + readVector( rec + k * stride + normalsOffset );
      unsigned char* a = lines + 32 * k;
      writeFloats( a, &p.x, 3 );
      std::memcpy( a + 12, NORMAL_LINE_COLOR, 4 );
      writeFloats( a + 16, &tip.x, 3 );
      std::memcpy( a + 28, NORMAL_LINE_COLOR, 4 );
   }
   *y = lines;
}

Vector ModelMeshRenderDataGenerator::calculateTangentVector( const Vector& v1, const Vector& v2, const Vector& st1,
                                                             const Vector& st2 )
{
   // A zero denominator makes coef infinite; the resulting non-finite vector falls back to an edge
   // direction.
   const float coef = 1.0f / ( st1.x * st2.y + st1.y * st2.x );
   Vector t = ( v1 * st2.y - v2 * st1.y ) * coef;
   t.normalize();
   return isFinite( t ) ? t : fallbackTangent( v1, v2 );
}

Vector ModelMeshRenderDataGenerator::calculateTangentVectorSQPA( const Vector& p0, const Vector& p1,
                                                                 const Vector& p2, const Vector& t0,
                                                                 const Vector& t1, const Vector& t2 )
{
   // Solves for the direction of increasing u in the face plane. Example: p0 (0,0,0), p1 (1,0,0),
   // p2 (0,1,0) with coordinates (0,0), (1,0), (0,1) gives num (-1,0,0), den -1, and tangent
   // (1,0,0).
   const Vector num = ( p2 - p0 ) * ( t1.y - t0.y ) - ( p1 - p0 ) * ( t2.y - t0.y );
   const float den = ( t1.y - t0.y ) * ( t2.x - t0.x ) - ( t2.y - t0.y ) * ( t1.x - t0.x );
   // A zero denominator means the triangle's coordinates are degenerate, so the first usable edge
   // is used instead.
   if( den == 0.0f )
      return fallbackTangent( p1 - p0, p2 - p0 );
   Vector t = num / den;
   t.normalize();
   return isFinite( t ) ? t : fallbackTangent( p1 - p0, p2 - p0 );
}

Vector ModelMeshRenderDataGenerator::calcTangentVector( const Vector& p0, const Vector& p1, const Vector& p2,
                                                        const Vector& t0, const Vector& t1, const Vector& t2,
                                                        const Vector& )
{
   // Edges and coordinate differences are normalised first, so the 0.001 threshold applies to unit
   // differences; a near-zero determinant gives +X. The last parameter is not used.
   Vector e1 = p1 - p0, e2 = p2 - p0, d1 = t1 - t0, d2 = t2 - t0;
   e1.normalize();
   e2.normalize();
   d1.normalize();
   d2.normalize();
   const float det = d1.x * d2.y - d2.x * d1.y;
   if( std::fabs( det ) < 0.001f )
      return Vector( 1, 0, 0 );
   Vector t = ( e1 * d2.y - e2 * d1.y ) / det;
   t.normalize();
   return isFinite( t ) ? t : fallbackTangent( e1, e2 );
}

std::string ModelMeshRenderDataGenerator::toString() const
{
   std::stringstream ss;
   ss << "Stride: " << stride << "\n";
   ss << "Vert Offset: " << vertsOffset << "\n";
   ss << "Color Offset: " << colorsOffset << "\n";
   ss << "Color Channels: " << numColorChannels << "\n";
   ss << "Normals Offset: " << normalsOffset << "\n";
   ss << "Texture Offsets: " << texCoordsOffset.size() << "\n";
   for( uint32_t o : texCoordsOffset )
      ss << o << "\n";
   ss << "Attribute Offsets: " << attributesOffset.size() << "\n";
   for( uint32_t o : attributesOffset )
      ss << o << "\n";
   // Each entry is printed with the current position of its key vertex, or "(none)" when the key
   // is beyond verts.
   for( const auto& [key, orig] : vertIdxToOrigVertIdx )
   {
      ss << "vertIdxToOrigVertIdx[" << key << "] = (" << orig.first << ", " << orig.second << ") -> ";
      ss << ( key < verts.size() ? verts[key].toString() : std::string( "(none)" ) ) << "\n";
   }
   return ss.str();
}

} // namespace Nyra
