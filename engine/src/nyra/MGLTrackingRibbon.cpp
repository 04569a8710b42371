/*
 * Keeps the trail's points and colours in vectors and mirrors them into seven raw arrays, each
 * sized capacityInPoints times a per-point count, which the draw passes to GL as client arrays.
 * addTrackPoint appends a point, doubles the arrays when the vectors outgrow them, then writes
 * either the whole trail (rebuildAll) or only the newest point and the segment that ends at it
 * (updateNewest). sideAndNormal derives each point's ribbon edges from gravity, travel direction
 * and roll, and writePoint stores them. render21 draws the segments as triangles and the plumb
 * lines as lines.
 */
#include "MGLTrackingRibbon.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "Camera.h"
#include "GLSLShaderDefaultGL32.h"
#include "ManagerOpenGLState.h"
#include "NyraConstants.h"
#include "ManagerShader.h"
#include "WOTrackingRibbonBase.h"

// Index
//   Construction
//   Adding points
//   Geometry
//   Drawing

namespace Nyra
{

namespace
{

template< typename T >
void growArray( T*& a, size_t perPoint, size_t oldCapacity, size_t newCapacity )
{
   // The new array is value-initialised, so entries past the old capacity start at zero; all of
   // the old capacity is copied across.
   T* bigger = new T[perPoint * newCapacity]();
   std::copy( a, a + perPoint * oldCapacity, bigger );
   delete[] a;
   a = bigger;
}

void put3( float* at, const Vector& v )
{
   at[0] = v.x;
   at[1] = v.y;
   at[2] = v.z;
}

void put4( uint8_t* at, const nyraColor4ub& c )
{
   at[0] = c.r;
   at[1] = c.g;
   at[2] = c.b;
   at[3] = c.a;
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

MGLTrackingRibbon* MGLTrackingRibbon::New( WO* owner )
{
   return new MGLTrackingRibbon( owner );
}

// ribbonOwner is null when owner is not a WOTrackingRibbonBase; sideAndNormal then uses a gravity
// of (0, 0, -1).
MGLTrackingRibbon::MGLTrackingRibbon( WO* owner )
   : MGL( owner ), ribbonOwner( dynamic_cast< WOTrackingRibbonBase* >( owner ) )
{
   // Each array starts with room for one point, matching capacityInPoints = 1: six indices or
   // floats, eight colour bytes, two plumb indices.
   ribbonIndices = new uint32_t[6]();
   ribbonVerts = new float[6]();
   ribbonNormals = new float[6]();
   ribbonColorBytes = new uint8_t[8]();
   plumbIndices = new uint32_t[2]();
   plumbVerts = new float[6]();
   plumbColorBytes = new uint8_t[8]();
   // A shader skin is added only on GL 3.2 or newer; render21 binds skin 0 only when it exists.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      ModelMeshSkin skin;
      skin.setShader( ManagerShader::getDefaultShaderCopy() );
      addSkin( std::move( skin ), 0 );
   }
}

MGLTrackingRibbon::~MGLTrackingRibbon()
{
   delete[] ribbonIndices;
   delete[] ribbonVerts;
   delete[] ribbonNormals;
   delete[] ribbonColorBytes;
   delete[] plumbIndices;
   delete[] plumbVerts;
   delete[] plumbColorBytes;
   trackPoints.clear();
   trackColors.clear();
}

// ---- Adding points -----------------------------------------------------------------------

void MGLTrackingRibbon::addTrackPoint( const TrackInfo& p )
{
   // Example: ribbonColor (0, 0, 1) gives (0, 0, 255, 255). A channel of 0.999 gives 254 because
   // the cast truncates.
   addTrackPoint( p, nyraColor4ub( static_cast< int >( 255 * ribbonColor.x ), static_cast< int >( 255 * ribbonColor.y ),
                                   static_cast< int >( 255 * ribbonColor.z ), 255 ) );
}

void MGLTrackingRibbon::addTrackPoint( const TrackInfo& p, nyraColor4ub colour )
{
   trackPoints.push_back( p );
   trackColors.push_back( colour );
   // The check follows the push, so it compares against the new count. Since the count rises by
   // one per push, one doubling (1, 2, 4, 8 points) always makes room.
   if( capacityInPoints < trackPoints.size() )
      grow();
   if( !updateGeometryOnAdd )
      return;
   // Up to three points, the whole trail is rebuilt. After that, each add writes only point n-1,
   // with its side taken from the step n-2 to n-1, plus the two triangles joining n-2 and n-1;
   // earlier points keep what they had.
   if( trackPoints.size() > 3 )
      updateNewest();
   else
      rebuildAll();
}

void MGLTrackingRibbon::clear()
{
   // Only the vectors are emptied; the arrays keep their old contents, which the draw skips
   // because its counts come from trackPoints.
   trackPoints.clear();
   trackColors.clear();
}

void MGLTrackingRibbon::grow()
{
   const size_t old = capacityInPoints;
   capacityInPoints *= 2;
   growArray( ribbonIndices, 6, old, capacityInPoints );
   growArray( ribbonVerts, 6, old, capacityInPoints );
   growArray( ribbonNormals, 6, old, capacityInPoints );
   growArray( ribbonColorBytes, 8, old, capacityInPoints );
   growArray( plumbIndices, 2, old, capacityInPoints );
   growArray( plumbVerts, 6, old, capacityInPoints );
   growArray( plumbColorBytes, 8, old, capacityInPoints );
}

// ---- Geometry ----------------------------------------------------------------------------

void MGLTrackingRibbon::sideAndNormal( Vector d, float rollDeg, Vector& outSide, Vector& outNormal ) const
{
   // s is perpendicular to both gravity and travel, and u lies across it; roll turns both about d.
   // Example: roll 90 gives side = -u and normal = s.
   const Vector g = ribbonOwner ? ribbonOwner->getGravityDirection() : Vector( 0, 0, -1 );
   // A step shorter than 0.00001 is not normalised, so it is never divided by a near-zero length.
   if( d.length() >= 0.00001f )
      d.normalize();
   const Vector s = g.crossProduct( d ).normalizeMe();
   const Vector u = d.crossProduct( s ).normalizeMe();
   const float r = rollDeg * DEGtoRAD;
   outSide = s * std::cos( r ) - u * std::sin( r );
   outNormal = s * std::sin( r ) + u * std::cos( r );
}

void MGLTrackingRibbon::writePoint( size_t i, const Vector& side, const Vector& normal )
{
   const TrackInfo& p = trackPoints[i];
   // Vertex 2i is the +side edge and 2i+1 the -side edge; the ribbon index blocks depend on this
   // pairing.
   put3( ribbonVerts + 6 * i, p.trackPoint + side * ribbonHalfWidth );
   put3( ribbonVerts + 6 * i + 3, p.trackPoint - side * ribbonHalfWidth );
   put3( ribbonNormals + 6 * i, normal );
   put3( ribbonNormals + 6 * i + 3, normal );
   put4( ribbonColorBytes + 8 * i, trackColors[i] );
   put4( ribbonColorBytes + 8 * i + 4, trackColors[i] );
   put3( plumbVerts + 6 * i, p.trackPoint );
   put3( plumbVerts + 6 * i + 3, p.plumbPoint );
   // Plumb indices step by 2k per point, so entry pair j names point j*k's line. With interval 3
   // and 7 points, the draw's m/k = 2 lines are those of points 0 and 3.
   const uint32_t k = static_cast< uint32_t >( plumbInterval() );
   const uint32_t ii = static_cast< uint32_t >( i );
   plumbIndices[2 * i] = 2 * k * ii;
   plumbIndices[2 * i + 1] = 2 * k * ii + 1;
   put4( plumbColorBytes + 8 * i, trackColors[i] );
   put4( plumbColorBytes + 8 * i + 4, trackColors[i] );
}

void MGLTrackingRibbon::rebuildAll()
{
   std::cout << "Recalc!\n";
   const size_t n = trackPoints.size();
   for( size_t i = 0; i < n; ++i )
   {
      // The last point has no next point, so it takes side +Y and normal +Z.
      Vector side( 0, 1, 0 ), normal( 0, 0, 1 );
      if( i + 1 < n )
         sideAndNormal( trackPoints[i + 1].trackPoint - trackPoints[i].trackPoint, trackPoints[i].roll, side, normal );
      writePoint( i, side, normal );
      // Each block joins this point's edge pair (v, v+1) to the next point's pair (v+2, v+3) as
      // two triangles. The last block names one pair past the written vertices, and the draw count
      // of 6*(n-1) leaves it out.
      const uint32_t v = static_cast< uint32_t >( 2 * i );
      uint32_t* idx = ribbonIndices + 6 * i;
      idx[0] = v;
      idx[1] = v + 1;
      idx[2] = v + 2;
      idx[3] = v + 2;
      idx[4] = v + 3;
      idx[5] = v + 1;
   }
}

void MGLTrackingRibbon::updateNewest()
{
   const size_t n = trackPoints.size();
   Vector side, normal;
   sideAndNormal( trackPoints[n - 1].trackPoint - trackPoints[n - 2].trackPoint, trackPoints[n - 1].roll, side,
                  normal );
   writePoint( n - 1, side, normal );
   // Example: n = 5 gives v = 10, and block 3 joins vertices 6 and 7 (point 3) with 8 and 9 (point
   // 4).
   const uint32_t v = static_cast< uint32_t >( 2 * n );
   uint32_t* idx = ribbonIndices + 6 * ( n - 2 );
   idx[0] = v - 4;
   idx[1] = v - 3;
   idx[2] = v - 2;
   idx[3] = v - 2;
   idx[4] = v - 1;
   idx[5] = v - 3;
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLTrackingRibbon::render( const Camera& cam )
{
   render21( cam );
}

void MGLTrackingRibbon::render32( const Camera& cam )
{
   if( skins.empty() )
      return;
   const Mat4 modelMatrix = getModelMatrix();
   const Mat4 normalMatrix = getNormalMatrix( cam );
   const ModelMeshSkin::ShaderParams params( modelMatrix, normalMatrix, cam );
   getSkin( 0 ).bind( &params );
}

void MGLTrackingRibbon::render21( const Camera& cam )
{
   // Client arrays and fixed-function state do not exist on a core context.
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return;
   // n points give m segments, or 0 when empty, and 6m ribbon indices; for example, 5 points give
   // 4 segments and 24 indices.
   const size_t m = trackPoints.empty() ? 0 : trackPoints.size() - 1;
   const bool hasSkin = !skins.empty();
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   // The skin is bound first without parameters, then on 3.2 or newer bound again with the
   // matrices.
   if( hasSkin )
      getSkin( 0 ).bind( nullptr );
   glEnable( GL_BLEND );
   if( gl32 )
   {
      if( hasSkin )
      {
         const Mat4 modelMatrix = getModelMatrix();
         const Mat4 normalMatrix = getNormalMatrix( cam );
         const ModelMeshSkin::ShaderParams params( modelMatrix, normalMatrix, cam );
         getSkin( 0 ).bind( &params );
      }
   }
   else
   {
      // Before GL 3.2 the position and display matrix go onto the modelview stack instead, and are
      // popped at the end.
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      const Vector& p = getPosition();
      glTranslatef( p.x, p.y, p.z );
      glMultMatrixf( getDisplayMatrix().getPtr() );
   }

   glColor4f( ribbonColor.x, ribbonColor.y, ribbonColor.z, 1.0f );
   glEnableClientState( GL_COLOR_ARRAY );
   glEnableClientState( GL_VERTEX_ARRAY );
   glEnableClientState( GL_NORMAL_ARRAY );
   glColorPointer( 4, GL_UNSIGNED_BYTE, 0, ribbonColorBytes );
   glVertexPointer( 3, GL_FLOAT, 0, ribbonVerts );
   glNormalPointer( GL_FLOAT, 0, ribbonNormals );
   glEnable( GL_LIGHTING );
   glDrawElements( GL_TRIANGLES, static_cast< GLsizei >( 6 * m ), GL_UNSIGNED_INT, ribbonIndices );

   // Plumb lines are unlit, so the normal array is switched off and lighting disabled, and the
   // colour and vertex pointers are moved to the plumb data.
   glDisableClientState( GL_NORMAL_ARRAY );
   glColorPointer( 4, GL_UNSIGNED_BYTE, 0, plumbColorBytes );
   glVertexPointer( 3, GL_FLOAT, 0, plumbVerts );
   glDisable( GL_LIGHTING );
   glDrawElements( GL_LINES, static_cast< GLsizei >( 2 * ( m / static_cast< size_t >( plumbInterval() ) ) ),
                   GL_UNSIGNED_INT, plumbIndices );

   glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_VERTEX_ARRAY );
   if( !gl32 )
      glPopMatrix();
   if( hasSkin )
      getSkin( 0 ).unbind();
}

} // namespace Nyra
