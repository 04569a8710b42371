#pragma once
// The model of a trail behind a moving object: a flat ribbon through every
// recorded position, banked by the mover's roll about its direction of
// travel, plus a "plumb" line from each recorded position to a second point
// (for example its projection on the ground). Points are appended one at a
// time; once the trail has more than three points, adding one writes only
// the newest point's entries of the model's growable arrays.
//
// Draws with client-side arrays and fixed-function state, so it needs a
// compatibility context; on a core context it draws nothing and raises no GL error.
//
//    auto* ribbon = MGLTrackingRibbon::New( owner );   // owner: a WOTrackingRibbonBase
//    ribbon->addTrackPoint( TrackInfo( pos, groundPos, rollDeg ) );
#include <cstdint>
#include <vector>
#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class WOTrackingRibbonBase;

// One recorded point of a trail.
class TrackInfo
{
public:
   TrackInfo() = default;
   TrackInfo( const Vector& trackPoint, const Vector& plumbPoint, float roll )
      : trackPoint( trackPoint ), plumbPoint( plumbPoint ), roll( roll )
   {
   }
   TrackInfo( const TrackInfo& ) = default;
   TrackInfo& operator=( const TrackInfo& ) = default;

   Vector trackPoint; ///< position of the mover
   Vector plumbPoint; ///< other end of the plumb line from trackPoint
   float roll = 0;    ///< bank angle at this point, degrees
};

class MGLTrackingRibbon : public MGL
{
public:
   static MGLTrackingRibbon* New( WO* owner );
   /// `owner` must be a WOTrackingRibbonBase (it gives the gravity direction).
   explicit MGLTrackingRibbon( WO* owner );
   ~MGLTrackingRibbon() override;
   MGLTrackingRibbon( const MGLTrackingRibbon& ) = delete;
   MGLTrackingRibbon& operator=( const MGLTrackingRibbon& ) = delete;

   /// render21(), whatever the GL version.
   void render( const Camera& cam ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// Binds the skin with the matrices and draws nothing; nothing calls it.
   virtual void render32( const Camera& cam );
   /// The ribbon (lit triangles) and every plumbLineInterval-th plumb line.
   virtual void render21( const Camera& cam );
   // ---- end of the virtual operations ------------------------------------------------

   /// Appends with the colour of ribbonColor (255 x each channel, truncated; alpha 255).
   void addTrackPoint( const TrackInfo& p );
   void addTrackPoint( const TrackInfo& p, nyraColor4ub colour );
   void setColor( const Vector& rgb ) { ribbonColor = rgb; }
   const Vector& getColor() const { return ribbonColor; }
   void setCompletePercentage( float percentage ) { completePercentage = percentage; }
   float getCompletePercentage() const { return completePercentage; }
   /// Empties the trail (the arrays keep their capacity); the next point rebuilds everything.
   void clear();

   void setRibbonHalfWidth( float w ) { ribbonHalfWidth = w; }
   float getRibbonHalfWidth() const { return ribbonHalfWidth; }
   /// A plumb line at every n-th point; below 1 counts as 1.
   void setPlumbLineInterval( int n ) { plumbLineInterval = n; }
   int getPlumbLineInterval() const { return plumbLineInterval; }
   const std::vector< TrackInfo >& getTrackPoints() const { return trackPoints; }
   const std::vector< nyraColor4ub >& getTrackColors() const { return trackColors; }
   size_t getCapacityInPoints() const { return capacityInPoints; }

protected:
   /// The ribbon's side and normal at a point travelling along d with roll r (degrees).
   void sideAndNormal( Vector d, float rollDeg, Vector& outSide, Vector& outNormal ) const;
   void grow();
   void rebuildAll();
   void updateNewest();
   /// Ribbon vertices, normals and colours, plumb vertices, indices and colours of point i.
   void writePoint( size_t i, const Vector& side, const Vector& normal );
   int plumbInterval() const { return plumbLineInterval < 1 ? 1 : plumbLineInterval; }

   std::vector< TrackInfo > trackPoints;
   std::vector< nyraColor4ub > trackColors;
   float completePercentage = 0;
   float ribbonHalfWidth = 1;
   WOTrackingRibbonBase* ribbonOwner = nullptr;
   int plumbLineInterval = 1;
   Vector ribbonColor{ 0, 0, 1 };
   bool updateGeometryOnAdd = true;
   uint32_t* ribbonIndices = nullptr; ///< 6 per point: two triangles per segment
   float* ribbonVerts = nullptr;      ///< 6 per point: left edge, right edge
   float* ribbonNormals = nullptr;    ///< 6 per point: the point's normal twice
   uint8_t* ribbonColorBytes = nullptr; ///< 8 per point: RGBA twice
   uint32_t* plumbIndices = nullptr;  ///< 2 per point
   float* plumbVerts = nullptr;       ///< 6 per point: trackPoint, plumbPoint
   uint8_t* plumbColorBytes = nullptr; ///< 8 per point
   size_t capacityInPoints = 1;
};

} // namespace Nyra
