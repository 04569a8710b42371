#pragma once
// WOPrimitiveShape, a world object that is a primitive shape or a coloured line set.
#include <vector>
#include "MGLPrimitiveShape.h"
#include "WO.h"

namespace Nyra
{

// Owns an MGLPrimitiveShape (see there how the parameters of each kind are
// read). Never culled by the frustum.
//
//    worldLst->push_back( WOPrimitiveShape::New( psSPHERE, { 2.0f } ) );
//    worldLst->push_back( WOPrimitiveShape::New( { a, b, c, d }, { red, red, blue, blue } ) );
class WOPrimitiveShape : public WO
{
public:
   static WOPrimitiveShape* New( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params );
   /// Vertex i of the line set is points[i] in colors[i]; vertex 2k and 2k + 1 form segment k.
   static WOPrimitiveShape* New( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colors );
   ~WOPrimitiveShape() override = default;

   // ---- virtual operations added after WO's --------------------------------------------
protected:
   virtual void onCreate( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params );
   virtual void onCreate( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colors );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WOPrimitiveShape();

public:
   MGLPrimitiveShape* getShapeModel() { return dynamic_cast< MGLPrimitiveShape* >( getModel() ); }
};

} // namespace Nyra
