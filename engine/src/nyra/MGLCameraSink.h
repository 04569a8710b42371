#pragma once
// MGLCameraSink, the screen of a camera sink: its rendered picture on a quad.
#include <memory>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;
class NyraFrameBufferObject;

// A flat screen `width` wide and `height` high in its object's Y-Z plane,
// facing -X (the picture reads left to right along -Y, upright along +Z),
// unlit, showing colour texture 0 of its sink's frame buffer object
// (WOCameraSink::getFbo()). The model makes and owns a target of its own,
// defaultPixelsLongSide pixels on the longer side at the screen's aspect,
// when a GL context with frame buffer objects is current; the sink renders
// into it unless given another. The screen is not drawn into its own target
// (that would read the texture being written), and draws nothing without one.
class MGLCameraSink : public MGL
{
public:
   static constexpr unsigned int defaultPixelsLongSide = 512;

   static MGLCameraSink* New( WO* parentWO, float width, float height );
   /// As New, with a target of the given size in pixels (each at least 1).
   static MGLCameraSink* New( WO* parentWO, float width, float height, unsigned int pixelWidth,
                              unsigned int pixelHeight );
   ~MGLCameraSink() override;
   MGLCameraSink( const MGLCameraSink& ) = delete;
   MGLCameraSink& operator=( const MGLCameraSink& ) = delete;

   void render( const Camera& cam ) override;

   /// The target the model made (null without a GL context or frame buffer objects).
   NyraFrameBufferObject* getOwnFbo() const { return ownFbo.get(); }
   /// The target whose picture is shown: the sink's, else the own one.
   NyraFrameBufferObject* getShownFbo() const;
   float getWidth() const { return width; }
   float getHeight() const { return height; }

protected:
   MGLCameraSink( WO* parentWO, float width, float height, unsigned int pixelWidth, unsigned int pixelHeight );

   std::unique_ptr< NyraFrameBufferObject > ownFbo;
   NyraFrameBufferObject* skinFbo = nullptr; ///< the target the skin's texture comes from
   float width = 1;
   float height = 1;
   IndexedGeometryQuad* quad = nullptr; ///< the screen; owned
};

} // namespace Nyra
