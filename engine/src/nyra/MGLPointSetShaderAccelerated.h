#pragma once
// A fixed point set (or triangle list) drawn through the model's ordinary mesh
// path: the points become one mesh of this model's own data; point sets are
// drawn by the point-billboard shader, which turns every point into a
// camera-facing quad textured with the particle image ("/images/particle.bmp"
// of the media root). Large sets may be split into spatial pieces first
// (points by XY quadrants, `pointSplitPasses` times; triangles once by
// octants) so that pieces can be culled.
//
//    auto* m = MGLPointSetShaderAccelerated::New( wo, points, indices, GL_POINTS, false, 0,
//                                                 nyraColor4ub( 255, 255, 255, 255 ) );
//    wo->setModel( m );
//
// The billboard shader follows the application object's camera pointer. The
// data never changes after New; use IndexedGeometryPointCloud for sets that do.
#include <GL/glew.h>
#include <memory>
#include <vector>
#include "MGL.h"
#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

class ModelDataShared;
class ModelMesh;
class ModelMeshRenderDataGenerator;

class MGLPointSetShaderAccelerated : public MGL
{
public:
   /// Every point gets `colour`.
   static MGLPointSetShaderAccelerated* New( WO* parent, const std::vector< Vector >& points,
                                             const std::vector< GLuint >& indices, GLuint glPrimType, bool split,
                                             int pointSplitPasses, nyraColor4ub colour );
   /// Point i gets colours[i]; a list shorter than the points is padded with
   /// opaque white after a warning.
   static MGLPointSetShaderAccelerated* New( WO* parent, const std::vector< Vector >& points,
                                             const std::vector< GLuint >& indices,
                                             const std::vector< nyraColor4ub >& colours, GLuint glPrimType,
                                             bool split, int pointSplitPasses );
   /// Not supported: prints so and gives null.
   static MGLPointSetShaderAccelerated* New( WO* parent, ModelDataShared* perInstanceVAModelData, bool split,
                                             int pointSplitPasses );

   /// Destroys the model data with every mesh's shared data.
   ~MGLPointSetShaderAccelerated() override;

   // ---- virtual operations, in their fixed order -----------------------------------
   /// Model::render: the meshes of the data.
   void render( const Camera& cam ) override;
   /// Model's test on the data's bounds.
   bool isInViewingFrustum( const NyraGeometryFrustum& frustum ) override;
   /// Does nothing (data of another model is not adopted).
   virtual void onCreate( ModelDataShared* perInstanceVAModelData, bool split );
   virtual void onCreate( const std::vector< Vector >& points, const std::vector< GLuint >& indices,
                          GLuint glPrimType, bool split, nyraColor4ub colour );
   virtual void onCreate( const std::vector< Vector >& points, const std::vector< GLuint >& indices,
                          const std::vector< nyraColor4ub >& colours, GLuint glPrimType, bool split );
   /// Builds the mesh from the generator (owned from here on), splits it when
   /// asked, and makes this model's data and its render data.
   virtual void create( std::unique_ptr< ModelMeshRenderDataGenerator > generator, GLenum glPrimType, bool split );
   /// Replaces the meshes of the list by their pieces (the old meshes and their
   /// shared data are deleted); other primitive types print and keep the list.
   virtual void splitMyMeshes( std::vector< ModelMesh* >& meshes, GLenum glPrimType );
   /// When `data` is this model's data, it is replaced by its pieces (two passes).
   virtual void splitMyMeshes( ModelDataShared* data );
   // ---- end of the virtual operations ------------------------------------------------

   int getPointSplitPasses() const { return pointSplitPasses; }

protected:
   MGLPointSetShaderAccelerated( WO* parent, int pointSplitPasses );

   int pointSplitPasses = 0; ///< splitting passes applied to point sets
};

} // namespace Nyra
