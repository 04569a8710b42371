#pragma once
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

// A textured strip of a given width between two points, for example a beam
// of light or a radio link between two world objects: a white stripe on a
// transparent background ("images/whiteStripOnTransparent.png" under the
// shared media root), blended over the scene. Every frame the strip turns
// about its long axis to face the camera, and it follows two world objects
// when built from them; its model takes the strip's middle as position and
// the facing frame (X along the strip, Z towards the camera) as display
// matrix, so the owning object reports that pose.
//
//    auto* wave = new MGLLightWave( owner, fromWO, toWO, glView->getCameraPtrPtr(), 0.5f );
//
// Drawn and picked (as its box, length x width x 0.1) with fixed-function
// calls only: on a 3.2+ context it draws and picks nothing. A frame whose
// camera pointer holds no camera is skipped; the two objects, when given,
// must outlive the strip. A missing stripe image gives the default texture.
class MGLLightWave : public MGL
{
public:
   /// Follows the two objects; start (0, 0, 0) and end (1, 0, 0) until the first frame.
   MGLLightWave( WO* parentWO, WO* fromWO, WO* toWO, Camera** camera, float lightWaveWidth );
   /// A strip between two fixed points.
   MGLLightWave( WO* parentWO, const Vector& startPoint, const Vector& endPoint, Camera** camera,
                 float lightWaveWidth );
   ~MGLLightWave() override;
   MGLLightWave( const MGLLightWave& ) = delete;
   MGLLightWave& operator=( const MGLLightWave& ) = delete;

   /// render32 on a 3.2+ context, else render21.
   void render( const Camera& cam ) override;
   /// renderSelection32 on a 3.2+ context, else renderSelection21.
   void renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b ) override;

   /// Does nothing: the strip is not drawn on 3.2+ contexts.
   void render32( const Camera& cam );
   /// Places the strip, then draws the stripe texture blended (and the box when renderBBox is set).
   void render21( const Camera& cam );
   /// Does nothing.
   void renderSelection32( const Camera& cam, GLubyte r, GLubyte g, GLubyte b );
   /// Places the strip, then draws its box in the pick colour.
   void renderSelection21( const Camera& cam, GLubyte r, GLubyte g, GLubyte b );

   void setLightWaveWidth( float width ) { lightWaveWidth = width; }
   float getLightWaveWidth() const { return lightWaveWidth; }
   void setCamera( Camera** cam ) { camera = cam; }
   Camera** getCamera() const { return camera; }
   const Vector& getStartPoint() const { return startPoint; }
   const Vector& getEndPoint() const { return endPoint; }
   IndexedGeometryQuad* getQuad() { return quad; }

protected:
   /// The stripe skin and the 1 x 1 quad.
   void makeSkinAndQuad();
   /// Steps common to drawing and picking: follows the objects, resizes the
   /// quad when length or width changed by more than 0.001, turns the strip
   /// to the camera, pushes its pose on the model-view stack and stores it as
   /// the model's pose. False (nothing pushed) when there is no camera.
   bool place();

   WO* fromWO = nullptr; ///< not owned; its position is the start, when set
   WO* toWO = nullptr;   ///< not owned; its position is the end, when set
   Vector startPoint{ 0, 0, 0 };
   Vector endPoint{ 1, 0, 0 };
   float lightWaveWidth;
   Camera** camera = nullptr; ///< where the current camera is found; not owned
   IndexedGeometryQuad* quad = nullptr; ///< owned
};

} // namespace Nyra
