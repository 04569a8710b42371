#pragma once
#include <string>
#include "Vector.h"

namespace Nyra
{

// An oriented box: a centre, HALF extents along the box's own axes, and those
// three axes (x, y, z), kept as given.
class NyraGeometryOBB
{
public:
   /// Takes FULL extents; the axes are stored unchanged (not normalised, not made orthogonal).
   NyraGeometryOBB( const Vector& centerPos, const Vector& LxLyLz, const Vector& xdir, const Vector& ydir,
                    const Vector& zdir );
   virtual ~NyraGeometryOBB() = default;
   NyraGeometryOBB( const NyraGeometryOBB& ) = default;
   NyraGeometryOBB& operator=( const NyraGeometryOBB& ) = default;

   /// Writes the eight corners into points[0..7], sign patterns along (x, y, z) in the
   /// order +++, ++-, +-+, +--, -++, -+-, --+, ---.
   void getCurrentTransformedVerts( Vector* points ) const
   {
      const Vector X = orient[0] * lxlylz.x;
      const Vector Y = orient[1] * lxlylz.y;
      const Vector Z = orient[2] * lxlylz.z;
      for( int k = 0; k < 8; ++k )
      {
         const Vector x = ( k & 4 ) ? -X : X;
         const Vector y = ( k & 2 ) ? -Y : Y;
         const Vector z = ( k & 1 ) ? -Z : Z;
         points[k] = centerPos + ( x + y + z );
      }
   }
   std::string toString() const;

   Vector centerPos;
   Vector lxlylz; ///< half extents
   Vector orient[3];
};

} // namespace Nyra
