/*
 * Builds a flat grid over the zone's rectangle and marks each cell whose centre is inside the box
 * of every live listed object, then draws the marked cells as one coloured triangle list.
 * updateMarks computes the marks. It runs at construction, at the start of each render and after a
 * resolution change. It rebuilds the triangles only when the marks differ, and setColor always
 * rebuilds them. Drawing uses the 3.2 lines shader or fixed-function calls, and picking reuses the
 * triangles built by the last marking.
 */
#include "MGLIntersectionIndicationZone.h"

#include <cmath>

#include <fmt/core.h>

#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "IndexedGeometryPointCloud.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"
#include "WO.h"

// Index
//   Construction
//   Marking
//   Drawing

namespace Nyra
{

// ---- Construction ------------------------------------------------------------------------

MGLIntersectionIndicationZone* MGLIntersectionIndicationZone::New( WO* parentWO, const Vector& extent,
                                                                   const std::vector< WO* >& objects )
{
   return new MGLIntersectionIndicationZone( parentWO, extent, objects );
}

MGLIntersectionIndicationZone::MGLIntersectionIndicationZone( WO* parentWO, const Vector& extent,
                                                              const std::vector< WO* >& listed )
   : MGL( parentWO ), extent( extent.x, extent.y, 0 )
{
   // isfinite rejects NaN and infinities, and the positive test rejects zero and negative sides;
   // either failure leaves the grid permanently unmarked.
   validExtent = std::isfinite( extent.x ) && std::isfinite( extent.y ) && extent.x > 0 && extent.y > 0;
   if( !validExtent )
      fmt::print( "WARNING: {:s}: the zone's extent ({:g}, {:g}) is not a positive length and width; it marks "
                  "nothing...\n",
                  NYRA_FILE_LINE_STR, extent.x, extent.y );
   for( WO* wo : listed )
   {
      // The other methods treat a watch whose get() is null as a dropped object, and they skip it
      // rather than erase it.
      objects.emplace_back( std::make_unique< WOWatch >() );
      objects.back()->reset( wo );
   }
   // An invalid extent gets a zero box, so nothing about the zone can be seen or picked through
   // its bounds.
   setBoundingBox( validExtent ? this->extent : Vector( 0, 0, 0 ) );
   // cells must exist before updateMarks: the first marking always differs from the empty marks
   // vector, so it always calls rebuildCells, even when no cell is marked.
   cells = IndexedGeometryPointCloud::New( {}, true, false, false );
   // rebuildCells emits six vertices per run of cells, and GL_TRIANGLES draws them as two separate
   // triangles.
   cells->setGLPrimType( GL_TRIANGLES );
   updateMarks();
}

MGLIntersectionIndicationZone::~MGLIntersectionIndicationZone()
{
   delete cells;
}

size_t MGLIntersectionIndicationZone::getObjectCount() const
{
   size_t n = 0;
   for( const auto& w : objects )
      n += w->get() != nullptr ? 1 : 0;
   return n;
}

void MGLIntersectionIndicationZone::setColor( const nyraColor4ub& c )
{
   // The colour is copied into every vertex, so the cells must be rebuilt for a new colour to
   // show.
   color = c;
   rebuildCells();
}

// ---- Marking -----------------------------------------------------------------------------

Vector MGLIntersectionIndicationZone::getCellCentre( unsigned i, unsigned j ) const
{
   // For example, with 8 cells on a 100-long side, cell 0 is centred at 100 * (0.5 / 8 - 0.5) =
   // -43.75 and cell 7 at +43.75.
   const float n = static_cast< float >( cellsPerSide );
   return Vector( extent.x * ( ( static_cast< float >( i ) + 0.5f ) / n - 0.5f ),
                  extent.y * ( ( static_cast< float >( j ) + 0.5f ) / n - 0.5f ), 0 );
}

bool MGLIntersectionIndicationZone::insideEveryBox( const Vector& p ) const
{
   // any stays false when every watch is empty, so an empty list marks nothing instead of
   // everything.
   bool any = false;
   for( const auto& w : objects )
   {
      WO* wo = w->get();
      if( wo == nullptr )
         continue;
      const Model* m = wo->getModel();
      // A live object without a model counts as containing no point, which clears the whole grid.
      if( m == nullptr )
         return false;
      // The point in the object's frame: along each column c of its model
      // matrix (axis times scale), the coordinate is c . (p - origin) / |c|^2.
      const Mat4 M = m->getModelMatrix();
      const Vector d = p - M.getPosition();
      const BoundingBox& box = m->getBoundingBox();
      const Vector lo = box.getMin(), hi = box.getMax();
      const float los[3] = { lo.x, lo.y, lo.z }, his[3] = { hi.x, hi.y, hi.z };
      for( int k = 0; k < 3; ++k )
      {
         // For example, an axis of scale 2 gives c = (2, 0, 0) and c2 = 4; an offset d = (6, 0, 0)
         // then maps to u = 12 / 4 = 3 in box coordinates.
         const Vector c( M[4 * k], M[4 * k + 1], M[4 * k + 2] );
         const float c2 = c.dotProduct( c );
         // The negated test also catches a NaN length.
         if( !( c2 > 0 ) )
            return false; // flattened along this axis: no volume to be inside
         const float u = c.dotProduct( d ) / c2;
         // Written negated so that a NaN coordinate counts as outside.
         if( !( u >= los[k] && u <= his[k] ) )
            return false;
      }
      any = true;
   }
   return any;
}

bool MGLIntersectionIndicationZone::updateMarks()
{
   const unsigned n = cellsPerSide;
   // This is a fresh all-zero grid of the current size; without a valid extent or a live object it
   // stays all zero.
   std::vector< uint8_t > now( static_cast< size_t >( n ) * n, 0 );
   if( validExtent && getObjectCount() > 0 )
   {
      const Mat4 M = getModelMatrix();
      for( unsigned j = 0; j < n; ++j )
         for( unsigned i = 0; i < n; ++i )
            now[i + static_cast< size_t >( j ) * n] = insideEveryBox( M * getCellCentre( i, j ) + M.getPosition() ) ? 1 : 0;
   }
   // A grid of a new size never equals the old one, so a resolution change always rebuilds.
   if( now == marks )
      return false;
   marks = std::move( now );
   rebuildCells();
   return true;
}

bool MGLIntersectionIndicationZone::isMarked( unsigned i, unsigned j ) const
{
   if( i >= cellsPerSide || j >= cellsPerSide )
      return false;
   // The marks hold only 0 or 1, and they are stored row by row along X.
   return marks[i + static_cast< size_t >( j ) * cellsPerSide] != 0;
}

size_t MGLIntersectionIndicationZone::getMarkedCount() const
{
   size_t count = 0;
   // Each entry is 0 or 1, so the sum is the number of marked cells.
   for( uint8_t m : marks )
      count += m;
   return count;
}

void MGLIntersectionIndicationZone::increaseResolution( unsigned steps )
{
   unsigned done = 0;
   // From 8 cells per side at most five doublings fit (16, 32, 64, 128, 256). Asking for 7
   // therefore takes 5 and warns "2 of 7".
   while( done < steps && cellsPerSide < MAX_CELLS_PER_SIDE )
   {
      cellsPerSide *= 2;
      ++done;
   }
   if( done < steps )
      fmt::print( "WARNING: {:s}: the zone is at its finest resolution of {:d} x {:d} cells; {:d} of {:d} "
                  "steps not taken...\n",
                  NYRA_FILE_LINE_STR, cellsPerSide, cellsPerSide, steps - done, steps );
   // Marking is skipped when the grid did not change, so a refused request costs nothing.
   if( done > 0 )
      updateMarks();
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLIntersectionIndicationZone::rebuildCells()
{
   const unsigned n = cellsPerSide;
   const float dx = extent.x / static_cast< float >( n ), dy = extent.y / static_cast< float >( n );
   const float x0 = -extent.x / 2, y0 = -extent.y / 2;
   std::vector< Vector > verts;
   // The marks are empty only before the first marking, and then no geometry is emitted.
   for( unsigned j = 0; j < n && !marks.empty(); ++j )
   {
      const float ya = y0 + dy * static_cast< float >( j ), yb = ya + dy;
      for( unsigned i = 0; i < n; )
      {
         if( !isMarked( i, j ) )
         {
            ++i;
            continue;
         }
         // Neighbouring marked cells of a row merge into one quad; for the row 0 1 1 1 0, one quad
         // spans from x0 + dx to x0 + 4 dx.
         unsigned end = i;
         while( end < n && isMarked( end, j ) )
            ++end;
         const float xa = x0 + dx * static_cast< float >( i ), xb = x0 + dx * static_cast< float >( end );
         // Two triangles, counter-clockwise seen from +Z.
         for( const Vector& v : { Vector( xa, ya, 0 ), Vector( xb, ya, 0 ), Vector( xb, yb, 0 ), Vector( xa, ya, 0 ),
                                  Vector( xb, yb, 0 ), Vector( xa, yb, 0 ) } )
            verts.push_back( v );
         i = end;
      }
   }
   // No marked cells gives an empty list, and the zero draw count then makes render and
   // renderSelection return early.
   cells->setPoints( verts, std::vector< nyraColor4ub >( verts.size(), color ) );
}

void MGLIntersectionIndicationZone::render( const Camera& cam )
{
   // The marking is redone every frame so that it follows movement of the objects and of the zone.
   updateMarks();
   if( cells->getDrawCount() == 0 )
      return;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
      if( shader == nullptr )
         return;
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * getModelMatrix() );
      cells->render();
      shader->unbind();
      return;
   }
   // Lighting and texturing are turned off so that the per-vertex colours show unchanged; they are
   // not restored afterwards.
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( getModelMatrix().getPtr() );
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   cells->render();
   glPopMatrix();
}

void MGLIntersectionIndicationZone::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   // Picking does not re-mark; it uses the cells left by the last render or update.
   if( cells->getDrawCount() == 0 )
      return;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
      if( shader == nullptr )
         return;
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * getModelMatrix(), red, green, blue );
      cells->renderSelection( red, green, blue );
      shader->unbind();
      return;
   }
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( getModelMatrix().getPtr() );
   cells->renderSelection( red, green, blue );
   glPopMatrix();
}

} // namespace Nyra
