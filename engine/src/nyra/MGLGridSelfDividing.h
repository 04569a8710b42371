#pragma once
// MGLGridSelfDividing: a flat square grid of N x N points made by halving its
// cells `divisions` times (N = 2^divisions + 1, at least 2 x 2 points, at most
// 1025 x 1025), complete after construction: vertexArray, colorArray (one
// colour for every point), normalArray (0, 0, 1), texCoordArray, the triangle
// index list (indexList, indexListSize, VBOIndicesMemoryType) and the strip
// list. Point (r, c), entry r * N + c of every array, lies at
// (c * length / (N - 1), r * width / (N - 1), height): rows run along y, each
// row along x. The arrays are for the subclass's own drawing (a water patch
// changes heights and colours in place); onCreate() would also turn them into
// mesh data.
//
// Strip layout: stripIndexList holds N - 1 strips of 2N entries; entry j of
// strip i (strip i starts at entry 2N * i) is the point of row i + (j mod 2)
// and column j / 2, so the even entries of strip i are the points of row i.
#include <cstdint>
#include "MGLGrid.h"

namespace Nyra
{

class MGLGridSelfDividing : public MGLGrid
{
public:
   /// length along x, height (the grid's z), width along y; `tolerance` and
   /// `style` are kept for subclasses (the flat grid does not read them);
   /// `divisions` below 0 counts as 0 and above 10 as 10. Negative or
   /// non-finite extents count as 0 with a warning.
   MGLGridSelfDividing( WO* parentWO, float length, float height, float width, float tolerance, int divisions,
                        int style );
   ~MGLGridSelfDividing() override;

   /// Number of points (N x N).
   uint64_t getDescriptionSize() const { return descriptionSize; }
   const int32_t* getStripIndexList() const { return stripIndexList; }
   /// Colour of every point at construction.
   static nyraColor4ub initialColor() { return nyraColor4ub( 0, 60, 160, 200 ); }

protected:
   uint64_t descriptionSize = 0;
   int32_t* stripIndexList = nullptr; ///< (N - 1) strips of 2N point indices
   float gridLength = 0;              ///< extent along x
   float gridWidth = 0;               ///< extent along y
   float gridHeight = 0;              ///< z of every point at construction
   float tolerance = 0;
   int style = 0;
   int divisions = 0;
};

} // namespace Nyra
