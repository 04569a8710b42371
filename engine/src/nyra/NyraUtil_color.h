#pragma once
// HSV <-> RGB conversions for float, double and long double colours, the
// conversion of the GL colour types to a Vector, and the text form of a byte
// colour. The sRGB, XYZ, L*a*b* and L*C*h conversions are members of
// NyraUtilities.
//
// A colour travels as a VectorT<T>: RGB as (red, green, blue) in 0..1; HSV as
// (hue as a fraction of a full turn, saturation, value), each 0..1.
#include <string>
#include "Vector.h"

namespace Nyra
{

struct nyraColor4ub;
struct nyraColor4f;

/// RGB of an HSV colour. Hues of a turn or more wrap (1 is red again); a hue
/// from -1/6 down to just above -1 gives black, by the truncating sector rule.
template< typename T >
VectorT< T > convertHSVtoRGB( const VectorT< T >& hsv );

/// HSV of an RGB colour. Grey (spread below 1e-5) has hue and saturation 0; a
/// spread with a maximum at or below 0 has saturation 0 and a NaN hue.
template< typename T >
VectorT< T > convertRGBtoHSV( const VectorT< T >& rgb );

/// (r, g, b) / 255; alpha is dropped.
Vector make_vec_from_color( const nyraColor4ub& c );
/// (r, g, b); alpha is dropped.
Vector make_vec_from_color( const nyraColor4f& c );

/// "[r, g, b, a]" in decimal, e.g. "[255, 128, 0, 255]".
std::string to_string( const nyraColor4ub& c );

} // namespace Nyra
