#pragma once
#include <string>
#include "Vector.h"

namespace Nyra
{

// The triangle a ray or segment hit: its vertices, normal, optional per-vertex
// tangents, the contact point and the vertices' indices in the model's
// composite vertex list.
class NyraGeometryRayVsFace
{
public:
   NyraGeometryRayVsFace() = default;
   NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n, Vector ta, Vector tb, Vector tc,
                          unsigned int compIdxA, unsigned int compIdxB, unsigned int compIdxC );
   NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n, unsigned int compIdxA, unsigned int compIdxB,
                          unsigned int compIdxC );
   NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n );
   NyraGeometryRayVsFace( unsigned int compIdxA, unsigned int compIdxB, unsigned int compIdxC );
   NyraGeometryRayVsFace( const NyraGeometryRayVsFace& ) = default;
   NyraGeometryRayVsFace& operator=( const NyraGeometryRayVsFace& ) = default;

   /// (u, v, w) with contactPt = u a + v b + w c; the contact point is used whatever
   /// hasValidContactPt says.
   Vector computeBaryCentricCoefficientsGivenFaceVerticesAndContactPt() const;
   std::string toString() const;

   Vector a, b, c;
   Vector n;
   bool hasValidTangentData = false;
   Vector ta, tb, tc;
   bool hasValidContactPt = false;
   Vector contactPt;
   unsigned int compIdxA = 0;
   unsigned int compIdxB = 0;
   unsigned int compIdxC = 0;
};

} // namespace Nyra
