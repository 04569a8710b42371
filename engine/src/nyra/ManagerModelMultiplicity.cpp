/*
 * Caches parsed models by normalized path and scale, so that all model objects of one file share a
 * single master whose meshes go to the GPU once, and counts the copies handed out. A synchronous
 * request reads at once. An asynchronous one reserves the key with a null master, reads on a
 * worker thread and queues the future; later requests for the same key queue as waiters. Each
 * frame, loadPendingAsyncModelDataSharedInstances moves finished futures to readyLoads, installs
 * their masters on the main thread, and serves the requester, then the waiters in request order. A
 * master is destroyed when its count of copies falls to zero.
 */
#include "ManagerModelMultiplicity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <system_error>
#include <ostream>

#include <fmt/core.h>

#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshSkin.h"
#include "ModelParserAssimp.h"
#include "ModelParserOBJ.h"
#include "ModelParserVRML.h"
#include "NyraUtil_string.h"

namespace Nyra
{

// Key to master; a null master marks a key whose asynchronous load has not been installed yet.
std::map< ModelDataSharedID, ModelDataShared* > ManagerModelMultiplicity::models;
// Worker reads not yet taken by the main thread, in request order; every access in this file holds
// the mutex below.
std::vector< ManagerModelMultiplicity::PendingLoad > ManagerModelMultiplicity::parsed_MDS_ready_to_send_to_GPU_via_func;
std::mutex ManagerModelMultiplicity::parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX;
// Finished loads moved out of the guarded list and handed back one at a time on the main thread.
std::vector< ManagerModelMultiplicity::PendingLoad > ManagerModelMultiplicity::readyLoads;
// Requests for a key already pending or loaded; the multimap keeps no insertion order, so each
// Waiter carries a sequence number that restores it.
std::unordered_multimap< ModelDataSharedID, ManagerModelMultiplicity::Waiter > ManagerModelMultiplicity::duplicate_MDS_queued;
uint64_t ManagerModelMultiplicity::nextWaiterSequence = 0;

std::ostream& operator<<( std::ostream& os, const RENDER_HW_MODE& m )
{
   switch( m )
   {
   case rhmVA_VERTEX_ARRAY:
      return os << "RENDER_HW_MODE::rhmVA_VERTEX_ARRAY";
   case rhmVBO_VERTEX_BUFFER_OBJECT:
      return os << "RENDER_HW_MODE::rhmVBO_VERTEX_BUFFER_OBJECT";
   case rhmNUM_RENDER_HW_MODE:
      return os << "RENDER_HW_MODE::rhmNUM_RENDER_HW_MODE";
   }
   // An unlisted value is printed cast to char, followed by the source location.
   return os << "RENDER_HW_MODE::  ERROR type not found for " << static_cast< char >( m ) << ", "
             << NYRA_FILE_LINE_STR << "\n";
}

namespace
{
std::string withForwardSlashes( std::string p )
{
   // Backslashes become forward slashes, so "a\b.obj" and "a/b.obj" map to one key.
   std::replace( p.begin(), p.end(), '\\', '/' );
   return p;
}
// The text after "Should have just fully loaded " and the file name.
std::string firstMeshDescription( const ModelDataShared& m )
{
   const auto& meshes = m.getModelMeshes();
   return meshes.empty() ? std::string() : meshes.front()->getDescription();
}
} // namespace

void ManagerModelMultiplicity::init()
{
   // VBOs are chosen only when all three buffer entry points are non-null for the current context.
   if( glGenBuffers && glBindBuffer && glBufferData )
   {
      fmt::print( "Your graphics card supports VBOs...\n" );
      hardwareRenderMode = rhmVBO_VERTEX_BUFFER_OBJECT;
   }
   else
   {
      fmt::print( "NO SUPPORT for Server-side Vertex Buffer Objects (VBOs)...\n" );
      fmt::print( "Using Client-side Vertex Arrays (VAs)...\n" );
      hardwareRenderMode = rhmVA_VERTEX_ARRAY;
   }
}

void ManagerModelMultiplicity::endProcess()
{
   // Let the other workers finish before the process goes (for a while:
   // one that never ends is left to the exit), then leave without running
   // the static destructors the workers' readers rely on.
   for( const std::string& path : waitForAllPendingLoads() )
      fmt::print( "Model loading of '{:s}' is still running; it ends with the process...\n", path );
   // std::_Exit runs no atexit handlers or static destructors and need not flush, so buffered
   // output is flushed by hand first.
   std::cout.flush();
   std::fflush( nullptr );
   std::_Exit( EXIT_FAILURE );
}

size_t ManagerModelMultiplicity::getNumPendingLoads()
{
   std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
   // Counts both running and finished-but-not-handed-back loads.
   return parsed_MDS_ready_to_send_to_GPU_via_func.size() + readyLoads.size();
}

std::vector< std::string > ManagerModelMultiplicity::waitForAllPendingLoads()
{
   // One deadline covers every load: if the first one uses the whole limit, the rest are only
   // checked for readiness, not waited on further.
   const auto deadline = std::chrono::steady_clock::now() + workerWaitLimit;
   std::vector< PendingLoad > pending;
   {
      std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
      // Swapped out so that the waiting below does not hold the mutex that
      // async_sendModelDataSharedServerSide needs.
      pending.swap( parsed_MDS_ready_to_send_to_GPU_via_func );
   }
   for( auto& r : readyLoads )
      pending.push_back( std::move( r ) );
   readyLoads.clear();
   std::vector< PendingLoad > running;
   std::vector< std::string > paths;
   for( auto& p : pending )
   {
      if( p.future.wait_until( deadline ) != std::future_status::ready )
      {
         paths.push_back( p.id.getFileName() );
         running.push_back( std::move( p ) );
         continue;
      }
      AsyncLoadHandBack h = p.future.get();
      // Finished loads are discarded: the master is destroyed without main-thread tasks, GPU
      // upload or any requester being served.
      destroyModelSharedData( h.master );
   }
   // Unfinished loads go back to the guarded list, because destroying a future from std::async
   // blocks until its worker ends.
   std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
   for( auto& p : running )
      parsed_MDS_ready_to_send_to_GPU_via_func.push_back( std::move( p ) );
   return paths;
}

void ManagerModelMultiplicity::shutdown()
{
   if( getNumPendingLoads() > 0 )
   {
      fmt::print( "{:s}: WARNING: User exited *BEFORE* all async model loading was done. Terminating early...\n",
                  NYRA_FILE_LINE_STR );
      fmt::print( "Waiting for {:d} pending model load(s) to finish; their models are discarded...\n",
                  getNumPendingLoads() );
      const std::vector< std::string > running = waitForAllPendingLoads();
      if( !running.empty() )
      {
         // A worker cannot be stopped, and the tear-down after this must not
         // run under it: the process ends here.
         for( const std::string& path : running )
            fmt::print( "ERROR: {:s}: model loading of '{:s}' did not finish within {:d} ms and cannot be "
                        "stopped...\n",
                        NYRA_FILE_LINE_STR, path, workerWaitLimit.count() );
         fmt::print( "Ending the process...\n" );
         std::cout.flush();
         std::fflush( nullptr );
         std::_Exit( EXIT_FAILURE );
      }
   }
   // The entry is nulled before destruction, so a lookup made during the delete finds no master.
   for( auto& [id, master] : models )
   {
      ModelDataShared* m = master;
      master = nullptr;
      destroyModelSharedData( m );
   }
   models.clear();
   duplicate_MDS_queued.clear();
   // Restarting the sequence is possible because the waiter store was just emptied.
   nextWaiterSequence = 0;
   // Found out again from the next context's entry points by init().
   hardwareRenderMode = rhmVA_VERTEX_ARRAY;
}

void ManagerModelMultiplicity::destroyModelSharedData( ModelDataShared* s )
{
   if( !s )
      return;
   // Each mesh's shared data is deleted here before the model itself.
   for( ModelMesh* mesh : s->getModelMeshes() )
      delete mesh->getMeshDataShared();
   delete s;
}

void ManagerModelMultiplicity::sendModelDataSharedServerSide( ModelDataShared* m )
{
   for( ModelMesh* mesh : m->getModelMeshes() )
   {
      const ModelMeshSkin& skin = mesh->getSkin();
      ModelMeshDataShared* data = mesh->getMeshDataShared();
      // Only (shading type, primitive type) pairs not yet on the GPU are sent; a failed send
      // prints a warning, the other meshes continue, and the model is still notified afterwards.
      if( !data->has_sent_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(), skin.getGLPrimType() ) &&
          !data->send_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(), skin.getGLPrimType(), mrtVBO ) )
         fmt::print( "{:s}: WARNING: Failed to send ModelMeshRenderData to GPU...\n", NYRA_FILE_LINE_STR );
   }
   m->onAllContainedMeshesHaveBeenSentServerSide();
}

bool ManagerModelMultiplicity::has_sent_ModelDataShared_to_ServerSide( const ModelDataShared* mds )
{
   // A null master is a key still loading, so it reports not sent; a model with no meshes reports
   // sent.
   if( !mds )
      return false;
   for( const ModelMesh* mesh : mds->getModelMeshes() )
   {
      const ModelMeshSkin& skin = mesh->getSkin();
      if( !mesh->getMeshDataShared()->has_sent_ModelMeshRenderData_to_ServerSide( skin.getMeshShadingType(),
                                                                                  skin.getGLPrimType() ) )
         return false;
   }
   return true;
}

void ManagerModelMultiplicity::async_sendModelDataSharedServerSide( std::future< AsyncLoadHandBack >&& fut,
                                                                    const ModelDataSharedID& id,
                                                                    ModelDataShared** requester )
{
   std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
   parsed_MDS_ready_to_send_to_GPU_via_func.push_back( PendingLoad{ id, std::move( fut ), requester, false } );
}

ManagerModelMultiplicity::ReadResult ManagerModelMultiplicity::readModelFile( const std::string& modelFileName,
                                                                              const Vector& scale,
                                                                              const MESH_SHADING_TYPE& shadingType )
{
   const std::string lower = toLowerAscii( modelFileName );
   // Main-thread tasks are taken only when parsing succeeded, so a failed attempt leaves none
   // behind.
   auto attempt = [&]( auto reader ) {
      ReadResult r;
      r.model = reader.parse();
      if( r.model )
         r.tasks = reader.takeMainThreadTasks();
      return r;
   };
   ReadResult r;
   // A ".wrl" tries VRML first, anything still unread tries Assimp, and OBJ is tried only after
   // Assimp fails and only for ".obj"; a ".wrl" that both VRML and Assimp reject comes back with a
   // null model.
   if( endsWith( lower, ".wrl" ) )
      r = attempt( ModelParserVRML( modelFileName, scale, shadingType ) );
   if( !r.model )
      r = attempt( ModelParserAssimp( modelFileName, scale, shadingType ) );
   if( !r.model )
   {
      fmt::print( "ASSIMP failed to import {:s}...\n", modelFileName );
      if( endsWith( lower, ".obj" ) )
         r = attempt( ModelParserOBJ( modelFileName, scale, shadingType ) );
   }
   // A position that is not a finite number leaves the box, culling and
   // picking meaningless, and no other reader would read the file better.
   if( r.model )
   {
      const auto& verts = r.model->getCompositeVertexList();
      const auto bad = std::count_if( verts.begin(), verts.end(), []( const Vector& v ) {
         return !std::isfinite( v.x ) || !std::isfinite( v.y ) || !std::isfinite( v.z );
      } );
      // One NaN among a thousand vertices is enough: the whole model is destroyed and an empty
      // result returned.
      if( bad > 0 )
      {
         fmt::print( "ERROR: {:s}: {:d} of the {:d} vertex positions of {:s} are not finite numbers (infinite or NaN); "
                     "the model is refused...\n",
                     NYRA_FILE_LINE_STR, bad, verts.size(), modelFileName );
         destroyModelSharedData( r.model );
         return ReadResult{};
      }
   }
   return r;
}

ModelDataShared* ManagerModelMultiplicity::getModelDataSharedFromFile( const std::string& modelFileName,
                                                                       const Vector& scale,
                                                                       const MESH_SHADING_TYPE& shadingType )
{
   ReadResult r = readModelFile( modelFileName, scale, shadingType );
   // Tasks run on the calling thread; a failed read carries no tasks, so the null model is not
   // dereferenced.
   for( auto& task : r.tasks )
      task( *r.model );
   return r.model;
}

ManagerModelMultiplicity::AsyncLoadHandBack ManagerModelMultiplicity::getModelDataSharedFromFileAsync(
   ModelDataShared** modelData, std::string modelFileName, Vector scale, MESH_SHADING_TYPE shadingType,
   ModelDataSharedID id, func_resume_Model_onCreate_after_MDS_completed resumeOnCreateFunc )
{
   AsyncLoadHandBack h;
   h.modelData = modelData;
   h.id = std::move( id );
   h.path = modelFileName;
   h.resume = std::move( resumeOnCreateFunc );
   // Runs on the worker: the read's tasks travel to the main thread undone, and a read that throws
   // leaves master null, which installMaster turns into the end of the process.
   try
   {
      ReadResult r = readModelFile( modelFileName, scale, shadingType );
      h.master = r.model;
      h.mainThreadTasks = std::move( r.tasks );
   }
   catch( const std::exception& e )
   {
      // Carried to the main thread as a failed load.
      fmt::print( "ERROR: {:s}: reading '{:s}' failed: {:s}\n", NYRA_FILE_LINE_STR, modelFileName, e.what() );
   }
   return h;
}

void ManagerModelMultiplicity::AsyncLoadHandBack::installMaster()
{
   // endProcess ends the process through std::_Exit, so a null master never reaches the tasks
   // below.
   if( !master )
   {
      fmt::print( "{:s}: ManagerModelMultiplicity Failed to load file '{:s}'. Electing to crash now, bye bye...\n",
                  NYRA_FILE_LINE_STR, path );
      endProcess();
   }
   for( auto& task : mainThreadTasks )
      task( *master );
   mainThreadTasks.clear();
   sendModelDataSharedServerSide( master );
   // loadModelDataSharedAsync reserved this key before the worker started, so the entry exists;
   // the model is given the map's own key.
   const auto entry = models.find( id );
   entry->second = master;
   master->setModelDataSharedID( entry->first );
}

void ManagerModelMultiplicity::AsyncLoadHandBack::serveRequester()
{
   const auto entry = models.find( id );
   *modelData = new ModelDataShared( *entry->second );
   // Counted before the callback runs, so that a callback that releases its
   // copy at once finds it counted.
   entry->first.incrementInstanceCount();
   // Copied because the callback may release its copy, and unRegisterOneModelDataSharedInstance
   // would then erase the entry; for the same reason the map is searched again after the callback.
   const ModelDataSharedID key = entry->first;
   if( resume )
      resume();
   fmt::print( "Async ID count of {:s} is {:d}\n", key.getFileName(), key.getInstanceCount() );
   if( const auto now = models.find( key ); now != models.end() && now->second )
      fmt::print( "Should have just fully loaded {:s}{:s}\n", now->second->getFileName(),
                  firstMeshDescription( *now->second ) );
}

ModelDataSharedID ManagerModelMultiplicity::AsyncLoadHandBack::operator()()
{
   installMaster();
   serveRequester();
   return models.find( id )->first;
}

void ManagerModelMultiplicity::loadModelDataSharedAsync( ModelDataShared** modelData, const std::string& modelFileName,
                                                         const Vector& scale, const MESH_SHADING_TYPE& shadingType,
                                                         func_resume_Model_onCreate_after_MDS_completed resume_func )
{
   // try_emplace reserves the key with a null master, so a second request in the same frame finds
   // it and queues as a waiter instead of starting another read.
   const ModelDataSharedID key( withForwardSlashes( modelFileName ), scale );
   const auto [entry, inserted] = models.try_emplace( key, nullptr );
   if( inserted )
   {
      // The worker reads the path as the caller wrote it.
      std::future< AsyncLoadHandBack > fut;
      try
      {
         // std::async with launch::async throws std::system_error when no thread can be started.
         fut = std::async( std::launch::async, &getModelDataSharedFromFileAsync, modelData, modelFileName, scale,
                           shadingType, entry->first, resume_func );
      }
      catch( const std::system_error& e )
      {
         // No thread to be had: read here, hand back at the next frame as usual.
         fmt::print( "WARNING: {:s}: no worker thread for '{:s}' ({:s}); reading it on this thread...\n",
                     NYRA_FILE_LINE_STR, modelFileName, e.what() );
         std::promise< AsyncLoadHandBack > done;
         // The result still goes through a ready future, so the hand-back and callback happen at
         // the next frame like any other load.
         done.set_value( getModelDataSharedFromFileAsync( modelData, modelFileName, scale, shadingType, entry->first,
                                                          std::move( resume_func ) ) );
         fut = done.get_future();
      }
      async_sendModelDataSharedServerSide( std::move( fut ), entry->first, modelData );
      return;
   }
   fmt::print( "{:s}: You are async loading a model\n", NYRA_FILE_LINE_STR );
   fmt::print( "that is already asynchronously pending OR fully loaded...\n" );
   fmt::print( "Lambda invocation will occur after 1st instance completes\n" );
   fmt::print( "loading OR on next call to GLView::updateWorld()...\n" );
   // Each waiter takes the next sequence number, which orders the waiters of a key when they are
   // served.
   duplicate_MDS_queued.emplace( entry->first, Waiter{ modelData, std::move( resume_func ), nextWaiterSequence++ } );
}

void ManagerModelMultiplicity::runWaiter( const ModelDataSharedID& id, Waiter& w )
{
   const auto entry = models.find( id );
   // Reached only after the key's master is installed; a missing entry or null master ends the
   // process.
   if( entry == models.end() || !entry->second )
   {
      fmt::print( "{:s}: ERROR: async loading is done but main thread couldn't find duplicate MDS of {:s}\n",
                  NYRA_FILE_LINE_STR, id.getFileName() );
      endProcess();
   }
   *w.modelData = new ModelDataShared( *entry->second );
   entry->first.incrementInstanceCount();
   const ModelDataSharedID key = entry->first;
   if( w.resume )
      w.resume();
   fmt::print( "Async -> Converged: ID count of {:s} is {:d}\n", key.getFileName(), key.getInstanceCount() );
}

int ManagerModelMultiplicity::complete_construction_of_duplicate_MDS_now_that_async_MDS_has_loaded(
   const ModelDataSharedID& id_of_ready_MDS )
{
   // Take the waiters out first: their callbacks may queue new requests.
   std::vector< std::pair< ModelDataSharedID, Waiter > > taken;
   // Waiters are moved out and erased before any callback runs, so waiters added by callbacks are
   // not served in this call.
   auto [first, last] = duplicate_MDS_queued.equal_range( id_of_ready_MDS );
   for( auto it = first; it != last; ++it )
      taken.emplace_back( it->first, std::move( it->second ) );
   duplicate_MDS_queued.erase( first, last );
   // Sorting by sequence restores request order: sequences 7, 3, 5 run as 3, 5, 7.
   std::sort( taken.begin(), taken.end(),
              []( const auto& a, const auto& b ) { return a.second.sequence < b.second.sequence; } );
   for( auto& [id, w] : taken )
      runWaiter( id, w );
   return static_cast< int >( taken.size() );
}

int ManagerModelMultiplicity::
   loadPendingAsyncModelDataSharedInstances_after_first_instance_has_completed_notification_callbacks()
{
   // Only requests queued before this walk: a callback that requests its own
   // model again waits for the next frame instead of looping here.
   const uint64_t limit = nextWaiterSequence;
   int served = 0;
   for( ;; )
   {
      bool restarted = false;
      for( auto it = duplicate_MDS_queued.begin(); it != duplicate_MDS_queued.end(); ++it )
      {
         // Waiters queued after the walk began are skipped here and served in a later frame.
         if( it->second.sequence >= limit )
            continue;
         const auto entry = models.find( it->first );
         if( entry == models.end() )
         {
            fmt::print( "{:s}: ERROR: Expected to load an MDS long after the first instance had already "
                        "completed.\n",
                        NYRA_FILE_LINE_STR );
            fmt::print( "However, the ModelDataSharedID is not in the Multiplicity's map {:s}\n",
                        it->first.getFileName() );
            fmt::print( "Hasta la vista...\n" );
            endProcess();
         }
         // A key whose master is not yet on the GPU, or still null while its read runs, stops the
         // whole walk; waiters of other keys wait for a later frame.
         if( !has_sent_ModelDataShared_to_ServerSide( entry->second ) )
            return served;
         fmt::print( "A fully loaded MDS is ready for its completion handlers *long after* the first MDS instance "
                     "has been loaded...\n" );
         fmt::print( "Going to complete now...\n" );
         const ModelDataSharedID key = it->first;
         served += complete_construction_of_duplicate_MDS_now_that_async_MDS_has_loaded( key );
         restarted = true;
         break; // the store has changed: walk it again from its beginning
      }
      if( !restarted )
         return served;
   }
}

int ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances()
{
   {
      std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
      auto& pending = parsed_MDS_ready_to_send_to_GPU_via_func;
      // stable_partition keeps request order on both sides: unfinished loads stay in front, and
      // finished ones move to readyLoads in the order they were requested.
      const auto split = std::stable_partition( pending.begin(), pending.end(), []( const PendingLoad& p ) {
         return p.future.wait_for( std::chrono::seconds( 0 ) ) != std::future_status::ready;
      } );
      for( auto it = split; it != pending.end(); ++it )
         readyLoads.push_back( std::move( *it ) );
      pending.erase( split, pending.end() );
   }
   int ready = 0, withFirst = 0;
   // One at a time: a callback's synchronous request may take a ready load
   // out of this list and install it itself.
   while( !readyLoads.empty() )
   {
      PendingLoad load = std::move( readyLoads.front() );
      readyLoads.erase( readyLoads.begin() );
      // The future is ready here, so get does not block.
      AsyncLoadHandBack handBack = load.future.get();
      if( load.requesterWithdrawn )
      {
         // Cached for the queued requests of the key, if any; nobody else gets a copy.
         handBack.installMaster();
         withFirst += complete_construction_of_duplicate_MDS_now_that_async_MDS_has_loaded( load.id );
         // With no copy handed out and no waiter left, the master is destroyed again at once.
         releaseIfUnused( load.id );
         continue;
      }
      // Installs the master and serves the original requester, then the waiters of the key; the
      // two are counted separately.
      const ModelDataSharedID id = handBack();
      ++ready;
      withFirst += complete_construction_of_duplicate_MDS_now_that_async_MDS_has_loaded( id );
   }
   const int late = loadPendingAsyncModelDataSharedInstances_after_first_instance_has_completed_notification_callbacks();
   // Two loads handed back with three waiters, plus one late waiter, give 2 + 3 + 1 = 6.
   const int total = ready + withFirst + late;
   if( total != 0 )
      fmt::print( "Completed loading {:d} models:\n just finished on GPU (ready): {:d}\n duplicates_waiting_first_MDS "
                  "{:d}\n duplicates_long_after_first_MDS_was_completed {:d}\n",
                  total, ready, withFirst, late );
   return total;
}

ManagerModelMultiplicity::PendingTake ManagerModelMultiplicity::takePendingLoad( const ModelDataSharedID& id,
                                                                                  AsyncLoadHandBack& out,
                                                                                  bool& withdrawn )
{
   PendingLoad load;
   auto takeFrom = [&]( std::vector< PendingLoad >& list ) {
      const auto it = std::find_if( list.begin(), list.end(), [&]( const PendingLoad& p ) { return p.id == id; } );
      if( it == list.end() )
         return false;
      load = std::move( *it );
      list.erase( it );
      return true;
   };
   // readyLoads is searched first because its loads are already finished; only the guarded list
   // needs the mutex.
   bool found = takeFrom( readyLoads );
   if( !found )
   {
      std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
      found = takeFrom( parsed_MDS_ready_to_send_to_GPU_via_func );
   }
   if( !found )
      return PendingTake::none;
   // Blocks the main thread for up to workerWaitLimit; a load still running goes back onto the
   // guarded list.
   if( load.future.wait_for( workerWaitLimit ) != std::future_status::ready )
   {
      // Left to the hand-back (or to the process's end): destroying the future would wait for the worker.
      std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
      parsed_MDS_ready_to_send_to_GPU_via_func.push_back( std::move( load ) );
      return PendingTake::stillRunning;
   }
   out = load.future.get();
   withdrawn = load.requesterWithdrawn;
   return PendingTake::taken;
}

void ManagerModelMultiplicity::withdrawAsyncRequest( ModelDataShared** modelData )
{
   // Only the first waiter with this requester is removed, and that waiter is not served.
   for( auto it = duplicate_MDS_queued.begin(); it != duplicate_MDS_queued.end(); ++it )
      if( it->second.modelData == modelData )
      {
         duplicate_MDS_queued.erase( it );
         return;
      }
   // A pending load is not cancelled, only marked; its hand-back then installs the master without
   // giving the requester a copy.
   auto mark = [&]( std::vector< PendingLoad >& list ) {
      for( PendingLoad& p : list )
         if( p.requester == modelData && !p.requesterWithdrawn )
         {
            p.requesterWithdrawn = true;
            return true;
         }
      return false;
   };
   if( mark( readyLoads ) )
      return;
   std::lock_guard< std::mutex > lock( parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX );
   mark( parsed_MDS_ready_to_send_to_GPU_via_func );
}

void ManagerModelMultiplicity::releaseIfUnused( const ModelDataSharedID& id )
{
   const auto entry = models.find( id );
   // The master is kept while a copy is out, while waiters still need it, or while its load is
   // pending.
   if( entry == models.end() || !entry->second || entry->first.getInstanceCount() != 0 ||
       duplicate_MDS_queued.count( id ) != 0 )
      return;
   ModelDataShared* master = entry->second;
   models.erase( entry );
   destroyModelSharedData( master );
}

void ManagerModelMultiplicity::loadModelDataShared( ModelDataShared** modelData, const std::string& modelFileName,
                                                    const Vector& scale, const MESH_SHADING_TYPE& shadingType )
{
   // The synchronous path reads the normalized path, unlike the asynchronous one.
   const std::string path = withForwardSlashes( modelFileName );
   const auto [entry, inserted] = models.try_emplace( ModelDataSharedID( path, scale ), nullptr );
   if( inserted )
   {
      ModelDataShared* master = getModelDataSharedFromFile( path, scale, shadingType );
      if( !master )
      {
         fmt::print( "{:s}: ManagerModelMultiplicity Failed to load file '{:s}'...\n", NYRA_FILE_LINE_STR, path );
         endProcess();
      }
      sendModelDataSharedServerSide( master );
      entry->second = master;
      master->setModelDataSharedID( entry->first );
   }
   else if( !entry->second )
   {
      // An asynchronous load of this key is pending: wait for it, install its
      // master, and let its requester be served at the next hand-back call.
      AsyncLoadHandBack handBack;
      bool withdrawn = false;
      const PendingTake take = takePendingLoad( entry->first, handBack, withdrawn );
      // If the load is still running, or no load of this key is found, the master stays null and
      // the check below ends the process.
      if( take == PendingTake::stillRunning )
         fmt::print( "ERROR: {:s}: the asynchronous load of '{:s}' that this request waits for did not finish "
                     "within {:d} ms...\n",
                     NYRA_FILE_LINE_STR, path, workerWaitLimit.count() );
      else if( take == PendingTake::taken )
      {
         handBack.installMaster();
         // The asynchronous load's own requester is not served here but queued as a waiter with a
         // new sequence number, so it gets its copy at the next hand-back call, after any earlier
         // waiters.
         if( !withdrawn )
            duplicate_MDS_queued.emplace( entry->first, Waiter{ handBack.modelData, std::move( handBack.resume ),
                                                                nextWaiterSequence++ } );
      }
      if( !entry->second )
      {
         fmt::print( "{:s}: ManagerModelMultiplicity Failed to load file '{:s}'...\n", NYRA_FILE_LINE_STR, path );
         endProcess();
      }
   }
   *modelData = new ModelDataShared( *entry->second );
   // Each copy counts once; unRegisterOneModelDataSharedInstance takes it back.
   entry->first.incrementInstanceCount();
   fmt::print( "ID count of {:s} is {:d}\n", entry->first.getFileName(), entry->first.getInstanceCount() );
}

void ManagerModelMultiplicity::unRegisterOneModelDataSharedInstance( const ModelDataSharedID& id )
{
   // Models that never came from the cache (and readers' models on workers)
   // carry the default key: nothing to look up.
   if( id.getFileName().empty() )
      return;
   const auto entry = models.find( id );
   if( entry == models.end() || !entry->second )
      return;
   // A count going from 2 to 1 keeps the master; from 1 to 0 the entry is erased and the master
   // destroyed together with its meshes' shared data.
   entry->first.decrementInstanceCount();
   if( entry->first.getInstanceCount() != 0 )
      return;
   ModelDataShared* master = entry->second;
   entry->second = nullptr;
   models.erase( entry );
   destroyModelSharedData( master );
}

} // namespace Nyra
