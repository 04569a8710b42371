/*
 * Builds a rectangle centred at the origin in the XY, XZ or YZ plane: four corners, two triangles,
 * one normal per corner along the plane's axis, a flat colour and texture coordinates spread
 * around 0.5. New refuses bad orientations, then constructs and runs init. The create operations
 * allocate the arrays, and the assign operations fill them; the size and scale setters call the
 * assign operations again, and these re-send the new values. Widths are stored halved, so each
 * corner sits at plus or minus the half width times the size scale.
 */
#include "IndexedGeometryQuad.h"
#include <iostream>
#include "NyraUtil_string.h"

namespace Nyra
{

std::ostream& operator<<( std::ostream& out, const QuadOrientation& o )
{
   switch( o )
   {
      case QuadOrientation::qoXY: return out << "QuadOrientation::qoXY";
      case QuadOrientation::qoXZ: return out << "QuadOrientation::qoXZ";
      case QuadOrientation::qoYZ: return out << "QuadOrientation::qoYZ";
      case QuadOrientation::qoMAX_TYPES: return out << "QuadOrientation::qoMAX_TYPES";
   }
   // Values past qoMAX_TYPES fall through the switch to this error text.
   return out << "QuadOrientation::  ERROR type not found for " << static_cast< char >( o ) << ", "
              << NYRA_FILE_LINE_STR << "\n";
}

IndexedGeometryQuad* IndexedGeometryQuad::New( QuadOrientation orientation, float xDim, float yDim,
                                               const Vector& color, bool useTextureCoords, bool useNormals,
                                               bool useColors )
{
   // qoMAX_TYPES and anything above it are refused, and no object is made.
   if( orientation >= QuadOrientation::qoMAX_TYPES )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": IndexedGeometryQuad needs the orientation qoXY, qoXZ or qoYZ, "
                << "not " << static_cast< int >( orientation ) << "; no quad made...\n";
      return nullptr;
   }
   auto* q = new IndexedGeometryQuad( orientation, xDim, yDim, color, useTextureCoords, useNormals, useColors );
   q->init();
   return q;
}

// Stored as halves: xDim 4 and yDim 2 become 2 and 1, so corners lie at x = ±2, y = ±1.
IndexedGeometryQuad::IndexedGeometryQuad( QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                                          bool useTextureCoords, bool useNormals, bool useColors )
   : IndexedGeometry( useTextureCoords, useNormals, useColors ), orientation( orientation ), xDim( xDim / 2 ),
     yDim( yDim / 2 ), color( color )
{
}

void IndexedGeometryQuad::resize( float newXDim, float newYDim )
{
   xDim = newXDim / 2;
   yDim = newYDim / 2;
   // Only the corners change; texture coordinates stay as they are.
   assignVertices();
}

void IndexedGeometryQuad::setXYDim( Vector v )
{
   xDim = v.x / 2;
   yDim = v.y / 2;
   assignVertices();
}

void IndexedGeometryQuad::setScaleOfSize( Vector s )
{
   sizeScale = s;
   // The scale multiplies the half extents: sizeScale (2, 1, 1) on half width 2 puts the corners
   // at ±4.
   assignVertices();
}

void IndexedGeometryQuad::setScaleOfTexture( Vector s )
{
   textureScale = s;
   assignTexture();
}

void IndexedGeometryQuad::setScaleOfBothSizeAndTexture( Vector s )
{
   sizeScale = s;
   textureScale = s;
   assignVertices();
   assignTexture();
}

void IndexedGeometryQuad::createVertices()
{
   // Deleting first lets createVertices run again without keeping the old array.
   delete[] vertices;
   vertexCount = 4;
   // Zero-filled, so corners stay at the origin when orientation matches no plane.
   vertices = new GLfloat[12]();
   assignVertices();
}

void IndexedGeometryQuad::assignVertices()
{
   const float a = sizeScale.x * xDim;
   const float b = sizeScale.y * yDim;
   // Corners counter-clockwise from (-a, -b) in the quad's own plane.
   const float u[4] = { -a, -a, a, a };
   const float v[4] = { -b, b, b, -b };
   for( int i = 0; i < 4; ++i )
   {
      GLfloat* p = vertices + 3 * i;
      switch( orientation )
      {
         // Each plane puts u and v on its two axes and zeroes the third; qoXZ puts v on z.
         case QuadOrientation::qoXY: p[0] = u[i], p[1] = v[i], p[2] = 0; break;
         case QuadOrientation::qoXZ: p[0] = u[i], p[1] = 0, p[2] = v[i]; break;
         case QuadOrientation::qoYZ: p[0] = 0, p[1] = u[i], p[2] = v[i]; break;
         default: break;
      }
   }
   updateVertexBuffer();
}

void IndexedGeometryQuad::createIndices()
{
   allocIndices( GL_UNSIGNED_SHORT, 6 );
   // Corners 0 (-a,-b), 1 (-a,b), 2 (a,b) and 3 (a,-b) form triangles 2,1,0 and 0,3,2, which share
   // the diagonal 0–2 and wind the same way.
   const unsigned int idx[6] = { 2, 1, 0, 0, 3, 2 };
   for( GLsizei i = 0; i < 6; ++i )
      setIndex( i, idx[i] );
}

void IndexedGeometryQuad::createNormals()
{
   delete[] normals;
   normals = new GLfloat[12]();
   // Normal axis: z for qoXY, y for qoXZ, x otherwise; every corner gets +1 on it.
   const int axis = orientation == QuadOrientation::qoXY ? 2 : orientation == QuadOrientation::qoXZ ? 1 : 0;
   for( int i = 0; i < 4; ++i )
      normals[3 * i + axis] = 1;
}

void IndexedGeometryQuad::createColors()
{
   delete[] colors;
   colors = new GLubyte[16];
   // Channels are scaled and truncated: 0.5 gives 127. Alpha is always 255.
   const GLubyte rgba[4] = { static_cast< GLubyte >( static_cast< int >( 255 * color.x ) ),
                             static_cast< GLubyte >( static_cast< int >( 255 * color.y ) ),
                             static_cast< GLubyte >( static_cast< int >( 255 * color.z ) ), 255 };
   for( int i = 0; i < 16; ++i )
      colors[i] = rgba[i % 4];
}

void IndexedGeometryQuad::createTextureCoords()
{
   delete[] textureCoords;
   textureCoords = new GLfloat[8]();
   assignTexture();
}

void IndexedGeometryQuad::assignTexture()
{
   if( !useTextureCoords || textureCoords == nullptr )
      return;
   // The coordinates span the scale around 0.5: scale 1 gives 0 .. 1, scale 0.5 gives 0.25 ..
   // 0.75.
   const float x0 = 0.5f - textureScale.x / 2, x1 = 0.5f + textureScale.x / 2;
   const float y0 = 0.5f - textureScale.y / 2, y1 = 0.5f + textureScale.y / 2;
   // Same corner order as assignVertices, so corner 0 (-a,-b) gets (x0, y0).
   const float uv[8] = { x0, y0, x0, y1, x1, y1, x1, y0 };
   for( int i = 0; i < 8; ++i )
      textureCoords[i] = uv[i];
   updateTextureCoordBuffer();
}

} // namespace Nyra
