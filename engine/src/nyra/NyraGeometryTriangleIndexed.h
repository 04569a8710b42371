#pragma once
#include <string>
#include <vector>
#include "NyraUtil_string.h"
#include "Vector.h"

namespace Nyra
{

// A triangle named by three indices into a vertex list it refers to but does not
// own; the list must outlive the triangle and keep its size while triangles are
// evaluated. Unset indices are -1.
class NyraGeometryTriangleIndexed
{
public:
   explicit NyraGeometryTriangleIndexed( const std::vector< Vector >& vertexList ) : verts( vertexList ) {}
   NyraGeometryTriangleIndexed( int vertA, int vertB, int vertC, const std::vector< Vector >& vertexList )
      : a( vertA ), b( vertB ), c( vertC ), verts( vertexList ) {}
   NyraGeometryTriangleIndexed( const NyraGeometryTriangleIndexed& toCopy ) = default;
   /// Copies the three indices only: the target keeps referring to its own list.
   NyraGeometryTriangleIndexed& operator=( const NyraGeometryTriangleIndexed& toCopy );

   /// a, b or c for 0, 1, 2; any other index ends the process.
   int& operator()( int indexOfVertex )
   {
      switch( indexOfVertex )
      {
         case 0: return a;
         case 1: return b;
         case 2: return c;
         default: badIndex( indexOfVertex, nullptr );
      }
   }
   int operator()( int indexOfVertex ) const
   {
      switch( indexOfVertex )
      {
         case 0: return a;
         case 1: return b;
         case 2: return c;
         default: badIndex( indexOfVertex, NYRA_FILE_LINE_STR );
      }
   }

   const std::vector< Vector >& getVertexList() const { return verts; }
   /// "Triangle Indices ( a, b, c )"
   std::string toString() const;

   int a = -1;
   int b = -1;
   int c = -1;

protected:
   [[noreturn]] static void badIndex( int indexOfVertex, const char* location );
   const std::vector< Vector >& verts;
};

} // namespace Nyra
