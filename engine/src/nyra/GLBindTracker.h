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
// A held binding must never reach code that does not go through the tracker:
// such code may bind its own program or vertex array directly, or change the
// held vertex array by binding an index buffer. The drawing loop therefore
// calls release() before any such code runs (an object of a derived class, a
// child, a joint, a bounding box), and the outermost Scope releases at its end.
// release() binds program 0 and vertex array 0 and forgets the record, so the
// next mesh binds again whatever was done in between.
//
//    GLBindTracker::Scope pass;
//    for( WO* wo : list ) { GLBindTracker::releaseUnlessExactly< WO >( *wo ); wo->render( cam ); }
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

   GLBindTracker() = delete;

   /// True inside a Scope on a 3.2-or-newer context.
   static bool isHolding() { return depth > 0; }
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
   /// Binds program 0 and vertex array 0 when a Scope holds any; the next bind is issued again.
   static void release();
   /// release() unless `object` is exactly a `Plain`: a derived class may draw with code of its own.
   template< class Plain, class T >
   static void releaseUnlessExactly( const T& object )
   {
      if( depth > 0 && typeid( object ) != typeid( Plain ) )
         release();
   }

private:
   static int depth;
   // Vertex array bound through the tracker inside the current Scope; 0 when
   // none is held (the GL binding is then 0 as well).
   static GLuint heldVertexArray;
   // A program may be held: release() must make program 0 current.
   static bool programHeld;
};

} // namespace Nyra
