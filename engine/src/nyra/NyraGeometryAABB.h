#pragma once
#include "Vector.h"

namespace Nyra
{

// An axis-aligned box: a centre and HALF extents along x, y and z.
class NyraGeometryAABB
{
public:
   NyraGeometryAABB() = default; ///< an empty box at the origin
   /// Takes FULL extents, like NyraGeometryOBB.
   NyraGeometryAABB( const Vector& centerPos, const Vector& LxLyLz )
      : centerPos( centerPos ), lxlylz( LxLyLz / 2.0f ) {}
   virtual ~NyraGeometryAABB() = default;
   NyraGeometryAABB( const NyraGeometryAABB& ) = default;
   NyraGeometryAABB& operator=( const NyraGeometryAABB& ) = default;

   Vector centerPos;
   Vector lxlylz; ///< half extents
};

} // namespace Nyra
