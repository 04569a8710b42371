#pragma once
// MeshSplitterFilterOctet: divides a triangle mesh into the eight octants
// around its centre. calculateCenter() sets the centre to the middle of the box
// of the vertices the index list names; filter() then puts the three index
// positions of each whole triangle into the list of the octant holding the
// triangle's centroid. A triangle naming a missing vertex, a trailing
// incomplete triangle and a centroid with a NaN component are left out.
//
// List k holds what lies above the centre in x when bit 2 of k is set, in y
// when bit 1 is set and in z when bit 0 is set. A point on a dividing plane
// goes to the first list whose tests it passes, in this order:
//    list 0: x <= cx, y <  cy, z <  cz      list 4: x >= cx, y <= cy, z <= cz
//    list 1: x <= cx, y <= cy, z >= cz      list 5: x >= cx, y <= cy, z >= cz
//    list 2: x <= cx, y >= cy, z <= cz      list 6: x >= cx, y >= cy, z <= cz
//    list 3: x <= cx, y >= cy, z >= cz      list 7: x >= cx, y >= cy, z >= cz
// so the centre itself goes to list 1.
#include "MeshSplitterFilter.h"
#include "Vector.h"

namespace Nyra
{

class MeshSplitterFilterOctet : public MeshSplitterFilter
{
public:
   MeshSplitterFilterOctet();
   ~MeshSplitterFilterOctet() override;
   /// Eight lists of triangles (three positions each).
   std::vector< std::vector< size_t > > filter( ModelMesh* mesh ) override;
   /// The centre becomes the middle of the box of the indexed vertices ((0, 0, 0) when there are none).
   virtual void calculateCenter( ModelMesh* mesh );

   const Vector& getCenter() const { return center; }
   void setCenter( const Vector& c ) { center = c; }

   /// The list of p around c by the table above; -1 when no test passes (a NaN component).
   static int octantOf( const Vector& p, const Vector& c );

protected:
   Vector center;
};

} // namespace Nyra
