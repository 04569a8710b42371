/*
 * Keeps, in static state, the count of open Scopes plus the vertex array and program held bound
 * inside them. bindVertexArray, unbindVertexArray and unbindProgram skip redundant GL calls only
 * while depth is above 0. release clears what is held, suspend saves depth and sets it to 0, and
 * resume restores it with nothing recorded.
 */
#include "GLBindTracker.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraGLTypes.h"

namespace Nyra
{

int GLBindTracker::depth = 0;
GLuint GLBindTracker::heldVertexArray = 0;
bool GLBindTracker::programHeld = false;

GLBindTracker::Scope::Scope()
{
   // Such a Scope stays inactive, so its destructor changes nothing.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() || !nyraHasCurrentGLContext() )
      return;
   active = true;
   // Only the outermost Scope clears the record.
   if( depth++ == 0 )
   {
      // Whatever was bound before the scope is not known to the tracker.
      heldVertexArray = 0;
      programHeld = false;
   }
}

GLBindTracker::Scope::~Scope()
{
   if( !active )
      return;
   // Only the outermost Scope releases, before depth drops to 0.
   if( depth == 1 )
      release();
   --depth;
}

void GLBindTracker::bindVertexArray( GLuint vao )
{
   if( depth > 0 )
   {
      // Binding 0 is always issued.
      if( vao != 0 && vao == heldVertexArray )
         return;
      heldVertexArray = vao;
   }
   glBindVertexArray( vao );
}

void GLBindTracker::unbindVertexArray()
{
   if( depth > 0 )
      return;
   glBindVertexArray( 0 );
}

void GLBindTracker::unbindHeldVertexArray()
{
   if( heldVertexArray == 0 )
      return;
   glBindVertexArray( 0 );
   heldVertexArray = 0;
}

void GLBindTracker::unbindProgram()
{
   if( depth > 0 )
   {
      programHeld = true;
      return;
   }
   ManagerShader::bindShader( 0 );
}

void GLBindTracker::release()
{
   // Outside a Scope nothing is held, so suspend then returns 0 and Suspend skips resume.
   if( depth == 0 )
      return;
   unbindHeldVertexArray();
   if( programHeld )
   {
      ManagerShader::bindShader( 0 );
      programHeld = false;
   }
}

int GLBindTracker::suspend()
{
   release();
   const int scopeDepth = depth;
   depth = 0;
   return scopeDepth;
}

void GLBindTracker::resume( int scopeDepth )
{
   // Whatever the suspended code bound went past the tracker.
   depth = scopeDepth;
   heldVertexArray = 0;
   programHeld = false;
}

} // namespace Nyra
