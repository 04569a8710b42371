/*
 * Root widget model that owns an off-screen target sized to the window in pixels. Both onCreate
 * variants run the widget set-up and then allocate the target at the window's current size.
 * updateFBOSize replaces the target, and the destructor deletes it. render draws the quad in
 * unit-square coordinates with the depth test pushed off, textured with the target's colour when
 * one exists.
 */
#include "MGLGUIRoot.h"

#include <algorithm>
#include <iostream>

#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLTypes.h"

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

MGLGUIRoot::~MGLGUIRoot()
{
   delete fbo;
   fbo = nullptr;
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
   // The old target is deleted before any check, so after a call without support or without a
   // context, getFBO returns null.
   delete fbo;
   fbo = nullptr;
   // A target needs a current context (the state manager may report support without one).
   if( !ManagerOpenGLState::supportsFBO() || !nyraHasCurrentGLContext() )
      return;
   std::cout << "Allocating new FBO...\n";
   // Sizes are clamped to at least 1, so a zero-sized window still requests a real target; for
   // example, 0x600 becomes 1x600.
   fbo = NyraFrameBufferObject::New( static_cast< unsigned int >( std::max( widthInPixels, 1 ) ),
                                     static_cast< unsigned int >( std::max( heightInPixels, 1 ) ), 1, true, true, false,
                                     false, 16 );
   if( fbo != nullptr )
      std::cout << fbo->toString();
}

void MGLGUIRoot::render( const Camera& )
{
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return; // a fixed-function drawing: a core context has none
   glDisable( GL_LIGHTING );
   // The push of the depth test is matched by the pop at the end. Every path past the core-profile
   // check reaches that pop.
   ManagerOpenGLState::pushDepthTestStack( false );
   glColor4f( 1, 1, 1, 1 );
   const ScopedOrthoMatrices unitSquare;
   const Vector& p = getPosition();
   glTranslatef( p.x, p.y, p.z );
   glEnable( GL_TEXTURE_2D );
   // Without a target, the quad draws with whatever 2D texture is bound at the call.
   if( fbo != nullptr )
      fbo->bindMyTexture();
   quad->render();
   // Unbinding keeps later drawing from sampling the target. GL_TEXTURE_2D itself stays enabled.
   glBindTexture( GL_TEXTURE_2D, 0 );
   if( renderBBox )
      getBoundingBox().render( Mat4() );
   ManagerOpenGLState::popDepthTestStack();
}

} // namespace Nyra
