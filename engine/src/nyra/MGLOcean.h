#pragma once
// MGLOcean, a rectangle of sea tiled from one water patch.
#include "MGL.h"

namespace Nyra
{

class GLView;
class IndexedGeometryQuad;
class MGLWater;
class WOOcean;
class WOWater;

// Covers a length x width area with one water patch (the MGLWater of a
// WOWater) drawn at every tile through the patch's clone positions, a flat
// blue underlay below it and, when following the camera, a ring of large
// flat quads towards the horizon; everything is raised by the tide of its
// ocean object (5 x WOOcean::getTidalPercentage(); no ocean object, no
// tide). The field is centred on the model's position; following the camera
// it moves in whole-patch steps, so it stays under the camera. Draws through
// the fixed-function pipeline (compatibility contexts only), skinned with the
// media root's "/images/final.png" (the default texture when it is missing).
//
// The ocean owns its water object (made here, a 200 x 100 dynamic patch, when
// none is given) and deletes it; it never advances the patch itself (the
// water object's onUpdateWO does, which WOOcean calls every frame). A patch
// of zero or negative length or width is refused with a message: no tiles,
// and height queries read point 0.
class MGLOcean : public MGL
{
public:
   /// `water` may be null (one is made); the ocean takes it over.
   MGLOcean( WO* parentWO, WOOcean* ocean, GLView* view, int length, int width, WOWater* water, bool followsCamera );
   /// Deletes the quad and the water object.
   ~MGLOcean() override;
   MGLOcean( const MGLOcean& ) = delete;
   MGLOcean& operator=( const MGLOcean& ) = delete;

   void render( const Camera& cam ) override;
   /// Nothing: the ocean is never picked.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   /// True when following the camera, else whether the model's box meets the frustum.
   bool isInViewingFrustum( const NyraGeometryFrustum& f ) override;

   /// The water object.
   WOWater* getBehavior() const { return water; }
   /// The number of the patch point at the lower corner of the grid cell
   /// under the world position (points numbered row after row, x along a
   /// row), in a new int the caller deletes. Positions wrap into the patch,
   /// however far away; a non-finite coordinate counts as the patch's origin.
   int* findLocation( float x, float y );
   /// The water height at the world position: the patch point's z (dynamic
   /// patch) or the wave at the point's row (otherwise), plus the tide and
   /// the model's z.
   float findWaterHeight( float x, float y );

   int getTilesX() const { return tilesX; }
   int getTilesY() const { return tilesY; }
   int getTotalLength() const { return totalLength; }
   int getTotalWidth() const { return totalWidth; }
   bool getFollowsCamera() const { return followsCamera; }
   /// The 10000 x 10000 quad every flat area is drawn with.
   IndexedGeometryQuad* getQuad() const { return quad; }

protected:
   /// The water object's patch, or null.
   MGLWater* patch() const;
   /// What findLocation returns, as a value.
   int pointNumberAt( float x, float y ) const;
   /// 5 x the ocean object's tidal percentage (0 without one).
   float tide() const;
   /// The whole-patch shift that keeps the field under a camera at c.
   Vector followShift( const Vector& c ) const;

   GLView* view = nullptr;   ///< its current camera is followed
   WOOcean* ocean = nullptr; ///< gives the tide; not owned
   int tilesX = 0;           ///< patch copies along x
   int tilesY = 0;           ///< patch copies along y
   int totalLength = 0;      ///< tilesX x patch length
   int totalWidth = 0;       ///< tilesY x patch width
   WOWater* water = nullptr; ///< owned
   bool followsCamera = false;
   IndexedGeometryQuad* quad = nullptr; ///< owned
};

} // namespace Nyra
