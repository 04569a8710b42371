#include "BoundingBox.h"
#include <cfloat>
#include <cmath>
#include <iostream>
#include <sstream>
#include "Camera.h"
#include "GLSLShaderDefaultBoundingBoxLinesGL32.h"
#include "IndexedGeometryRectangularPrism.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

namespace Nyra
{

BoundingBox::BoundingBox()
{
   initMemberData();
}

BoundingBox::BoundingBox( const BoundingBox& b )
{
   initMemberData();
   *this = b;
}

BoundingBox& BoundingBox::operator=( const BoundingBox& b )
{
   if( this == &b )
      return *this;
   deleteGLObjects();
   // GL names are not shared: this box builds its own at its next draw.
   OnFirstRender = true;
   vertexList = b.vertexList;
   indexList = b.indexList;
   min = b.min;
   max = b.max;
   return *this;
}

BoundingBox::BoundingBox( BoundingBox&& b ) noexcept
{
   *this = std::move( b );
}

BoundingBox& BoundingBox::operator=( BoundingBox&& b ) noexcept
{
   if( this == &b )
      return *this;
   deleteGLObjects();
   vao = b.vao;
   vertBO = b.vertBO;
   idxBO = b.idxBO;
   vertexList = std::move( b.vertexList );
   indexList = std::move( b.indexList );
   min = b.min;
   max = b.max;
   OnFirstRender = b.OnFirstRender;
   prism = std::move( b.prism );
   b.vao = b.vertBO = b.idxBO = 0;
   b.vertexList.clear();
   b.indexList.clear();
   b.min = b.max = Vector( 0, 0, 0 );
   b.OnFirstRender = false;
   return *this;
}

BoundingBox::~BoundingBox()
{
   deleteGLObjects();
}

void BoundingBox::deleteGLObjects()
{
   if( vao != 0 )
      glDeleteVertexArrays( 1, &vao );
   if( vertBO != 0 )
      glDeleteBuffers( 1, &vertBO );
   if( idxBO != 0 )
      glDeleteBuffers( 1, &idxBO );
   vao = vertBO = idxBO = 0;
}

void BoundingBox::initMemberData()
{
   min = Vector( FLT_MAX, FLT_MAX, FLT_MAX );
   max = Vector( -FLT_MAX, -FLT_MAX, -FLT_MAX );
   OnFirstRender = true;
   prism.reset();
}

void BoundingBox::updateBBox( const Vector* p )
{
   if( p != nullptr )
      updateBBox( *p );
}

void BoundingBox::updateBBox( const Vector& p )
{
   if( p.x < min.x )
      min.x = p.x;
   if( p.x > max.x )
      max.x = p.x;
   if( p.y < min.y )
      min.y = p.y;
   if( p.y > max.y )
      max.y = p.y;
   if( p.z < min.z )
      min.z = p.z;
   if( p.z > max.z )
      max.z = p.z;
   OnFirstRender = true;
}

void BoundingBox::updateBBox( const float* xyz, const size_t numVerts )
{
   for( size_t k = 0; k < numVerts; ++k )
      updateBBox( Vector( xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2] ) );
}

void BoundingBox::updateBBox( const std::vector< Vector >& pts )
{
   updateBBox( std::span< const Vector >( pts ) );
}

void BoundingBox::updateBBox( std::span< const Vector > verts )
{
   for( const Vector& p : verts )
      updateBBox( p );
}

void BoundingBox::updateBBox()
{
   OnFirstRender = true;
}

void BoundingBox::setBBoxExtrema( const std::vector< Vector >& pts )
{
   if( pts.empty() )
   {
      std::cout << NYRA_FILE_LINE_STR << ": WARNING: pts has size of zero -- not mutating BBox in any way...\n";
      return;
   }
   min = Vector( FLT_MAX, FLT_MAX, FLT_MAX );
   max = Vector( -FLT_MAX, -FLT_MAX, -FLT_MAX );
   updateBBox( pts );
}

void BoundingBox::setlxlylz( const Vector& v, Vector centerPoint )
{
   min = Vector( -v.x / 2, -v.y / 2, -v.z / 2 ) + centerPoint;
   max = Vector( v.x / 2, v.y / 2, v.z / 2 ) + centerPoint;
   OnFirstRender = true;
}

void BoundingBox::getBoundingBoxVerts( Vector* verts ) const
{
   const Vector l = getlxlylz() / 2.0f;
   const Vector c = ( max + min ) / 2.0f;
   for( int i = 0; i < 8; ++i )
   {
      const float sx = ( i & 4 ) ? -1.0f : 1.0f;
      const float sy = ( i & 2 ) ? -1.0f : 1.0f;
      const float sz = ( i & 1 ) ? -1.0f : 1.0f;
      verts[i] = c + Vector( sx * l.x, sy * l.y, sz * l.z );
   }
}

void BoundingBox::generateVerts()
{
   generateVertexArrayData();
   prism.reset( IndexedGeometryRectangularPrism::New( getlxlylz(), false, false ) );
}

void BoundingBox::generateVertexArrayData()
{
   const Vector l = getlxlylz();
   const float hx = std::fabs( l.x ) / 2, hy = std::fabs( l.y ) / 2, hz = std::fabs( l.z ) / 2;
   const Vector c = ( max + min ) / 2.0f;
   const float xp = c.x + hx, xn = c.x - hx, yp = c.y + hy, yn = c.y - hy, zp = c.z + hz, zn = c.z - hz;
   const float ends[12][6] = {
      { xp, yp, zn, xp, yp, zp }, { xp, yn, zn, xp, yn, zp }, { xn, yp, zn, xn, yp, zp }, { xn, yn, zn, xn, yn, zp },
      { xp, yp, zp, xp, yn, zp }, { xp, yp, zn, xp, yn, zn }, { xn, yp, zp, xn, yn, zp }, { xn, yp, zn, xn, yn, zn },
      { xp, yp, zp, xn, yp, zp }, { xp, yn, zp, xn, yn, zp }, { xp, yp, zn, xn, yp, zn }, { xp, yn, zn, xn, yn, zn },
   };
   const GLubyte colors[3][3] = { { 0, 0, 255 }, { 0, 255, 0 }, { 255, 0, 0 } };
   vertexList.clear();
   indexList.clear();
   indexList.resize( indexListSize );
   vertexList.resize( vertexListSize );
   for( int e = 0; e < 12; ++e )
      for( int k = 0; k < 2; ++k )
      {
         VLE_3VF_3CUB& v = vertexList[2 * e + k];
         v.x = ends[e][3 * k];
         v.y = ends[e][3 * k + 1];
         v.z = ends[e][3 * k + 2];
         v.r = colors[e / 4][0];
         v.g = colors[e / 4][1];
         v.b = colors[e / 4][2];
         v.pad = 0;
      }
   for( GLubyte i = 0; i < indexListSize; ++i )
      indexList[i] = i;

   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   if( vao == 0 )
      glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   const bool newVert = vertBO == 0, newIdx = idxBO == 0;
   if( newVert )
      glGenBuffers( 1, &vertBO );
   if( newIdx )
      glGenBuffers( 1, &idxBO );
   glBindBuffer( GL_ARRAY_BUFFER, vertBO );
   if( newVert )
      glBufferData( GL_ARRAY_BUFFER, 384, vertexList.data(), GL_STATIC_DRAW );
   else
      glBufferSubData( GL_ARRAY_BUFFER, 0, 384, vertexList.data() );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, idxBO );
   if( newIdx )
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, 24, indexList.data(), GL_STATIC_DRAW );
   else
      glBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, 24, indexList.data() );
   const GLuint p = ManagerShader::getDefaultAttributeLocationVertexPosition();
   const GLuint k = ManagerShader::getDefaultAttributeLocationVertexColor();
   glEnableVertexAttribArray( p );
   glVertexAttribPointer( p, 3, GL_FLOAT, GL_FALSE, 16, nullptr );
   glEnableVertexAttribArray( k );
   glVertexAttribPointer( k, 3, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast< const GLvoid* >( 12 ) );
}

void BoundingBox::render( const Camera& cam, const Mat4& modelMatrix )
{
   render( ( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() ) * modelMatrix );
}

void BoundingBox::render( const Mat4& MVPMatrix )
{
   if( OnFirstRender )
   {
      OnFirstRender = false;
      generateVerts();
   }
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultBoundingBoxLinesGL32* s = ManagerShader::getDefaultBoundingBoxLinesShader();
      if( s == nullptr )
         return;
      s->bind( MVPMatrix );
      glBindVertexArray( vao );
      glDrawElements( GL_LINES, 24, GL_UNSIGNED_BYTE, nullptr );
      glBindVertexArray( 0 );
      s->unbind();
      return;
   }
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_FOG );
   glDisable( GL_LIGHTING );
   glEnableClientState( GL_VERTEX_ARRAY );
   glEnableClientState( GL_COLOR_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 16, &vertexList[0].x );
   glColorPointer( 3, GL_UNSIGNED_BYTE, 16, &vertexList[0].r );
   glDrawElements( GL_LINES, 24, GL_UNSIGNED_BYTE, indexList.data() );
   glDisableClientState( GL_VERTEX_ARRAY );
   glDisableClientState( GL_COLOR_ARRAY );
}

void BoundingBox::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   if( OnFirstRender )
   {
      OnFirstRender = false;
      generateVerts();
   }
   if( prism )
      prism->renderSelection( red, green, blue );
}

std::string BoundingBox::toString() const
{
   std::stringstream ss;
   ss << "BoundingBox Info:\n";
   ss << "LxLyLz: " << getlxlylz().toString() << "\n";
   ss << "Min x,y,z: " << min.toString() << "\n";
   ss << "Max x,y,z: " << max.toString() << "\n";
   ss << "Center Pt: " << getCenterPoint().toString() << "\n";
   ss << "Has Been Rendered: " << !OnFirstRender << "\n";
   return ss.str();
}

std::ostream& operator<<( std::ostream& out, const BoundingBox& b )
{
   return out << b.toString();
}

} // namespace Nyra
