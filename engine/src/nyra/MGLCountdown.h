#pragma once
// MGLCountdown, a sequence of full-screen slides drawn over the scene.
#include <string>
#include <vector>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

// Shows one image of a list (a "slide") at a time over the whole viewport,
// scaled about the screen centre. Each image is a skin of the model, in list
// order; the shown slide is the active skin, moved with useSkinAtIndex and
// useNextSkin. The owner (WOCountdown) picks the slide and sets the scale
// every frame. An image that cannot be loaded shows the default texture; a
// countdown without slides draws nothing.
//
// Draws in an orthographic [0, 1] x [0, 1] frame on the fixed-function
// matrix stacks (a compatibility context; on a core context it draws
// nothing). At scale s the slide covers the centred rectangle s wide and s high.
class MGLCountdown : public MGL
{
public:
   MGLCountdown( WO* parentWO, std::vector< std::string > slides );
   ~MGLCountdown() override;
   MGLCountdown( const MGLCountdown& ) = delete;
   MGLCountdown& operator=( const MGLCountdown& ) = delete;

   /// The active slide at the current scale; leaves texturing on and lighting off.
   void render( const Camera& cam ) override;

   void setCurrentScaleOfSlide( float scale ) { currentScaleOfSlide = scale; }
   float getCurrentScaleOfSlide() const { return currentScaleOfSlide; }
   /// The slide after the active one becomes active (wrapping), as useNextSkin.
   void incrementTextureIndex();

protected:
   float currentScaleOfSlide = 1.0f;   ///< the slide's scale about the screen centre
   IndexedGeometryQuad* quad = nullptr; ///< the 1 x 1 textured quad; owned
};

} // namespace Nyra
