#pragma once
// MGLGUIHueLegend, a colour legend through the hue circle in window space.
#include <cstddef>

#include "MGL.h"

namespace Nyra
{

// A column of `resolution` stacked bands, `width` wide and `height` tall in
// all, in normalised window units (the window is the unit square, origin
// lower left). The bottom edge has hue minHue, the top edge maxHue
// (fractions of the hue circle, 0 and 1 both red); each band shades from the
// hue of its bottom edge to that of its top edge, at full saturation and
// value. The legend's lower-left corner sits at the model's position and
// turns about it with the model's orientation. Fixed-function drawing,
// rebuilt every frame: compatibility contexts only (nothing on a core one).
//
//    MGLGUIHueLegend* legend = MGLGUIHueLegend::New( wo, 0.6f, 0.05f, 6, 0, 1 );   // height first
//    legend->setPosition( Vector( 0.9f, 0.2f, 0 ) );
class MGLGUIHueLegend : public MGL
{
public:
   static MGLGUIHueLegend* New( WO* parent, float height, float width, size_t resolution, float minHue,
                                float maxHue );
   ~MGLGUIHueLegend() override;

   /// The bands; nothing when resolution is 0. Lighting is left off.
   void render( const Camera& cam ) override;

   size_t getResolution() const { return resolution; }
   float getWidth() const { return width; }
   float getHeight() const { return height; }
   float getMinHue() const { return minHue; }
   float getMaxHue() const { return maxHue; }

protected:
   explicit MGLGUIHueLegend( WO* parent );

   // ---- virtual operations of MGLGUIHueLegend ---------------------------------------------
   /// Stores the five values.
   virtual void onCreate( float height, float width, size_t resolution, float minHue, float maxHue );
   // ---- end of MGLGUIHueLegend's virtual operations ---------------------------------------

   size_t resolution = 0; ///< number of bands
   float width = 0;
   float height = 0; ///< of all bands together
   float minHue = 0; ///< at the bottom edge
   float maxHue = 0; ///< at the top edge
};

} // namespace Nyra
