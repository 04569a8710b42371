/*
 * Builds mesh pieces from lists of index positions and drives the splitting of single meshes and
 * whole models. makePiece copies the vertices that a list names into a new generator, together
 * with their colours, texture coordinates and attributes, renumbering them in first-use order.
 * Splitting one mesh runs the filter and makes one piece per list; for more passes it splits each
 * piece again and frees the intermediate one. Splitting model data chooses the filter by the
 * skin's primitive type. Pieces and their per-mesh data are allocated with new and handed to the
 * caller.
 */
#include "MeshSplitter.h"
#include <cstdint>
#include <limits>
#include <memory>
#include "MeshSplitterFilterOctet.h"
#include "MeshSplitterFilterQuadXYPoints.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"

namespace Nyra
{

MeshSplitter::MeshSplitter() = default;

MeshSplitter::~MeshSplitter() = default;

ModelMesh* MeshSplitter::makePiece( const ModelMesh& mesh, const std::vector< size_t >& positions )
{
   const ModelMeshDataShared* shared = mesh.getMeshDataShared();
   // The source lists are only read; the generator offers some of them through non-const getters alone.
   ModelMeshRenderDataGenerator* src = shared ? shared->getRenderDataGenerator() : nullptr;
   if( src == nullptr )
      return nullptr;
   const std::vector< Vector >& verts = *src->getVerts();
   const std::vector< uint32_t >& indices = *src->getIndicies();
   const std::vector< nyraColor4ub >& colors = *src->getColors();
   const auto& texSets = *src->getTexCoords();
   const auto& attrs = *src->getAttributes();
   // Colours are copied only when the source has one per vertex; otherwise the piece gets none.
   const bool withColors = colors.size() == verts.size();

   // The new generator takes the source's colour channel count, mesh colour, topology and tangent
   // flag.
   auto gen = std::make_unique< ModelMeshRenderDataGenerator >();
   gen->setNumColorChannels( src->getNumColorChannels() );
   gen->setMeshColor( src->getMeshColor() );
   gen->setIndexTopology( src->getIndexTopology() );
   gen->useTangents = src->useTangents;
   // Adds one empty texture set per source set, keeping the set's second member, so that set s of
   // the piece lines up with set s of the source.
   for( const auto& set : texSets )
      gen->getTexCoords()->emplace_back( std::vector< nyraTexture4f >(), set.second );
   for( const GLSLAttributeArray& a : attrs )
      gen->getAttributes()->emplace_back( a.getName(), a.getType() );

   constexpr uint32_t unused = std::numeric_limits< uint32_t >::max();
   // renumber maps an old vertex number to its new one, and unused marks vertices not yet copied.
   // Example: positions naming vertices 7, 3, 7 give new vertices 0 (was 7) and 1 (was 3) and
   // indices 0, 1, 0.
   std::vector< uint32_t > renumber( verts.size(), unused );
   for( size_t pos : positions )
   {
      // A position past the index list, or an index past the vertex list, is skipped instead of
      // read.
      if( pos >= indices.size() || indices[pos] >= verts.size() )
         continue;
      const uint32_t old = indices[pos];
      if( renumber[old] == unused )
      {
         renumber[old] = uint32_t( gen->getVerts()->size() );
         gen->getVerts()->push_back( verts[old] );
         if( withColors )
            gen->getColors()->push_back( colors[old] );
         // A texture set or attribute is copied per vertex only when it has one entry per source
         // vertex; otherwise it stays empty in the piece.
         for( size_t s = 0; s < texSets.size(); ++s )
            if( texSets[s].first.size() == verts.size() )
               ( *gen->getTexCoords() )[s].first.push_back( texSets[s].first[old] );
         for( size_t a = 0; a < attrs.size(); ++a )
            if( attrs[a].getElements().size() == verts.size() )
               ( *gen->getAttributes() )[a].getElements().push_back( attrs[a].getElements()[old] );
      }
      // An index is added for every valid position, including repeats, so the filter's order and
      // any shared vertices are kept.
      gen->getIndicies()->push_back( renumber[old] );
   }
   if( gen->getIndicies()->empty() )
      return nullptr;

   // Each piece gets its own clone of the active skin and new shared data that takes over the
   // generator.
   auto* piece = new ModelMesh( mesh.getSkin().clone(), new ModelMeshDataShared( std::move( gen ) ) );
   piece->setDescription( mesh.getDescription() );
   if( mesh.getParentModel() )
      piece->setParentModel( mesh.getParentModel() );
   return piece;
}

std::vector< ModelMesh* > MeshSplitter::splitMesh( ModelMesh* mesh, MeshSplitterFilter* filter, int passes )
{
   std::vector< ModelMesh* > pieces;
   if( mesh == nullptr || filter == nullptr )
      return pieces;
   // An empty list gives null from makePiece and so adds no piece.
   for( const std::vector< size_t >& list : filter->filter( mesh ) )
      if( ModelMesh* piece = makePiece( *mesh, list ) )
         pieces.push_back( piece );
   // A single pass, or a count below 1, stops after the first split.
   if( passes <= 1 )
      return pieces;

   std::vector< ModelMesh* > finer;
   for( ModelMesh* piece : pieces )
   {
      // Each piece is split again with one pass fewer. The piece and its per-mesh data are freed
      // once its sub-pieces exist, because makePiece copied everything they need.
      std::vector< ModelMesh* > sub = splitMesh( piece, filter, passes - 1 );
      finer.insert( finer.end(), sub.begin(), sub.end() );
      delete piece->getMeshDataShared();
      delete piece;
   }
   return finer;
}

ModelDataShared* MeshSplitter::splitMesh( ModelDataShared* data, int passes )
{
   if( data == nullptr )
      return nullptr;
   std::vector< ModelMesh* > all;
   for( ModelMesh* mesh : data->getModelMeshes() )
   {
      const GLenum prim = mesh->getSkin().getGLPrimType();
      std::vector< ModelMesh* > pieces;
      if( prim == GL_POINTS )
      {
         MeshSplitterFilterQuadXYPoints filter;
         pieces = splitMesh( mesh, &filter, passes );
      }
      else if( prim == GL_TRIANGLES )
      {
         MeshSplitterFilterOctet filter;
         pieces = splitMesh( mesh, &filter, passes );
      }
      else
      {
         // Copied whole: every index position in order.
         const ModelMeshRenderDataGenerator* gen =
            mesh->getMeshDataShared() ? mesh->getMeshDataShared()->getRenderDataGenerator() : nullptr;
         // Listing every position 0 to n-1 copies the mesh whole. A mesh without a generator gives
         // an empty list and so no piece.
         std::vector< size_t > every( gen ? gen->getIndicies()->size() : 0 );
         for( size_t i = 0; i < every.size(); ++i )
            every[i] = i;
         if( ModelMesh* whole = makePiece( *mesh, every ) )
            pieces.push_back( whole );
      }
      all.insert( all.end(), pieces.begin(), pieces.end() );
   }
   // The source meshes are left in place, and the new model data gets every piece in the order of
   // the meshes.
   return new ModelDataShared( std::move( all ) );
}

} // namespace Nyra
