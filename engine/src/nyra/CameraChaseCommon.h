#pragma once
// What the chase and locked cameras share: the no-actor message, the actor's
// size, and the two ways they turn toward an actor. Every frame builder
// leaves the matrix alone for a direction that gives no frame (zero length,
// or parallel to the up direction), so the camera keeps its last orientation.
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class WO;

namespace CameraChase
{

/// The smooth chase cameras' wheel rule: a step up adds 0.05 to the velocity
/// ratio, a step down takes 0.05 off; a ratio that comes to about 0 becomes
/// `defaultRatio`, a negative one 0. Prints the new ratio.
void stepVelocityRatio( float& ratio, int wheelY, float defaultRatio );

/// The five lines of a chase camera that found no actor; `classLine` is the
/// class's own (fourth) line, with its line break.
void printNoActor( const char* classLine );

/// The actor's bounding-box lengths in X, Y and Z; (1, 1, 1) while the data
/// of a model loaded from a file has not arrived yet.
Vector actorExtents( WO& actor );

/// v turned into the actor's orientation (not moved).
Vector toActorFrame( WO& actor, const Vector& v );

/// The upright frame looking along `look` (normalised here): columns look,
/// left, up, with up in the vertical plane through look (+Z for a level look).
/// False, and m untouched, for a zero look.
bool uprightFrame( const Vector& look, Mat4& m );

/// The frame looking along `look` with `up` made perpendicular to it
/// (generateMatrixAbsoluteLookGivenUp). False, and m untouched, for a zero
/// look or up, or a look parallel to up.
bool lookGivenUpFrame( const Vector& look, const Vector& up, Mat4& m );

} // namespace CameraChase

} // namespace Nyra
