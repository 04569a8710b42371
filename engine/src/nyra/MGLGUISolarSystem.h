#pragma once
// MGLGUISolarSystem, a flat textured quad with a highlight image and
// selection passes.
#include <string>
#include <utility>

#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

// A quad in the XY plane centred on the model's origin, textured with the
// image given at construction (skin 0), drawn blended and without depth
// testing in the GL matrices current at the call (the owner's drawing sets
// them up). A second image, added by addHighlightImage, becomes skin 1 and is
// drawn by renderHighlightImage. Fixed-function drawing: compatibility
// contexts only; on a core context the passes draw nothing.
//
//    auto* m = new MGLGUISolarSystem( wo, smm + "/images/planet.png" );
//    m->changeDimensions( 0.5f, 0.25f );   // nothing is drawn before this
//    m->addHighlightImage( smm + "/images/planetGlow.png" );
//
// An image file that does not exist gives the default texture (with a warning).
// The dimensions kept by changeDimensions and changeHighlightDimensions are
// reported by their getters; the highlight pass draws on the same quad.
class MGLGUISolarSystem : public MGL
{
public:
   MGLGUISolarSystem( WO* parentWO, std::string imagePath );
   ~MGLGUISolarSystem() override;
   MGLGUISolarSystem( const MGLGUISolarSystem& ) = delete;
   MGLGUISolarSystem& operator=( const MGLGUISolarSystem& ) = delete;

   /// The current skin on the quad, white, blended, depth test off (back on after).
   void render( const Camera& cam ) override;
   /// The quad in one flat colour, for the colour-coded selection drawing.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

   // ---- virtual operations of MGLGUISolarSystem -------------------------------------------
   /// The quad in dark blue at 10 % opacity, untextured.
   virtual void renderWhileSelected();
   /// As render, with the highlight image (skin 1); nothing without one.
   virtual void renderHighlightImage();
   // ---- end of MGLGUISolarSystem's virtual operations -------------------------------------

   /// A new quad x wide and y tall about the origin in place of the old one;
   /// x and y become the image dimensions.
   void changeDimensions( float x, float y );
   std::pair< float, float > getDimensions() const;
   void changeHighlightDimensions( float x, float y );
   std::pair< float, float > getHighlightDimensions() const;
   /// Appends the image as the next skin (skin 1 the first time); the
   /// highlight dimensions become the image dimensions.
   void addHighlightImage( const std::string& highlightPath );
   /// Null until changeDimensions.
   IndexedGeometryQuad* getQuad() { return quad; }

   float revolutionAmt = 0; ///< for the owner's use; not read here

protected:
   /// The texture of the file, or the default texture after a warning.
   static Tex loadImage( const std::string& path );
   /// Draws the quad with the skin, as render describes.
   void drawSkin( const ModelMeshSkin& skin );

   float imageX = 0;
   float imageY = 0;
   float highlightImageX = 0;
   float highlightImageY = 0;
   IndexedGeometryQuad* quad = nullptr; ///< owned
};

} // namespace Nyra
