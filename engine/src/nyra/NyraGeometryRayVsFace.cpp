/*
 * Constructors and helpers for the record of a ray or segment hit on a triangle.
 */
#include "NyraGeometryRayVsFace.h"
#include <sstream>
#include "NyraUtilities.h"

namespace Nyra
{

// This is the only constructor that sets hasValidTangentData. The others keep the default false
// and leave the tangents default-constructed.
NyraGeometryRayVsFace::NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n, Vector ta, Vector tb,
                                              Vector tc, unsigned int compIdxA, unsigned int compIdxB,
                                              unsigned int compIdxC )
   : a( a ), b( b ), c( c ), n( n ), hasValidTangentData( true ), ta( ta ), tb( tb ), tc( tc ),
     compIdxA( compIdxA ), compIdxB( compIdxB ), compIdxC( compIdxC )
{
}

// Sets geometry and composite indices only; the tangent flag stays false.
NyraGeometryRayVsFace::NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n, unsigned int compIdxA,
                                              unsigned int compIdxB, unsigned int compIdxC )
   : a( a ), b( b ), c( c ), n( n ), compIdxA( compIdxA ), compIdxB( compIdxB ), compIdxC( compIdxC )
{
}

NyraGeometryRayVsFace::NyraGeometryRayVsFace( Vector a, Vector b, Vector c, Vector n )
   : a( a ), b( b ), c( c ), n( n )
{
}

// Sets the indices only, leaving the vertices and normal default-constructed, so they must be
// filled in before the barycentric helper is used.
NyraGeometryRayVsFace::NyraGeometryRayVsFace( unsigned int compIdxA, unsigned int compIdxB,
                                              unsigned int compIdxC )
   : compIdxA( compIdxA ), compIdxB( compIdxB ), compIdxC( compIdxC )
{
}

// Delegates to the shared utility with the three vertices in order a, b, c. The components follow
// that order.
Vector NyraGeometryRayVsFace::computeBaryCentricCoefficientsGivenFaceVerticesAndContactPt() const
{
   return NyraUtilities::computeBarycentricCoefficientsForPointP( a, b, c, contactPt );
}

std::string NyraGeometryRayVsFace::toString() const
{
   std::stringstream ss;
   // The booleans print as 1 or 0 because the stream's boolalpha is not set. The contact point is
   // printed with 5 digits.
   ss << "vertex A: " << a.toString() << "\n"
      << "vertex B: " << b.toString() << "\n"
      << "vertex C: " << c.toString() << "\n"
      << "normal n: " << n.toString() << "\n"
      << "Has valid tangent data? " << hasValidTangentData << "\n"
      << "tangent A: " << ta.toString() << "\n"
      << "tangent B: " << tb.toString() << "\n"
      << "tangent C: " << tc.toString() << "\n"
      << "compIdx A: " << compIdxA << "\n"
      << "compIdx B: " << compIdxB << "\n"
      << "compIdx C: " << compIdxC << "\n"
      << "Has valid contactPt? " << hasValidContactPt << " - contactPt: " << contactPt.toString( 5 ) << "\n";
   return ss.str();
}

} // namespace Nyra
