#pragma once
// MGLQuad: a flat rectangle in the world, textured or plain, that builds its
// own quad primitive.
#include <string>
#include "MGL.h"
#include "IndexedGeometryQuad.h"

namespace Nyra
{

class NyraGeometryPlane;
class Tex;

// One IndexedGeometryQuad centred on the model's origin, drawn with the
// model's active skin (on a 3.2+ context through the skin's shader, which
// lights both faces, else fixed-function) and picked as the quad itself. The skin
// holds the texture (a file that cannot be loaded shows the default
// texture; the plain form gets a white one on 3.2+ contexts) tinted by the
// quad's colour. Forms without an orientation lie in the XY plane.
//
//    wo->setModel( new MGLQuad( wo, qoXZ, mediaRoot + "/images/tile.png", 4, 2 ) );  // 4 along X, 2 along Z
//    wo->setModel( new MGLQuad( wo, NyraGeometryPlane( 0, 1, 0, 3 ), 2, 2 ) );      // in the plane y = 3
//
// The scale and size setters of getQuad() act on the primitive directly, and
// the model's bounding box follows every change of the quad's corners (an
// explicit setBoundingBox holds until the next one). An orientation outside
// the three planes makes a model without a quad (getQuad() null) that draws
// nothing.
class MGLQuad : public MGL
{
public:
   /// In the XY plane: `width` along X, `height` along Y; white, texture coordinates and normals.
   MGLQuad( WO* parentWO, const std::string& texture, float height, float width );
   /// xDim along the plane's first axis, yDim along its second.
   MGLQuad( WO* parentWO, QuadOrientation orientation, const std::string& texture, float xDim, float yDim,
            const Vector& color, bool useTexCoords, bool useNormals, bool useColors );
   /// White, texture coordinates and normals.
   MGLQuad( WO* parentWO, QuadOrientation orientation, const Tex& texture, float xDim, float yDim );
   /// lengthX by lengthY, white, placed by setToPlane( plane ).
   MGLQuad( WO* parentWO, const NyraGeometryPlane& plane, float lengthX, float lengthY );
   /// Untextured, in `color` (0..1 per channel).
   MGLQuad( WO* parentWO, QuadOrientation orientation, float xDim, float yDim, const Vector& color,
            bool useTexCoords, bool useNormals, bool useColors );
   ~MGLQuad() override;
   MGLQuad( const MGLQuad& ) = delete;
   MGLQuad& operator=( const MGLQuad& ) = delete;

   void render( const Camera& cam ) override;
   /// The quad in the flat pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// Turns the model so that the quad's normal (its local +Z for the XY form)
   /// points along the plane's normal and moves it to the point of the plane
   /// nearest the origin (the plane holds the points p with n . p = d). A zero
   /// normal warns and changes nothing.
   virtual void setToPlane( const NyraGeometryPlane& plane );
   // ---- end of the added virtual operations -------------------------------------------

   IndexedGeometryQuad* getQuad() { return quad; }
   const IndexedGeometryQuad* getQuad() const { return quad; }
   /// The tint of the skin and, with per-vertex colours, the vertex colour.
   const Vector& getColor() const { return color; }

protected:
   /// The quad primitive, the skin over `tex` tinted by the colour, and the box.
   void build( QuadOrientation orientation, float xDim, float yDim, bool useTexCoords, bool useNormals,
               bool useColors, const Tex* tex );

   Vector color{ 1, 1, 1 };
   bool textured = false;               ///< the skin carries an image
   IndexedGeometryQuad* quad = nullptr; ///< owned

private:
   /// The quad primitive this model makes: refits the model's box whenever its corners change.
   class BoxFittingQuad;
};

} // namespace Nyra
