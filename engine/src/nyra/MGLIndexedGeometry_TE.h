#pragma once
// MGLIndexedGeometry_TE, a code-built model over callback-filled geometry.
#include "IndexedGeometry_TE.h"
#include "MGL.h"

namespace Nyra
{

// A model whose geometry is an IndexedGeometry_TEIFace, usually holding an
// IndexedGeometry_TE. It draws the geometry with its skin (a default
// material), picks it in the pick colour through the selection program,
// keeps its bounding box around the origin and the positions, and answers
// the model's ray query from the geometry's own lists. The composite list
// getters are not available (they abort): read the geometry instead.
//
//    MGLIndexedGeometry_TE* m = MGLIndexedGeometry_TE::New( wo );
//    m->setIndexedGeometry( IndexedGeometry_TE( fill ) );
class MGLIndexedGeometry_TE : public MGL
{
public:
   static MGLIndexedGeometry_TE* New( WO* parentWO );

   void render( const Camera& cam ) override;
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   /// Print an error and abort: the lists live in the geometry.
   const std::vector< Vector >& getCompositeVertexList() const override;
   const std::vector< unsigned int >& getCompositeIndexList() const override;

   /// Replaces the geometry; unless the holder is empty, the bounding box then
   /// spans the origin and every position, and the fixed point is its centre.
   virtual void setIndexedGeometry( IndexedGeometry_TEIFace&& geom );
   virtual const IndexedGeometry_TEIFace& getIndexedGeometry() const;

   /// The held value as T (viewed as R), unchecked: the holder must hold a T.
   template< typename T, typename R = T >
   R& getIndexedGeometryT()
   {
      return geom.get_erased_type< T >();
   }
   template< typename T, typename R = T >
   const R& getIndexedGeometryT() const
   {
      return geom.get_erased_type< T >();
   }

protected:
   explicit MGLIndexedGeometry_TE( WO* parentWO ) : MGL( parentWO ) {}
   /// A default skin and a unit box about the origin.
   virtual void onCreate();

   IndexedGeometry_TEIFace geom;
};

} // namespace Nyra
