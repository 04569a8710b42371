/*
 * Loads each slide path as one skin of the model, in list order, and draws the active skin on a 1
 * x 1 quad centred in the window. The owner sets the scale and calls incrementTextureIndex to
 * change slides before render draws.
 */
#include "MGLCountdown.h"
#include <optional>
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

MGLCountdown::MGLCountdown( WO* parentWO, std::vector< std::string > slides ) : MGL( parentWO )
{
   // Each path adds exactly one skin, so skin k is slide k even when a load fails.
   for( const std::string& path : slides )
   {
      std::optional< Tex > tex = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
      // A failed load adds the default texture instead of skipping the path, which keeps the slide
      // indices aligned.
      addSkin( tex ? std::move( *tex ) : ManagerTex::getDefaultTex(), 0 );
   }
   quad = IndexedGeometryQuad::New( qoXY, 1, 1, Vector( 1, 1, 1 ), true, false, false );
}

MGLCountdown::~MGLCountdown()
{
   delete quad;
}

void MGLCountdown::incrementTextureIndex()
{
   useNextSkin( 0 );
}

void MGLCountdown::render( const Camera& )
{
   // The matrix stacks and client arrays exist only on a compatibility context.
   if( skins.empty() || quad == nullptr || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   nyraGluOrtho2D( 0, 1, 0, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();

   glDisable( GL_LIGHTING );
   glEnable( GL_TEXTURE_2D );
   // Depth testing is turned back on afterwards only if it was on before.
   const GLboolean depthTest = glIsEnabled( GL_DEPTH_TEST );
   glDisable( GL_DEPTH_TEST );
   // The scale acts first, about the quad's centre, then the translation moves it to the window
   // centre; at scale 0.5 the slide covers 0.25 to 0.75 on both axes.
   glTranslatef( 0.5f, 0.5f, 0 );
   glScalef( currentScaleOfSlide, currentScaleOfSlide, 1 );

   skins[skinIndex].bind( nullptr );
   // A skin's program (3.2+ compatibility contexts) would bypass the matrix stacks.
   ManagerShader::bindShader( 0 );
   glColor4f( 1, 1, 1, 1 );
   quad->renderCompatibility();
   if( depthTest )
      glEnable( GL_DEPTH_TEST );

   // Projection is popped first and modelview last, so the matrix mode ends as modelview.
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

} // namespace Nyra
