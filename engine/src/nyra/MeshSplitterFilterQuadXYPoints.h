#pragma once
// MeshSplitterFilterQuadXYPoints: divides the indexed points of a mesh into the
// four quadrants of the XY plane around the centre of MeshSplitterFilterOctet
// (z is ignored). List k holds the points above the centre in x when bit 1 of k
// is set and above it in y when bit 0 is set; "above" is strict, so points on a
// dividing line go to the lower side and the centre to list 0. A point with a
// NaN x or y is left out.
#include "MeshSplitterFilterOctet.h"

namespace Nyra
{

class MeshSplitterFilterQuadXYPoints : public MeshSplitterFilterOctet
{
public:
   MeshSplitterFilterQuadXYPoints();
   ~MeshSplitterFilterQuadXYPoints() override;
   /// Four lists of index positions.
   std::vector< std::vector< size_t > > filter( ModelMesh* mesh ) override;
};

} // namespace Nyra
