/*
 * Creates a primitive shape world object in one of two forms, a shape kind with parameters or
 * points with per-vertex colours. New constructs the object, then onCreate builds the matching
 * MGLPrimitiveShape.
 */
#include "WOPrimitiveShape.h"

namespace Nyra
{

WOPrimitiveShape* WOPrimitiveShape::New( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params )
{
   WOPrimitiveShape* wo = new WOPrimitiveShape();
   wo->onCreate( type, params );
   return wo;
}

WOPrimitiveShape* WOPrimitiveShape::New( const std::vector< Vector >& points,
                                         const std::vector< nyraColor4ub >& colors )
{
   WOPrimitiveShape* wo = new WOPrimitiveShape();
   wo->onCreate( points, colors );
   return wo;
}

WOPrimitiveShape::WOPrimitiveShape()
{
   // Culling is turned off in the constructor, so it applies to both forms before any model
   // exists.
   useFrustumCulling = false;
}

void WOPrimitiveShape::onCreate( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params )
{
   model = MGLPrimitiveShape::New( this, type, params );
}

void WOPrimitiveShape::onCreate( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colors )
{
   model = MGLPrimitiveShape::New( this, points, colors );
}

} // namespace Nyra
