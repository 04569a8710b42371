#pragma once
// MGL, the base of models whose geometry is made in code.
#include <GL/glew.h>
#include <vector>

#include "BoundingBox.h"
#include "Model.h"
#include "ModelMeshSkin.h"

namespace Nyra
{

struct VertexListEntry;

// A Model that carries its own bounding box (1 x 1 x 1 about the origin at
// first), composite vertex and index lists and skin list, so the box, face,
// frustum and ray queries of Model work without loaded data. A subclass
// draws itself (render), fills what it needs in its own onCreate, and
// appends its virtual operations after setBoundingBox. It is never culled by
// the frustum, and is picked as its box in the pick colour.
//
// The skin operations other than getSkin/getSkins act on the own skin list
// whether or not there is data, and ignore the mesh index; with no skins the
// cycling ones warn and change nothing and getSkin aborts.
class MGL : public Model
{
public:
   explicit MGL( WO* parentWO );
   ~MGL() override;

   void render( const Camera& cam ) override = 0;
   /// The box as a solid in the pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   const std::vector< Vector >& getCompositeVertexList() const override;
   const std::vector< unsigned int >& getCompositeIndexList() const override;
   /// The data's box when there is data, else the own box.
   BoundingBox& getBoundingBox() override;
   const BoundingBox& getBoundingBox() const override;
   /// Always true.
   bool isInViewingFrustum( const NyraGeometryFrustum& viewportFrustum ) override;
   using Model::getSkin;
   ModelMeshSkin& getSkin( size_t modelMeshIdx = 0 ) override;
   std::vector< ModelMeshSkin >& getSkins( size_t modelMeshIdx = 0 ) override;
   void addSkin( ModelMeshSkin&& skinToOwn, size_t modelMeshIdx = 0 ) override;
   void addSkin( const std::string& pathToTexture, size_t modelMeshIdx = 0 ) override;
   void addSkin( Tex tex, size_t modelMeshIdx = 0 ) override;
   void useNextSkin( size_t modelMeshIdx = 0 ) override;
   void usePreviousSkin( size_t modelMeshIdx = 0 ) override;
   void useSkinAtIndex( size_t skinIndex, size_t modelMeshIdx = 0 ) override;
   size_t getSkinIndex( size_t modelMeshIdx = 0 ) override;

   /// The box becomes lxlylz in size, centred at the origin.
   virtual void setBoundingBox( const Vector& lxlylz );

protected:
   /// The box as a solid in the pick colour, where the box offers that drawing.
   template< typename Box >
   static void renderBoxSelectionSolid( Box& box, const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
   {
      if constexpr( requires { box.renderSelection( cam, red, green, blue ); } )
         box.renderSelection( cam, red, green, blue );
   }

   BoundingBox mglBBox;
   std::vector< ModelMeshSkin > skins;
   size_t skinIndex = 0;
   std::vector< Vector > compositeVertexList;
   std::vector< unsigned int > compositeIndexList;
   // GL buffer bookkeeping for subclasses, which own what these describe.
   GLenum VBOIndicesMemoryType = 0;
   GLuint VBOVertexListInterleavedData = 0;
   VertexListEntry* vertexList = nullptr;
   unsigned int indexListSize = 0;
   unsigned int vertexListSize = 0;
   GLvoid* indexList = nullptr;
};

} // namespace Nyra
