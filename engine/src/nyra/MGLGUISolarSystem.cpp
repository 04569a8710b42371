/*
 * A flat textured quad. The constructor loads the image as skin 0, changeDimensions builds the
 * owned quad, and addHighlightImage appends further skins. Nothing draws until a quad exists.
 * Every drawing pass returns early without a quad or on a core context. Each pass turns the depth
 * test off and then on again, so it ends enabled whatever it was before. Of the stored dimensions,
 * only imageX and imageY shape the quad.
 */
#include "MGLGUISolarSystem.h"

#include <optional>

#include <fmt/core.h>

#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "NyraUtil_string.h"
#include "Tex.h"

namespace Nyra
{

MGLGUISolarSystem::MGLGUISolarSystem( WO* parentWO, std::string imagePath ) : MGL( parentWO )
{
   addSkin( loadImage( imagePath ), 0 );
}

MGLGUISolarSystem::~MGLGUISolarSystem()
{
   delete quad;
   quad = nullptr;
}

Tex MGLGUISolarSystem::loadImage( const std::string& path )
{
   // An empty optional means the load failed. The default texture then stands in, so every skin
   // gets a texture.
   std::optional< Tex > tex = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   if( tex )
      return *tex;
   fmt::print( "WARNING: {:s}: image '{:s}' could not be loaded; using the default texture...\n", NYRA_FILE_LINE_STR,
               path );
   return ManagerTex::getDefaultTex();
}

void MGLGUISolarSystem::changeDimensions( float x, float y )
{
   delete quad;
   // The old quad is deleted first, so only one quad is ever owned.
   quad = IndexedGeometryQuad::New( qoXY, x, y, Vector( 1, 1, 1 ), true, false, false );
   imageX = x;
   imageY = y;
}

std::pair< float, float > MGLGUISolarSystem::getDimensions() const
{
   return { imageX, imageY };
}

void MGLGUISolarSystem::changeHighlightDimensions( float x, float y )
{
   highlightImageX = x;
   highlightImageY = y;
}

std::pair< float, float > MGLGUISolarSystem::getHighlightDimensions() const
{
   return { highlightImageX, highlightImageY };
}

void MGLGUISolarSystem::addHighlightImage( const std::string& highlightPath )
{
   addSkin( loadImage( highlightPath ), 0 );
   // The image dimensions are copied at this call. A later changeDimensions does not update the
   // highlight dimensions.
   highlightImageX = imageX;
   highlightImageY = imageY;
}

void MGLGUISolarSystem::drawSkin( const ModelMeshSkin& skin )
{
   glDisable( GL_DEPTH_TEST );
   // Blending is switched on and left on after the draw.
   glEnable( GL_BLEND );
   skin.bind( nullptr );
   glColor4f( 1, 1, 1, 1 );
   quad->render();
   skin.unbind();
   glEnable( GL_DEPTH_TEST );
}

void MGLGUISolarSystem::render( const Camera& )
{
   // A skinIndex past the last skin draws nothing.
   if( quad == nullptr || skinIndex >= skins.size() || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   drawSkin( skins[skinIndex] );
}

void MGLGUISolarSystem::renderHighlightImage()
{
   // This needs at least two skins. It always draws skin 1, even after more highlight images are
   // appended.
   if( quad == nullptr || skins.size() < 2 || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   drawSkin( skins[1] );
}

void MGLGUISolarSystem::renderWhileSelected()
{
   if( quad == nullptr || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glDisable( GL_DEPTH_TEST );
   // Texturing is off so the quad shows the flat colour. It is switched back on afterwards
   // whatever its prior state was.
   glDisable( GL_TEXTURE_2D );
   glEnable( GL_BLEND );
   glColor4f( 0, 0, 0.6f, 0.1f ); // dark blue at 10 % opacity
   quad->render();
   glEnable( GL_TEXTURE_2D );
   glEnable( GL_DEPTH_TEST );
}

void MGLGUISolarSystem::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   if( quad == nullptr || ManagerOpenGLState::isGLContextProfileCore() )
      return;
   glDisable( GL_DEPTH_TEST );
   glDisable( GL_TEXTURE_2D );
   glColor4ub( red, green, blue, 255 );
   // The same colour is set as the current GL colour and also passed to the quad's selection
   // drawing.
   quad->renderSelection( red, green, blue );
   glEnable( GL_TEXTURE_2D );
   glEnable( GL_DEPTH_TEST );
}

} // namespace Nyra
