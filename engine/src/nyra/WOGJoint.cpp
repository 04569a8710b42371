/*
 * Keeps a child world object posed relative to its parent through a joint point and a joint frame.
 * Every constructor runs setUp(), which checks that the child has a parent, stores the parent and
 * child, normalises the frame vectors and builds jointTransform from them. The constructors differ
 * only in how they find the two offsets. updateJoint() then recomputes the child's display matrix
 * and position from the parent's current display matrix and position. The turns and slides change
 * jointTransform or the joint-point offset between updates, and the queries map the stored offsets
 * into world space through the parent's display matrix.
 */
#include "WOGJoint.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "IndexedGeometryAxes.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "Model.h"
#include "NyraUtil_console.h"
#include "WO.h"

// Index
//   Construction
//   Update, turns and slides
//   Queries
//   Drawing

namespace Nyra
{

// ---- Construction ----------------------------------------------------------------------

WOGJoint::WOGJoint( WO* childWithSetParent )
{
   simpleConstructor( childWithSetParent, Vector( 0, 0, 1 ), Vector( 1, 0, 0 ) );
}

WOGJoint::WOGJoint( WO* childWithSetParent, const Vector& jointNormal, const Vector& jointLookDir )
{
   simpleConstructor( childWithSetParent, jointNormal, jointLookDir );
}

WOGJoint::WOGJoint( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace )
{
   complexConstructor( childWithSetParent, vecParentToJointInParentObjSpace, Vector( 0, 0, 1 ), Vector( 1, 0, 0 ) );
}

WOGJoint::WOGJoint( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace,
                    const Vector& jointNormal, const Vector& jointLookDir )
{
   complexConstructor( childWithSetParent, vecParentToJointInParentObjSpace, jointNormal, jointLookDir );
}

WOGJoint::WOGJoint( const Vector& vecParentToJointInParentObjSpace, WO* childWithSetParent,
                    const Vector& vecJointToChildInParentObjectSpace, const Vector& jointNormal,
                    const Vector& jointLookDir )
{
   // Both offsets are taken as given and nothing is derived from the child's current place, so the
   // child takes the pose they define at its first update.
   setUp( childWithSetParent, jointNormal, jointLookDir );
   parentToJointInParentObjSpace = vecParentToJointInParentObjSpace;
   jointToChildInParentObjSpace = vecJointToChildInParentObjectSpace;
}

WOGJoint::~WOGJoint()
{
   // The destructor only clears the pointers; it deletes neither the parent nor the child.
   child = nullptr;
   parent = nullptr;
}

void WOGJoint::verifyInput( WO* childWithSetParent, const Vector& normal, const Vector& lookDir )
{
   if( childWithSetParent->getParentWorldObject() == nullptr )
   {
      std::cout << "MUST SET A WO PARENT BEFORE CREATING A JOINT! EXITING\n" << std::flush;
      std::abort();
   }
   // The dot product is computed in double. For unit-length axes, a magnitude of 0.001 is about
   // 0.06 degrees from perpendicular. The inputs are not normalised before this test, so longer
   // vectors give a larger value for the same angle.
   const double d = static_cast< double >( normal.x ) * lookDir.x + static_cast< double >( normal.y ) * lookDir.y +
                    static_cast< double >( normal.z ) * lookDir.z;
   if( std::fabs( d ) >= 0.001 )
   {
      std::cout << "WARNING!!! User created a WOGJoint such that the normal vector \n   and lookDir vector"
                << "are NOT PERPENDICULAR (orthogonal)!\n   Joint Rotations will probably behave unexpectedly unless\n"
                << "   the user knows what he is doing and wants this behavior.\nPress a key to continue loading\n"
                << std::endl
                << "\n";
      nyraPauseForKeystrokeIfInteractive( "" );
   }
}

void WOGJoint::setUp( WO* childWithSetParent, const Vector& normal, const Vector& lookDir )
{
   verifyInput( childWithSetParent, normal, lookDir );
   parent = childWithSetParent->getParentWorldObject();
   child = childWithSetParent;
   // Only normalised vectors go into the frame; they are not made perpendicular, so a
   // non-perpendicular pair carries its angle into jointTransform.
   initialJointNormal = normal.normalizeMe();
   initialJointLookDir = lookDir.normalizeMe();
   initJointTransform();
}

void WOGJoint::initJointTransform()
{
   jointTransform.setMeToIdentity();
   jointTransform.setX( initialJointLookDir );
   jointTransform.setZ( initialJointNormal );
   // Y is normal cross look, so the default normal (0, 0, 1) and look (1, 0, 0) give Y = (0, 1,
   // 0), and the default frame is the identity.
   jointTransform.setY( initialJointNormal.crossProduct( initialJointLookDir ) );
}

void WOGJoint::simpleConstructor( WO* childWithSetParent, const Vector& normal, const Vector& lookDir )
{
   setUp( childWithSetParent, normal, lookDir );
   // The child's current world offset from the parent is mapped back through the inverse of the
   // parent's display matrix, with the joint at the parent's origin. When the frame is the
   // identity, as with the defaults, the first updateJoint() therefore leaves the child where it
   // was.
   jointToChildInParentObjSpace =
      parent->getModel()->transformVecThroughInverseOfCurrentDisplayMatrix( child->getPosition() - parent->getPosition() );
   parentToJointInParentObjSpace = Vector( 0, 0, 0 );
}

void WOGJoint::complexConstructor( WO* childWithSetParent, const Vector& vecParentToJointInParentObjSpace,
                                   const Vector& normal, const Vector& lookDir )
{
   setUp( childWithSetParent, normal, lookDir );
   parentToJointInParentObjSpace = vecParentToJointInParentObjSpace;
   const Mat4 p = parent->getPose();
   // This is the joint point in world space: the parent's position plus the joint offset turned by
   // the parent's pose.
   const Vector jointPoint = p.getPosition() + p * parentToJointInParentObjSpace;
   // The transposed upper 3x3 is the inverse of a pure rotation, so this maps the world vector
   // from the joint point to the child into the parent's frame.
   jointToChildInParentObjSpace = p.transposeUpperLeft3x3() * ( child->getPosition() - jointPoint );
}

// ---- Update, turns and slides ----------------------------------------------------------

void WOGJoint::updateJoint()
{
   // getJointPosition() + getVecFromJointToChildWorldSpace(), reading the parent once.
   const Mat4& parentDisplay = parent->getModel()->getDisplayMatrix();
   // The child's orientation is the joint frame applied first, then the parent's display matrix.
   const Mat4 m = parentDisplay * jointTransform;
   const Vector v = parentDisplay * ( jointTransform * jointToChildInParentObjSpace );
   const Vector p = parent->getPosition() + parentDisplay * parentToJointInParentObjSpace;
   child->getModel()->setDisplayMatrix( m );
   child->setPosition( p + v );
}

void WOGJoint::resetJoint()
{
   initJointTransform();
}

void WOGJoint::rotate_relZ( float delta_relZ_rad )
{
   // Each turn is about the frame's own current axis, so turns compose in the joint's frame and
   // their order matters: turning about Z then Y ends differently from Y then Z.
   jointTransform = jointTransform.rotate( jointTransform.getZ().normalizeMe(), delta_relZ_rad );
}

void WOGJoint::rotate_relY( float delta_relY_rad )
{
   jointTransform = jointTransform.rotate( jointTransform.getY().normalizeMe(), delta_relY_rad );
}

void WOGJoint::rotate_relX( float delta_relX_rad )
{
   jointTransform = jointTransform.rotate( jointTransform.getX().normalizeMe(), delta_relX_rad );
}

void WOGJoint::moveAlongRelX( float deltaXAlongJointLookDir )
{
   // A slide moves only the joint point; the child offset stays fixed in the joint frame, so the
   // child moves by the same world step at the next update.
   parentToJointInParentObjSpace += jointTransform.getX() * deltaXAlongJointLookDir;
}

void WOGJoint::moveAlongRelY( float deltaYAlongJointRelY )
{
   parentToJointInParentObjSpace += jointTransform.getY() * deltaYAlongJointRelY;
}

void WOGJoint::moveAlongRelZ( float deltaZAlongJointNormalDir )
{
   parentToJointInParentObjSpace += jointTransform.getZ() * deltaZAlongJointNormalDir;
}

// ---- Queries ---------------------------------------------------------------------------

Vector WOGJoint::getJointPosition() const
{
   // The world joint point is the parent's position plus the parent-frame offset mapped through
   // the parent's current display matrix.
   return parent->getPosition() + getVecFromParentToJointWorldSpace();
}

Vector WOGJoint::getVecFromParentToJointWorldSpace() const
{
   return parent->getModel()->transformVecThroughCurrentDisplayMatrix( parentToJointInParentObjSpace );
}

Vector WOGJoint::getVecFromJointToChildWorldSpace() const
{
   // The offset is turned by the joint frame first and by the parent's display matrix second, the
   // same order updateJoint() uses.
   return parent->getModel()->transformVecThroughCurrentDisplayMatrix( jointTransform * jointToChildInParentObjSpace );
}

Vector WOGJoint::getJointLookDirWorldSpace() const
{
   return parent->getModel()->transformVecThroughCurrentDisplayMatrix( jointTransform.getX() );
}

Vector WOGJoint::getJointNormalDirWorldSpace() const
{
   return parent->getModel()->transformVecThroughCurrentDisplayMatrix( jointTransform.getZ() );
}

Vector WOGJoint::transformFromWorldSpaceToParentObjSpace( const Vector& v ) const
{
   return parent->getModel()->transformVecThroughInverseOfCurrentDisplayMatrix( v );
}

// ---- Drawing ---------------------------------------------------------------------------

void WOGJoint::render( const Camera& cam )
{
   // The axes geometry is made only on the first draw and freed with the joint through the
   // unique_ptr.
   if( !axes )
      axes.reset( IndexedGeometryAxes::New( 10 ) );
   const Vector p = getJointPosition();
   const Mat4& parentDisplay = parent->getModel()->getDisplayMatrix();
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // The model matrix holds the parent's orientation with the joint frame; setPosition puts the
      // joint point into its translation.
      Mat4 model = parentDisplay * jointTransform;
      model.setPosition( p );
      const Mat4 mvp = ( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() ) * model;
      GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
      // Without the default lines shader nothing is drawn on this path.
      if( shader == nullptr )
         return;
      shader->bind( mvp );
      axes->render();
      shader->unbind();
      return;
   }
   // On the fixed-function path, lighting and texturing are turned off for the axes and turned on
   // again afterwards, whatever their earlier state.
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   glPushMatrix();
   // Translating first, then applying the parent's orientation and then the joint frame gives the
   // same model matrix as the 3.2 path; the push and pop keep the caller's matrix.
   glTranslatef( p.x, p.y, p.z );
   glMultMatrixf( parentDisplay.getPtr() );
   glMultMatrixf( jointTransform.getPtr() );
   axes->render();
   glPopMatrix();
   glEnable( GL_LIGHTING );
   glEnable( GL_TEXTURE_2D );
}

} // namespace Nyra
