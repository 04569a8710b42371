#pragma once
// Small scene fixtures shared by the world-object and model tests: per-mesh
// data over given triangles, a code-built model over given lists, a camera
// with fixed matrices, a world object whose id a test chooses, and the test
// application object with its world lists (WorldFixture, ScopedTestWorld).
#include <gtest/gtest.h>
#include <unistd.h>
#include <memory>
#include <vector>

#include "Camera.h"
#include "GLView.h"
#include "MGL.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraGeometricTerm.h"
#include "Vector.h"
#include "WO.h"
#include "WorldList.h"

// A death test of a statement whose message goes to standard output.
#define NYRA_EXPECT_DEATH_STDOUT( statement, regex ) \
   EXPECT_DEATH(                                     \
      {                                              \
         ::dup2( 2, 1 );                             \
         statement;                                  \
      },                                             \
      regex )

namespace NyraTest
{

// A line query against a model's triangles and what it gives: the line from
// `tail` through `head` (only between them where `segment`), the result, the
// point hit and the first index of the face hit (99, where the face the test
// passes in starts, when the query sets none).
struct LineQueryCase
{
   const char* what;
   Nyra::Vector tail, head;
   bool segment;
   Nyra::NyraGeometricTerm result;
   Nyra::Vector hit;
   unsigned int faceA = 99;
};

// Per-mesh data over a generator holding the given vertices and indices.
inline std::unique_ptr< Nyra::ModelMeshDataShared > meshData( const std::vector< Nyra::Vector >& verts,
                                                              const std::vector< uint32_t >& idx )
{
   auto g = std::make_unique< Nyra::ModelMeshRenderDataGenerator >();
   *g->getVerts() = verts;
   *g->getIndicies() = idx;
   return std::make_unique< Nyra::ModelMeshDataShared >( std::move( g ) );
}

inline Nyra::ModelMeshSkin namedSkin( const std::string& name )
{
   Nyra::ModelMeshSkin s;
   s.setName( name );
   return s;
}

// A code-built model over the lists a test gives it; draws nothing.
class ListMGL : public Nyra::MGL
{
public:
   static ListMGL* New( Nyra::WO* parent, std::vector< Nyra::Vector > verts = {},
                        std::vector< unsigned int > indices = {} )
   {
      auto* m = new ListMGL( parent );
      m->compositeVertexList = std::move( verts );
      m->compositeIndexList = std::move( indices );
      return m;
   }
   void render( const Nyra::Camera& ) override { ++renders; }
   bool isInViewingFrustum( const Nyra::NyraGeometryFrustum& ) override { return inView; }
   int renders = 0;
   bool inView = true; ///< the frustum test's answer

protected:
   using Nyra::MGL::MGL;
};

// A plain world object whose model is a ListMGL over the given triangles.
inline Nyra::WO* triangleWO( std::vector< Nyra::Vector > verts, std::vector< unsigned int > indices )
{
   Nyra::WO* wo = Nyra::WO::New();
   wo->setModel( ListMGL::New( wo, std::move( verts ), std::move( indices ) ) );
   return wo;
}

// A camera whose matrices the test sets; update() does nothing.
class FixedCamera : public Nyra::Camera
{
public:
   FixedCamera() : Nyra::Camera( nullptr, nullptr ) {}
   void update() override {}
};

// A world object without model, for tests that choose its id.
class BareWO : public Nyra::WO
{
public:
   explicit BareWO( unsigned int forcedId ) { id = forcedId; }
};

// The application object of the tests: loadMap() makes three sorting world
// lists; a test may put a world container of its own in place of the world
// list. unloadMap() deletes the world's top-level objects and the lists.
class TestGLView : public Nyra::GLView
{
public:
   void loadMap() override
   {
      unloadMap();
      worldLst = new Nyra::WorldList( true );
      actorLst = new Nyra::WorldList( true );
      netLst = new Nyra::WorldList( true );
   }
   void unloadMap()
   {
      if( worldLst )
         for( size_t i = 0; i < worldLst->size(); ++i )
            delete worldLst->at( i );
      delete worldLst;
      delete actorLst;
      delete netLst;
      worldLst = actorLst = netLst = nullptr;
   }
   /// The renderer the application object hands out (not owned here).
   void setGLRenderer( Nyra::NyraGLRendererBase* r ) { glRenderer = r; }
   /// Owns `wc` in place of the world list (the old one and its objects are deleted).
   void setWorldContainer( Nyra::WorldContainer* wc )
   {
      if( worldLst )
         for( size_t i = 0; i < worldLst->size(); ++i )
            delete worldLst->at( i );
      delete worldLst;
      worldLst = wc;
   }
};

/// The process's one test application object, registered with ManagerGLView
/// on first use. It lives until the process ends, so the manager's pointer
/// never dangles, also when several tests share a process.
inline TestGLView& testGLView()
{
   static TestGLView view;
   return view;
}

// Fresh world lists in the test application object for the length of a scope.
class ScopedTestWorld
{
public:
   ScopedTestWorld() { testGLView().loadMap(); }
   ~ScopedTestWorld() { testGLView().unloadMap(); }
   ScopedTestWorld( const ScopedTestWorld& ) = delete;
   ScopedTestWorld& operator=( const ScopedTestWorld& ) = delete;
};

// Fixture of the tests whose objects reach the application object (child
// insertion and erasure, pose changes of models with data).
class WorldFixture : public ::testing::Test
{
protected:
   static TestGLView& view() { return testGLView(); }
   static Nyra::WorldContainer& world() { return *testGLView().getWorldContainer(); }

private:
   ScopedTestWorld scopedWorld;
};

} // namespace NyraTest
