#pragma once
// Tests of finite rays against a world object's geometry. A ray list holds head and
// tail points in pairs. The object test brings the points into the frame of the
// object's model and hands them, with the model's composite vertex list, to the
// triangle test; the triangle test finds no hits yet (it returns an empty list), so
// for now the object test only serves the conversion into the model's frame.
#include <optional>
#include <vector>
#include "Vector.h"

namespace Nyra
{

class WO;

/// The points relative to the model of wo, in the model's own axes: (point - model
/// position) multiplied by the transpose of the model's 3x3 orientation. Empty for a
/// null wo or an object without model.
std::vector< Vector > transform_points_into_wo_frame( const std::vector< Vector >& points_world_space, const WO* wo );

/// The rays (world space) against the triangles of the model of wo; see
/// collide_finite_ray_against_triangles for the result.
std::vector< std::optional< Vector > > collide_finite_ray_against_wo(
   const std::vector< Vector >& rays_head_tail_pairs_world_space, const WO* wo );

/// The rays against the triangles of the vertex list [cbegin, cend) (constant iterators
/// into a std::vector< Vector >, three vertices a triangle), both in one frame. Finds
/// no hits yet: the result is always empty.
template< typename Iterator >
std::vector< std::optional< Vector > > collide_finite_ray_against_triangles(
   const std::vector< Vector >& rays_head_tail_pairs, Iterator cbegin, Iterator cend )
{
   ( void ) rays_head_tail_pairs;
   ( void ) cbegin;
   ( void ) cend;
   return {};
}

} // namespace Nyra
