#pragma once
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryAxes;

// A coordinate frame at its world object: three lines from the model's
// origin, X red, Y green, Z blue, each of its own length, drawn with a chosen
// line width (through the lines shader on a 3.2+ context, fixed-function
// otherwise) and pickable as those lines.
//
//    wo->setModel( new MGLAxes( wo, Vector( 1, 1, 2 ), 3 ) );
//
// A core-profile context draws lines wider than 1 pixel at 1 pixel (wide
// lines are not part of the core profile); a compatibility one honours the
// width. The GL line width is 1.0 after each draw.
class MGLAxes : public MGL
{
public:
   MGLAxes( WO* parentWO, Vector lengths, float lineWidthInPixels );
   ~MGLAxes() override;
   MGLAxes( const MGLAxes& ) = delete;
   MGLAxes& operator=( const MGLAxes& ) = delete;

   /// renderGL32 on a 3.2+ context, else renderCompatibility.
   void render( const Camera& cam ) override;
   /// The lines in the pick colour, by the same choice.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   virtual void renderGL32( const Camera& cam );
   /// With the fixed-function stacks; leaves texturing and lighting disabled.
   virtual void renderCompatibility( const Camera& cam );
   virtual void renderSelectionCompatibility( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );
   virtual void renderSelectionGL32( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );
   virtual void setLineWidth( float widthInPixels ) { lineWidthInPixels = widthInPixels; }
   virtual float getLineWidth() const { return lineWidthInPixels; }
   // ---- end of the added virtual operations -------------------------------------------

   const Vector& getLengths() const { return lengths; }
   IndexedGeometryAxes* getAxes() { return axes; }

   /// Fixed-function drawing of `lines` at the pose of `model` (pushed on the
   /// model-view stack) with `width`, in the pick colour when `pick` (three
   /// bytes) is given; the line width is restored afterwards.
   static void drawLinesCompatibility( const Model& model, IndexedGeometryAxes& lines, float width,
                                       const GLubyte* pick );

protected:

   Vector lengths{ 0, 0, 0 };
   IndexedGeometryAxes* axes = nullptr; ///< owned
   float lineWidthInPixels = 1.0f;
};

} // namespace Nyra
