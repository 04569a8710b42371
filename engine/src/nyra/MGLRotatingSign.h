#pragma once
// MGLRotatingSign, a two-faced sign that turns between its faces, and
// ROTATION_STATE, the sign's phases.
#include <cstdint>
#include <string>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

/// The phases of a rotating sign, in the order they follow each other.
enum ROTATION_STATE : uint8_t
{
   rsFACE1 = 0,
   rsROTATING1 = 1,
   rsFACE2 = 2,
   rsROTATING2 = 3,
   rsNUM_ROTATION_STATE = 4
};

// A flat sign `length` wide and `height` high in its object's Y-Z plane,
// centred on the object's position, with an image on each face. Face 1 looks
// along -X (the image reads left to right along -Y, upright along +Z), face 2
// along +X. In the rotating states the sign turns about its Z axis by the
// fraction of the rotation time that has passed: a half turn from face 1 to
// face 2, then on to face 1 again. The owner (WORotatingSign) sets the state,
// the rotation time and the time spent in the state. Each face is a skin
// (face 1 then face 2) tinted by the sign's colour; an image that cannot be
// loaded shows the default texture.
class MGLRotatingSign : public MGL
{
public:
   MGLRotatingSign( WO* parentWO, const std::string& texture1, const std::string& texture2, float length,
                    float height, const Vector& color );
   ~MGLRotatingSign() override;
   MGLRotatingSign( const MGLRotatingSign& ) = delete;
   MGLRotatingSign& operator=( const MGLRotatingSign& ) = delete;

   /// The face turned towards its side by getTurnAngleDeg().
   void render( const Camera& cam ) override;

   void setRotationState( ROTATION_STATE state ) { rotationState = state; }
   void setRotationTimer( unsigned int ms ) { rotationTimer = ms; }
   void setInternalTimer( unsigned int ms ) { internalTimer = ms; }
   ROTATION_STATE getRotationState() const { return rotationState; }
   uint32_t getRotationTimer() const { return rotationTimer; }
   uint32_t getInternalTimer() const { return internalTimer; }

   /// The turn about Z from the face-1 pose, 0 to 360 degrees: 0 on face 1,
   /// 180 on face 2, in between while rotating (a rotation time of 0 counts as done).
   float getTurnAngleDeg() const;
   /// 0 or 1: the face seen from the side it looks to (face 2 from 90 to 270 degrees).
   size_t getShownFace() const;
   float getLength() const { return length; }
   float getHeight() const { return height; }

protected:
   uint32_t internalTimer = 0;          ///< ms spent in the current state
   uint32_t rotationTimer = 0;          ///< ms of a half turn
   ROTATION_STATE rotationState = rsFACE1;
   float length = 1;
   float height = 1;
   Vector color{ 1, 1, 1 };             ///< tint of both faces
   IndexedGeometryQuad* quad = nullptr; ///< the face; owned
};

} // namespace Nyra
