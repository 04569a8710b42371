/*
 * Builds a cylinder or cone in two stages. New validates the arguments, then build() fills
 * CPU-side vectors of positions, normals, texture coordinates and triangle indices. init() then
 * has the create* overrides copy those vectors into the base class's flat arrays. The vectors are
 * kept, so the composite getters return the same data that is drawn.
 */
#include "IndexedGeometryCylinder.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "NyraConstants.h"
#include "NyraUtil_string.h"

namespace Nyra
{

IndexedGeometryCylinder* IndexedGeometryCylinder::New( float topRadius, float bottomRadius, float length,
                                                       GLuint slices, GLuint stacks, bool useNormals,
                                                       bool useTextureCoords )
{
   // Written as !(x >= 0) so that NaN sizes are refused as well as negatives.
   if( slices < 3 || stacks < 1 || !( topRadius >= 0 ) || !( bottomRadius >= 0 ) || !( length >= 0 ) )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR
                << ": IndexedGeometryCylinder needs at least 3 slices, 1 stack and no negative size, got " << slices
                << " slices, " << stacks << " stacks, radii " << topRadius << " and " << bottomRadius << ", length "
                << length << "; no cylinder made...\n";
      return nullptr;
   }
   auto* c = new IndexedGeometryCylinder( topRadius, bottomRadius, length, slices, stacks, useNormals,
                                          useTextureCoords );
   // build must come before init because every create* step reads the vectors that build fills.
   c->build();
   c->init();
   return c;
}

IndexedGeometryCylinder::IndexedGeometryCylinder( float topRadius, float bottomRadius, float length, GLuint slices,
                                                  GLuint stacks, bool useNormals, bool useTextureCoords )
   : IndexedGeometry( useTextureCoords, useNormals, false ), topRadius( topRadius ), bottomRadius( bottomRadius ),
     length( length ), slices( slices ), stacks( stacks )
{
}

void IndexedGeometryCylinder::build()
{
   const float half = length / 2;
   // Outward side normal: the radius shrinks by (bottom - top) / length per unit of z.
   const float slope = length > 0 ? ( bottomRadius - topRadius ) / length : 0.0f;
   auto angle = [this]( GLuint k ) { return 2 * PI * static_cast< float >( k ) / static_cast< float >( slices ); };

   // Side: stacks + 1 rows of slices + 1 vertices, bottom row first.
   for( GLuint s = 0; s <= stacks; ++s )
   {
      const float t = static_cast< float >( s ) / static_cast< float >( stacks );
      const float r = bottomRadius + ( topRadius - bottomRadius ) * t;
      const float z = -half + length * t;
      for( GLuint k = 0; k <= slices; ++k )
      {
         // The last column uses angle 0 exactly rather than 2π, so the seam vertices match the
         // first column's positions while u reaches 1.
         const float a = k == slices ? 0.0f : angle( k );
         const float c = std::cos( a ), sn = std::sin( a );
         verts.emplace_back( r * c, r * sn, z );
         vertNormals.push_back( Vector( c, sn, slope ).normalizeMe() );
         texCoords.push_back( static_cast< float >( k ) / static_cast< float >( slices ) );
         texCoords.push_back( t );
      }
   }
   const GLuint row = slices + 1;
   for( GLuint s = 0; s < stacks; ++s )
      for( GLuint k = 0; k < slices; ++k )
      {
         // a and b are neighbours on row s; c and d are the same columns one row up. Example: 4
         // slices give row 5, so quad s=0, k=0 uses 0, 1, 5 and 6 as triangles 0-1-5 and 1-6-5.
         const unsigned int a = s * row + k, b = a + 1, c = a + row, d = c + 1;
         idx.insert( idx.end(), { a, b, c, b, d, c } );
      }

   // The discs: a centre and a rim of slices vertices; top faces +Z, bottom -Z.
   auto disc = [&]( float r, float z, float nz ) {
      // A zero-radius end is a cone tip that the side already closes, so no disc is added there.
      if( r <= 0 )
         return;
      const auto centre = static_cast< unsigned int >( verts.size() );
      verts.emplace_back( 0, 0, z );
      vertNormals.emplace_back( 0, 0, nz );
      texCoords.insert( texCoords.end(), { 0.5f, 0.5f } );
      for( GLuint k = 0; k < slices; ++k )
      {
         const float c = std::cos( angle( k ) ), sn = std::sin( angle( k ) );
         verts.emplace_back( r * c, r * sn, z );
         vertNormals.emplace_back( 0, 0, nz );
         texCoords.insert( texCoords.end(), { 0.5f + 0.5f * c, 0.5f + 0.5f * sn } );
      }
      for( GLuint k = 0; k < slices; ++k )
      {
         // The modulo wraps the last rim vertex back to the first, because the rim has no
         // duplicate seam vertex.
         const unsigned int p = centre + 1 + k, q = centre + 1 + ( k + 1 ) % slices;
         // The order is reversed on the bottom so that both discs wind counter-clockwise when seen
         // from outside.
         if( nz > 0 )
            idx.insert( idx.end(), { centre, p, q } );
         else
            idx.insert( idx.end(), { centre, q, p } );
      }
   };
   disc( bottomRadius, -half, -1 );
   disc( topRadius, half, 1 );
}

void IndexedGeometryCylinder::createVertices()
{
   vertexCount = static_cast< GLsizei >( verts.size() );
   vertices = new GLfloat[3 * verts.size()];
   for( size_t i = 0; i < verts.size(); ++i )
   {
      vertices[3 * i] = verts[i].x;
      vertices[3 * i + 1] = verts[i].y;
      vertices[3 * i + 2] = verts[i].z;
   }
}

void IndexedGeometryCylinder::createNormals()
{
   normals = new GLfloat[3 * vertNormals.size()];
   for( size_t i = 0; i < vertNormals.size(); ++i )
   {
      normals[3 * i] = vertNormals[i].x;
      normals[3 * i + 1] = vertNormals[i].y;
      normals[3 * i + 2] = vertNormals[i].z;
   }
}

void IndexedGeometryCylinder::createTextureCoords()
{
   textureCoords = new GLfloat[texCoords.size()];
   std::copy( texCoords.begin(), texCoords.end(), textureCoords );
}

void IndexedGeometryCylinder::createIndices()
{
   // Picks the narrowest index type that holds the largest vertex number. Example: 64 slices and 1
   // stack give 130 side vertices plus 2×65 disc vertices, 260 in all, so shorts are used.
   const GLenum type = verts.size() <= 255 ? GL_UNSIGNED_BYTE : verts.size() <= 65535 ? GL_UNSIGNED_SHORT
                                                                                      : GL_UNSIGNED_INT;
   allocIndices( type, static_cast< GLsizei >( idx.size() ) );
   for( size_t i = 0; i < idx.size(); ++i )
      setIndex( static_cast< GLsizei >( i ), idx[i] );
}

} // namespace Nyra
