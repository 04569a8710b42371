/*
 * Builds one model's data from its meshes. It copies or adopts the meshes, then joins each mesh's
 * generator indices and vertices into composite lists. Each mesh's indices are offset by the
 * number of vertices that came before it. It records the way from a composite index back to (mesh,
 * local index) and grows the box from each mesh's box. Tangents come later, once the model cache
 * reports the GPU upload. Drawing simply walks the meshes in order.
 */
#include "ModelDataShared.h"
#include <algorithm>
#include <cstring>
#include <iostream>
#include "GLBindTracker.h"
#include "ManagerModelMultiplicity.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"

namespace Nyra
{

ModelDataShared::ModelDataShared() = default;

ModelDataShared::ModelDataShared( const std::vector< ModelMesh* >& inMeshes )
{
   for( const ModelMesh* m : inMeshes )
      meshes.push_back( new ModelMesh( *m ) );
   generate_composite_vertex_and_index_lists_and_bbox_dims();
}

ModelDataShared::ModelDataShared( std::vector< ModelMesh* >&& inMeshes ) : meshes( std::move( inMeshes ) )
{
   generate_composite_vertex_and_index_lists_and_bbox_dims();
}

// The mesh list starts empty here, so the assignment's deleteMeshes frees nothing and the copy
// gets fresh mesh copies.
ModelDataShared::ModelDataShared( const ModelDataShared& toCopy )
{
   *this = toCopy;
}

ModelDataShared& ModelDataShared::operator=( const ModelDataShared& m )
{
   // Without this check, deleteMeshes would delete the source's meshes before they were copied.
   if( this == &m )
      return *this;
   id = m.id;
   compositeIndexList = m.compositeIndexList;
   compositeVertexList = m.compositeVertexList;
   compositeTangentList = m.compositeTangentList;
   mapCompositeIndexToSubMeshIDandIndex = m.mapCompositeIndexToSubMeshIDandIndex;
   bBox = m.bBox;
   // Frees the meshes this object held before, so assigning over an existing copy does not leak
   // them.
   deleteMeshes();
   for( const ModelMesh* mesh : m.meshes )
      meshes.push_back( new ModelMesh( *mesh ) );
   indexAlias = m.indexAlias;
   return *this;
}

ModelDataShared::~ModelDataShared()
{
   // Counts this copy out of the model cache by its id before its meshes go.
   ManagerModelMultiplicity::unRegisterOneModelDataSharedInstance( id );
   deleteMeshes();
}

void ModelDataShared::deleteMeshes()
{
   for( ModelMesh* m : meshes )
      delete m;
   meshes.clear();
}

void ModelDataShared::generate_composite_vertex_and_index_lists_and_bbox_dims()
{
   compositeVertexList.clear();
   compositeIndexList.clear();
   mapCompositeIndexToSubMeshIDandIndex.clear();
   auto generatorOf = [this]( uint32_t i ) -> const ModelMeshRenderDataGenerator* {
      return meshes[i]->getMeshDataShared() ? meshes[i]->getMeshDataShared()->getRenderDataGenerator() : nullptr;
   };
   // These totals only size the reservations below, so each list grows without reallocating.
   size_t numIndices = 0, numVerts = 0;
   for( uint32_t i = 0; i < meshes.size(); ++i )
      if( const auto* g = generatorOf( i ) )
      {
         numIndices += g->getIndicies()->size();
         numVerts += g->getVerts()->size();
      }
   compositeIndexList.reserve( numIndices );
   compositeVertexList.reserve( numVerts );
   std::vector< bool > used; // per index value of the mesh: referenced
   for( uint32_t i = 0; i < meshes.size(); ++i )
   {
      const ModelMeshRenderDataGenerator* g = generatorOf( i );
      if( g == nullptr )
         continue; // a mesh made that way ended the process already
      // Offsets this mesh's local indices past the vertices of earlier meshes. For example, after
      // a 4-vertex mesh, local indices {0,1,2} become composite {4,5,6}.
      const uint32_t base = static_cast< uint32_t >( compositeVertexList.size() );
      const auto& indices = *g->getIndicies();
      uint32_t maxIndex = 0;
      for( uint32_t n : indices )
      {
         compositeIndexList.push_back( base + n );
         maxIndex = std::max( maxIndex, n );
      }
      // The map entry of an index depends on the index alone, so each
      // referenced index goes in once, in ascending order: appending at the
      // end, not a search of the tree per index. An entry made by an earlier
      // mesh stays (an index beyond its mesh's vertices can meet a later key).
      // Sparse, far-reaching indices (malformed data) go in one by one.
      const auto& verts = *g->getVerts();
      auto& map = mapCompositeIndexToSubMeshIDandIndex;
      // Example: 3 indices and 3 vertices give a limit of 12, so a largest index of 100 takes the
      // one-by-one path instead of a 101-entry bitmap.
      if( size_t( maxIndex ) > 2 * ( indices.size() + verts.size() ) )
         for( uint32_t n : indices )
            map.emplace( base + n, std::make_pair( i, n ) );
      else
      {
         // With no indices the bitmap is empty and the mesh adds no map entries.
         used.assign( indices.empty() ? 0 : size_t( maxIndex ) + 1, false );
         for( uint32_t n : indices )
            used[n] = true;
         for( size_t n = 0; n < used.size(); ++n )
            if( used[n] )
               map.emplace_hint( map.end(), base + uint32_t( n ), std::make_pair( i, uint32_t( n ) ) );
      }
      compositeVertexList.insert( compositeVertexList.end(), verts.begin(), verts.end() );
      // The box is not cleared above, so it only widens from what it held to take in this mesh's
      // box corners.
      bBox.updateBBox( meshes[i]->getBoundingBox().getMin() );
      bBox.updateBBox( meshes[i]->getBoundingBox().getMax() );
   }
}

void ModelDataShared::onAllContainedMeshesHaveBeenSentServerSide()
{
   generateCompositeGenericAttributeLists();
   std::cout << "ModelDataShared::onAllContainedMeshesHaveBeenSentServerSide()... Populated "
             << compositeTangentList.size() << " tangents...\n";
}

void ModelDataShared::generateCompositeGenericAttributeLists()
{
   generateCompositeTangentList();
   generateCompositeQuadricList();
}

void ModelDataShared::generateCompositeTangentList()
{
   for( const ModelMesh* m : meshes )
   {
      const ModelMeshRenderDataGenerator* g =
         m->getMeshDataShared() ? m->getMeshDataShared()->getRenderDataGenerator() : nullptr;
      if( g == nullptr )
         continue;
      for( const GLSLAttributeArray& a : *g->getAttributes() )
      {
         if( a.getName() != "tangent" || a.getType() != atVEC3 )
            continue;
         for( const auto& element : a.getElements() )
         {
            float xyz[3] = { 0, 0, 0 };
            // A null element still adds a zero tangent, so the list keeps one entry per element.
            if( element )
               std::memcpy( xyz, element.get(), sizeof( xyz ) );
            compositeTangentList.emplace_back( xyz[0], xyz[1], xyz[2] );
         }
         // Only the first matching "tangent" attribute of each mesh is used.
         break;
      }
   }
}

void ModelDataShared::render( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam )
{
   for( ModelMesh* m : meshes )
   {
      // The guard lives until the end of this iteration, so its suspension covers only this mesh's
      // render call.
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMesh >( *m );
      m->render( modelMatrix, normalMatrix, cam );
   }
}

void ModelDataShared::renderSelection( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                       GLubyte red, GLubyte green, GLubyte blue )
{
   for( ModelMesh* m : meshes )
   {
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMesh >( *m );
      m->renderSelection( modelMatrix, normalMatrix, cam, red, green, blue );
   }
}

} // namespace Nyra
