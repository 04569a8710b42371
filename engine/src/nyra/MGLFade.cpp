/*
 * Keeps a table of colours, the current fade (start index, end index, duration, elapsed time) and
 * three parallel queues of later fades. fade() sets the current fade or replaces the whole queue;
 * scheduler() advances time and pulls in the next queued fade when the current one is due.
 * getFraction() and the two indices give getCurrentColor() the colour and alpha, which render()
 * draws over the window. Indices are checked when they enter, so getCurrentColor can index the
 * table directly.
 */
#include "MGLFade.h"
#include <fmt/core.h>
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"

namespace Nyra
{

MGLFade::MGLFade( WO* parentWO, std::vector< Vector > colors ) : MGL( parentWO ), colors( std::move( colors ) )
{
   quad = IndexedGeometryQuad::New( qoXY, 1, 1, Vector( 1, 1, 1 ), false, false, false );
}

MGLFade::~MGLFade()
{
   delete quad;
}

int32_t MGLFade::checkedIndex( int index, size_t& bad ) const
{
   // -1 passes through unchanged; with two colours, 2 or -3 becomes -1 and adds one to bad.
   if( index == -1 || ( index >= 0 && static_cast< size_t >( index ) < colors.size() ) )
      return index;
   ++bad;
   return -1;
}

void MGLFade::warnBadIndices( const char* fileLine, size_t bad ) const
{
   if( bad > 0 )
      fmt::print( "WARNING: {:s}: {:d} fade colour index(es) outside the table of {:d} colours, using -1 (no "
                  "colour) instead...\n",
                  fileLine, bad, colors.size() );
}

void MGLFade::fade( int start, int end, unsigned int duration )
{
   size_t bad = 0;
   startIndex = checkedIndex( start, bad );
   endIndex = checkedIndex( end, bad );
   // Prints a single warning for the call, giving the total number of indices replaced.
   warnBadIndices( NYRA_FILE_LINE_STR, bad );
   this->duration = duration;
   elapsed = 0;
}

void MGLFade::fade( std::vector< int > starts, std::vector< int > ends, std::vector< unsigned int > durations )
{
   bool refused = false;
   // Both checks run, so both warnings can print before the call is refused.
   if( starts.size() != ends.size() || starts.size() != durations.size() )
   {
      fmt::print( "WARNING: {:s}: Fade vectors of unequal length, will not assign schedule.\n", NYRA_FILE_LINE_STR );
      refused = true;
   }
   if( starts.empty() )
   {
      fmt::print( "WARNING: {:s}: Fade vectors of length 0, will not assign schedule.\n", NYRA_FILE_LINE_STR );
      refused = true;
   }
   if( refused )
      return;

   size_t bad = 0;
   // The queues are emptied only after the checks pass, so a refused call keeps the old schedule.
   startQueue = {};
   endQueue = {};
   durationQueue = {};
   for( size_t i = 0; i < starts.size(); ++i )
   {
      startQueue.push( checkedIndex( starts[i], bad ) );
      endQueue.push( checkedIndex( ends[i], bad ) );
      durationQueue.push( durations[i] );
   }
   warnBadIndices( NYRA_FILE_LINE_STR, bad );
   // The first entry becomes current and is popped, so the queues hold only the fades after it,
   // and getQueueSize counts those.
   startIndex = startQueue.front();
   endIndex = endQueue.front();
   duration = durationQueue.front();
   startQueue.pop();
   endQueue.pop();
   durationQueue.pop();
   elapsed = 0;
}

void MGLFade::scheduler( unsigned int dt )
{
   elapsed += dt;
   // With an empty queue, elapsed keeps growing while getFraction stays at 1, so the last fade
   // holds its end state.
   if( elapsed < duration || startQueue.empty() )
      return;
   // Elapsed restarts at 0 and the time past the due point is discarded.
   elapsed = 0;
   startIndex = startQueue.front();
   endIndex = endQueue.front();
   duration = durationQueue.front();
   startQueue.pop();
   endQueue.pop();
   durationQueue.pop();
}

float MGLFade::getFraction() const
{
   // Avoids dividing by zero.
   if( duration == 0 )
      return 1.0f;
   const float f = static_cast< float >( elapsed ) / static_cast< float >( duration );
   return f > 1.0f ? 1.0f : f;
}

bool MGLFade::getCurrentColor( Vector& outColor, float& outAlpha ) const
{
   if( startIndex == -1 && endIndex == -1 )
      return false;
   const float f = getFraction();
   // A finished fade-out draws nothing at all rather than a quad with alpha 0.
   if( endIndex == -1 && f >= 1.0f )
      return false;
   if( startIndex == -1 )
   {
      outColor = colors[static_cast< size_t >( endIndex )];
      // Fade-in: alpha rises from 0 to 1 over the duration.
      outAlpha = f;
   }
   else if( endIndex == -1 )
   {
      outColor = colors[static_cast< size_t >( startIndex )];
      outAlpha = 1.0f - f;
   }
   else
   {
      const Vector& a = colors[static_cast< size_t >( startIndex )];
      const Vector& b = colors[static_cast< size_t >( endIndex )];
      // Linear blend at full opacity: from (0, 0, 0) to (1, 1, 1) at f = 0.25 this gives (0.25,
      // 0.25, 0.25).
      outColor = a + ( b - a ) * f;
      outAlpha = 1.0f;
   }
   return true;
}

void MGLFade::render( const Camera& )
{
   Vector c;
   float alpha = 0;
   // The matrix stacks and client arrays exist only on a compatibility context.
   if( !getCurrentColor( c, alpha ) || quad == nullptr || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   // Program 0, so the glColor below sets the colour.
   ManagerShader::bindShader( 0 );
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   nyraGluOrtho2D( 0, 1, 0, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   glDisable( GL_LIGHTING );
   // An untextured overlay in front of everything, whatever the pass left on.
   glDisable( GL_TEXTURE_2D );
   const GLboolean depthTest = glIsEnabled( GL_DEPTH_TEST );
   glDisable( GL_DEPTH_TEST );

   glColor4f( c.x, c.y, c.z, alpha );
   // The centred 1 x 1 quad moved by half a unit covers the whole [0, 1] window.
   glTranslatef( 0.5f, 0.5f, 0 );
   quad->renderCompatibility();
   if( depthTest )
      glEnable( GL_DEPTH_TEST );

   // Modelview is popped first because it is the current mode, then projection, and the mode is
   // set back to modelview.
   glPopMatrix();
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
}

} // namespace Nyra
