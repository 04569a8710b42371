/*
 * Builds MGLQuad. Each constructor picks a texture (a loaded file, a given Tex or none) and hands
 * it to build, which makes the owned quad primitive and the single skin at index 0. For one of the
 * three planes the primitive is a BoxFittingQuad, which refits the model's bounding box each time
 * its corners are rewritten, so size changes made through getQuad() keep the box in step.
 * setToPlane only sets the display matrix and position. render and renderSelection pass the quad
 * and the active skin to MGLPrimitiveShape::drawGeometry, which does the drawing.
 */
#include "MGLQuad.h"
#include <cmath>
#include <iostream>
#include <optional>
#include "Camera.h"
#include "MGLPrimitiveShape.h"
#include "ManagerTex.h"
#include "NyraConstants.h"
#include "NyraGeometryPlane.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

// The image of the file, or the default texture when it cannot be loaded.
Tex quadTextureOf( const std::string& path )
{
   std::optional< Tex > tex = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   // An empty result gives the default texture, so the skin is never left without an image.
   return tex ? *tex : ManagerTex::getDefaultTex();
}

// The quad's own normal axis in its orientation, and an axis across it.
Vector quadNormalAxis( QuadOrientation o )
{
   return o == qoXZ ? Vector( 0, 1, 0 ) : o == qoYZ ? Vector( 1, 0, 0 ) : Vector( 0, 0, 1 );
}

// The box of a quad of full sizes w by h in its orientation (the XY plane for any other).
Vector quadBoxSize( QuadOrientation o, float w, float h )
{
   // Negative sizes still give a box of positive extent, and the axis along the normal gets none:
   // qoXZ with w 4 and h 2 gives (4, 0, 2).
   w = std::fabs( w );
   h = std::fabs( h );
   return o == qoXZ ? Vector( w, 0, h ) : o == qoYZ ? Vector( 0, w, h ) : Vector( w, h, 0 );
}

} // namespace

class MGLQuad::BoxFittingQuad : public IndexedGeometryQuad
{
public:
   BoxFittingQuad( MGLQuad& owner, QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                   bool useTexCoords, bool useNormals, bool useColors )
      : IndexedGeometryQuad( orientation, xDim, yDim, color, useTexCoords, useNormals, useColors ), owner( owner )
   {
   }
   // This is called on each rewrite of the corners, starting with the one from init().
   void assignVertices() override
   {
      IndexedGeometryQuad::assignVertices();
      // The corners span twice the scaled half sizes.
      owner.setBoundingBox( quadBoxSize( orientation, 2 * sizeScale.x * xDim, 2 * sizeScale.y * yDim ) );
   }

private:
   // This is the owning model, which deletes this quad in its destructor.
   MGLQuad& owner;
};

// Height comes before width in the parameters, but width goes to xDim and height to yDim.
MGLQuad::MGLQuad( WO* parentWO, const std::string& texture, float height, float width ) : MGL( parentWO )
{
   const Tex tex = quadTextureOf( texture );
   build( qoXY, width, height, true, true, false, &tex );
}

// color is set in the initialiser list because build reads the member to tint the skin and the
// vertices.
MGLQuad::MGLQuad( WO* parentWO, QuadOrientation orientation, const std::string& texture, float xDim, float yDim,
                  const Vector& color, bool useTexCoords, bool useNormals, bool useColors )
   : MGL( parentWO ), color( color )
{
   const Tex tex = quadTextureOf( texture );
   build( orientation, xDim, yDim, useTexCoords, useNormals, useColors, &tex );
}

MGLQuad::MGLQuad( WO* parentWO, QuadOrientation orientation, const Tex& texture, float xDim, float yDim )
   : MGL( parentWO )
{
   build( orientation, xDim, yDim, true, true, false, &texture );
}

MGLQuad::MGLQuad( WO* parentWO, const NyraGeometryPlane& plane, float lengthX, float lengthY ) : MGL( parentWO )
{
   // build runs first so setToPlane can read the quad's orientation.
   build( qoXY, lengthX, lengthY, true, true, false, nullptr );
   setToPlane( plane );
}

MGLQuad::MGLQuad( WO* parentWO, QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                  bool useTexCoords, bool useNormals, bool useColors )
   : MGL( parentWO ), color( color )
{
   build( orientation, xDim, yDim, useTexCoords, useNormals, useColors, nullptr );
}

MGLQuad::~MGLQuad()
{
   delete quad;
}

void MGLQuad::build( QuadOrientation orientation, float xDim, float yDim, bool useTexCoords, bool useNormals,
                     bool useColors, const Tex* tex )
{
   if( orientation < qoMAX_TYPES )
   {
      quad = new BoxFittingQuad( *this, orientation, xDim, yDim, color, useTexCoords, useNormals, useColors );
      quad->init(); // writes the corners, and so the box
   }
   else
   {
      // Refused with the primitive's own message; the box keeps the asked size.
      quad = IndexedGeometryQuad::New( orientation, xDim, yDim, color, useTexCoords, useNormals, useColors );
      setBoundingBox( quadBoxSize( orientation, xDim, yDim ) );
   }
   // Tells drawGeometry whether to use the skin's texture on the fixed-function path.
   textured = tex != nullptr;
   ModelMeshSkin skin = tex ? ModelMeshSkin( *tex ) : ModelMeshSkin();
   // The same colour goes to the skin's colour, ambient and diffuse, so the tint holds whichever
   // of them the drawing path reads.
   const nyraColor4f c( color );
   skin.setColor4f( c );
   skin.setAmbient( c );
   skin.setDiffuse( c );
   addSkin( std::move( skin ), 0 );
}

void MGLQuad::setToPlane( const NyraGeometryPlane& plane )
{
   const Vector n = plane.getNormal();
   const float len = n.magnitude();
   // A zero, tiny or non-finite normal, or a non-finite displacement, would make the divisions
   // below meaningless.
   if( !std::isfinite( len ) || len < 1e-6f || !std::isfinite( plane.getDisplacement() ) )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": MGLQuad::setToPlane needs a finite plane with a normal, not "
                << plane.toString() << "; the quad stays where it is...\n";
      return;
   }
   const Vector unit = n / len;
   const QuadOrientation o = quad ? quad->getOrientation() : qoXY;
   const Vector from = quadNormalAxis( o );
   // The cross product's length is the sine of the angle between the normals and the dot product
   // its cosine, so atan2( s, c ) is the angle in [0, π].
   const Vector axis = from.crossProduct( unit );
   const float s = axis.magnitude();
   const float c = from.dotProduct( unit );
   Mat4 rotation;
   // When s is near zero and c is positive, the normals already agree and rotation stays as
   // constructed.
   if( s > 1e-6f )
      rotation = Mat4::rotateIdentityMat( axis / s, std::atan2( s, c ) );
   else if( c < 0 ) // opposite: half a turn about an axis in the quad's plane
      rotation = Mat4::rotateIdentityMat( quadNormalAxis( o == qoXY ? qoYZ : qoXY ), PI );
   setDisplayMatrix( rotation );
   // Dividing by len lets unnormalised planes work: normal (0, 2, 0) with displacement 6 gives
   // unit (0, 1, 0) and position (0, 3, 0), the plane y = 3.
   setPosition( unit * ( plane.getDisplacement() / len ) );
}

void MGLQuad::render( const Camera& cam )
{
   if( quad == nullptr )
      return;
   // A null pick draws in the skin rather than the pick colour.
   MGLPrimitiveShape::drawGeometry( *this, cam, *quad, skins[skinIndex], textured, nullptr );
   if( renderBBox )
      getBoundingBox().render( cam, getModelMatrix() );
}

void MGLQuad::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( quad == nullptr )
      return;
   // drawGeometry reads three bytes from pick.
   const GLubyte pick[3] = { red, green, blue };
   MGLPrimitiveShape::drawGeometry( *this, cam, *quad, skins[skinIndex], textured, pick );
}

} // namespace Nyra
