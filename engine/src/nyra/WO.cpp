/*
 * Implements the world object. A process-wide counter gives each new object the next id, and the
 * object then owns one model, an ordered list of children and an optional joint to its parent.
 * Pose, rotation and drawing calls forward to the model. Moves, visibility, updates, hit tests and
 * reports walk the child tree depth first in list order. Selection drawing uses a colour made from
 * each object's id, and a click notice climbs the parent chain. Destroyed notices run first in the
 * destructor, which lets WOWatch null its pointer before the object's parts are deleted.
 */
#include "WO.h"

#include <SDL.h>
#include <cfloat>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <fmt/core.h>

#include "GLBindTracker.h"
#include "MGLNullModel.h"
#include "ManagerOpenGLState.h"
#include "Model.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include "WOGJoint.h"

// Index
//   Text form of RENDER_ORDER_TYPE
//   Creation and destruction
//   Model and pose
//   Input and selection
//   Drawing and frustum
//   Joints
//   Queries and walks

namespace Nyra
{

namespace
{
// Process-wide; objects are made on the main thread only.
unsigned int woIdCounter = 0;
} // namespace

// ---- Text form of RENDER_ORDER_TYPE --------------------------------------------------------

std::ostream& operator<<( std::ostream& os, const RENDER_ORDER_TYPE& type )
{
   // The switch has no default, so any value outside the six named buckets falls through to the
   // error text below.
   switch( type )
   {
   case roLIGHT:
      return os << "RENDER_ORDER_TYPE::roLIGHT";
   case roOPAQUE:
      return os << "RENDER_ORDER_TYPE::roOPAQUE";
   case roBLEND_FUNC_GL_ONE:
      return os << "RENDER_ORDER_TYPE::roBLEND_FUNC_GL_ONE";
   case roTRANSPARENT:
      return os << "RENDER_ORDER_TYPE::roTRANSPARENT";
   case roOVERLAY:
      return os << "RENDER_ORDER_TYPE::roOVERLAY";
   case roOVERLAY_2:
      return os << "RENDER_ORDER_TYPE::roOVERLAY_2";
   }
   return os << "RENDER_ORDER_TYPE::  ERROR type not found for " << static_cast< char >( type ) << ", "
             << NYRA_FILE_LINE_STR << "\n";
}

// ---- Creation and destruction ----------------------------------------------------------

WO* WO::New()
{
   // onCreate is called only after construction, because a virtual call from the constructor would
   // not reach an override; WOADSBCom::New follows the same pattern.
   WO* wo = new WO();
   wo->onCreate();
   return wo;
}

WO* WO::New( const std::string& modelFileName, Vector scale, MESH_SHADING_TYPE shadingType )
{
   WO* wo = new WO();
   wo->onCreate( modelFileName, scale, shadingType );
   return wo;
}

WO::WO()
{
   woUsingThisInterface = this;
   IFacesUsedBitField = 0;
   children.setParentWO( this );
   setLabel( "" );
   // Pre-increment, so the first object gets id 1 and 0 stays free to mean "no parent" in
   // toString.
   id = ++woIdCounter;
}

WO::~WO()
{
   // Notices run before anything is deleted, so a callback still finds the model and children in
   // place; this is where WOWatch nulls its pointer.
   destroyedNotices.runAll( this );
   delete model;
   model = nullptr;
   parentWorldObject = nullptr;
   // Children are owned. Each is deleted in list order and in turn runs its own notices and
   // deletes its own subtree.
   for( WO* child : children )
      delete child;
   children.clear();
   delete joint;
   joint = nullptr;
}

unsigned int WO::addDestroyedNotice( std::function< void( WO* ) > notice )
{
   return destroyedNotices.add( std::move( notice ) );
}

void WO::removeDestroyedNotice( unsigned int key )
{
   destroyedNotices.remove( key );
}

void WOWatch::reset( WO* wo, std::function< void( WO* ) > onDestroyed )
{
   // Detaching from the old object first keeps that object's notice from writing into this watch
   // once the watch has moved on.
   if( target )
      target->removeDestroyedNotice( key );
   target = wo;
   key = 0;
   onGone = std::move( onDestroyed );
   // The lambda captures this watch's address, which is why a watch can be neither copied nor
   // moved.
   if( wo )
      key = wo->addDestroyedNotice( [this]( WO* gone ) {
         // Target and key are cleared before the callback runs. The callback therefore sees get()
         // return null, and the watch's destructor does not try to remove a notice that has
         // already run.
         target = nullptr;
         key = 0;
         // Moving the callback out into f makes it run at most once. It also lets the callback
         // call reset() on this watch, replacing onGone, without destroying the function that is
         // running.
         if( auto f = std::move( onGone ) )
            f( gone );
      } );
}

void WO::onCreate()
{
   // Even an object with nothing to draw gets a model, because every pose and drawing call below
   // forwards to model without a null check.
   model = MGLNullModel::New( this );
}

void WO::onCreate( const std::string& modelFileName, Vector scale, MESH_SHADING_TYPE shadingType )
{
   model = Model::New( this, modelFileName, scale, shadingType );
   // A failed load prints the arguments, waits for a key when interactive, and ends the process
   // with exit code -1.
   if( model == nullptr )
   {
      std::ostringstream s;
      s << shadingType;
      std::cout << "WO::onCreate( '" << modelFileName << "', " << scale.toString() << ", " << s.str() << " )\n"
                << "Failed to load...\n";
      nyraPauseForKeystrokeIfInteractive( "Press ENTER to exit...\n" );
      std::exit( -1 );
   }
}

void WO::upon_async_model_loaded( task_to_run_upon_Async_Model_loading_completed&& task )
{
   // Aborting instead of returning means a queued task is never silently dropped.
   if( model == nullptr )
   {
      std::cout << NYRA_FILE_LINE_STR
                << ": ERROR: this->model is nullptr. Cannot enqueue a task! Let's crash here while you fix it...\n"
                << std::flush;
      std::abort();
   }
   model->upon_async_model_loaded( std::move( task ) );
}

void WO::setLabel( const std::string& inLabel )
{
   label = inLabel;
}

std::string WO::getClassName( const std::source_location& loc ) const
{
   return toString_ClassType( loc );
}

// ---- Model and pose --------------------------------------------------------------------

Model* WO::getModel()
{
   return model;
}

const Model* WO::getModel() const
{
   return model;
}

void WO::setModel( Model* newModel, bool deleteExistingModel )
{
   // The parent check comes before the equality check, so passing the current model is checked
   // too.
   if( newModel->getParentWO() != this )
   {
      std::cout << "ERROR: WO::setModel(). In passed model must\n"
                << "   have been created using this WO as the parentWO\n"
                << "   constructor parameter.\n";
      nyraPauseForKeystrokeIfInteractive( "   Press ENTER to exit.\n" );
      std::exit( -1 );
   }
   // Returning before the delete keeps setModel( model ) from deleting the model it would then
   // hold.
   if( newModel == model )
      return;
   // With deleteExistingModel false, the old model is no longer owned here; the caller must keep
   // or delete it.
   if( deleteExistingModel )
      delete model;
   model = newModel;
}

void WO::getDisplayMatrix( float* outParamDispMat4x4 ) const
{
   model->getDisplayMatrix( outParamDispMat4x4 );
}

const Mat4& WO::getDisplayMatrix() const
{
   return model->getDisplayMatrix();
}

Mat4& WO::getDisplayMatrix()
{
   return model->getDisplayMatrix();
}

void WO::setDisplayMatrix( const Mat4& dcm )
{
   model->setDisplayMatrix( dcm );
}

const Mat4 WO::getPose() const
{
   return model->getPose();
}

void WO::setPose( const Mat4& orientation_w_position )
{
   model->setPose( orientation_w_position );
}

Vector WO::getPosition() const
{
   return model->getPosition();
}

void WO::setPosition( const Vector& newXYZ )
{
   if( !children.empty() )
   {
      // The offset is taken before this object moves. At (1,2,3) moving to (4,2,3), d = (3,0,0),
      // and each child's moveRelative passes that same shift down to its own children.
      const Vector d = newXYZ - getPosition();
      for( WO* child : children )
         if( child )
            child->moveRelative( d );
   }
   model->setPosition( newXYZ );
}

void WO::setPosition( float x, float y, float z )
{
   setPosition( Vector( x, y, z ) );
}

void WO::setPositionIgnoringAllChildren( const Vector& newXYZ )
{
   // The children stay where they are, so their offsets to this object change.
   model->setPosition( newXYZ );
}

void WO::moveRelative( const Vector& dXdYdZ )
{
   // The whole subtree shifts by the same vector, so every relative offset is kept.
   model->moveRelative( dXdYdZ );
   for( WO* child : children )
      if( child )
         child->moveRelative( dXdYdZ );
}

void WO::moveRelativeIgnoringAllChildren( const Vector& dXdYdZ )
{
   model->moveRelative( dXdYdZ );
}

Vector WO::getLookDirection() const
{
   return model->getLookDirection();
}

Vector WO::getNormalDirection() const
{
   return model->getNormalDirection();
}

void WO::rotateToIdentity()
{
   model->rotateToIdentity();
}

void WO::rotateAboutRelX( float deltaRadianAngle )
{
   model->rotateAboutRelX( deltaRadianAngle );
}

void WO::rotateAboutRelY( float deltaRadianAngle )
{
   model->rotateAboutRelY( deltaRadianAngle );
}

void WO::rotateAboutRelZ( float deltaRadianAngle )
{
   model->rotateAboutRelZ( deltaRadianAngle );
}

void WO::rotateAboutGlobalX( float deltaRadianAngle )
{
   model->rotateAboutGlobalX( deltaRadianAngle );
}

void WO::rotateAboutGlobalY( float deltaRadianAngle )
{
   model->rotateAboutGlobalY( deltaRadianAngle );
}

void WO::rotateAboutGlobalZ( float deltaRadianAngle )
{
   model->rotateAboutGlobalZ( deltaRadianAngle );
}

// ---- Input and selection ---------------------------------------------------------------

void WO::onKeyDown( const SDL_KeyboardEvent& key )
{
   // Only the low byte of the key code is printed, as a character.
   std::cout << "WO::onKeyDown() '" << static_cast< char >( key.keysym.sym & 0xFF ) << "' woID " << id << " - '"
             << label << "'\n";
}

void WO::onKeyUp( const SDL_KeyboardEvent& key )
{
   std::cout << "WO::onKeyUp() '" << static_cast< char >( key.keysym.sym & 0xFF ) << "' woID " << id << " - '"
             << label << "'\n";
}

// Empty in the base: the event is ignored unless a subclass overrides the handler.
void WO::onMouseDown( const SDL_MouseButtonEvent& )
{
}

void WO::onMouseUp( const SDL_MouseButtonEvent& )
{
}

void WO::onMouseWheelScroll( const SDL_MouseWheelEvent& )
{
}

void WO::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void WO::onMouseDownSelection( const SDL_MouseButtonEvent& mouse )
{
   // A root object with no parent drops the notice.
   if( parentWorldObject )
      parentWorldObject->onMouseDownChildWasSelected( mouse, this );
}

void WO::onMouseDownChildWasSelected( const SDL_MouseButtonEvent& mouse, WO* selectedChild )
{
   // selectedChild stays the object first picked, however many levels the notice climbs; it stops
   // at the root.
   if( parentWorldObject )
      parentWorldObject->onMouseDownChildWasSelected( mouse, selectedChild );
}

void WO::convertIDtoUniqueColor( GLubyte& red, GLubyte& green, GLubyte& blue ) const
{
   // Example: id 70000 (0x011170) gives red 1, green 17, blue 112. Bits above 23 are dropped, so
   // only the low 24 bits reach the colour.
   red = static_cast< GLubyte >( ( id >> 16 ) & 0xFF );
   green = static_cast< GLubyte >( ( id >> 8 ) & 0xFF );
   blue = static_cast< GLubyte >( id & 0xFF );
}

// ---- Drawing and frustum ---------------------------------------------------------------

void WO::render( const Camera& cam )
{
   // isVisible gates only this object's model. The joint and the children are still visited, each
   // under its own flag.
   if( isVisible )
   {
      if( ManagerOpenGLState::renderAsSelectionEnabled )
         renderSelection( cam );
      else
      {
         // The guard lives until the end of this block, so it covers just the model's draw call.
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< Model >( *model );
         model->render( cam );
      }
   }
   // The joint follows its own isVisible flag, even when this object is hidden.
   if( joint && joint->isVisible )
   {
      const GLBindTracker::Suspend foreign;
      joint->render( cam );
   }
   for( WO* child : children )
      if( child )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< WO >( *child );
         child->render( cam );
      }
}

void WO::renderSelection( const Camera& cam )
{
   GLubyte red = 0, green = 0, blue = 0;
   convertIDtoUniqueColor( red, green, blue );
   // These fixed-function enables are switched off only on older contexts, so shading, textures,
   // fog and blending cannot alter the id colour.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      glDisable( GL_LIGHTING );
      glDisable( GL_TEXTURE_2D );
      glDisable( GL_FOG );
      glDisable( GL_BLEND );
   }
   if( isVisible )
   {
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< Model >( *model );
      model->renderSelection( cam, red, green, blue );
   }
   // Each child draws in the colour of its own id, so a pick names the exact child rather than its
   // parent.
   for( WO* child : children )
      if( child )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< WO >( *child );
         child->renderSelection( cam );
      }
}

bool WO::isInViewingFrustum( const NyraGeometryFrustum& viewportFrustum )
{
   // With culling off the answer is true at once, without asking the model or the children.
   if( !useFrustumCulling )
      return true;
   // A hidden object can still count as in view through a visible descendant. The loop stops at
   // the first child in view.
   bool inView = isVisible && model->isInViewingFrustum( viewportFrustum );
   for( size_t i = 0; !inView && i < children.size(); ++i )
      inView = children[i] && children[i]->isInViewingFrustum( viewportFrustum );
   return inView;
}

// ---- Joints ----------------------------------------------------------------------------

void WO::resetJoints()
{
   if( joint )
      joint->resetJoint();
   for( WO* child : children )
      if( child )
         child->resetJoints();
}

void WO::lockWRTparent( WOGJoint* newJoint )
{
   if( parentWorldObject == nullptr )
   {
      std::cout << "NO PARENT IS SET YET, CANNOT LOCK WRT PARENT!\n" << std::flush;
      std::abort();
   }
   IsLockedWRTparent = true;
   // A joint held from an earlier lock is replaced, not leaked.
   if( joint != newJoint )
      delete joint;
   // A null argument makes a default joint built from this object alone. Otherwise the given joint
   // is now owned here and is deleted by unLockWRTparent, a later lock or the destructor.
   joint = newJoint ? newJoint : new WOGJoint( this );
}

void WO::lockWRTparent_using_current_relative_pose()
{
   if( parentWorldObject == nullptr )
   {
      std::cout << "NO PARENT IS SET YET, CANNOT LOCK WRT PARENT!\n" << std::flush;
      std::abort();
   }
   const Mat4 p = parentWorldObject->getPose();
   const Mat4 c = getPose();
   // pT is the transpose of the parent's 3x3 rotation, which inverts a pure rotation and maps
   // world vectors into the parent's frame.
   const Mat4 pT = p.transposeUpperLeft3x3().getUpperLeft3x3AsMat4();
   // Example: a parent at (10,0,0) with identity orientation and a child at (12,0,0) give
   // vec_p_2_c_ps = (2,0,0).
   const Vector vec_p_2_c_ps = pT * ( c.getPosition() - p.getPosition() );
   // The child's orientation relative to the parent; its Z and X axes go to the joint.
   const Mat4 dcm_p_2_c_ps = pT * c.getUpperLeft3x3AsMat4();
   lockWRTparent( new WOGJoint( vec_p_2_c_ps, this, Vector( 0, 0, 0 ), dcm_p_2_c_ps.getZ(), dcm_p_2_c_ps.getX() ) );
}

void WO::unLockWRTparent()
{
   // Without a parent nothing happens, even when the lock flag is set.
   if( parentWorldObject && isLockedWRTparent() )
   {
      IsLockedWRTparent = false;
      delete joint;
      joint = nullptr;
   }
}

bool WO::isLockedWRTparent()
{
   return IsLockedWRTparent;
}

void WO::rotateAboutJoint_relZ( float delta_relZ_rad )
{
   // Outside a lock these calls do nothing.
   if( IsLockedWRTparent && joint )
      joint->rotate_relZ( delta_relZ_rad );
}

void WO::rotateAboutJoint_relY( float delta_relY_rad )
{
   if( IsLockedWRTparent && joint )
      joint->rotate_relY( delta_relY_rad );
}

void WO::rotateAboutJoint_relX( float delta_relX_rad )
{
   if( IsLockedWRTparent && joint )
      joint->rotate_relX( delta_relX_rad );
}

WOGJoint* WO::getJoint()
{
   return joint;
}

// ---- Queries and walks -----------------------------------------------------------------

NyraGeometricTerm WO::getNearestPointWhereLineIntersectsMe( const Vector& rayTail, const Vector& rayHead,
                                                            Vector& output, bool lineSegment,
                                                            bool useOctreeSearchIfAvailable, Vector* statistics,
                                                            NyraGeometryRayVsFace* hitFace )
{
   // FLT_MAX makes the first hit the nearest so far.
   float maxDistance = FLT_MAX;
   bool found = false;
   Vector nearest( 0, 0, 0 );
   NyraGeometryRayVsFace nearestHitFace;

   if( isVisible )
   {
      // The ray is brought into the model's own frame: subtract the position, then undo the
      // display matrix.
      const Vector pos = model->getPosition();
      const Vector tail = model->transformVecThroughInverseOfCurrentDisplayMatrix( rayTail - pos );
      const Vector head = model->transformVecThroughInverseOfCurrentDisplayMatrix( rayHead - pos );
      Vector hit;
      // The model writes straight into the caller's statistics and hitFace.
      if( model->getNearestPointWhereLineIntersectsMe( tail, head, hit, lineSegment, useOctreeSearchIfAvailable,
                                                       statistics, hitFace ) == geoSUCCESS )
      {
         found = true;
         const float dist = ( hit - tail ).magnitude();
         if( dist < maxDistance )
         {
            maxDistance = dist;
            if( hitFace )
               nearestHitFace = *hitFace;
            // The stored point is turned back into world coordinates, the form the children's
            // results arrive in.
            nearest = model->transformVecThroughCurrentDisplayMatrixAndThenAddCurrentPosition( hit );
         }
      }
   }

   for( WO* child : children )
   {
      if( child == nullptr )
         continue;
      Vector childOutput;
      // Each child works on copies, so a child that misses or lies farther cannot overwrite the
      // caller's statistics or face. Only the nearest child's copies are written back.
      Vector childStatistics = statistics ? *statistics : Vector( 0, 0, 0 );
      NyraGeometryRayVsFace childFace = hitFace ? *hitFace : NyraGeometryRayVsFace();
      if( child->getNearestPointWhereLineIntersectsMe( rayTail, rayHead, childOutput, lineSegment,
                                                       useOctreeSearchIfAvailable, &childStatistics,
                                                       &childFace ) != geoSUCCESS )
         continue;
      found = true;
      const float dist = ( childOutput - rayTail ).magnitude();
      if( dist < maxDistance )
      {
         maxDistance = dist;
         nearest = childOutput;
         nearestHitFace = childFace;
         if( statistics )
            *statistics = childStatistics;
      }
   }

   // Neither the model nor any child was hit; output is left as it was.
   if( !found )
      return geoERROR;
   output = nearest;
   if( hitFace )
      *hitFace = nearestHitFace;
   return geoSUCCESS;
}

void WO::onPhysicsEngineTick()
{
   // The base only passes the tick down the tree.
   for( WO* child : children )
      if( child )
         child->onPhysicsEngineTick();
}

void WO::onSimulationCompletelyInitialized()
{
}

void WO::onUpdateWO()
{
   // The joint re-poses this object before the children update, so each child is updated after its
   // parent's pose has changed in this pass.
   if( parentWorldObject && IsLockedWRTparent && joint )
      joint->updateJoint();
   for( WO* child : children )
      if( child )
         child->onUpdateWO();
}

void WO::inspectForNullModel()
{
   // The null model is only reported; it stays null and the walk continues.
   if( model == nullptr )
   {
      std::cout << "Model is nullptr! This does not comform with Nyra best standards and practices!\n";
      nyraPauseForKeystrokeIfInteractive( "Press ENTER to continue.\n" );
   }
   for( WO* child : children )
      if( child )
         child->inspectForNullModel();
}

std::string WO::toString( unsigned int hierarchyDepth ) const
{
   // Depth 2 gives a six-space pad. The pad is also repeated between the fields of the parent
   // line.
   const std::string pad( 3 * hierarchyDepth, ' ' );
   std::ostringstream s;
   s << pad << "|----------\n";
   s << pad << "|woID: " << id << "   Label: '" << label << "'" << "   addr: '" << static_cast< const void* >( this )
     << "'\n";
   // The parent id reads 0 when there is no parent, since real ids start at 1.
   s << pad << "|parentWO addr:" << static_cast< const void* >( parentWorldObject ) << pad
     << "   parentWOID: " << ( parentWorldObject ? parentWorldObject->getID() : 0u ) << pad << "   parentLabel: '"
     << ( parentWorldObject ? parentWorldObject->getLabel() : std::string() ) << "'\n";
   s << pad << "|Class Type: '" << "WO base (ptr addr " << fmt::format( "{:}", static_cast< const void* >( this ) )
     << ") " << "'   Num children: " << children.size() << "\n";
   s << pad << "|----------\n";
   return s.str();
}

std::string WO::toStringRec( unsigned int hierarchyDepth ) const
{
   std::string s = toString( hierarchyDepth );
   for( const WO* child : children )
      if( child )
         s += child->toStringRec( hierarchyDepth + 1 );
   return s;
}

size_t WO::getCountOfAllDecendants() const
{
   size_t n = 0;
   // Example: two children, one of them with three children of its own, gives 2 + 3 = 5. Null
   // entries add nothing.
   for( const WO* child : children )
      if( child )
         n += 1 + child->getCountOfAllDecendants();
   return n;
}

size_t WO::getDepthFromRootWO() const
{
   size_t depth = 0;
   // A root gives 0, and its child gives 1.
   for( const WO* p = parentWorldObject; p != nullptr; p = p->getParentWorldObject() )
      ++depth;
   return depth;
}

size_t WO::getFaceCountIncludingChildren()
{
   // The model's faces count even when the object is invisible.
   size_t n = model->getFaceCount();
   for( WO* child : children )
      if( child )
         n += child->getFaceCountIncludingChildren();
   return n;
}

void WO::makeMeAndAllMyChildrenInvisible()
{
   isVisible = false;
   for( WO* child : children )
   {
      // Unlike makeMeAndAllMyChildrenVisible, this walk reports a null child before skipping it.
      if( child == nullptr )
      {
         std::cout << "nullptr child!\n";
         continue;
      }
      child->makeMeAndAllMyChildrenInvisible();
   }
}

void WO::makeMeAndAllMyChildrenVisible()
{
   isVisible = true;
   for( WO* child : children )
      if( child )
         child->makeMeAndAllMyChildrenVisible();
}

} // namespace Nyra
