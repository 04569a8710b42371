#include "MGLGUIRoot.h"

#include <iostream>

#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"

namespace Nyra
{

MGLGUIRoot* MGLGUIRoot::New( WO* parentWO, const std::string& texture, float width, float height )
{
   auto* m = new MGLGUIRoot( width, height, parentWO );
   m->onCreate( texture );
   return m;
}

MGLGUIRoot* MGLGUIRoot::New( WO* parentWO, float width, float height )
{
   auto* m = new MGLGUIRoot( width, height, parentWO );
   m->onCreate();
   return m;
}

MGLGUIRoot::MGLGUIRoot( float width, float height, WO* parentWO ) : MGLGUI( width, height, parentWO, "" )
{
}

void MGLGUIRoot::onCreate( const std::string& texture )
{
   MGLGUI::onCreate( texture );
   updateFBOSize( ManagerWindowing::getWindowWidth(), ManagerWindowing::getWindowHeight() );
}

void MGLGUIRoot::onCreate()
{
   MGLGUI::onCreate();
   updateFBOSize( ManagerWindowing::getWindowWidth(), ManagerWindowing::getWindowHeight() );
}

void MGLGUIRoot::updateFBOSize( int widthInPixels, int heightInPixels )
{
   std::cout << "MGLGUIRoot: Updating FBO Size from " << width << "x" << height << " to " << widthInPixels << "x"
             << heightInPixels << "...\n";
   fboWidth = widthInPixels;
   fboHeight = heightInPixels;
}

void MGLGUIRoot::render( const Camera& )
{
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return; // a fixed-function drawing: a core context has none
   glDisable( GL_LIGHTING );
   ManagerOpenGLState::pushDepthTestStack( false );
   glColor4f( 1, 1, 1, 1 );
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   glOrtho( 0, 1, 0, 1, -1, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   const Vector& p = getPosition();
   glTranslatef( p.x, p.y, p.z );
   glEnable( GL_TEXTURE_2D );
   quad->render();
   glBindTexture( GL_TEXTURE_2D, 0 );
   if( renderBBox )
      getBoundingBox().render( Mat4() );
   ManagerOpenGLState::popDepthTestStack();
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

} // namespace Nyra
