#pragma once
// MGLPrimitiveShape, a model over one procedural primitive (a cube, cylinder,
// sphere, box or coloured line set), and PRIMITIVE_SHAPE_TYPE, its kinds.
#include <cstdint>
#include <vector>
#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class IndexedGeometry;
class IndexedGeometryLines;

/// The shape kinds of MGLPrimitiveShape.
enum PRIMITIVE_SHAPE_TYPE : uint32_t
{
   psCUBE = 0,
   psCYLINDER = 1,
   psSPHERE = 2,
   psRECTANGULAR_PRISM = 3,
   psLINES = 4,
   psNUM_PRIMITIVE_SHAPE_TYPE = 5
};

// One primitive centred on the model's origin. Solids draw lit with the
// model's skin (a default material; set its colours through getSkin());
// line sets draw in their per-vertex colours (through the lines shader on a
// 3.2+ context, fixed-function otherwise). Both are picked as the primitive.
//
// The parameter list of New( wo, type, params ), per kind; a missing value
// takes the default in brackets, values past the last are ignored:
//    psCUBE               side [1]
//    psCYLINDER           top radius [1], bottom radius [1], length [1], slices [32], stacks [1]
//    psSPHERE             radius [1], slices (rings) [16], stacks (around) [32]
//    psRECTANGULAR_PRISM  size x [1], size y [1], size z [1]
//    psLINES              x, y, z of each vertex (white); vertex 2k and 2k + 1 form segment k
// Sizes must be finite and not negative, counts whole numbers within the
// primitive's limits (at most 1024); anything else, a ragged psLINES list or
// an unknown kind prints an error and gives a model without geometry, which
// draws and picks nothing.
//
//    wo->setModel( MGLPrimitiveShape::New( wo, psCYLINDER, { 0.5f, 0.5f, 2 } ) );
//    auto* ray = MGLPrimitiveShape::New( wo, { a, b }, { yellow, magenta } );
//    ray->getLines()->setVertAtIndex( c, 1 );
class MGLPrimitiveShape : public MGL
{
public:
   static MGLPrimitiveShape* New( WO* parentWO, PRIMITIVE_SHAPE_TYPE type, std::vector< float > params );
   /// A psLINES shape whose vertex i is points[i] in colors[i] (a short colour
   /// list is padded with opaque white after a warning).
   static MGLPrimitiveShape* New( WO* parentWO, const std::vector< Vector >& points,
                                  const std::vector< nyraColor4ub >& colors );
   ~MGLPrimitiveShape() override;
   MGLPrimitiveShape( const MGLPrimitiveShape& ) = delete;
   MGLPrimitiveShape& operator=( const MGLPrimitiveShape& ) = delete;

   void render( const Camera& cam ) override;
   /// The primitive in the flat pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

   PRIMITIVE_SHAPE_TYPE getShapeType() const { return shapeType; }
   /// The primitive, null when none could be made.
   IndexedGeometry* getGeometry() { return geometry; }
   /// The line set of a psLINES shape, else null.
   IndexedGeometryLines* getLines() { return lines; }

   /// Draws `geom` with the model matrix of `model`: in `skin` (lit through its
   /// shader on a 3.2+ context, fixed-function with the skin's colour and, when
   /// `textured`, its texture otherwise), or in the pick colour when `pick`
   /// (3 bytes) is given.
   static void drawGeometry( const Model& model, const Camera& cam, IndexedGeometry& geom, const ModelMeshSkin& skin,
                             bool textured, const GLubyte* pick );

protected:
   explicit MGLPrimitiveShape( WO* parentWO );
   /// Makes the primitive of the kind from the parameters (see the class comment).
   void build( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params );
   /// The line set over the points and colours, and the box around the points.
   void buildLines( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colors );
   void drawLines( const Camera& cam, const GLubyte* pick );

   PRIMITIVE_SHAPE_TYPE shapeType = psNUM_PRIMITIVE_SHAPE_TYPE;
   IndexedGeometry* geometry = nullptr; ///< owned
   IndexedGeometryLines* lines = nullptr; ///< the geometry when it is a line set
};

} // namespace Nyra
