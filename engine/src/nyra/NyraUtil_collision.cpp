/*
 * Runs finite-ray tests in the frame of a world object's model. The world-space points are first
 * made relative to the model's position and turned into its axes. They are then passed, with the
 * model's composite vertex list, to the triangle test. A null object or an object without a model
 * gives an empty result.
 */
#include "NyraUtil_collision.h"
#include "Model.h"
#include "WO.h"

namespace Nyra
{

std::vector< Vector > transform_points_into_wo_frame( const std::vector< Vector >& points_world_space, const WO* wo )
{
   const Model* model = wo ? wo->getModel() : nullptr;
   if( !model )
      return {};
   // The origin is subtracted before rotating, so the rotation acts about the model's position.
   const Mat4 toModelAxes = model->getDisplayMatrix().transposeUpperLeft3x3();
   const Vector& origin = model->getPosition();
   // Output order matches input order, so head and tail pairs stay together.
   std::vector< Vector > local;
   local.reserve( points_world_space.size() );
   for( const Vector& p : points_world_space )
      local.push_back( ( p - origin ).transformBy44ColMajorMat( toModelAxes.getPtr() ) );
   return local;
}

std::vector< std::optional< Vector > > collide_finite_ray_against_wo(
   const std::vector< Vector >& rays_head_tail_pairs_world_space, const WO* wo )
{
   const Model* model = wo ? wo->getModel() : nullptr;
   if( !model )
      return {};
   // A reference into the model, so the iterators stay valid for the call.
   const std::vector< Vector >& verts = model->getCompositeVertexList();
   return collide_finite_ray_against_triangles( transform_points_into_wo_frame( rays_head_tail_pairs_world_space, wo ),
                                                verts.cbegin(), verts.cend() );
}

} // namespace Nyra
