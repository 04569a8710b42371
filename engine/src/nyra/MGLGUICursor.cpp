/*
 * A white text-cursor bar for a label: two pixels wide at the window width read at creation, and
 * as tall as the label's current string. It is drawn at the model position with fixed-function
 * calls over everything. onCreate replaces the quad the MGLGUI constructor built, and New calls it
 * after construction.
 */
#include "MGLGUICursor.h"

#include <cmath>

#include <fmt/core.h>

#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "WOGUILabel.h"

namespace Nyra
{

MGLGUICursor* MGLGUICursor::New( WO* parentWO, WOGUILabel* label )
{
   auto* m = new MGLGUICursor( parentWO, label );
   // Dispatches to this class's onCreate, so no panel skin or widget shader is set up.
   m->onCreate();
   return m;
}

// The 0.1 x 0.1 size is replaced in onCreate; the empty path makes the base load the default focus
// border.
MGLGUICursor::MGLGUICursor( WO* parentWO, WOGUILabel* label ) : MGLGUI( 0.1f, 0.1f, parentWO, "" )
{
   parentString = label;
}

MGLGUICursor::~MGLGUICursor() = default;

float MGLGUICursor::barWidthFor( int windowWidthInPixels )
{
   // Two pixels in window units: an 800-pixel window gives 2 / 800 = 0.0025.
   if( windowWidthInPixels > 0 )
      return 2.0f / static_cast< float >( windowWidthInPixels );
   fmt::print( "WARNING: {:s}: the window is {:d} pixels wide; the cursor bar gets no width...\n", NYRA_FILE_LINE_STR,
               windowWidthInPixels );
   return 0;
}

void MGLGUICursor::onCreate()
{
   const float barWidth = barWidthFor( ManagerWindowing::getWindowWidth() );
   float barHeight = parentString != nullptr ? parentString->getCurrentStringHeight() : 0;
   // A missing label, or a height that is NaN, infinite or negative, gives a bar of height 0.
   if( !std::isfinite( barHeight ) || barHeight < 0 )
      barHeight = 0;

   // The base constructor's quad is freed before its replacement is built.
   delete quad;
   quad = IndexedGeometryQuad::New( qoXY, barWidth, barHeight, Vector( 0, 0, 0 ), false, false, false );
   width = barWidth;
   height = barHeight;
   updateBBox();
}

void MGLGUICursor::render( const Camera& )
{
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return; // fixed-function drawing only
   glDisable( GL_STENCIL_TEST );
   // A texture or lighting left on by the widgets drawn before would tint the
   // bar; like every widget it draws without depth test.
   ManagerOpenGLState::pushDepthTestStack( false );
   // Both states are saved so they can be restored after the bar is drawn.
   const GLboolean textured = glIsEnabled( GL_TEXTURE_2D );
   const GLboolean lit = glIsEnabled( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   nyraGluOrtho2D( 0, 1, 0, 1 ); // the window is the unit square, origin lower left
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   const Vector& p = getPosition();
   // Only the position is applied; the display matrix is not.
   glTranslatef( p.x, p.y, p.z );
   glColor4f( 1, 1, 1, 1 );
   if( quad != nullptr )
      quad->render();
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
   // Puts back the texture and lighting states saved above.
   if( textured )
      glEnable( GL_TEXTURE_2D );
   if( lit )
      glEnable( GL_LIGHTING );
   ManagerOpenGLState::popDepthTestStack();
}

} // namespace Nyra
