#include "ManagerModelMultiplicity.h"
#include <iostream>
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "NyraUtil_string.h"

// The cache's bookkeeping, release and GPU hand-over; the loaders and the
// request queue build on these.

namespace Nyra
{

std::map< ModelDataSharedID, ModelDataShared* > ManagerModelMultiplicity::models;

std::ostream& operator<<( std::ostream& os, const RENDER_HW_MODE& m )
{
   switch( m )
   {
      case rhmVA_VERTEX_ARRAY: return os << "RENDER_HW_MODE::rhmVA_VERTEX_ARRAY";
      case rhmVBO_VERTEX_BUFFER_OBJECT: return os << "RENDER_HW_MODE::rhmVBO_VERTEX_BUFFER_OBJECT";
      case rhmNUM_RENDER_HW_MODE: return os << "RENDER_HW_MODE::rhmNUM_RENDER_HW_MODE";
   }
   return os << "RENDER_HW_MODE::  ERROR type not found for " << static_cast< char >( m ) << ", " << NYRA_FILE_LINE_STR
             << "\n";
}

void ManagerModelMultiplicity::init()
{
   if( glGenBuffers != nullptr && glBindBuffer != nullptr && glBufferData != nullptr )
   {
      std::cout << "Your graphics card supports VBOs...\n";
      hardwareRenderMode = rhmVBO_VERTEX_BUFFER_OBJECT;
   }
   else
   {
      std::cout << "NO SUPPORT for Server-side Vertex Buffer Objects (VBOs)...\n"
                << "Using Client-side Vertex Arrays (VAs)...\n";
      hardwareRenderMode = rhmVA_VERTEX_ARRAY;
   }
}

void ManagerModelMultiplicity::shutdown()
{
   for( auto& [id, master] : models )
   {
      ModelDataShared* m = master;
      master = nullptr;
      destroyModelSharedData( m );
   }
   models.clear();
}

void ManagerModelMultiplicity::unRegisterOneModelDataSharedInstance( const ModelDataSharedID& id )
{
   auto it = models.find( id );
   if( it == models.end() || it->second == nullptr )
      return;
   it->first.decrementInstanceCount();
   if( it->first.getInstanceCount() != 0 )
      return;
   ModelDataShared* master = it->second;
   models.erase( it );
   destroyModelSharedData( master );
}

void ManagerModelMultiplicity::destroyModelSharedData( ModelDataShared* s )
{
   if( s == nullptr )
      return;
   for( ModelMesh* mesh : s->getModelMeshes() )
      delete mesh->getMeshDataShared();
   delete s;
}

void ManagerModelMultiplicity::sendModelDataSharedServerSide( ModelDataShared* m )
{
   for( ModelMesh* mesh : m->getModelMeshes() )
   {
      ModelMeshDataShared* data = mesh->getMeshDataShared();
      const ModelMeshSkin& skin = mesh->getSkin();
      if( data == nullptr ||
          data->has_sent_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(), skin.getGLPrimType() ) )
         continue;
      if( !data->send_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(), skin.getGLPrimType(), mrtVBO ) )
         std::cout << NYRA_FILE_LINE_STR << ": WARNING: Failed to send ModelMeshRenderData to GPU...\n";
   }
   m->onAllContainedMeshesHaveBeenSentServerSide();
}

bool ManagerModelMultiplicity::has_sent_ModelDataShared_to_ServerSide( const ModelDataShared* mds )
{
   if( mds == nullptr )
      return false;
   for( const ModelMesh* mesh : mds->getModelMeshes() )
   {
      const ModelMeshDataShared* data = mesh->getMeshDataShared();
      const ModelMeshSkin& skin = mesh->getSkin();
      if( data == nullptr ||
          !data->has_sent_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(), skin.getGLPrimType() ) )
         return false;
   }
   return true;
}

} // namespace Nyra
