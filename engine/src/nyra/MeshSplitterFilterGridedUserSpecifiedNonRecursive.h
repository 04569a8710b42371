#pragma once
// MeshSplitterFilterGridedUserSpecifiedNonRecursive: a filter over a user-given
// number of bins in x and y. calculateExtents() finds the box of the mesh's
// vertices; filter( mesh ) gives no pieces; filter( mesh, topology ) sorts the
// indexed points into binsx x binsy cells of that box in the XY plane.
#include "MeshSplitterFilter.h"
#include "Vector.h"

namespace Nyra
{

/// The cells of a grid filter: bin counts and the box they divide. Cell (bx, by)
/// is list by * binsx + bx of the filter's result.
struct GridTopology
{
   int binsx = 0;
   int binsy = 0;
   Vector min;
   Vector max;
};

class MeshSplitterFilterGridedUserSpecifiedNonRecursive : public MeshSplitterFilter
{
public:
   MeshSplitterFilterGridedUserSpecifiedNonRecursive( int binsx, int binsy );
   ~MeshSplitterFilterGridedUserSpecifiedNonRecursive() override;
   /// No pieces (an empty list).
   std::vector< std::vector< size_t > > filter( ModelMesh* mesh ) override;
   /// Computes the extents, fills `topology` (bin counts below 1 count as 1)
   /// and returns binsx x binsy lists; a point on the upper edge goes to the
   /// last cell, a point with a NaN x or y is left out.
   virtual std::vector< std::vector< size_t > > filter( ModelMesh* mesh, GridTopology& topology );
   /// min and max become the smallest and largest x, y, z of the mesh's vertices;
   /// with no vertices min stays at the largest float and max at its negative.
   void calculateExtents( ModelMesh* mesh );

   Vector extents; ///< not computed by any operation here
   Vector min;
   Vector max;
   int binsx = 0;
   int binsy = 0;
};

} // namespace Nyra
