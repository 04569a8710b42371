/*
 * Keeps a float axis-aligned box that grows from an empty sentinel state as points arrive, and
 * draws its 12 edges as coloured lines. Every change sets OnFirstRender. The next render or
 * renderSelection then rebuilds the 24-vertex edge list, its GL buffers (3.2 or newer) and the
 * picking prism. The box owns its vertex array and two buffers: a copy gets none, a move hands
 * them over, and deleteGLObjects frees them.
 */
#include "BoundingBox.h"
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <utility>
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
   // min starts at FLT_MAX and max at -FLT_MAX, so the first point lowers and raises every
   // component and becomes both corners.
   initMemberData();
}

// Delegating first leaves every GL name at 0, so the assignment's deleteGLObjects has nothing to
// free.
BoundingBox::BoundingBox( const BoundingBox& toCopy ) : BoundingBox()
{
   *this = toCopy;
}

BoundingBox& BoundingBox::operator=( const BoundingBox& toCopy )
{
   if( this == &toCopy )
      return *this;
   // Frees this box's own GL objects; the lists and corners are copied, but the prism is dropped
   // and rebuilt later.
   deleteGLObjects();
   vertexList = toCopy.vertexList;
   indexList = toCopy.indexList;
   min = toCopy.min;
   max = toCopy.max;
   prism.reset();
   // GL objects are never shared: this box builds its own at its next draw.
   OnFirstRender = true;
   return *this;
}

BoundingBox::BoundingBox( BoundingBox&& toMove ) noexcept
{
   *this = std::move( toMove );
}

BoundingBox& BoundingBox::operator=( BoundingBox&& toMove ) noexcept
{
   std::cout << "In BoundingBox Move Constructor!!!! Make sure this is what you want for now... Press ENTER to "
                "continue...\n";
   if( this == &toMove )
      return *this;
   deleteGLObjects();
   // exchange leaves 0 in the source, so its destructor frees nothing that this box now owns.
   vao = std::exchange( toMove.vao, 0 );
   vertBO = std::exchange( toMove.vertBO, 0 );
   idxBO = std::exchange( toMove.idxBO, 0 );
   vertexList = std::move( toMove.vertexList );
   toMove.vertexList.clear();
   indexList = std::move( toMove.indexList );
   toMove.indexList.clear();
   min = std::exchange( toMove.min, Vector() );
   max = std::exchange( toMove.max, Vector() );
   prism = std::move( toMove.prism );
   OnFirstRender = std::exchange( toMove.OnFirstRender, false );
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
   updateBBox( *p );
}

// Example: an empty box given (1, 2, 3) gets min = max = (1, 2, 3); then (-1, 5, 0) makes min (-1,
// 2, 0) and max (1, 5, 3). A NaN component fails both tests and changes nothing.
void BoundingBox::updateBBox( const Vector& p )
{
   if( p.x < min.x ) min.x = p.x;
   if( p.x > max.x ) max.x = p.x;
   if( p.y < min.y ) min.y = p.y;
   if( p.y > max.y ) max.y = p.y;
   if( p.z < min.z ) min.z = p.z;
   if( p.z > max.z ) max.z = p.z;
   OnFirstRender = true;
}

void BoundingBox::updateBBox( const float* xyzVertArray, const size_t numVerts )
{
   // Reads 3 * numVerts floats: point k is at indices 3k, 3k + 1 and 3k + 2.
   for( size_t k = 0; k < numVerts; ++k )
      updateBBox( Vector( xyzVertArray[3 * k], xyzVertArray[3 * k + 1], xyzVertArray[3 * k + 2] ) );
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
      std::cout << NYRA_FILE_LINE_STR
                << ": WARNING: pts has size of zero -- not mutating BBox in any way...\n";
      return;
   }
   // Back to the empty sentinel before growing, so old extents do not survive.
   min = Vector( FLT_MAX, FLT_MAX, FLT_MAX );
   max = Vector( -FLT_MAX, -FLT_MAX, -FLT_MAX );
   updateBBox( pts );
}

void BoundingBox::setlxlylz( const Vector& v, Vector centerPoint )
{
   // Example: v = (2, 4, 6) about (1, 0, 0) gives min (0, -2, -3) and max (2, 2, 3).
   min = Vector( -v.x / 2.0f, -v.y / 2.0f, -v.z / 2.0f ) + centerPoint;
   max = Vector( v.x / 2.0f, v.y / 2.0f, v.z / 2.0f ) + centerPoint;
   OnFirstRender = true;
}

void BoundingBox::getBoundingBoxVerts( Vector* verts )
{
   const Vector l = getlxlylz() / 2.0f;
   const Vector c = ( max + min ) / 2.0f;
   // Bit 4 of i picks the x side, bit 2 the y side and bit 1 the z side, with a set bit meaning
   // the negative side. For example, i = 5 (_XY_Z) is centre + (-lx, ly, -lz) / 2. verts must hold
   // 8 entries.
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
   // Half extents are taken as absolute values, so a box set with negative extents still draws
   // centre ± |l| / 2 on each axis.
   const float hx = std::fabs( l.x ) / 2.0f, hy = std::fabs( l.y ) / 2.0f, hz = std::fabs( l.z ) / 2.0f;
   const Vector c = ( max + min ) / 2.0f;
   const float xp = c.x + hx, xn = c.x - hx;
   const float yp = c.y + hy, yn = c.y - hy;
   const float zp = c.z + hz, zn = c.z - hz;

   vertexList.clear();
   indexList.clear();
   indexList.resize( indexListSize );
   vertexList.resize( vertexListSize );

   // Consecutive pairs are the edges: 4 along Z (blue), 4 along Y (green), 4 along X (red).
   const GLfloat pos[vertexListSize][3] = {
      { xp, yp, zn }, { xp, yp, zp }, { xp, yn, zn }, { xp, yn, zp },
      { xn, yp, zn }, { xn, yp, zp }, { xn, yn, zn }, { xn, yn, zp },
      { xp, yp, zp }, { xp, yn, zp }, { xp, yp, zn }, { xp, yn, zn },
      { xn, yp, zp }, { xn, yn, zp }, { xn, yp, zn }, { xn, yn, zn },
      { xp, yp, zp }, { xn, yp, zp }, { xp, yn, zp }, { xn, yn, zp },
      { xp, yp, zn }, { xn, yp, zn }, { xp, yn, zn }, { xn, yn, zn },
   };
   // Colours follow the table's groups: entries 0-7 blue, 8-15 green, 16-23 red. The identity
   // index list makes entries 2k and 2k + 1 one line segment.
   for( GLubyte i = 0; i < vertexListSize; ++i )
   {
      VLE_3VF_3CUB& v = vertexList[i];
      v.x = pos[i][0];
      v.y = pos[i][1];
      v.z = pos[i][2];
      v.r = i >= 16 ? 255 : 0;
      v.g = ( i >= 8 && i < 16 ) ? 255 : 0;
      v.b = i < 8 ? 255 : 0;
      v.pad = 0;
      indexList[i] = i;
   }

   // Below 3.2 the client-side lists are all that the fixed-function draw needs.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;

   // Names already held are reused, so a rebuild after a change generates no new objects.
   if( vao == 0 )
      glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   const bool newVertBO = vertBO == 0;
   if( newVertBO )
      glGenBuffers( 1, &vertBO );
   const bool newIdxBO = idxBO == 0;
   if( newIdxBO )
      glGenBuffers( 1, &idxBO );

   constexpr GLsizeiptr vertBytes = vertexListSize * sizeof( VLE_3VF_3CUB );
   glBindBuffer( GL_ARRAY_BUFFER, vertBO );
   // The first build allocates 384 bytes (24 × 16); later builds overwrite them in place, as the
   // size never changes.
   if( newVertBO )
      glBufferData( GL_ARRAY_BUFFER, vertBytes, vertexList.data(), GL_STATIC_DRAW );
   else
      glBufferSubData( GL_ARRAY_BUFFER, 0, vertBytes, vertexList.data() );

   // With the vertex array bound, this element-buffer binding is recorded in it for the draw in
   // render.
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, idxBO );
   if( newIdxBO )
      glBufferData( GL_ELEMENT_ARRAY_BUFFER, indexListSize, indexList.data(), GL_STATIC_DRAW );
   else
      glBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, indexListSize, indexList.data() );

   const GLuint p = ManagerShader::getDefaultAttributeLocationVertexPosition();
   const GLuint k = ManagerShader::getDefaultAttributeLocationVertexColor();
   glEnableVertexAttribArray( p );
   // Position is 3 floats at offset 0 with stride 16. Colour is 3 unsigned bytes at offset 12,
   // normalised so that 255 reads as 1.0 in the shader.
   glVertexAttribPointer( p, 3, GL_FLOAT, GL_FALSE, sizeof( VLE_3VF_3CUB ),
                          reinterpret_cast< const void* >( offsetof( VLE_3VF_3CUB, x ) ) );
   glEnableVertexAttribArray( k );
   glVertexAttribPointer( k, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof( VLE_3VF_3CUB ),
                          reinterpret_cast< const void* >( offsetof( VLE_3VF_3CUB, r ) ) );
   // The vertex array object stays bound.
}

void BoundingBox::render( const Camera& cam, const Mat4& modelMatrix )
{
   // The order is projection * view * model, so the model matrix acts on the box first.
   render( ( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() ) * modelMatrix );
}

void BoundingBox::render( const Mat4& MVPMatrix )
{
   // The flag is cleared before rebuilding; any later updateBBox or setlxlylz sets it again, so
   // the next draw rebuilds.
   if( OnFirstRender )
   {
      OnFirstRender = false;
      generateVerts();
   }

   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultBoundingBoxLinesGL32* shader = ManagerShader::getDefaultBoundingBoxLinesShader();
      if( shader == nullptr )
         return;
      shader->bind( MVPMatrix );
      glBindVertexArray( vao );
      // 24 unsigned-byte indices, read from offset 0 of the bound element buffer, make 12
      // segments.
      glDrawElements( GL_LINES, indexListSize, GL_UNSIGNED_BYTE, nullptr );
      glBindVertexArray( 0 );
      shader->unbind();
      return;
   }

   // Fixed-function path: draws with the matrices already set.
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_FOG );
   glDisable( GL_LIGHTING );
   glEnableClientState( GL_VERTEX_ARRAY );
   glEnableClientState( GL_COLOR_ARRAY );
   // These pointers go straight into vertexList, which the rebuild above has filled; the index
   // list is also read from client memory.
   glVertexPointer( 3, GL_FLOAT, sizeof( VLE_3VF_3CUB ), &vertexList[0].x );
   glColorPointer( 3, GL_UNSIGNED_BYTE, sizeof( VLE_3VF_3CUB ), &vertexList[0].r );
   glDrawElements( GL_LINES, indexListSize, GL_UNSIGNED_BYTE, indexList.data() );
   glDisableClientState( GL_VERTEX_ARRAY );
   glDisableClientState( GL_COLOR_ARRAY );
}

void BoundingBox::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   // Rebuilding here too means a pick made before any visible draw still has a prism.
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
   ss << "BoundingBox Info:\n"
      << "LxLyLz: " << getlxlylz().toString() << "\n"
      << "Min x,y,z: " << min.toString() << "\n"
      << "Max x,y,z: " << max.toString() << "\n"
      << "Center Pt: " << getCenterPoint().toString() << "\n"
      << "Has Been Rendered: " << !OnFirstRender << "\n";
   return ss.str();
}

std::ostream& operator<<( std::ostream& out, const BoundingBox& b )
{
   out << b.toString();
   return out;
}

} // namespace Nyra
