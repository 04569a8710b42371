/*
 * Builds an axis-aligned box centred at the origin from six faces of four corners each, so each
 * face has its own vertices, normal and texture coordinates. The face table holds each face's
 * outward normal and corner signs; createVertices scales the signs by the half size, and
 * createIndices, createNormals and createTextureCoords walk the faces in the same order. New
 * constructs and runs init, and colours are always off.
 */
#include "IndexedGeometryRectangularPrism.h"

namespace Nyra
{

namespace
{
// Per face: the outward normal and the signs of the four corners' half extents.
struct Face
{
   float n[3];
   float corner[4][3];
};
// Within each face, the corner order matches the index pattern 0,1,2 / 2,1,3 used by
// createIndices.
constexpr Face FACES[6] = {
   { { 1, 0, 0 }, { { 1, -1, -1 }, { 1, 1, -1 }, { 1, -1, 1 }, { 1, 1, 1 } } },
   { { -1, 0, 0 }, { { -1, 1, -1 }, { -1, -1, -1 }, { -1, 1, 1 }, { -1, -1, 1 } } },
   { { 0, 1, 0 }, { { 1, 1, -1 }, { -1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } } },
   { { 0, -1, 0 }, { { -1, -1, -1 }, { 1, -1, -1 }, { -1, -1, 1 }, { 1, -1, 1 } } },
   { { 0, 0, 1 }, { { -1, 1, 1 }, { -1, -1, 1 }, { 1, 1, 1 }, { 1, -1, 1 } } },
   { { 0, 0, -1 }, { { 1, 1, -1 }, { 1, -1, -1 }, { -1, 1, -1 }, { -1, -1, -1 } } },
};
} // namespace

IndexedGeometryRectangularPrism* IndexedGeometryRectangularPrism::New( const Vector& size, bool useNormals,
                                                                       bool useTextureCoords )
{
   auto* p = new IndexedGeometryRectangularPrism( size, useNormals, useTextureCoords );
   p->init();
   return p;
}

IndexedGeometryRectangularPrism::IndexedGeometryRectangularPrism( const Vector& size, bool useNormals,
                                                                  bool useTextureCoords )
   : IndexedGeometry( useTextureCoords, useNormals, false ), size( size / 2.0f )
{
}

void IndexedGeometryRectangularPrism::createVertices()
{
   vertexCount = 24;
   vertices = new GLfloat[72];
   // A size of (2, 4, 6) is stored as (1, 2, 3), so corner 0 of face 0 becomes (1, -2, -3).
   const float half[3] = { size.x, size.y, size.z };
   for( int f = 0; f < 6; ++f )
      for( int v = 0; v < 4; ++v )
         for( int a = 0; a < 3; ++a )
            vertices[12 * f + 3 * v + a] = FACES[f].corner[v][a] * half[a];
}

void IndexedGeometryRectangularPrism::createIndices()
{
   // The 24 vertices are numbered 0 .. 23, so one-byte indices suffice.
   allocIndices( GL_UNSIGNED_BYTE, 36 );
   for( unsigned int f = 0; f < 6; ++f )
   {
      // Two triangles per face; face 1 uses 4,5,6 and 6,5,7.
      const unsigned int q[6] = { 4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 2, 4 * f + 1, 4 * f + 3 };
      for( int i = 0; i < 6; ++i )
         setIndex( static_cast< GLsizei >( 6 * f + i ), q[i] );
   }
}

void IndexedGeometryRectangularPrism::createNormals()
{
   normals = new GLfloat[72];
   for( int f = 0; f < 6; ++f )
      for( int v = 0; v < 4; ++v )
         for( int a = 0; a < 3; ++a )
            normals[12 * f + 3 * v + a] = FACES[f].n[a];
}

void IndexedGeometryRectangularPrism::createTextureCoords()
{
   textureCoords = new GLfloat[48];
   // Every face maps its four corners to the unit square's corners in the same order.
   const float uv[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };
   for( int f = 0; f < 6; ++f )
      for( int i = 0; i < 8; ++i )
         textureCoords[8 * f + i] = uv[i];
}

} // namespace Nyra
