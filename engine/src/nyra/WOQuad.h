#pragma once
// WOQuad, a world object that is a flat textured or coloured rectangle.
#include <string>
#include "IndexedGeometryQuad.h"
#include "WO.h"

namespace Nyra
{

class MGLQuad;
class NyraGeometryPlane;
class Tex;

// A quad (MGLQuad) in one of the coordinate planes, or placed in a given
// plane, whose size and texture scale can be changed afterwards. A quad made
// in a plane remembers that plane, and resetToPlane() puts it back there
// (one made otherwise goes back to the plane z = 0).
//
//    WOQuad* q = WOQuad::New( qoXY, mediaRoot + "/images/tile.png", 4, 2 );
//    worldLst->push_back( q );
//    q->setSizeScale( 3 );                  // 12 x 6, the texture as before
//
// The size and scale operations do nothing while the model is not an MGLQuad
// with a quad (an orientation outside the three planes makes none).
class WOQuad : public WO
{
public:
   /// In the XY plane: `width` along X, `height` along Y.
   static WOQuad* New( const std::string& texture, float height, float width );
   /// White, with texture coordinates and normals, no per-vertex colours.
   static WOQuad* New( QuadOrientation orientation, const std::string& texture, float xDim, float yDim );
   static WOQuad* New( QuadOrientation orientation, const Tex& texture, float xDim, float yDim );
   /// lengthX by lengthY in the plane, which becomes the quad's initial plane.
   static WOQuad* New( const NyraGeometryPlane& plane, float lengthX, float lengthY );
   /// Untextured, in `color` (0..1 per channel).
   static WOQuad* New( QuadOrientation orientation, float xDim, float yDim, const Vector& color, bool useTexCoords,
                       bool useNormals, bool useColors );
   ~WOQuad() override = default;

   // ---- virtual operations added after WO's --------------------------------------------
protected:
   virtual void onCreate( const std::string& texture, float height, float width );
   virtual void onCreate( QuadOrientation orientation, const std::string& texture, float xDim, float yDim );
   virtual void onCreate( QuadOrientation orientation, const Tex& texture, float xDim, float yDim );
   virtual void onCreate( const NyraGeometryPlane& plane, float lengthX, float lengthY );
   virtual void onCreate( QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                          bool useTexCoords, bool useNormals, bool useColors );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WOQuad() = default;

public:
   /// Moves and turns the quad into the plane; the initial plane stays.
   void setToPlane( const NyraGeometryPlane& plane );
   /// Back into the initial plane.
   void resetToPlane();
   void setScaleOfBothSizeAndTexture( const Vector& scale );
   /// Adds the increment to the size scale, then to the texture scale.
   void incrementScaleOfBothSizeAndTexture( const Vector& increment );
   /// `width` along the quad's first axis, `height` along its second.
   void setNewSize( float height, float width );
   /// Scales the size by (scale, scale, 1); the texture keeps its scale.
   void setSizeScale( float scale );

   /// The model, or null when it is not an MGLQuad.
   MGLQuad* getQuadModel();
   /// Unit normal of the initial plane.
   const Vector& getInitialPlaneNormal() const { return initialPlaneNormal; }
   /// Its displacement: the plane holds the points p with normal . p = displacement.
   float getInitialPlaneDisplacement() const { return initialPlaneDisplacement; }

protected:
   /// The model's quad primitive, or null.
   IndexedGeometryQuad* quad();

   Vector initialPlaneNormal{ 0, 0, 1 };
   float initialPlaneDisplacement = 0;
};

} // namespace Nyra
