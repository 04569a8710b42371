/*
 * Builds a latitude-longitude sphere as separate triangles. New checks the counts, and the create
 * methods fill vertex, normal, texture-coordinate and index arrays for a grid stored ring after
 * ring, vertex r * stacks + s. Positions and normals both come from unitPoint, so each normal is
 * its position divided by radius. createNormals and createTextureCoords size their arrays from
 * vertexCount, so createVertices must run before them.
 */
#include "IndexedGeometrySphere.h"
#include <cmath>
#include <iostream>
#include "NyraConstants.h"
#include "NyraUtil_string.h"

namespace Nyra
{

IndexedGeometrySphere* IndexedGeometrySphere::New( float radius, unsigned int slices, unsigned int stacks,
                                                   bool useNormals, bool useTextures )
{
   // Below 2, the divisions by slices - 1 and stacks - 1 in unitPoint and createTextureCoords
   // would be by zero.
   if( slices < 2 || stacks < 2 )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": IndexedGeometrySphere needs at least 2 slices and 2 stacks, got "
                << slices << " slices and " << stacks << " stacks; no sphere made...\n";
      return nullptr;
   }
   auto* s = new IndexedGeometrySphere( radius, slices, stacks, useNormals, useTextures );
   s->init();
   return s;
}

// The base takes textures before normals, the reverse of this constructor's order.
IndexedGeometrySphere::IndexedGeometrySphere( float radius, unsigned int slices, unsigned int stacks,
                                              bool useNormals, bool useTextures )
   : IndexedGeometry( useTextures, useNormals, false ), radius( radius ), slices( slices ), stacks( stacks )
{
}

void IndexedGeometrySphere::unitPoint( unsigned int r, unsigned int s, float out[3] ) const
{
   // Angles in single precision, sines and cosines in double.
   const float R = 1.0f / static_cast< float >( slices - 1 );
   const float S = 1.0f / static_cast< float >( stacks - 1 );
   // phi runs from 0 at ring 0 to PI at the last ring, and y = sin(phi - PI/2) = -cos(phi) goes
   // from -1 to 1. theta runs from 0 to 2 PI, so position stacks - 1 lands on position 0's point.
   // With slices = 3, ring 1 has phi = PI/2, so y = 0: the equator.
   const float phi = static_cast< float >( r ) * PI * R;
   const float theta = static_cast< float >( s ) * ( PI + PI ) * S;
   const double sinPhi = std::sin( static_cast< double >( phi ) );
   out[0] = static_cast< float >( sinPhi * std::cos( static_cast< double >( theta ) ) );
   out[1] = static_cast< float >( std::sin( static_cast< double >( phi - PI / 2 ) ) );
   out[2] = static_cast< float >( sinPhi * std::sin( static_cast< double >( theta ) ) );
}

void IndexedGeometrySphere::createVertices()
{
   vertexCount = static_cast< GLsizei >( slices * stacks );
   vertices = new GLfloat[3 * static_cast< size_t >( vertexCount )];
   GLfloat* p = vertices;
   for( unsigned int r = 0; r < slices; ++r )
      for( unsigned int s = 0; s < stacks; ++s, p += 3 )
      {
         float u[3];
         unitPoint( r, s, u );
         p[0] = radius * u[0];
         p[1] = radius * u[1];
         p[2] = radius * u[2];
      }
}

void IndexedGeometrySphere::createNormals()
{
   normals = new GLfloat[3 * static_cast< size_t >( vertexCount )];
   GLfloat* n = normals;
   for( unsigned int r = 0; r < slices; ++r )
      for( unsigned int s = 0; s < stacks; ++s, n += 3 )
         unitPoint( r, s, n );
}

void IndexedGeometrySphere::createTextureCoords()
{
   const float R = 1.0f / static_cast< float >( slices - 1 );
   const float S = 1.0f / static_cast< float >( stacks - 1 );
   textureCoords = new GLfloat[2 * static_cast< size_t >( vertexCount )];
   GLfloat* t = textureCoords;
   for( unsigned int r = 0; r < slices; ++r )
      for( unsigned int s = 0; s < stacks; ++s, t += 2 )
      {
         // u runs from 0 down to -1 around a ring, and v from 0 at the south pole to 1 at the
         // north.
         t[0] = -static_cast< float >( s ) * S;
         t[1] = static_cast< float >( r ) * R;
      }
}

void IndexedGeometrySphere::createIndices()
{
   // One quad of 6 indices for each vertex of rings 0 to slices - 2 except the last: 6 * (stacks *
   // (slices - 1) - 1). With slices 2 and stacks 3 that gives 12, quads at g = 0 and 1.
   allocIndices( GL_UNSIGNED_INT, static_cast< GLsizei >( stacks * ( 6 * slices - 6 ) - 6 ) );
   for( unsigned int j = 0; j + 1 < slices; ++j )
      for( unsigned int k = 0; k < stacks; ++k )
      {
         const unsigned int g = j * stacks + k;
         const unsigned int d = g + stacks; // the same column one ring up
         // Only true at j = slices - 2, k = stacks - 1, where d + 1 would be one past the last
         // vertex; that skipped quad is the 6 the count above leaves out.
         if( d + 1 >= static_cast< unsigned int >( vertexCount ) )
            break;
         // At k = stacks - 1, g + 1 and d are the first and last vertex of one ring, which share a
         // point, so both triangles have zero area.
         const unsigned int quad[6] = { d, d + 1, g + 1, d, g + 1, g };
         for( int q = 0; q < 6; ++q )
            setIndex( static_cast< GLsizei >( 6 * g + q ), quad[q] );
      }
}

} // namespace Nyra
