/*
 * Draws an ocean made of one water patch model cloned over a grid of tiles. A blue underlay lies
 * below the troughs, and when the ocean follows the camera a ring of horizon quads surrounds the
 * water; all of this uses fixed-function calls. The constructor either tiles a given water object
 * or builds a default 200 x 100 one, and registers a clone position for each extra tile. When the
 * ocean follows the camera, the water shifts by whole patches under it. The tide raises the water,
 * and the queries fold a point into one patch to find its point number and height.
 */
#include "MGLOcean.h"
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include "GLView.h"
#include "Camera.h"
#include "IndexedGeometryQuad.h"
#include "MGLWater.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"
#include "WOOcean.h"
#include "WOWater.h"

// Index
//   Construction
//   Drawing
//   Queries

namespace Nyra
{

namespace
{

// The horizon offsets of 5000 and 10000 below are half of this side and the full side.
constexpr float kQuadSide = 10000; ///< side of the one flat quad

/// v wrapped into [0, len): any finite value in one step (fmod is exact).
float wrapInto( float v, float len )
{
   if( !std::isfinite( v ) )
      return 0;
   // fmod keeps the sign of v, so -30 in a 200 patch gives -30 here and 170 after the next step.
   v = std::fmod( v, len );
   if( v < 0 )
      v += len;
   if( v >= len ) // a tiny negative raised to exactly len
      v -= len;
   return v;
}

/// q truncated toward zero, or 0 when it does not fit an int.
int truncated( float q )
{
   // The 2e9 limit lies below the int maximum of about 2.147e9, so the cast cannot overflow.
   return std::isfinite( q ) && std::fabs( q ) < 2.0e9f ? static_cast< int >( q ) : 0;
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

MGLOcean::MGLOcean( WO* parentWO, WOOcean* ocean, GLView* view, int length, int width, WOWater* water,
                    bool followsCamera )
   : MGL( parentWO ), view( view ), ocean( ocean ), followsCamera( followsCamera )
{
   addSkin( loadSkinTexture( ManagerEnvironmentConfiguration::getSMM() + "/images/final.png" ), 0 );

   if( water != nullptr )
   {
      this->water = water;
      const MGLWater* p = patch();
      const int L = p ? p->getLength() : 0;
      const int W = p ? p->getWidth() : 0;
      if( L > 0 && W > 0 )
      {
         // Tiles are whole patches: a length of 1050 over 200-long patches gives 5 tiles and a
         // total length of 1000, and the rest is dropped.
         tilesX = length / L;
         tilesY = width / W;
         totalLength = tilesX * L;
         totalWidth = tilesY * W;
      }
      else
         fmt::print( "ERROR: {:s}: MGLOcean: the water patch must have a positive length and width (it has {:d} x "
                     "{:d}); it is not tiled...\n",
                     NYRA_FILE_LINE_STR, L, W );
   }
   else
   {
      tilesX = length / 200;
      totalLength = tilesX * 200;
      tilesY = width / 100;
      totalWidth = tilesY * 100;
      // This default patch is 200 x 100. The destructor deletes water whichever way it was set, so
      // a water object passed in is also deleted with the ocean.
      this->water = WOWater::New( view, 200, 0, 100, 0.025f, 4, 0, 100, tilesX, tilesY, Wave( 100, 4, 0 ), 0, 100,
                                  0.001f, 3 );
   }

   MGLWater* p = patch();
   if( p != nullptr )
   {
      const int L = p->getLength(), W = p->getWidth();
      for( int i = 0; i < tilesX; ++i )
         for( int j = 0; j < tilesY; ++j )
            if( i != 0 || j != 0 )
               p->addClonePosition( VectorD( L * i, W * j, 0 ) );
   }
   // The box height is the wave amplitude, or 0 with no patch.
   const float amplitude = p ? p->getBehavior().getAmplitude() : 0;
   getBoundingBox().setlxlylz( Vector( static_cast< float >( length ), static_cast< float >( width ), amplitude ),
                               Vector( 0, 0, 0 ) );
   quad = IndexedGeometryQuad::New( qoXY, kQuadSide, kQuadSide, Vector( 1, 1, 1 ), false, false, false );
}

MGLOcean::~MGLOcean()
{
   delete quad;
   quad = nullptr;
   delete water;
   water = nullptr;
}

MGLWater* MGLOcean::patch() const
{
   return water ? water->getWaterModel() : nullptr;
}

float MGLOcean::tide() const
{
   // The tide offset is five times the ocean's tidal percentage, and 0 with no ocean.
   return 0 + 5 * ( ocean ? ocean->getTidalPercentage() : 0.0f );
}

Vector MGLOcean::followShift( const Vector& c ) const
{
   const MGLWater* p = patch();
   if( p == nullptr || p->getLength() <= 0 || p->getWidth() <= 0 )
      return Vector( 0, 0, 0 );
   const int L = p->getLength(), W = p->getWidth();
   // This is the number of whole patches between the camera and the field, truncated toward zero.
   // With L = 200 and camera x 450, ix = 2 and the shift is 400. The multiply is done in int64 to
   // avoid int overflow.
   const int ix = truncated( ( c.x - translateAmt.x ) / static_cast< float >( L ) );
   const int iy = truncated( ( c.y - translateAmt.y ) / static_cast< float >( W ) );
   return Vector( static_cast< float >( int64_t( L ) * ix ), static_cast< float >( int64_t( W ) * iy ), 0 );
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLOcean::render( const Camera& cam )
{
   // The matrix stack, current colour and client arrays exist only on compatibility contexts.
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return;
   MGLWater* p = patch();
   const int L = p ? p->getLength() : 0;
   const int W = p ? p->getWidth() : 0;
   // C moves the field's corner so that the field is centred on the origin: 5 tiles of 200 give
   // -500.
   const Vector C( static_cast< float >( -( tilesX * L ) / 2 ), static_cast< float >( -( tilesY * W ) / 2 ), 0 );
   const float a = p ? p->getBehavior().getAmplitude() : 0;
   const Vector& t = translateAmt;

   glDisable( GL_LIGHTING );
   if( !skins.empty() )
      skins[skinIndex].bind( nullptr );

   // Underlay: a blue floor below the lowest trough.
   glPushMatrix();
   glTranslatef( t.x, t.y, t.z );
   glTranslatef( C.x, C.y, C.z );
   glEnable( GL_BLEND );
   glColor4f( 0, 0, 1, 1 );
   glNormal3f( 0, 0, 1 );
   glPushMatrix();
   // The quad is centred on its origin: centred under the field, not on its corner.
   glTranslatef( static_cast< float >( totalLength ) / 2, static_cast< float >( totalWidth ) / 2, 0 );
   // The floor lies 2a + 20 below the field, beneath the deepest trough.
   glTranslatef( 0, 0, 0 - ( a + a ) - 20 );
   // A fixed field scales the 10000 quad down to its own size, while a camera-following field
   // keeps the full quad.
   if( !followsCamera )
      glScalef( static_cast< float >( totalLength ) / kQuadSide, static_cast< float >( totalWidth ) / kQuadSide, 1 );
   quad->render();
   glPopMatrix();
   glPopMatrix();

   // The water, and with the camera the horizon ring around it.
   glPushMatrix();
   if( followsCamera && view != nullptr && view->getCamera() != nullptr )
   {
      // The whole-patch shift comes before the tide and the translations, so the water snaps under
      // the camera without its waves appearing to jump.
      const Vector shift = followShift( view->getCamera()->getPosition() );
      glTranslatef( shift.x, shift.y, 0 );
   }
   glTranslatef( 0, 0, tide() );
   glTranslatef( t.x, t.y, t.z );
   glTranslatef( C.x, C.y, C.z );
   if( p != nullptr )
      p->render( cam );
   if( followsCamera )
   {
      const float tl = static_cast< float >( totalLength ), tw = static_cast< float >( totalWidth );
      glPushMatrix();
      // The +X column has three full quads centred 5000 past the field's edge, at y = 0, 10000 and
      // -10000.
      glTranslatef( tl, 0, 0 );
      glColor4f( 0, 0, 0.75f, 1 );
      glNormal3f( 0, 0, 1 );
      glTranslatef( 5000, 0, 0 );
      quad->render();
      glTranslatef( 0, 10000, 0 );
      quad->render();
      glTranslatef( 0, -20000, 0 );
      quad->render();
      glPopMatrix();

      glPushMatrix();
      // The quad is scaled to the field's length and centred at y = -5000, so it covers 0 to tl in
      // x and -10000 to 0 in y.
      glTranslatef( tl / 2, -5000, 0 );
      glScalef( tl / kQuadSide, 1, 1 );
      quad->render();
      glPopMatrix();

      glPushMatrix();
      glTranslatef( tl / 2, tw + 5000, 0 );
      glScalef( tl / kQuadSide, 1, 1 );
      quad->render();
      glPopMatrix();

      glPushMatrix();
      // The -X column mirrors the +X one.
      glTranslatef( -5000, 0, 0 );
      quad->render();
      glTranslatef( 0, 10000, 0 );
      quad->render();
      glTranslatef( 0, -20000, 0 );
      quad->render();
      glPopMatrix();
   }
   glPopMatrix();
   glDisable( GL_BLEND );

   if( renderBBox )
   {
      glPushMatrix();
      glTranslatef( t.x, t.y, t.z );
      getBoundingBox().render( cam, Mat4T< float >::translateIdentityMat( t ) );
      glPopMatrix();
   }
}

// Picking draws nothing, so the ocean cannot be picked.
void MGLOcean::renderSelection( const Camera&, GLubyte, GLubyte, GLubyte )
{
}

bool MGLOcean::isInViewingFrustum( const NyraGeometryFrustum& f )
{
   // A camera-following ocean is always treated as in view, because its drawn position differs
   // from its stored box.
   if( followsCamera )
      return true;
   // The ocean has no loaded data, whose absence makes Model's test answer
   // false: its own box is tested instead.
   return intersectFrustumAgainstOBB( f, getCurrentOBB() );
}

// ---- Queries -----------------------------------------------------------------------------

int MGLOcean::pointNumberAt( float x, float y ) const
{
   const MGLWater* p = patch();
   // Without a usable patch every point maps to point 0.
   if( p == nullptr || p->getLength() <= 0 || p->getWidth() <= 0 || p->getPointsPerRow() < 2 )
      return 0;
   const float L = static_cast< float >( p->getLength() ), W = static_cast< float >( p->getWidth() );
   x = wrapInto( x - translateAmt.x, L );
   y = wrapInto( y - translateAmt.y, W );
   const int rows = static_cast< int >( p->getRows() );
   // x < L, so the products stay within the last column and row.
   const int column = std::min( static_cast< int >( ( x / L ) * static_cast< float >( rows ) ), rows );
   const int row = std::min( static_cast< int >( ( y / W ) * static_cast< float >( rows ) ), rows );
   return column + row * ( rows + 1 );
}

int* MGLOcean::findLocation( float x, float y )
{
   // The int is heap-allocated, and the caller must delete it.
   return new int( pointNumberAt( x, y ) );
}

float MGLOcean::findWaterHeight( float x, float y )
{
   const float tideNow = tide();
   MGLWater* p = patch();
   if( p == nullptr )
      return tideNow + translateAmt.z;
   const int k = pointNumberAt( x, y );
   if( p->getDynamic() )
   {
      // A point number past the description falls back to point 0.
      const size_t at = static_cast< size_t >( k ) < p->getDescriptionSize() ? static_cast< size_t >( k ) : 0;
      // The vertex list holds x, y, z triples, so the height of point k is at 3k + 2.
      return ( p->getVertexList()[3 * at + 2] + tideNow ) + translateAmt.z;
   }
   // A patch that is not drawn has no heights: the wave at the point's row.
   const size_t N = p->getPointsPerRow();
   if( N < 2 )
      return ( p->getBehavior().getHeight( p->getMinPhase() ) + tideNow ) + translateAmt.z;
   // The phase is linear in the row. With N = 11, row 5 lies halfway between the minimum and
   // maximum phase.
   const float row = static_cast< float >( static_cast< size_t >( k ) / N );
   const float phase = p->getMinPhase() + row * ( ( 1.0f / static_cast< float >( N - 1 ) ) *
                                                  ( p->getMaxPhase() - p->getMinPhase() ) );
   return ( p->getBehavior().getHeight( phase ) + tideNow ) + translateAmt.z;
}

} // namespace Nyra
