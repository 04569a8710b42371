#include "MGLWater.h"
#include <SDL.h>
#include <cstdlib>
#include <iostream>
#include "ManagerOpenGLState.h"

// Index
//   Construction
//   Time steps
//   Heights and colours
//   Drawing

namespace Nyra
{

// ---- Construction ------------------------------------------------------------------------

MGLWater::MGLWater( WO* parentWO, GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c,
                    Wave b, float min, float max, float v, int l )
   : MGLGridSelfDividing( parentWO, static_cast< float >( x ), static_cast< float >( y ), static_cast< float >( z ),
                          t, n, s ),
     glview( view ), minPhase( min ), maxPhase( max ), velocity( v ), diff( max - min ), dynamic( s == 0 ),
     updateTimer( u ), updateTime( static_cast< int >( SDL_GetTicks() ) ),
     colorTime( static_cast< int >( SDL_GetTicks() ) ), length( x ), width( z ), lod( l ), numRows( r ), numCols( c )
{
   behavior = b;
   const size_t N = static_cast< size_t >( numPointRows );
   rowMajorStrips = N >= 2 && stripIndexList != nullptr;
   for( size_t r = 0; rowMajorStrips && r < N; ++r )
      for( size_t c = 0; c < N; ++c )
         if( pointAt( r, c ) != static_cast< int32_t >( r * N + c ) )
         {
            rowMajorStrips = false;
            break;
         }
}

MGLWater::~MGLWater() = default;

void MGLWater::addClonePosition( VectorD relPos )
{
   clones.push_back( relPos );
}

void MGLWater::initOpenGL()
{
   update();
}

void MGLWater::renderSelection( GLubyte, GLubyte, GLubyte )
{
}

// ---- Time steps --------------------------------------------------------------------------

void MGLWater::updateWorld( unsigned int x )
{
   updateTime += static_cast< int >( x );
   colorTime += static_cast< int >( x );
   phaseShift( static_cast< float >( x ) );
   if( updateTime > updateTimer )
   {
      update();
      updateTime = 0;
   }
   if( colorTime > colorTimer )
   {
      updateColor();
      colorTime = 0;
   }
}

void MGLWater::phaseShift( float x )
{
   minPhase += velocity * x;
   maxPhase += velocity * x;
}

// ---- Heights and colours -----------------------------------------------------------------

int32_t MGLWater::pointAt( size_t r, size_t c ) const
{
   const size_t N = static_cast< size_t >( numPointRows );
   // Strip i lists row i at its even entries and row i + 1 at its odd ones.
   if( r + 1 < N )
      return stripIndexList[2 * N * r + 2 * c];
   return stripIndexList[2 * N * ( N - 2 ) + 2 * c + 1];
}

void MGLWater::update()
{
   const size_t N = static_cast< size_t >( numPointRows );
   float* v = getVertexList();
   if( N < 2 || v == nullptr )
      return;
   // The even entries of the strips and the odd ones of the last strip name
   // every point of the grid exactly once, row by row: each gets its row's
   // height (the same as zeroing all heights first and adding, in one pass).
   const float step = ( 1.0f / static_cast< float >( N - 1 ) ) * ( maxPhase - minPhase );
   if( rowMajorStrips )
   {
      // The strips name point r * N + c for row r and column c: write the rows directly.
      for( size_t r = 0; r < N; ++r )
      {
         const float h = behavior.getHeight( r + 1 < N ? minPhase + static_cast< float >( r ) * step
                                                       : minPhase + ( maxPhase - minPhase ) );
         float* row = v + 3 * r * N;
         for( size_t c = 0; c < N; ++c )
            row[3 * c + 2] = h;
      }
      return;
   }
   for( size_t i = 0; i + 1 < N; ++i )
   {
      const float h = behavior.getHeight( minPhase + static_cast< float >( i ) * step );
      const int32_t* strip = &stripIndexList[2 * N * i];
      for( size_t j = 0; j < 2 * N; j += 2 )
         v[3 * static_cast< size_t >( strip[j] ) + 2] = h;
   }
   const float h = behavior.getHeight( minPhase + ( maxPhase - minPhase ) );
   const int32_t* last = &stripIndexList[2 * N * ( N - 2 )];
   for( size_t j = 1; j < 2 * N; j += 2 )
      v[3 * static_cast< size_t >( last[j] ) + 2] = h;
}

void MGLWater::updateColor()
{
   const size_t N = static_cast< size_t >( numPointRows );
   if( N < 2 || colorArray == nullptr )
      return;
   auto blue = [this]( int32_t p ) -> GLubyte& { return colorArray[4 * static_cast< size_t >( p ) + 2]; };
   for( size_t k = 0; k < 2 * N * ( N - 1 ); ++k )
      blue( stripIndexList[k] ) = static_cast< GLubyte >( 128 + ( std::rand() % 128 ) );
   // Opposite edges match: the last column repeats the first, the last row row 0.
   for( size_t r = 0; r + 1 < N; ++r )
      blue( pointAt( r, N - 1 ) ) = blue( pointAt( r, 0 ) );
   for( size_t c = 0; c + 1 < N; ++c )
      blue( pointAt( N - 1, c ) ) = blue( pointAt( 0, c ) );
   if( N % 2 == 1 )
      blue( pointAt( N - 1, N - 1 ) ) = blue( pointAt( 0, N - 1 ) );
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLWater::render( const Camera& )
{
   // Client arrays and the matrix stack exist only on compatibility contexts.
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glPushMatrix();
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   renderByLOD( -1 );
   glPopMatrix();
   for( size_t k = 0; k < clones.size(); ++k )
   {
      glPushMatrix();
      glTranslated( clones[k].x, clones[k].y, clones[k].z );
      renderByLOD( static_cast< int >( k ) );
      glPopMatrix();
   }
}

void MGLWater::renderByLOD( int k )
{
   switch( lod )
   {
      case 1: render1(); break;
      case 2: render2(); break;
      case 3:
         if( k < 0 )
            render3( 0, 0 );
         else if( numRows > 0 )
            render3( k / numRows, k % numRows );
         else
            render3( k, 0 ); // no divisor: the split is not used by the draw anyway
         break;
      case 4: render4(); break;
      default: std::cout << "Error: Level of Detail does not exist.\n"; break;
   }
}

void MGLWater::render1()
{
}

void MGLWater::render2()
{
}

void MGLWater::render3( int x, int y )
{
   if( dynamic )
      renderDynamic( x, y );
}

void MGLWater::render4()
{
}

void MGLWater::renderDynamic( int x, int y )
{
   glPushMatrix();
   renderBasic( x, y );
   glPopMatrix();
}

void MGLWater::renderBasic( int, int )
{
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   glPushMatrix();
   glEnableClientState( GL_COLOR_ARRAY );
   glEnableClientState( GL_VERTEX_ARRAY );
   glColorPointer( 4, GL_UNSIGNED_BYTE, 0, colorArray );
   glVertexPointer( 3, GL_FLOAT, 0, getVertexList() );
   glDrawElements( GL_TRIANGLES, static_cast< GLsizei >( indexListSize ), VBOIndicesMemoryType, indexList );
   glDisableClientState( GL_COLOR_ARRAY );
   glDisableClientState( GL_VERTEX_ARRAY );
   glPopMatrix();
}

} // namespace Nyra
