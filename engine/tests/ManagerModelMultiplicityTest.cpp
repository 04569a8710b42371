// The model cache: keys, one load per key, queued requests, release, the
// synchronous path, shut-down and load failures. No GL context: the render
// mode stays client-side vertex arrays and skins hold no textures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ManagerModelMultiplicity.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "NyraTestUtil.h"
#include "WO.h"

using namespace Nyra;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// TRIANGLE has three vertices and one face; QUAD has one four-corner face.
const char* const TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
const char* const QUAD = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";

void writeFile( const std::string& path, const std::string& text )
{
   // The temporary stream is destroyed at the end of the statement, flushing the file before any
   // request reads it.
   std::ofstream( path, std::ios::binary ) << text;
}

// Calls the main-loop hand-back until done() holds; the copies handed out.
// The bound only ends a hung test with a message before ctest's timeout; a
// loaded sanitizer run can take far longer than an idle one.
int pumpUntil( const std::function< bool() >& done )
{
   // Returns the sum of the hand-back's return values, the copies it handed out. It returns 0
   // without a call if done() already holds.
   int total = 0;
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 240 );
   while( !done() && std::chrono::steady_clock::now() < end )
   {
      total += ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      // A short sleep gives the worker time without a busy loop.
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   return total;
}

const ModelDataShared* master( const std::string& path, const Vector& scale = Vector( 1, 1, 1 ) )
{
   // Looks up the entry keyed by path and scale and returns its master, or nullptr if there is
   // none.
   const auto& m = ManagerModelMultiplicity::getModels();
   const auto it = m.find( ModelDataSharedID( path, scale ) );
   return it == m.end() ? nullptr : it->second;
}

unsigned count( const std::string& path, const Vector& scale = Vector( 1, 1, 1 ) )
{
   const auto& m = ManagerModelMultiplicity::getModels();
   const auto it = m.find( ModelDataSharedID( path, scale ) );
   // The instance count lives in the key (it->first); it is 0 when there is no entry.
   return it == m.end() ? 0 : it->first.getInstanceCount();
}

// A requester: its copy and whether its callback ran.
struct Requester
{
   // The manager writes the copy through the pointer to this field, so a Requester must not move
   // while a request is open. Tests keep them in fixed-size vectors, named locals or unique_ptrs.
   ModelDataShared* copy = nullptr;
   bool resumed = false;
   bool copyWasSetWhenResumed = false;
   void request( const std::string& path, const Vector& scale = Vector( 1, 1, 1 ),
                 MESH_SHADING_TYPE shading = mstSMOOTH )
   {
      // The callback captures this, so the Requester must outlive the request or the manager must
      // drop it first.
      ManagerModelMultiplicity::loadModelDataSharedAsync( &copy, path, scale, shading, [this] {
         resumed = true;
         // Records whether the copy was already in place when the callback ran.
         copyWasSetWhenResumed = copy != nullptr;
      } );
   }
   void release()
   {
      // Deleting a copy lowers its entry's count, and deleting the last copy removes the entry.
      // Deleting a null copy does nothing.
      delete copy;
      copy = nullptr;
   }
};

bool sharesMeshDataWith( const ModelDataShared* copy, const ModelDataShared* m )
{
   // True only for two distinct objects with the same number of meshes, where each mesh is a
   // separate object that points at the same mesh data. Two empty mesh lists therefore count as
   // sharing.
   if( !copy || !m || copy == m || copy->getModelMeshes().size() != m->getModelMeshes().size() )
      return false;
   for( size_t i = 0; i < m->getModelMeshes().size(); ++i )
      if( copy->getModelMeshes()[i] == m->getModelMeshes()[i] ||
          copy->getModelMeshes()[i]->getMeshDataShared() != m->getModelMeshes()[i]->getMeshDataShared() )
         return false;
   return true;
}

class ModelCache : public ::testing::Test
{
protected:
   void SetUp() override
   {
      writeFile( tmp.file( "tri.obj" ), TRIANGLE );
      writeFile( tmp.file( "quad.obj" ), QUAD );
   }
   // The managers' shut-down: requests a test leaves behind (its requesters gone) go with it.
   void TearDown() override { ManagerModelMultiplicity::shutdown(); }
   NyraTest::ScopedTempDir tmp;
};

} // namespace

TEST_F( ModelCache, TenRequestsOfOneKeyMakeOneLoadAndServeTen )
{
   // The ten Requesters are built before any request and the vector is never resized, so the
   // addresses captured by the callbacks stay valid.
   std::vector< Requester > r( 10 );
   for( auto& x : r )
      x.request( "tri.obj" );
   EXPECT_EQ( ManagerModelMultiplicity::getModels().size(), 1u );
   // All ten share one key: one load runs, and the other nine wait behind it.
   EXPECT_EQ( ManagerModelMultiplicity::getNumPendingLoads(), 1u ); // one worker
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 9u );

   testing::internal::CaptureStdout();
   // Waits for the last requester. served counts all ten copies, including those served in earlier
   // calls.
   const int served = pumpUntil( [&] { return r.back().resumed; } );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( served, 10 );
   EXPECT_THAT( out, HasSubstr( "Completed loading 10 models:\n just finished on GPU (ready): 1\n "
                                "duplicates_waiting_first_MDS 9\n duplicates_long_after_first_MDS_was_completed 0\n" ) );
   const ModelDataShared* m = master( "tri.obj" );
   ASSERT_NE( m, nullptr );
   EXPECT_TRUE( ManagerModelMultiplicity::has_sent_ModelDataShared_to_ServerSide( m ) );
   // Only copies count; the master itself is not among the ten.
   EXPECT_EQ( count( "tri.obj" ), 10u );
   for( auto& x : r )
   {
      EXPECT_TRUE( x.resumed );
      EXPECT_TRUE( x.copyWasSetWhenResumed ); // the copy is in place before the callback
      EXPECT_TRUE( sharesMeshDataWith( x.copy, m ) );
   }
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 0u );

   // Copies count down; the last release destroys the master and its entry.
   for( size_t i = 0; i < 9; ++i )
      r[i].release();
   // Nine releases leave a count of 1, and the entry still exists.
   EXPECT_EQ( count( "tri.obj" ), 1u );
   r[9].release();
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, KeyIsThePathWithForwardSlashesAndTheScale )
{
   // The worker opens the path as the first requester wrote it: here a file
   // whose name holds a backslash, while no "sub/" folder exists.
   writeFile( tmp.file( "sub\\tri.obj" ), TRIANGLE );
   // backslash and forward share a key once slashes are made forward. twice differs by scale, and
   // flat shares forward's key.
   Requester backslash, forward, twice, flat;
   backslash.request( "sub\\tri.obj" );
   forward.request( "sub/tri.obj" );
   twice.request( "sub\\tri.obj", Vector( 2, 2, 2 ) );
   flat.request( "sub/tri.obj", Vector( 1, 1, 1 ), mstFLAT ); // shading is not part of the key
   // Two keys give two loads; forward and flat wait behind backslash.
   EXPECT_EQ( ManagerModelMultiplicity::getModels().size(), 2u );
   EXPECT_EQ( ManagerModelMultiplicity::getNumPendingLoads(), 2u );
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 2u );

   testing::internal::CaptureStdout();
   pumpUntil( [&] { return backslash.resumed && forward.resumed && twice.resumed && flat.resumed; } );
   testing::internal::GetCapturedStdout();
   // The entry is found under forward slashes although its first request used a backslash.
   EXPECT_EQ( count( "sub/tri.obj" ), 3u );
   EXPECT_EQ( count( "sub/tri.obj", Vector( 2, 2, 2 ) ), 1u );
   EXPECT_TRUE( sharesMeshDataWith( flat.copy, master( "sub/tri.obj" ) ) );
   // flat asked for flat shading but gets the smooth shading of the first request for the key.
   EXPECT_EQ( flat.copy->getModelMeshes()[0]->getSkin().getMeshShadingType(), mstSMOOTH ); // the first request's
   // A different scale is a different key, so its mesh data is separate.
   EXPECT_NE( twice.copy->getModelMeshes()[0]->getMeshDataShared(),
              forward.copy->getModelMeshes()[0]->getMeshDataShared() );
   // Scale (2, 2, 2) reads the file again at twice the size.
   EXPECT_EQ( twice.copy->getBoundingBox().getlxlylz(), forward.copy->getBoundingBox().getlxlylz() * 2.0f );
   for( auto* x : { &backslash, &forward, &twice, &flat } )
      x->release();
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, RequestForALoadedModelIsServedAtTheNextHandBack )
{
   Requester first, late;
   first.request( "quad.obj" );
   testing::internal::CaptureStdout();
   pumpUntil( [&] { return first.resumed; } );
   // The model is already loaded; the request prints a notice and is not served at once, so the
   // copy is still null.
   late.request( "quad.obj" );
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "You are async loading a model\n" ) );
   EXPECT_FALSE( late.resumed );
   EXPECT_EQ( late.copy, nullptr );

   testing::internal::CaptureStdout();
   // The next hand-back serves the one late request and returns 1.
   EXPECT_EQ( ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(), 1 );
   out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( late.resumed );
   EXPECT_THAT( out, HasSubstr( "duplicates_long_after_first_MDS_was_completed 1\n" ) );
   // Two copies of the quad now exist: first's and late's.
   EXPECT_THAT( out, HasSubstr( "Async -> Converged: ID count of quad.obj is 2\n" ) );

   // Nothing ready and nothing queued: 0 and no output.
   testing::internal::CaptureStdout();
   EXPECT_EQ( ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(), 0 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   first.release();
   late.release();
}

TEST_F( ModelCache, SynchronousRequestWaitsForAPendingLoad )
{
   Requester async;
   async.request( "quad.obj" );
   ModelDataShared* sync = nullptr;
   testing::internal::CaptureStdout();
   // A new key would be read at once, but a load is already pending for this one. The call waits
   // for it, copies the master and leaves no load pending.
   ManagerModelMultiplicity::loadModelDataShared( &sync, "quad.obj", Vector( 1, 1, 1 ), mstSMOOTH );
   ASSERT_NE( sync, nullptr );
   EXPECT_TRUE( sharesMeshDataWith( sync, master( "quad.obj" ) ) );
   EXPECT_EQ( ManagerModelMultiplicity::getNumPendingLoads(), 0u );
   // The asynchronous requester is served on the main-loop hand-back, not inside the synchronous call.
   EXPECT_FALSE( async.resumed );
   // Serves the one queued asynchronous request; output from both calls is captured and discarded.
   EXPECT_EQ( ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(), 1 );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( async.resumed );
   // Two copies: the synchronous one and the asynchronous one.
   EXPECT_EQ( count( "quad.obj" ), 2u );

   // A synchronous request for a new key reads at once.
   ModelDataShared* direct = nullptr;
   testing::internal::CaptureStdout();
   // No entry exists for tri.obj, so it is read on the calling thread and counted as 1.
   ManagerModelMultiplicity::loadModelDataShared( &direct, "tri.obj", Vector( 1, 1, 1 ), mstSMOOTH );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "ID count of tri.obj is 1\n" ) );
   ASSERT_NE( direct, nullptr );
   // Deleting all three copies empties the map.
   delete direct;
   delete sync;
   async.release();
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, CallbacksMayRequestModelsWhileRequestsAreServed )
{
   // Every callback requests more: the same model (which is being served)
   // and another one. Requests made from callbacks are served later.
   std::vector< std::unique_ptr< Requester > > all;
   // The std::function refers to itself by reference to recurse. Requesters live in unique_ptrs,
   // so r stays valid as the vector grows.
   std::function< void( const std::string&, int ) > request = [&]( const std::string& path, int depth ) {
      all.push_back( std::make_unique< Requester >() );
      Requester* r = all.back().get();
      ManagerModelMultiplicity::loadModelDataSharedAsync( &r->copy, path, Vector( 1, 1, 1 ), mstSMOOTH,
                                                          [r, depth, &request] {
                                                             r->resumed = true;
                                                             // Requests made at depths 0 and 1 each add a tri and
                                                             // a quad request; those at depth 2 add none.
                                                             if( depth < 2 )
                                                             {
                                                                request( "tri.obj", depth + 1 );
                                                                request( "quad.obj", depth + 1 );
                                                             }
                                                          } );
   };
   for( int i = 0; i < 3; ++i )
      request( "tri.obj", 0 );
   testing::internal::CaptureStdout();
   // 3 + 6 + 12 requests in all.
   pumpUntil( [&] {
      // Checking the size first stops the wait from ending before the deeper requests exist.
      if( all.size() < 21 )
         return false;
      for( const auto& r : all )
         if( !r->resumed )
            return false;
      return true;
   } );
   testing::internal::GetCapturedStdout();
   ASSERT_EQ( all.size(), 21u );
   for( const auto& r : all )
      EXPECT_TRUE( r->resumed && r->copy );
   // That makes 12 tri copies (3 + 3 + 6) and 9 quad copies (3 + 6).
   EXPECT_EQ( count( "tri.obj" ) + count( "quad.obj" ), 21u );
   for( auto& r : all )
      r->release();
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, ACallbackThatAlwaysRequestsAgainDoesNotHoldUpTheFrame )
{
   std::vector< std::unique_ptr< Requester > > all;
   // Each callback adds a new request without end.
   std::function< void() > request = [&] {
      all.push_back( std::make_unique< Requester >() );
      Requester* r = all.back().get();
      ManagerModelMultiplicity::loadModelDataSharedAsync( &r->copy, "tri.obj", Vector( 1, 1, 1 ), mstSMOOTH,
                                                          [r, &request] {
                                                             r->resumed = true;
                                                             request();
                                                          } );
   };
   request();
   testing::internal::CaptureStdout();
   // Waits until at least one callback has run and added the next request.
   pumpUntil( [&] { return all.size() >= 2; } );
   // Each hand-back call serves what was queued before it and returns.
   const size_t before = all.size();
   // Each call serves only the request queued before it. The one added by that callback waits for
   // the next call, so every call returns 1 and the loop ends.
   for( int frame = 0; frame < 5; ++frame )
      EXPECT_EQ( ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(), 1 );
   testing::internal::GetCapturedStdout();
   // Five calls added five requesters, one per served callback.
   EXPECT_EQ( all.size(), before + 5 );
   // The newest request is not yet served.
   EXPECT_FALSE( all.back()->resumed );
   for( auto& r : all )
      r->release();
}

TEST_F( ModelCache, ShutdownLetsPendingLoadsFinishAndDiscardsThem )
{
   std::string big;
   // 20000 vertices and 6666 triangles from consecutive triples (i = 1, 4, ..., 19996). The
   // warning check assumes this load is still running at shutdown.
   for( int i = 0; i < 20000; ++i )
      big += "v " + std::to_string( i ) + " 0 " + std::to_string( i % 3 ) + "\n";
   for( int i = 1; i + 2 <= 20000; i += 3 )
      big += "f " + std::to_string( i ) + " " + std::to_string( i + 1 ) + " " + std::to_string( i + 2 ) + "\n";
   writeFile( tmp.file( "big.obj" ), big );
   Requester loaded, pending;
   loaded.request( "tri.obj" );
   testing::internal::CaptureStdout();
   pumpUntil( [&] { return loaded.resumed; } );
   // Releasing the only copy removes tri.obj's entry.
   loaded.release();
   ModelDataShared* kept = nullptr;
   // Load, delete, then load again: kept holds the second copy, which outlives the shutdown.
   ManagerModelMultiplicity::loadModelDataShared( &kept, "quad.obj", Vector( 1, 1, 1 ), mstSMOOTH );
   delete kept;
   ManagerModelMultiplicity::loadModelDataShared( &kept, "quad.obj", Vector( 1, 1, 1 ), mstSMOOTH );
   pending.request( "big.obj" );
   // Shutdown with the big load pending prints the warning, discards the result and empties the
   // map.
   ManagerModelMultiplicity::shutdown();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: User exited *BEFORE* all async model loading was done." ) );
   EXPECT_EQ( ManagerModelMultiplicity::getNumPendingLoads(), 0u );
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
   EXPECT_FALSE( pending.resumed );
   // The requester was neither called back nor given a copy.
   EXPECT_EQ( pending.copy, nullptr );
   // A copy that outlives the cache finds no entry on release.
   delete kept;
}

TEST_F( ModelCache, ReaderChoiceFallsBackByFileEnding )
{
   // The test files come from the shared data folder, not the temporary one.
   const std::string data = NyraTest::dataDir() + "models/";
   struct Case
   {
      std::string file;
      size_t triangles; // 0: no reader loads it
      std::vector< std::string > messages;
   };
   const Case cases[] = {
      // VRML reader first; it rejects OBJ text, assimp reads it.
      { "cube_obj_content.WRL", 1, { "Bad VRML file: ", } },
      // assimp rejects the bad face; the OBJ reader skips it and keeps the good one.
      { "assimp_rejects.OBJ", 1, { "ASSIMP Parse ERROR: ", "ASSIMP failed to import ", "skipped 1 face(s)" } },
      { "colored_triangles.ply", 2, {} },
      { "textured_quad.mtl", 0, { "ASSIMP failed to import " } },
      { "no_such_file.obj", 0, { "ASSIMP failed to import ", "No such .OBJ as " } },
   };
   for( const auto& c : cases )
   {
      testing::internal::CaptureStdout();
      // Reads the file directly, without the cache; the result is freed with
      // destroyModelSharedData.
      ModelDataShared* m =
         ManagerModelMultiplicity::getModelDataSharedFromFile( data + c.file, Vector( 1, 1, 1 ), mstSMOOTH );
      const std::string out = testing::internal::GetCapturedStdout();
      for( const auto& msg : c.messages )
         EXPECT_THAT( out, HasSubstr( msg ) ) << c.file;
      if( c.triangles == 0 )
      {
         EXPECT_EQ( m, nullptr ) << c.file;
         continue;
      }
      ASSERT_NE( m, nullptr ) << c.file;
      // The composite index list holds three indices per triangle.
      EXPECT_EQ( m->getCompositeIndexList().size(), 3 * c.triangles ) << c.file;
      ManagerModelMultiplicity::destroyModelSharedData( m );
   }
}

TEST_F( ModelCache, ModelsWithPositionsThatAreNotFiniteAreRefusedNamingTheFile )
{
   // Their box, culling and picking would mean nothing; no other reader is
   // tried, as none would read the numbers differently.
   writeFile( tmp.file( "some_nan.obj" ), "v 0 0 0\nv 1 0 0\nv 0 1 0\nv nan 0 0\nf 1 2 3\nf 1 2 4\n" );
   const struct
   {
      std::string path;
      std::string says;
   } cases[] = {
      { NyraTest::dataDir() + "models/all_positions_infinite.ply", "3 of the 3 vertex positions of " },
      { tmp.file( "some_nan.obj" ), "1 of the 6 vertex positions of " },
   };
   for( const auto& c : cases )
   {
      testing::internal::CaptureStdout();
      // The expected message gives the count of non-finite positions out of the total the reader
      // found.
      ModelDataShared* m = ManagerModelMultiplicity::getModelDataSharedFromFile( c.path, Vector( 1, 1, 1 ), mstSMOOTH );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( m, nullptr ) << c.path;
      // Called with the null result; RenderModeAndItsTextForms also passes nullptr.
      ManagerModelMultiplicity::destroyModelSharedData( m );
      EXPECT_THAT( out, HasSubstr( "ERROR: " ) ) << c.path;
      EXPECT_THAT( out, HasSubstr( c.says + c.path + " are not finite numbers (infinite or NaN); the model is "
                                                     "refused...\n" ) );
      // A refused model does not fall back to assimp.
      EXPECT_THAT( out, Not( HasSubstr( "ASSIMP failed to import" ) ) ) << c.path;
   }
}

// ---- Models deleted while their data loads ----------------------------------------------

namespace
{
// A file-model object whose queued task records that it ran.
WO* loadingWO( const std::string& path, bool* taskRan )
{
   // Makes an object for the file and queues a task to run when its model has loaded.
   WO* wo = WO::New( path, Vector( 1, 1, 1 ), mstSMOOTH );
   wo->upon_async_model_loaded( [taskRan] { *taskRan = true; } );
   return wo;
}
} // namespace

TEST_F( ModelCache, ObjectDeletedWhileItsFileLoadsGetsNothingAndTheMasterIsReleased )
{
   bool ran = false;
   // Deleted straight away, while the worker may still be running or already done.
   delete loadingWO( "tri.obj", &ran ); // the worker may still run, or be done
   testing::internal::CaptureStdout();
   // Waits until no load is pending. 0 means no copy was handed out for the deleted object.
   EXPECT_EQ( pumpUntil( [] { return ManagerModelMultiplicity::getNumPendingLoads() == 0; } ), 0 );
   testing::internal::GetCapturedStdout();
   EXPECT_FALSE( ran );
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() ) << "nobody holds a copy: the master is released";

   // The same file loads normally afterwards.
   bool ranAgain = false;
   std::unique_ptr< WO > again( loadingWO( "tri.obj", &ranAgain ) );
   testing::internal::CaptureStdout();
   // Exactly one copy, for again, is handed out.
   EXPECT_EQ( pumpUntil( [&] { return ranAgain; } ), 1 );
   testing::internal::GetCapturedStdout();
   EXPECT_NE( again->getModel()->getModelDataShared(), nullptr );
   EXPECT_EQ( count( "tri.obj" ), 1u );
}

TEST_F( ModelCache, DeletedFirstOrQueuedRequestsLeaveTheOthersServedAndCounted )
{
   bool ranFirst = false, ranQueued = false, ranKept = false;
   // first starts the load, and kept and queued wait behind it, which gives the two queued
   // requests.
   WO* first = loadingWO( "quad.obj", &ranFirst );
   std::unique_ptr< WO > kept( loadingWO( "quad.obj", &ranKept ) );
   WO* queued = loadingWO( "quad.obj", &ranQueued );
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 2u );
   // Deleting a queued request removes it from the queue at once.
   delete queued;
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 1u ) << "a queued request is dropped at once";
   // Deleting the object whose load is running does not stop kept from being served.
   delete first;
   testing::internal::CaptureStdout();
   EXPECT_EQ( pumpUntil( [&] { return ranKept; } ), 1 );
   testing::internal::GetCapturedStdout();
   EXPECT_FALSE( ranFirst );
   EXPECT_FALSE( ranQueued );
   // Only kept's copy is counted; the deleted objects were never given one.
   EXPECT_EQ( count( "quad.obj" ), 1u );
   kept.reset();
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, SynchronousRequestAfterAWithdrawnLoadServesOnlyItself )
{
   // The Model is made and deleted at once, withdrawing its load.
   std::unique_ptr< Model > gone( Model::New( nullptr, "tri.obj", Vector( 1, 1, 1 ), mstSMOOTH ) );
   gone.reset();
   ModelDataShared* sync = nullptr;
   testing::internal::CaptureStdout();
   ManagerModelMultiplicity::loadModelDataShared( &sync, "tri.obj", Vector( 1, 1, 1 ), mstSMOOTH );
   // Nothing is queued behind the synchronous request, so the hand-back serves nothing.
   EXPECT_EQ( ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(), 0 );
   testing::internal::GetCapturedStdout();
   ASSERT_NE( sync, nullptr );
   EXPECT_EQ( count( "tri.obj" ), 1u );
   EXPECT_EQ( ManagerModelMultiplicity::getNumQueuedRequests(), 0u );
   delete sync;
   EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() );
}

TEST_F( ModelCache, ATaskMayDeleteAnotherObjectThatIsStillLoading )
{
   // Whether the other object's load is still running, finished, or already
   // handed back when the task runs, deleting it is safe.
   for( int round = 0; round < 5; ++round )
   {
      bool ranA = false, ranB = false;
      std::unique_ptr< WO > a( loadingWO( "tri.obj", &ranA ) );
      WO* b = loadingWO( "quad.obj", &ranB );
      // Added after loadingWO's own task. b is captured by reference so the outer pointer becomes
      // null when the task runs.
      a->upon_async_model_loaded( [&b] {
         delete b;
         b = nullptr;
      } );
      testing::internal::CaptureStdout();
      pumpUntil( [&] {
         // Waits until a's task has run and nothing is pending or queued, whatever stage b's load
         // had reached.
         return ranA && ManagerModelMultiplicity::getNumPendingLoads() == 0 &&
                ManagerModelMultiplicity::getNumQueuedRequests() == 0;
      } );
      testing::internal::GetCapturedStdout();
      EXPECT_EQ( b, nullptr );
      EXPECT_EQ( count( "tri.obj" ), 1u );
      // b's copy is gone or was never made, so quad.obj has no count.
      EXPECT_EQ( count( "quad.obj" ), 0u );
      a.reset();
      EXPECT_TRUE( ManagerModelMultiplicity::getModels().empty() ) << "round " << round;
   }
}

TEST( ModelCacheDeath, FailedAsynchronousLoadEndsTheProcessOnTheMainThread )
{
   // The threadsafe style re-runs the test binary for the child, rather than forking a process
   // that may already hold the workers' threads.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   NyraTest::ScopedTempDir tmp;
   // In the child, standard output goes to an unbuffered pipe, read one byte at a time until the
   // worker's report appears. Output is then sent to standard error, the stream the regex is
   // matched against. The expected order, report then the "still runs" line then the cache
   // failure, shows that the exit comes from the main thread's hand-back.
   EXPECT_EXIT(
      {
         // Standard output goes to a pipe until the worker has reported, so
         // the test waits for the report itself rather than for a fixed time.
         int report[2];
         if( ::pipe( report ) != 0 )
            std::abort();
         std::setvbuf( stdout, nullptr, _IONBF, 0 );
         ::dup2( report[1], 1 );
         ModelDataShared* copy = nullptr;
         ManagerModelMultiplicity::loadModelDataSharedAsync( &copy, "missing.obj", Vector( 1, 1, 1 ), mstSMOOTH,
                                                             [] {} );
         std::string seen;
         char c = 0;
         while( seen.find( "No such .OBJ as missing.obj" ) == std::string::npos && ::read( report[0], &c, 1 ) == 1 )
            seen += c;
         ::dup2( 2, 1 ); // messages go to standard output
         std::printf( "%s\nthe worker is done and the process still runs\n", seen.c_str() );
         std::fflush( stdout );
         for( ;; )
            ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      },
      ::testing::ExitedWithCode( 1 ),
      "No such .OBJ as missing.obj.*the worker is done and the process still runs.*"
      "ManagerModelMultiplicity Failed to load file 'missing.obj'. Electing to crash now, bye bye..." );
}

TEST( ModelCacheDeath, FailedSynchronousLoadEndsTheProcess )
{
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   NyraTest::ScopedTempDir tmp;
   // A synchronous failure ends the process inside the call; its message ends in "..." rather than
   // the asynchronous farewell.
   EXPECT_EXIT(
      {
         ::dup2( 2, 1 );
         ModelDataShared* copy = nullptr;
         ManagerModelMultiplicity::loadModelDataShared( &copy, "missing.obj", Vector( 1, 1, 1 ), mstSMOOTH );
      },
      ::testing::ExitedWithCode( 1 ), "ManagerModelMultiplicity Failed to load file 'missing.obj'..." );
}

TEST( ModelCacheDeath, MalformedScenesTakeTheFailurePath )
{
   // Files that crashed or hung assimp: refused by the reader, then the
   // cache's failure path ends the process.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   const std::string data = NyraTest::dataDir() + "models/";
   // async chooses which path exercises the failure. Each reason is a regex, so its brackets are
   // escaped.
   const struct
   {
      const char* file;
      bool async;
      const char* reason;
   } cases[] = {
      { "face_index_out_of_range.ply", true,
        "Validation failed: aiMesh::mFaces\\[0\\]::mIndices\\[2\\] is out of range" },
      { "groups_with_colour.raw", true, "Validation failed: A node of the scene-graph is nullptr" },
      { "vertex_count_past_file.off", false, "OFF header declares 35353523538 vertices and 1 faces" },
   };
   for( const auto& c : cases )
   {
      const std::string path = data + c.file;
      // The expected final message differs by path: "Electing to crash now" for asynchronous loads
      // and "..." for synchronous ones.
      const std::string failed = c.async ? "ManagerModelMultiplicity Failed to load file '" + path +
                                              "'. Electing to crash now, bye bye..."
                                         : "ManagerModelMultiplicity Failed to load file '" + path + "'...";
      EXPECT_EXIT(
         {
            ::dup2( 2, 1 );
            ModelDataShared* copy = nullptr;
            if( !c.async )
               ManagerModelMultiplicity::loadModelDataShared( &copy, path, Vector( 1, 1, 1 ), mstSMOOTH );
            else
            {
               ManagerModelMultiplicity::loadModelDataSharedAsync( &copy, path, Vector( 1, 1, 1 ), mstSMOOTH,
                                                                   [] {} );
               // The loop never returns; only the failure path ends the child.
               for( ;; )
                  ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
            }
         },
         ::testing::ExitedWithCode( 1 ),
         std::string( "ASSIMP Parse ERROR: [^\n]*: " ) + c.reason + ".*Returning nullptr instead of a valid " +
            "ModelDataShared.*ASSIMP failed to import .*" + failed )
         << c.file;
   }
}

namespace
{

// A load worker that never ends: its file, "never.off", is a pipe that no
// writer opens, so the importer blocks opening it. Made in a fresh temporary
// directory; the death tests beside it run in the thread-safe style.
struct StuckLoad
{
   // Sets the style in the constructor, before any EXPECT_EXIT in the tests that use this helper.
   StuckLoad() { GTEST_FLAG_SET( death_test_style, "threadsafe" ); }

   // In the child of a death test: the output on standard error, which the
   // test matches, a worker wait limit of 50 ms, and the stuck load started.
   static void start( ModelDataShared** into )
   {
      ::dup2( 2, 1 );
      // 50 ms is the wait limit quoted in the expected messages below.
      ManagerModelMultiplicity::setWorkerWaitLimit( std::chrono::milliseconds( 50 ) );
      ManagerModelMultiplicity::loadModelDataSharedAsync( into, "never.off", Vector( 1, 1, 1 ), mstSMOOTH, [] {} );
   }

   NyraTest::ScopedTempDir tmp;
   // Members initialise in declaration order, so the pipe is made by relative name only after tmp
   // exists. Opening a FIFO for reading blocks until a writer opens it.
   const int made = ::mkfifo( "never.off", 0600 ); ///< 0 when the pipe was made
};

} // namespace

TEST( ModelCacheDeath, ShutdownDoesNotWaitForeverForAWorkerThatNeverEnds )
{
   StuckLoad stuckLoad;
   // Checked in the parent before any child runs, since without the pipe the load would simply
   // fail.
   ASSERT_EQ( stuckLoad.made, 0 ) << "the pipe";
   // The hand-back returns without waiting for the stuck worker. Shutdown waits 50 ms, reports it
   // and ends the process with code 1.
   EXPECT_EXIT(
      {
         ModelDataShared* copy = nullptr;
         StuckLoad::start( &copy );
         ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(); // does not wait for it
         ManagerModelMultiplicity::shutdown();
      },
      ::testing::ExitedWithCode( 1 ),
      "User exited \\*BEFORE\\* all async model loading was done.*model loading of 'never.off' did not finish "
      "within 50 ms and cannot be stopped.*Ending the process" );
}

TEST( ModelCacheDeath, AFailedLoadEndsTheProcessBesideAWorkerThatNeverEnds )
{
   StuckLoad stuckLoad;
   ASSERT_EQ( stuckLoad.made, 0 ) << "the pipe";
   // The failed load takes the failure path on the main thread, which notes the stuck worker and
   // ends the process around it.
   EXPECT_EXIT(
      {
         ModelDataShared* stuck = nullptr;
         ModelDataShared* failed = nullptr;
         StuckLoad::start( &stuck );
         ManagerModelMultiplicity::loadModelDataSharedAsync( &failed, "missing.obj", Vector( 1, 1, 1 ), mstSMOOTH,
                                                             [] {} );
         for( ;; )
            ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      },
      ::testing::ExitedWithCode( 1 ),
      "Failed to load file 'missing.obj'. Electing to crash now, bye bye.*"
      "Model loading of 'never.off' is still running; it ends with the process" );
}

TEST( ModelCacheDeath, SynchronousRequestForAStuckLoadTakesTheFailurePathAfterTheWorkerWaitLimit )
{
   StuckLoad stuckLoad;
   ASSERT_EQ( stuckLoad.made, 0 ) << "the pipe";
   // The synchronous request waits for the stuck load only up to the limit, then takes the failure
   // path.
   EXPECT_EXIT(
      {
         ModelDataShared* first = nullptr;
         ModelDataShared* second = nullptr;
         StuckLoad::start( &first );
         ManagerModelMultiplicity::loadModelDataShared( &second, "never.off", Vector( 1, 1, 1 ), mstSMOOTH );
      },
      ::testing::ExitedWithCode( 1 ),
      "ERROR: [^\n]*: the asynchronous load of 'never.off' that this request waits for did not finish within 50 "
      "ms.*Failed to load file 'never.off'.*Model loading of 'never.off' is still running; it ends with the process" );
}

TEST( ModelCacheManager, RenderModeAndItsTextForms )
{
   // Before init the mode is client-side vertex arrays, and without a GL context init leaves it
   // so.
   EXPECT_EQ( ManagerModelMultiplicity::getRenderMode(), rhmVA_VERTEX_ARRAY );
   testing::internal::CaptureStdout();
   ManagerModelMultiplicity::init(); // no GL context: no buffer-object entry points
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "NO SUPPORT for Server-side Vertex Buffer Objects (VBOs)...\nUsing Client-side Vertex Arrays (VAs)...\n" );
   EXPECT_EQ( ManagerModelMultiplicity::getRenderMode(), rhmVA_VERTEX_ARRAY );

   // The last entry casts 'x' to the enum, a value with no name, which gives an error text.
   const std::pair< RENDER_HW_MODE, std::string > forms[] = {
      { rhmVA_VERTEX_ARRAY, "RENDER_HW_MODE::rhmVA_VERTEX_ARRAY" },
      { rhmVBO_VERTEX_BUFFER_OBJECT, "RENDER_HW_MODE::rhmVBO_VERTEX_BUFFER_OBJECT" },
      { rhmNUM_RENDER_HW_MODE, "RENDER_HW_MODE::rhmNUM_RENDER_HW_MODE" },
      { static_cast< RENDER_HW_MODE >( 'x' ), "RENDER_HW_MODE::  ERROR type not found for x, " },
   };
   for( const auto& [mode, text] : forms )
   {
      std::ostringstream os;
      os << mode;
      // Only a prefix the length of the expected text is compared, since the unknown value's text
      // may continue.
      EXPECT_EQ( os.str().substr( 0, text.size() ), text );
   }

   // nullptr gives false, while an empty ModelDataShared counts as sent.
   EXPECT_FALSE( ManagerModelMultiplicity::has_sent_ModelDataShared_to_ServerSide( nullptr ) );
   ModelDataShared empty;
   EXPECT_TRUE( ManagerModelMultiplicity::has_sent_ModelDataShared_to_ServerSide( &empty ) );
   ManagerModelMultiplicity::destroyModelSharedData( nullptr );
   // Unregistering an ID with no entry; the test only requires the call to return.
   ManagerModelMultiplicity::unRegisterOneModelDataSharedInstance( ModelDataSharedID( "never.obj", Vector() ) );
}
