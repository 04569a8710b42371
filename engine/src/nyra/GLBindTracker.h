#pragma once
// Program and vertex-array bindings held across the meshes of a drawing loop.
#include <GL/glew.h>
#include <typeinfo>

namespace Nyra
{

// Lets a loop that draws many meshes on a 3.2-or-newer context keep the
// program and vertex array of one mesh bound for the next mesh that uses the
// same ones, instead of unbinding and binding them again per object.
//
// Outside a Scope (and on a compatibility context) every call binds exactly as
// asked. Inside a Scope, unbindProgram() and unbindVertexArray() are held back
// and bindVertexArray() of the vertex array already bound issues nothing; the
// program is tracked by ManagerShader::bindShader as before.
//
// Bindings are held only while control is in the drawing code of exactly
// WO, Model, ModelDataShared, ModelMesh and ModelMeshDataShared, which binds
// through the tracker. Any other code may bind its own program or vertex
// array directly, or change the held vertex array by binding an index
// buffer, and may call the tracked code in between; it must neither see a
// held binding nor leave the record stale. So every call out of the tracked
// set (an object, model, mesh or mesh data of a derived class, a joint, a
// level-of-detail policy, a bounding box, an octree) runs inside a Suspend:
// it releases what is held, lets every call in between bind exactly as asked,
// and at its end starts the record afresh, so the next tracked bind is issued
// again. The outermost Scope releases at its end.
//
//    GLBindTracker::Scope pass;
//    for( WO* wo : list )
//    {
//       const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< WO >( *wo );
//       wo->render( cam );
//    }
class GLBindTracker
{
public:
   // Holds bindings from construction to destruction; scopes nest, the
   // outermost one releases. Does nothing without a current core context.
   class Scope
   {
   public:
      Scope();
      ~Scope();
      Scope( const Scope& ) = delete;
      Scope& operator=( const Scope& ) = delete;

   private:
      bool active = false;
   };

   // From construction to destruction nothing is held: release() first, then
   // every call binds exactly as asked (a Scope opened inside starts its own
   // holding). On destruction the holding resumes with nothing recorded as
   // bound. Does nothing outside a Scope.
   class Suspend
   {
   public:
      Suspend() : Suspend( true ) {}
      ~Suspend()
      {
         if( suspendedDepth > 0 )
            resume( suspendedDepth );
      }
      Suspend( const Suspend& ) = delete;
      Suspend& operator=( const Suspend& ) = delete;

   private:
      friend class GLBindTracker;
      explicit Suspend( bool when ) : suspendedDepth( when && depth > 0 ? suspend() : 0 ) {}
      const int suspendedDepth;
   };

   GLBindTracker() = delete;

   /// Binds `vao` unless a Scope holds it bound already.
   static void bindVertexArray( GLuint vao );
   /// Binds vertex array 0, or, inside a Scope, keeps the current one for the next mesh.
   static void unbindVertexArray();
   /// Before binding an index buffer with no vertex array of one's own bound
   /// (an upload): binds vertex array 0 when a Scope holds one, which the
   /// index buffer binding would otherwise change.
   static void unbindHeldVertexArray();
   /// Makes no program current, or, inside a Scope, keeps the current one for the next mesh.
   static void unbindProgram();
   /// A Suspend unless `object` is exactly a `Plain`, whose drawing goes through the tracker.
   template< class Plain, class T >
   static Suspend suspendUnlessExactly( const T& object )
   {
      return Suspend( depth > 0 && typeid( object ) != typeid( Plain ) );
   }

private:
   // Binds program 0 and vertex array 0 when a Scope holds any; the next bind is issued again.
   static void release();
   // Releases and stops holding; returns the depth to resume with.
   static int suspend();
   static void resume( int scopeDepth );

   // Number of open Scopes holding bindings; 0 while suspended.
   static int depth;
   // Vertex array bound through the tracker inside the current Scope; 0 when
   // none is held (the GL binding is then 0 as well).
   static GLuint heldVertexArray;
   // A program may be held: release() must make program 0 current.
   static bool programHeld;
};

} // namespace Nyra
