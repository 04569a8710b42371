#pragma once
// MGLFade, a full-screen colour fade drawn over the scene.
#include <cstdint>
#include <queue>
#include <vector>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

// Covers the whole viewport with a colour of its table: fading in from
// nothing to a colour (start -1), fading out from a colour to nothing (end
// -1), or changing from one colour to another, over a duration in
// milliseconds. Fades may be queued; the owner (WOFade) advances the current
// one through scheduler() with the time step, and the next queued fade starts
// when the current one is due. A fade of duration 0 is finished at once.
//
// Draws in an orthographic [0, 1] x [0, 1] frame on the fixed-function
// matrix stacks (a compatibility context; on a core context it draws
// nothing). The alpha takes effect under the blending the drawing pass has on.
//
//    MGLFade fade( owner, { Vector( 0, 0, 0 ), Vector( 1, 1, 1 ) } );
//    fade.fade( -1, 0, 1000 );   // to black over one second
class MGLFade : public MGL
{
public:
   MGLFade( WO* parentWO, std::vector< Vector > colors );
   ~MGLFade() override;
   MGLFade( const MGLFade& ) = delete;
   MGLFade& operator=( const MGLFade& ) = delete;

   /// The current colour over the viewport; nothing while idle or after a fade-out.
   void render( const Camera& cam ) override;
   // ---- virtual operations added after MGL's -------------------------------------------
   /// Advances the current fade by dt ms; when it is due and fades are queued,
   /// the next one starts (at most one per call; the overshoot is dropped).
   virtual void scheduler( unsigned int dt );
   /// Starts a fade at once; the queue is kept and continues after it. An
   /// index neither -1 nor in the table counts as -1 (with a warning).
   virtual void fade( int start, int end, unsigned int duration );
   /// Replaces the queue by the three lists (entry k of each is fade k) and
   /// starts the first; lists of unequal or zero length change nothing.
   virtual void fade( std::vector< int > starts, std::vector< int > ends, std::vector< unsigned int > durations );
   // ---- end of the virtual operations --------------------------------------------------

   /// The fraction of the current fade that has passed, 0 to 1 (1 for a duration of 0).
   float getFraction() const;
   /// The colour and alpha drawn now; false when nothing is drawn.
   bool getCurrentColor( Vector& outColor, float& outAlpha ) const;
   const std::vector< Vector >& getColors() const { return colors; }
   uint32_t getElapsed() const { return elapsed; }
   uint32_t getDuration() const { return duration; }
   int32_t getStartIndex() const { return startIndex; }
   int32_t getEndIndex() const { return endIndex; }
   size_t getQueueSize() const { return startQueue.size(); }

protected:
   /// -1 for any index outside the table; counts what it replaced in `bad`.
   int32_t checkedIndex( int index, size_t& bad ) const;
   void warnBadIndices( const char* fileLine, size_t bad ) const;

   std::vector< Vector > colors; ///< r, g, b in 0 to 1
   uint32_t elapsed = 0;         ///< ms since the current fade began
   uint32_t duration = 0;        ///< ms of the current fade
   int32_t startIndex = -1;      ///< -1: no colour
   int32_t endIndex = -1;        ///< -1: no colour
   std::queue< int > startQueue;
   std::queue< int > endQueue;
   std::queue< unsigned int > durationQueue;
   IndexedGeometryQuad* quad = nullptr; ///< the 1 x 1 quad; owned
};

} // namespace Nyra
