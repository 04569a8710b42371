#pragma once
// MGLWater, one square patch of moving water, drawn at its own place and at
// any number of clone positions.
#include <cstdint>
#include <vector>

#include "MGLGridSelfDividing.h"
#include "Vector.h"
#include "Wave.h"

namespace Nyra
{

class GLView;

// A grid of N x N points whose heights follow a Wave from row to row while
// the wave's phase drifts with time, and whose vertex colours shimmer in
// random shades of blue (rand(), so srand() makes them repeatable) that match
// at opposite edges, so copies placed side by side join. Row r gets the wave
// height at the phase minPhase + r / (N - 1) * (maxPhase - minPhase); x and y
// of the points never change.
//
// The owner feeds elapsed milliseconds to updateWorld(): the phases move by
// velocity per millisecond, the heights are recomputed every updateTimer ms
// and the colours every 183 ms (both tests strict), once for all copies. The
// patch draws through the fixed-function pipeline (client arrays), so only on
// a compatibility context, and only at level of detail 3 and when dynamic.
//
//    auto* water = new MGLWater( wo, view, 200, 0, 100, 0.025f, 4, 0, 100, 1, 1,
//                                Wave( 100, 4, 0 ), 0, 100, 0.001f, 3 );
//    water->addClonePosition( VectorD( 200, 0, 0 ) );
//    water->updateWorld( elapsedMs );   // every frame
class MGLWater : public MGLGridSelfDividing
{
public:
   /// x, y, z, t, n, s build the grid (MGLGridSelfDividing): x is the extent
   /// along x (the tiling step), z the extent along y, y the points' resting
   /// height, n the subdivisions (2^n + 1 points a side); s == 0 makes the
   /// patch dynamic (drawn, and its points read by height queries). u: height
   /// update period (ms); r: divisor splitting a clone's number for the
   /// level-3 draw; c: stored only; b: the wave; min, max: phases of the first
   /// and last row; v: phase change per millisecond; l: level of detail 1..4.
   /// Computes no heights (the first update or initOpenGL() does).
   MGLWater( WO* parentWO, GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b,
             float min, float max, float v, int l );
   ~MGLWater() override;
   MGLWater( const MGLWater& ) = delete;
   MGLWater& operator=( const MGLWater& ) = delete;

   /// The patch, then each clone, translated; only level 3 draws (see class comment).
   void render( const Camera& cam ) override;
   using MGLGridSelfDividing::renderSelection;
   // ---- virtual operations added after the grid's ------------------------------------
   /// Runs the height update.
   virtual void initOpenGL();
   /// Nothing: the patch is never picked.
   virtual void renderSelection( GLubyte red, GLubyte green, GLubyte blue );
   // ---- end of the virtual operations --------------------------------------------------

   /// Advances by x ms: both counters grow, the phases shift, then the height
   /// and colour updates run when their counters have passed their periods.
   void updateWorld( unsigned int x );
   /// minPhase and maxPhase grow by velocity * x.
   void phaseShift( float x );
   /// Draws the patch again at relPos (taken in the frame the patch is drawn
   /// in, without its own position).
   void addClonePosition( VectorD relPos );

   int getUpdateTimer() const { return updateTimer; }
   bool getDynamic() const { return dynamic; }
   int getLength() const { return length; }
   int getWidth() const { return width; }
   size_t getDescriptionSize() const { return static_cast< size_t >( descriptionSize ); }
   Wave getBehavior() const { return behavior; }
   float getMinPhase() const { return minPhase; }
   float getMaxPhase() const { return maxPhase; }
   int getLOD() const { return lod; }
   void setLOD( int l ) { lod = l; }
   const std::vector< VectorD >& getClones() const { return clones; }
   /// N, the points per row and per column.
   size_t getPointsPerRow() const { return static_cast< size_t >( numPointRows ); }

protected:
   /// Heights: z of row r = the wave at the row's phase.
   void update();
   /// Colours: random blue (128..255) per strip entry, then the edges matched.
   void updateColor();
   void render1();
   void render2();
   /// renderDynamic when dynamic.
   void render3( int x, int y );
   void render4();
   void renderDynamic( int x, int y );
   /// The triangles from the client arrays, blended (blending stays on).
   void renderBasic( int x, int y );
   /// The draw of one copy by level of detail; k is the clone number (-1: the patch itself).
   void renderByLOD( int k );
   /// The point of row r and column c, from the strip layout.
   int32_t pointAt( size_t r, size_t c ) const;

   GLView* glview = nullptr; ///< stored only
   float minPhase = 0;       ///< wave phase of row 0
   float maxPhase = 0;       ///< wave phase of the last row
   float velocity = 0;       ///< phase change per millisecond
   float diff = 0;           ///< maxPhase - minPhase at construction; stored only
   bool dynamic = false;     ///< drawn, and read by height queries, only when true
   int updateTimer = 0;      ///< height update period, ms
   int colorTimer = 183;     ///< colour update period, ms
   int updateTime = 0;       ///< ms counted towards the next height update
   int colorTime = 0;        ///< ms counted towards the next colour update
   Wave behavior{ 100, 1, 0 };
   int instances = 0; ///< unused
   int length = 0;    ///< extent along x; the tiling step along x
   int width = 0;     ///< extent along y; the tiling step along y
   int lod = 3;       ///< level of detail, 1..4; only 3 draws
   int numRows = 1;   ///< divisor of a clone's number for render3
   int numCols = 1;   ///< stored only
   std::vector< VectorD > clones;
   bool rowMajorStrips = false; ///< the strips list point r * N + c for row r, column c
};

} // namespace Nyra
