/*
 * Builds a latitude-longitude sphere around the Z axis as one triangle strip. createVertices lays
 * out numRows + 1 rows of numCols + 1 vertices, vertex r * (numCols + 1) + c. createNormals
 * normalizes those positions, so it must follow createVertices. createIndices zigzags between each
 * pair of rows and joins neighbouring rows with repeated indices.
 */
#include "IndexedGeometrySphereTriStrip.h"
#include <iostream>
#include "NyraConstants.h"
#include "NyraUtil_string.h"

namespace Nyra
{

IndexedGeometrySphereTriStrip* IndexedGeometrySphereTriStrip::New( float radius, unsigned int numCols,
                                                                   unsigned int numRows, bool useNormals,
                                                                   bool useTextures )
{
   // Zero columns or rows would divide by zero in colStep and rowStep.
   if( numCols < 1 || numRows < 1 )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR
                << ": IndexedGeometrySphereTriStrip needs at least 1 column and 1 row, got " << numCols
                << " columns and " << numRows << " rows; no sphere made...\n";
      return nullptr;
   }
   auto* s = new IndexedGeometrySphereTriStrip( radius, numCols, numRows, useNormals, useTextures );
   s->init();
   return s;
}

IndexedGeometrySphereTriStrip::IndexedGeometrySphereTriStrip( float radius, unsigned int numCols,
                                                              unsigned int numRows, bool useNormals,
                                                              bool useTextures )
   : IndexedGeometry( useTextures, useNormals, false ), radius( radius ), numCols( numCols ), numRows( numRows )
{
   // Set here so every draw of this geometry uses the strip order that createIndices writes.
   renderType = GL_TRIANGLE_STRIP;
}

void IndexedGeometrySphereTriStrip::createVertices()
{
   const unsigned int vCols = numCols + 1, vRows = numRows + 1;
   vertexCount = static_cast< GLsizei >( vCols * vRows );
   vertices = new GLfloat[3 * static_cast< size_t >( vertexCount )];
   auto put = [this, vCols]( unsigned int r, unsigned int c, const Vector& p ) {
      GLfloat* v = vertices + 3 * ( static_cast< size_t >( r ) * vCols + c );
      v[0] = p.x;
      v[1] = p.y;
      v[2] = p.z;
   };
   const Vector north( 0, 0, radius );
   for( unsigned int c = 0; c < vCols; ++c )
   {
      // Every vertex of the first and last rows sits on a pole, repeated numCols + 1 times so all
      // rows have one width.
      put( 0, c, north );
      put( numRows, c, -north );
   }
   const float colStep = 360.0f / static_cast< float >( numCols );
   const float rowStep = 180.0f / static_cast< float >( numRows );
   for( unsigned int r = 1; r < numRows; ++r )
   {
      // r * rowStep lies strictly between 0 and 180 degrees. At 90 the Y rotation is by zero, so
      // after x is negated the ring point is (-radius, 0, 0), on the equator; with numRows = 2,
      // row 1 is that ring.
      Vector v = Vector( radius, 0, 0 ).rotate( Vector( 0, 1, 0 ),
                                                -( 90.0f - static_cast< float >( r ) * rowStep ) * DEGtoRAD );
      v.x = -v.x;
      for( unsigned int c = 0; c < vCols; ++c )
         put( r, c, v.rotate( Vector( 0, 0, 1 ), static_cast< float >( c ) * colStep * DEGtoRAD ) );
   }
}

void IndexedGeometrySphereTriStrip::createNormals()
{
   normals = new GLfloat[3 * static_cast< size_t >( vertexCount )];
   for( GLsizei i = 0; i < vertexCount; ++i )
   {
      // Each position lies at distance radius from the origin, so its direction is its normal.
      const Vector n = Vector( vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2] ).normalizeMe();
      normals[3 * i] = n.x;
      normals[3 * i + 1] = n.y;
      normals[3 * i + 2] = n.z;
   }
}

void IndexedGeometrySphereTriStrip::createTextureCoords()
{
   const unsigned int vCols = numCols + 1;
   textureCoords = new GLfloat[2 * static_cast< size_t >( vertexCount )];
   for( unsigned int r = 0; r <= numRows; ++r )
      for( unsigned int c = 0; c < vCols; ++c )
      {
         GLfloat* t = textureCoords + 2 * ( static_cast< size_t >( r ) * vCols + c );
         t[0] = static_cast< float >( c ) / static_cast< float >( numCols );
         // v is 1 on the north row and 0 on the south row; u goes from 0 to 1 across the columns.
         t[1] = 1.0f - static_cast< float >( r ) / static_cast< float >( numRows );
      }
}

void IndexedGeometrySphereTriStrip::createIndices()
{
   const unsigned int vCols = numCols + 1;
   // Each of numRows rows gives 2 * (numCols + 1) indices and each of the numRows - 1 joins gives
   // 2, for 2 * ((numCols + 2) * numRows - 1) in all. With 4 columns and 2 rows: 10 + 2 + 10 = 22.
   allocIndices( GL_UNSIGNED_INT, static_cast< GLsizei >( 2 * ( ( numCols + 2 ) * numRows - 1 ) ) );
   GLsizei i = 0;
   for( unsigned int r = 0; r < numRows; ++r )
   {
      const unsigned int a = vCols * r, b = vCols * ( r + 1 );
      for( unsigned int c = 0; c <= numCols; ++c )
      {
         setIndex( i++, a + c );
         setIndex( i++, b + c );
      }
      if( r + 1 < numRows )
      {
         // Degenerate triangles join this row's last vertex to the next row's first.
         setIndex( i++, b + numCols );
         // With the b that opens the next row, b + numCols and b each appear twice in succession,
         // so the joining triangles have zero area.
         setIndex( i++, b );
      }
   }
}

} // namespace Nyra
