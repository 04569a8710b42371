/*
 * Builds the sphere's vertex, normal, texture-coordinate and index arrays once, in the
 * constructor, and draws them straight from client memory with fixed-function calls. getDrawCount
 * turns portion into a leading number of indices. drawTriangles draws that many under its own
 * pushed matrix, so render and renderSelection differ only in the arrays and colour they set up
 * first.
 */
#include "MGLQuadStripSphere.h"
#include <algorithm>
#include <cmath>
#include "ManagerOpenGLState.h"

namespace Nyra
{

MGLQuadStripSphere::MGLQuadStripSphere( WO* parentWO, float radius, int row, int col, const std::string& texture,
                                        float portion )
   : MGL( parentWO ), radius( radius ), row( row ), column( col )
{
   setPortion( portion );
   build();
   addSkin( loadSkinTexture( texture ), 0 );
}

MGLQuadStripSphere::~MGLQuadStripSphere() = default;

void MGLQuadStripSphere::setPortion( float p )
{
   // NaN fails every comparison, so it is mapped to 0 before clamping; 1.5 becomes 1 and -0.2
   // becomes 0.
   portion = std::isnan( p ) ? 0.0f : std::clamp( p, 0.0f, 1.0f );
}

void MGLQuadStripSphere::build()
{
   // Too few steps leave every array empty, so getIndexCount and getDrawCount are 0.
   if( row < 2 || column < 1 )
      return;
   // Only rows 0 to h of the first angle are used. With row 20 and col 20, h is 10, which gives 11
   // circles of 20 points and 10 * 20 * 6 = 1200 indices.
   const size_t h = size_t( row / 2 ), col = size_t( column );
   const size_t points = ( h + 1 ) * ( col + 1 );
   vertices.assign( 3 * points, 0.0f );
   normals.assign( 3 * points, 0.0f );
   textureCoordinates.assign( 2 * points, 0.0f );
   const float pi = 3.14159265358979f;
   for( size_t i = 0; i <= h; ++i )
      for( size_t j = 0; j < col; ++j )
      {
         // theta climbs in steps of 2π / row, reaching π at i = h for an even row, while phi makes
         // a full turn over the column steps.
         const float theta = float( i ) * ( 2 * pi / float( row ) );
         const float phi = float( j ) * ( 2 * pi / float( column ) );
         const size_t e = i * col + j;
         // The unit direction doubles as the normal and, scaled by radius, is the point. At phi =
         // π/2 it is (0, 1, 0), so the poles lie on local ±Y.
         const float n[3] = { std::sin( theta ) * std::cos( phi ), std::sin( phi ), std::cos( theta ) * std::cos( phi ) };
         for( int k = 0; k < 3; ++k )
         {
            normals[3 * e + k] = n[k];
            vertices[3 * e + k] = radius * n[k];
         }
         // asin of a component in [-1, 1] lies in [-π/2, π/2], so each coordinate stays in [0, 1],
         // and a component of 0 maps to 0.5.
         textureCoordinates[2 * e] = 0.5f + std::asin( n[0] ) / pi;
         textureCoordinates[2 * e + 1] = 0.5f + std::asin( n[2] ) / pi;
      }

   // The largest index used is (h + 1) * col - 1, so 16 bits suffice up to 65536 points.
   const bool wide = ( h + 1 ) * col > 65536;
   const size_t count = h * col * 6;
   if( wide )
      indices32.resize( count );
   else
      indices.resize( count );
   for( size_t i = 0; i < h; ++i )
      for( size_t j = 0; j < col; ++j )
      {
         const size_t a = i * col + j, b = ( i + 1 ) * col + j;
         // (j + 1) % col wraps the last column back to the first, closing each band.
         const size_t c = ( i + 1 ) * col + ( j + 1 ) % col, d = i * col + ( j + 1 ) % col;
         // Triangles a-c-b and a-c-d share the diagonal a-c and cover the quad between circles i
         // and i + 1.
         const size_t quad[6] = { a, c, b, a, c, d };
         for( size_t k = 0; k < 6; ++k )
         {
            // Slots follow i * col + j, so the indices run band by band and a leading count fills
            // whole bands first.
            if( wide )
               indices32[6 * ( i * col + j ) + k] = uint32_t( quad[k] );
            else
               indices[6 * ( i * col + j ) + k] = uint16_t( quad[k] );
         }
      }
}

size_t MGLQuadStripSphere::getDrawCount() const
{
   if( row < 2 || column < 1 )
      return 0;
   // With row 20, col 20 and portion 0.5 this is 10 * 20 * 0.5 * 6 = 600 indices. Truncation can
   // stop between triangles, and GL_TRIANGLES skips an incomplete last one.
   const size_t n = size_t( int( float( ( row / 2 ) * column ) * portion * 6 ) );
   return std::min( n, getIndexCount() );
}

void MGLQuadStripSphere::drawTriangles()
{
   glPushMatrix();
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   // Turns local ±Y, where build put the poles, onto ±Z; the display matrix is not applied.
   glRotatef( 90, 1, 0, 0 );
   const GLsizei n = GLsizei( getDrawCount() );
   // An empty 32-bit list means build chose 16-bit indices.
   if( indices32.empty() )
      glDrawElements( GL_TRIANGLES, n, GL_UNSIGNED_SHORT, indices.data() );
   else
      glDrawElements( GL_TRIANGLES, n, GL_UNSIGNED_INT, indices32.data() );
   glPopMatrix();
}

void MGLQuadStripSphere::render( const Camera& )
{
   // Client arrays and the matrix stack are unavailable on a core profile, so nothing is drawn
   // there.
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || getDrawCount() == 0 )
      return;
   // Alpha blending is switched on and left on after the draw.
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   // Without a skin, no texture is bound and no texture coordinates are passed.
   const bool skinned = skinIndex < skins.size();
   if( skinned )
   {
      skins[skinIndex].bind( nullptr );
      glEnableClientState( GL_TEXTURE_COORD_ARRAY );
      glTexCoordPointer( 2, GL_FLOAT, 0, textureCoordinates.data() );
   }
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, vertices.data() );
   glEnableClientState( GL_NORMAL_ARRAY );
   glNormalPointer( GL_FLOAT, 0, normals.data() );
   // Resets the current colour, which an earlier renderSelection leaves at its pick colour.
   glColor4ub( 255, 255, 255, 255 );
   drawTriangles();
   // The normal array is switched off too: left on, later client-array draws would read this model's arrays.
   glDisableClientState( GL_VERTEX_ARRAY );
   glDisableClientState( GL_NORMAL_ARRAY );
   glDisableClientState( GL_TEXTURE_COORD_ARRAY );
   if( skinned )
      skins[skinIndex].unbind();
}

void MGLQuadStripSphere::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || getDrawCount() == 0 )
      return;
   // Only positions are sent and no texture or normals are set up here, so the triangles take the
   // flat pick colour.
   glColor4ub( red, green, blue, 255 );
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, vertices.data() );
   drawTriangles();
   glDisableClientState( GL_VERTEX_ARRAY );
}

} // namespace Nyra
