#pragma once
#include <cstdint>
#include <iosfwd>
#include "IndexedGeometry.h"

namespace Nyra
{

enum QuadOrientation : uint8_t
{
   qoXY = 0,
   qoXZ,
   qoYZ,
   qoMAX_TYPES
};

/// "QuadOrientation::qoXY" etc.; other values write an error text.
std::ostream& operator<<( std::ostream& out, const QuadOrientation& o );

// A rectangle in one of the three coordinate planes, centred at the origin;
// widgets, font caches, the loading screen and screen quads draw with it.
class IndexedGeometryQuad : public IndexedGeometry
{
public:
   /// xDim and yDim are the full width and height; the colour (0..1 per
   /// channel) is used only with useColors. An orientation outside the three
   /// planes is refused with a message (null).
   static IndexedGeometryQuad* New( QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                                    bool useTextureCoords, bool useNormals, bool useColors );

   /// Full width and height.
   void resize( float newXDim, float newYDim );
   /// Full width and height from x and y.
   void setXYDim( Vector v );
   /// The stored half width and half height.
   Vector getXYDim() const { return Vector( xDim, yDim, 0 ); }
   void setScaleOfSize( Vector sizeScale );
   /// Spreads the texture coordinates about (0.5, 0.5) over the scale (and re-sends them).
   void setScaleOfTexture( Vector textureScale );
   void setScaleOfBothSizeAndTexture( Vector scale );
   Vector getSizeScale() const { return sizeScale; }
   Vector getTextureScale() const { return textureScale; }
   QuadOrientation getOrientation() const { return orientation; }

   void createVertices() override;
   void createIndices() override;
   void createTextureCoords() override;
   void createNormals() override;
   void createColors() override;
   /// Writes the four corners and re-sends them.
   virtual void assignVertices();

protected:
   IndexedGeometryQuad( QuadOrientation orientation, float xDim, float yDim, const Vector& color,
                        bool useTextureCoords, bool useNormals, bool useColors );
   void assignTexture();

   QuadOrientation orientation;
   float xDim; ///< half width
   float yDim; ///< half height
   Vector color;
   Vector sizeScale{ 1, 1, 1 };
   Vector textureScale{ 1, 1, 1 };
};

} // namespace Nyra
