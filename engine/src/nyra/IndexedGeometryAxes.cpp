/*
 * Builds the axes as six vertices, one origin and one tip per axis, drawn as three GL_LINES
 * segments with per-vertex colours.
 */
#include "IndexedGeometryAxes.h"

namespace Nyra
{

IndexedGeometryAxes* IndexedGeometryAxes::New( float size )
{
   return New( Vector( size, size, size ) );
}

IndexedGeometryAxes* IndexedGeometryAxes::New( const Vector& lengths )
{
   auto* a = new IndexedGeometryAxes( lengths );
   a->init();
   return a;
}

IndexedGeometryAxes::IndexedGeometryAxes( const Vector& lengths )
   : IndexedGeometry( false, false, true ), lengths( lengths )
{
   renderType = GL_LINES;
}

void IndexedGeometryAxes::createVertices()
{
   vertexCount = 6;
   // The array is zero-filled, so vertices 3..5 sit at the origin; slots 0, 4 and 8 put the X, Y
   // and Z tips on vertices 0, 1 and 2.
   vertices = new GLfloat[18]();
   vertices[0] = lengths.x;
   vertices[4] = lengths.y;
   vertices[8] = lengths.z;
}

void IndexedGeometryAxes::createIndices()
{
   allocIndices( GL_UNSIGNED_SHORT, 6 );
   // Pairs each origin with its tip: 3-0 is X, 4-1 is Y and 5-2 is Z.
   const unsigned int idx[6] = { 3, 0, 4, 1, 5, 2 };
   for( GLsizei i = 0; i < 6; ++i )
      setIndex( i, idx[i] );
}

void IndexedGeometryAxes::createColors()
{
   colors = new GLubyte[24];
   const GLubyte rgb[3][4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
   for( int v = 0; v < 6; ++v )
      for( int c = 0; c < 4; ++c )
         colors[4 * v + c] = rgb[v % 3][c];
}

} // namespace Nyra
