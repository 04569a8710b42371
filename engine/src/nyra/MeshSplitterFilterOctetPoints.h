#pragma once
// MeshSplitterFilterOctetPoints: divides the indexed points of a mesh into the
// eight octants around the centre of MeshSplitterFilterOctet (same lists and tie
// rules), one index position at a time; a position naming the same vertex as
// another is sorted too. A point with a NaN component is left out.
#include "MeshSplitterFilterOctet.h"

namespace Nyra
{

class MeshSplitterFilterOctetPoints : public MeshSplitterFilterOctet
{
public:
   MeshSplitterFilterOctetPoints();
   ~MeshSplitterFilterOctetPoints() override;
   std::vector< std::vector< size_t > > filter( ModelMesh* mesh ) override;
};

} // namespace Nyra
