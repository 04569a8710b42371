#pragma once
// The model cache: each model file and scale is read once into a master
// ModelDataShared, and every requester gets its own copy (meshes and
// materials copied, per-mesh GPU data shared). The key counts the live
// copies; the last release destroys the master with its per-mesh data.
//
// Loading is asynchronous: a request for a new (path, scale) starts one
// worker that reads the file and builds the CPU-side meshes; once per frame
// loadPendingAsyncModelDataSharedInstances() uploads finished models on the
// main thread, stores the masters, hands out the copies and runs the
// requesters' callbacks. Requests for a key that is pending or loaded wait in
// a queue and are served on the main thread too. A synchronous path exists
// beside it; for a key whose asynchronous load is still pending it waits for
// that load, at most the worker wait limit (a load still running then is a
// failed request).
//
// Everything here runs on the main thread except the worker's body. A file
// that no reader loads is reported on the main thread (at the hand-back, or
// in the synchronous request) and the process then ends there with status 1.
//
// A worker cannot be stopped (an importer may run for minutes, or block on
// a path that never delivers). Where the cache waits for workers, at
// shutdown(), in a synchronous request and before a failed load ends the
// process, it waits at most the worker wait limit; a load still running at shut-down then ends the process
// with status 1 instead of hanging it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ModelDataSharedID.h"
#include "ModelParser.h"
#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

class ModelDataShared;

/// Whether the GL driver offers buffer objects.
enum RENDER_HW_MODE : unsigned char
{
   rhmVA_VERTEX_ARRAY = 0,
   rhmVBO_VERTEX_BUFFER_OBJECT = 1,
   rhmNUM_RENDER_HW_MODE = 2
};
std::ostream& operator<<( std::ostream& os, const RENDER_HW_MODE& m );

class ManagerModelMultiplicity
{
public:
   /// A requester's completion callback; when it runs, its out-pointer holds its copy.
   using func_resume_Model_onCreate_after_MDS_completed = std::function< void() >;

   /// What a loading worker hands to the main thread: the parsed master (or
   /// none when no reader loaded the file) with the main-thread work it still
   /// needs, and the first requester. Calling it installs the master and
   /// serves the requester; it returns a copy of the cached key.
   class AsyncLoadHandBack
   {
   public:
      ModelDataSharedID operator()();
      /// Runs the main-thread tasks, uploads the master and stores it in its
      /// cache entry (the requester is not served). A failed load is reported
      /// and ends the process.
      void installMaster();
      /// Gives the requester its copy and runs its callback.
      void serveRequester();

      ModelDataShared* master = nullptr;
      std::vector< ModelParser::MainThreadTask > mainThreadTasks;
      ModelDataShared** modelData = nullptr;
      ModelDataSharedID id;
      std::string path; ///< as the requester wrote it
      func_resume_Model_onCreate_after_MDS_completed resume;
   };
   using func_send_to_GPU_on_main_thread = AsyncLoadHandBack;

   /// Sets the hardware render mode from the GL entry points present.
   static void init();
   /// Lets pending loads finish and discards them, then destroys every cached
   /// master with its per-mesh data, empties the cache and the queue and
   /// forgets the render mode (client-side arrays until the next init()). A
   /// load still running after the worker wait limit is reported and the
   /// process ends with status 1.
   static void shutdown();
   /// How long shutdown(), a synchronous request and a failed load wait for running workers (10 s by default).
   static void setWorkerWaitLimit( std::chrono::milliseconds limit ) { workerWaitLimit = limit; }
   static std::chrono::milliseconds getWorkerWaitLimit() { return workerWaitLimit; }
   static RENDER_HW_MODE getRenderMode() { return hardwareRenderMode; }

   /// Queues a request; later, on the main thread, stores a new copy into
   /// *modelData and then calls resume_func.
   static void loadModelDataSharedAsync( ModelDataShared** modelData, const std::string& modelFileName,
                                         const Vector& scale, const MESH_SHADING_TYPE& shadingType,
                                         func_resume_Model_onCreate_after_MDS_completed resume_func );
   /// Reads the file if needed (waiting for a pending asynchronous load of the
   /// same key) and stores a new copy into *modelData before returning.
   static void loadModelDataShared( ModelDataShared** modelData, const std::string& modelFileName, const Vector& scale,
                                    const MESH_SHADING_TYPE& shadingType );
   /// Main-loop hand-back, once per frame: the number of copies handed out.
   static int loadPendingAsyncModelDataSharedInstances();
   /// Takes back the asynchronous request whose copy was to go into
   /// *modelData (its requester is going away): a queued request is dropped;
   /// a load still running for it finishes into the cache but hands it no
   /// copy and runs no callback, and a master nobody else asked for is then
   /// released. Nothing happens when no such request is pending.
   static void withdrawAsyncRequest( ModelDataShared** modelData );

   /// Called by the ModelDataShared destructor: one copy fewer; at zero the
   /// master and its per-mesh data are destroyed.
   static void unRegisterOneModelDataSharedInstance( const ModelDataSharedID& id );
   /// Deletes the per-mesh data of each mesh of s, then s.
   static void destroyModelSharedData( ModelDataShared* s );
   /// GPU upload of every mesh of a master, then its end-of-upload hook.
   static void sendModelDataSharedServerSide( ModelDataShared* m );
   /// Every mesh holds render data for its active skin (a model without meshes counts as sent).
   static bool has_sent_ModelDataShared_to_ServerSide( const ModelDataShared* mds );
   /// Appends a worker's future to the pending list.
   static void async_sendModelDataSharedServerSide( std::future< AsyncLoadHandBack >&& fut,
                                                    const ModelDataSharedID& id,
                                                    ModelDataShared** requester = nullptr );

   /// Runs the readers by the file's ending (".wrl": VRML, then assimp;
   /// others: assimp, then the OBJ reader for ".obj"); main-thread tasks the
   /// reader left are run. A new model or null.
   static ModelDataShared* getModelDataSharedFromFile( const std::string& modelFileName, const Vector& scale,
                                                       const MESH_SHADING_TYPE& shadingType );
   /// The worker's body: the reader choice, its result carried into a hand-back.
   static AsyncLoadHandBack getModelDataSharedFromFileAsync(
      ModelDataShared** modelData, std::string modelFileName, Vector scale, MESH_SHADING_TYPE shadingType,
      ModelDataSharedID id, func_resume_Model_onCreate_after_MDS_completed resumeOnCreateFunc );
   /// Serves queued requests whose master is loaded; the number served.
   static int loadPendingAsyncModelDataSharedInstances_after_first_instance_has_completed_notification_callbacks();
   /// Runs and removes every queued request of one key; the number served.
   static int complete_construction_of_duplicate_MDS_now_that_async_MDS_has_loaded(
      const ModelDataSharedID& id_of_ready_MDS );

   /// The cache: an entry whose master is null is a load in progress.
   static const std::map< ModelDataSharedID, ModelDataShared* >& getModels() { return models; }
   /// Queued requests.
   static size_t getNumQueuedRequests() { return duplicate_MDS_queued.size(); }
   /// Loads started and not yet handed back.
   static size_t getNumPendingLoads();

private:
   /// A queued request for a key that was pending or loaded when requested.
   struct Waiter
   {
      ModelDataShared** modelData;
      func_resume_Model_onCreate_after_MDS_completed resume;
      uint64_t sequence; ///< order of queuing
   };
   /// A worker's future with the key it loads.
   struct PendingLoad
   {
      ModelDataSharedID id;
      std::future< AsyncLoadHandBack > future;
      ModelDataShared** requester = nullptr; ///< the first request's out-pointer
      bool requesterWithdrawn = false;       ///< that request was taken back
   };
   /// What a reader returned, with the main-thread work it left.
   struct ReadResult
   {
      ModelDataShared* model = nullptr;
      std::vector< ModelParser::MainThreadTask > tasks;
   };

   static ReadResult readModelFile( const std::string& modelFileName, const Vector& scale,
                                    const MESH_SHADING_TYPE& shadingType );
   static void runWaiter( const ModelDataSharedID& id, Waiter& w );
   enum class PendingTake
   {
      none,        ///< no load of the key is pending
      taken,       ///< its hand-back is in `out`
      stillRunning ///< still running after the worker wait limit; left pending
   };
   /// Takes the load of id out of the pending and ready lists and waits for
   /// it, at most the worker wait limit; withdrawn tells whether its first
   /// request was taken back.
   static PendingTake takePendingLoad( const ModelDataSharedID& id, AsyncLoadHandBack& out, bool& withdrawn );
   /// Destroys the master of id when no copy and no queued request need it.
   static void releaseIfUnused( const ModelDataSharedID& id );
   /// Waits up to the worker wait limit for every pending load and discards
   /// their models; the paths of the loads still running, whose futures stay
   /// in the pending list (destroying them would wait for the worker).
   static std::vector< std::string > waitForAllPendingLoads();
   [[noreturn]] static void endProcess();

   inline static RENDER_HW_MODE hardwareRenderMode = rhmVA_VERTEX_ARRAY;
   inline static std::chrono::milliseconds workerWaitLimit{ 10000 };
   static std::map< ModelDataSharedID, ModelDataShared* > models;
   static std::vector< PendingLoad > parsed_MDS_ready_to_send_to_GPU_via_func;
   static std::mutex parsed_MDS_ready_to_send_to_GPU_via_func_MUTEX;
   /// Futures found ready by the running hand-back call and not yet handed back.
   static std::vector< PendingLoad > readyLoads;
   static std::unordered_multimap< ModelDataSharedID, Waiter > duplicate_MDS_queued;
   static uint64_t nextWaiterSequence;
};

} // namespace Nyra
