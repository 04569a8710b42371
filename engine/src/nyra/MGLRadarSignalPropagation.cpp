/*
 * Keeps one owned IndexedGeometrySphere of radius 5, rebuilt from numSlices and numStacks on every
 * count change, and draws it in the primitive chosen by renderMode. render applies the position
 * and the display matrix on the modelview stack. It also sets the primitive type on each draw, so
 * a mode change needs no rebuild.
 */
#include "MGLRadarSignalPropagation.h"
#include <iostream>
#include "IndexedGeometrySphere.h"
#include "ManagerOpenGLState.h"

namespace Nyra
{

MGLRadarSignalPropagation::MGLRadarSignalPropagation( WO* parentWO ) : MGL( parentWO )
{
   rebuildSphere();
   setBoundingBox( Vector( 10, 10, 10 ) );
}

MGLRadarSignalPropagation::~MGLRadarSignalPropagation()
{
   delete sphere;
}

void MGLRadarSignalPropagation::rebuildSphere()
{
   // Deleting and nulling first means counts that make no sphere leave null, which render checks.
   delete sphere;
   sphere = nullptr;
   // Fewer than 2 slices or stacks make no sphere (the geometry refuses them with a message).
   if( numSlices >= 2 && numStacks >= 2 )
      sphere = IndexedGeometrySphere::New( 5, numSlices, numStacks, true, false );
}

GLenum MGLRadarSignalPropagation::getPrimitive() const
{
   return renderMode == 1 ? GL_LINE_LOOP : renderMode == 2 ? GL_POINTS : GL_TRIANGLES;
}

void MGLRadarSignalPropagation::toggleRenderMode()
{
   // The mode cycles 0, 1, 2 and back to 0.
   renderMode = ( renderMode + 1 ) % 3;
}

void MGLRadarSignalPropagation::incNumSlices()
{
   ++numSlices;
   rebuildSphere();
}

void MGLRadarSignalPropagation::incNumStacks()
{
   ++numStacks;
   rebuildSphere();
}

void MGLRadarSignalPropagation::decNumSlices()
{
   if( numSlices > 0 )
      --numSlices;
   // The count stops at 0, and the sphere is rebuilt even then; below 2 it stays null.
   rebuildSphere();
}

void MGLRadarSignalPropagation::decNumStacks()
{
   if( numStacks > 0 )
      --numStacks;
   rebuildSphere();
}

void MGLRadarSignalPropagation::render( const Camera& )
{
   if( sphere == nullptr || !ManagerOpenGLState::isGLContextProfileCompatibility() )
      return;
   glColor4f( 0, 0, 1, 0.5f );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );
   // Set on every draw so that toggleRenderMode takes effect at the next frame.
   sphere->setGLPrimType( getPrimitive() );
   sphere->render();
   glPopMatrix();
}

} // namespace Nyra
