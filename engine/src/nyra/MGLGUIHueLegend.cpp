/*
 * Draws a vertical hue legend with fixed-function GL. onCreate stores the size, the band count and
 * the hue range. Each frame, render sets a unit-square projection and moves to the model's
 * position and orientation. It then draws one two-triangle band at a time with per-corner colours
 * from the HSV conversion, translating up after each band. Both matrices are pushed and later
 * popped, so the caller's matrices come back, but lighting stays disabled.
 */
#include "MGLGUIHueLegend.h"

#include "ManagerOpenGLState.h"
#include "NyraUtil_matrix.h"
#include "NyraUtilities.h"

namespace Nyra
{

namespace
{
// A channel in 0..1 as a byte, truncated (out-of-range and NaN values clamp).
GLubyte channelByte( float c )
{
   // For example, 0.5 gives 127.5, which truncates to 127, and 1.2 gives 306, which clamps to 255.
   const float v = c * 255.0f;
   // Written as !(v > 0) so that negatives, zero and NaN all return 0, since every comparison with
   // NaN is false.
   if( !( v > 0 ) )
      return 0;
   return v >= 255.0f ? 255 : static_cast< GLubyte >( v );
}

void hueBytes( float hue, GLubyte* out )
{
   // The hue fraction goes in x, with saturation and value fixed at 1.
   const Vector rgb = NyraUtilities::convertHSVtoRGB( Vector( hue, 1, 1 ) );
   out[0] = channelByte( rgb.x );
   out[1] = channelByte( rgb.y );
   out[2] = channelByte( rgb.z );
}
} // namespace

MGLGUIHueLegend* MGLGUIHueLegend::New( WO* parent, float height, float width, size_t resolution, float minHue,
                                       float maxHue )
{
   auto* m = new MGLGUIHueLegend( parent );
   m->onCreate( height, width, resolution, minHue, maxHue );
   return m;
}

MGLGUIHueLegend::MGLGUIHueLegend( WO* parent ) : MGL( parent )
{
}

MGLGUIHueLegend::~MGLGUIHueLegend() = default;

void MGLGUIHueLegend::onCreate( float height, float width, size_t resolution, float minHue, float maxHue )
{
   this->height = height;
   this->width = width;
   this->resolution = resolution;
   this->minHue = minHue;
   this->maxHue = maxHue;
}

void MGLGUIHueLegend::render( const Camera& )
{
   // A resolution of 0 would divide by zero in bandHeight, so it returns before any GL state
   // changes.
   if( resolution == 0 || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   nyraGluOrtho2D( 0, 1, 0, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   const Vector& p = getPosition();
   glTranslatef( p.x, p.y, p.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );

   // For example, height 0.6 with resolution 6 gives bands 0.1 tall; a hue range of 0..1 then
   // steps by 1/6 per band.
   const float bandHeight = height / static_cast< float >( resolution );
   const float step = ( maxHue - minHue ) / static_cast< float >( resolution );
   // The corners are local to one band, with the origin at its lower left. The indices form
   // triangles 0-1-2 and 2-3-0.
   const GLfloat vertices[8] = { 0, bandHeight, 0, 0, width, 0, width, bandHeight };
   const GLubyte indices[6] = { 0, 1, 2, 2, 3, 0 };
   for( size_t i = 0; i < resolution; ++i )
   {
      GLubyte low[3], high[3];
      hueBytes( minHue + step * static_cast< float >( i ), low );
      hueBytes( minHue + step * static_cast< float >( i + 1 ), high );
      // Corners top-left, bottom-left, bottom-right, top-right.
      const GLubyte colours[12] = { high[0], high[1], high[2], low[0],  low[1],  low[2],
                                    low[0],  low[1],  low[2],  high[0], high[1], high[2] };
      glEnableClientState( GL_VERTEX_ARRAY );
      glEnableClientState( GL_COLOR_ARRAY );
      glVertexPointer( 2, GL_FLOAT, 0, vertices );
      glColorPointer( 3, GL_UNSIGNED_BYTE, 0, colours );
      glDrawElements( GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices );
      glDisableClientState( GL_VERTEX_ARRAY );
      glDisableClientState( GL_COLOR_ARRAY );
      // The translation builds up on the pushed modelview, so band i sits at i times bandHeight.
      // The pop at the end undoes all of it.
      glTranslatef( 0, bandHeight, 0 ); // the next band sits on this one
   }

   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

} // namespace Nyra
