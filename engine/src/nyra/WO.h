#pragma once
// WO, the base of everything that lives in the world.
//
// Index
//   RENDER_ORDER_TYPE      draw-order bucket of an object in the world list
//   WO                     id and label, model (geometry and pose), children,
//                          parent, joint, and the virtual hooks the engine
//                          drives every object through
#include <cassert>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "IFace.h"
#include "Mat4.h"
#include "NyraDestroyedNotices.h"
#include "NyraGLTypes.h"
#include "NyraGeometricTerm.h"
#include "Vector.h"
#include "WorldObjectChildContainer.h"

struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseWheelEvent;
struct SDL_MouseMotionEvent;

namespace Nyra
{

class Camera;
class Model;
class NyraGeometryFrustum;
class NyraGeometryRayVsFace;
class WOGJoint;

/// Bucket of the world list's draw order: lights, opaque objects,
/// transparent objects far to near, overlays.
enum RENDER_ORDER_TYPE : uint8_t
{
   roLIGHT = 0,
   roOPAQUE = 1,
   roBLEND_FUNC_GL_ONE = 2,
   roTRANSPARENT = 3,
   roOVERLAY = 4,
   roOVERLAY_2 = 5
};
/// "RENDER_ORDER_TYPE::roLIGHT" and so on.
std::ostream& operator<<( std::ostream& os, const RENDER_ORDER_TYPE& type );

/// Work to run once a model's data has arrived from the model cache.
using task_to_run_upon_Async_Model_loading_completed = std::function< void() >;

// A world object: a process-wide unique id (the first object gets 1; ids are
// never reused; the low 24 bits are its pick colour), a label, exactly one
// owned Model that holds its geometry and its pose, an ordered list of owned
// children, an optional parent and an optional owned joint to it.
//
// Objects are made only through the static New factories (two-phase: the
// constructor, then the virtual onCreate that makes the model), and are owned
// by whoever they are handed to: a container, or a parent through
// getChildren().push_back(). A model loaded from a file arrives some frames
// later; queue work that needs it with upon_async_model_loaded().
//
// The virtual operations form one fixed list; subclasses keep it and append
// their own after onCreate( file, scale, shading ).
class WO : public virtual IFace
{
public:
   /// An object with a model that draws nothing (MGLNullModel).
   static WO* New();
   /// An object whose model loads the file (asynchronously) at that scale.
   static WO* New( const std::string& modelFileName, Vector scale, MESH_SHADING_TYPE shadingType );

   WO( const WO& ) = delete;
   WO( WO&& ) = delete;
   WO& operator=( const WO& ) = delete;
   WO& operator=( WO&& ) = delete;

   // ---- virtual operations, in their fixed order -------------------------------------
   /// Deletes the model, the children (in list order) and the joint.
   virtual ~WO();
   virtual void setLabel( const std::string& inLabel );
   /// The class name from the location's function name ("...Nyra::WO::f()" gives "WO").
   virtual std::string getClassName( const std::source_location& loc = std::source_location::current() ) const;
   /// Five-line report of this object, each line indented 3 * hierarchyDepth spaces.
   virtual std::string toString( unsigned int hierarchyDepth = 0 ) const;
   /// toString, then every child's toStringRec one level deeper.
   virtual std::string toStringRec( unsigned int hierarchyDepth = 0 ) const;
   virtual Model* getModel();
   virtual const Model* getModel() const;
   /// The model must have been made with this object as its parent (else the
   /// process ends); the current one is deleted when deleteExistingModel is set.
   virtual void setModel( Model* model, bool deleteExistingModel = true );
   virtual void getDisplayMatrix( float* outParamDispMat4x4 ) const;
   virtual const Mat4& getDisplayMatrix() const;
   virtual Mat4& getDisplayMatrix();
   virtual void setDisplayMatrix( const Mat4& dcm );
   /// The orientation with the position as translation.
   virtual const Mat4 getPose() const;
   virtual void setPose( const Mat4& orientation_w_position );
   virtual Vector getPosition() const;
   /// Moves the children by the same amount first, so they keep their offsets.
   virtual void setPosition( const Vector& newXYZ );
   virtual void setPosition( float x, float y, float z );
   virtual void setPositionIgnoringAllChildren( const Vector& newXYZ );
   /// Moves this object, then every child, by dXdYdZ.
   virtual void moveRelative( const Vector& dXdYdZ );
   virtual void moveRelativeIgnoringAllChildren( const Vector& dXdYdZ );
   virtual Vector getLookDirection() const;
   virtual Vector getNormalDirection() const;
   // Rotations turn this object only (about its fixed point), never its children.
   virtual void rotateToIdentity();
   virtual void rotateAboutRelX( float deltaRadianAngle );
   virtual void rotateAboutRelY( float deltaRadianAngle );
   virtual void rotateAboutRelZ( float deltaRadianAngle );
   virtual void rotateAboutGlobalX( float deltaRadianAngle );
   virtual void rotateAboutGlobalY( float deltaRadianAngle );
   virtual void rotateAboutGlobalZ( float deltaRadianAngle );
   virtual void onKeyDown( const SDL_KeyboardEvent& key );
   virtual void onKeyUp( const SDL_KeyboardEvent& key );
   virtual void onMouseDown( const SDL_MouseButtonEvent& mouse );
   virtual void onMouseUp( const SDL_MouseButtonEvent& mouse );
   virtual void onMouseWheelScroll( const SDL_MouseWheelEvent& e );
   virtual void onMouseMove( const SDL_MouseMotionEvent& mouse );
   /// This object was picked: tells the parent (onMouseDownChildWasSelected).
   virtual void onMouseDownSelection( const SDL_MouseButtonEvent& mouse );
   /// Passes the notice on up the parent chain.
   virtual void onMouseDownChildWasSelected( const SDL_MouseButtonEvent& mouse, WO* selectedChild );
   /// Draws the model (when visible), then every child.
   virtual void render( const Camera& cam );
   /// Draws the model (when visible) and every child in their id colours.
   virtual void renderSelection( const Camera& cam );
   /// Resets the joint (when held) and, recursively, every child's.
   virtual void resetJoints();
   /// Locks to the parent through the joint, taking ownership; a null joint
   /// makes one at the parent's origin (the object keeps its offset and takes
   /// the parent's orientation at its next update). A joint held from before
   /// is deleted. Without a parent the process ends.
   virtual void lockWRTparent( WOGJoint* joint );
   /// Locks with a joint that keeps the current pose relative to the parent.
   virtual void lockWRTparent_using_current_relative_pose();
   /// With a parent and locked: unlocks and deletes the joint.
   virtual void unLockWRTparent();
   virtual bool isLockedWRTparent();
   /// Turns of the joint about its own axes while locked; the object takes
   /// the new pose at its next update.
   virtual void rotateAboutJoint_relZ( float delta_relZ_rad );
   virtual void rotateAboutJoint_relY( float delta_relY_rad );
   virtual void rotateAboutJoint_relX( float delta_relX_rad );
   virtual WOGJoint* getJoint();
   /// The hit of the line (world coordinates) nearest to rayTail among this
   /// object's model and all descendants: geoSUCCESS with output (and
   /// *hitFace) set, or geoERROR and both left alone.
   virtual NyraGeometricTerm getNearestPointWhereLineIntersectsMe( const Vector& rayTail, const Vector& rayHead,
                                                                   Vector& output, bool lineSegment,
                                                                   bool useOctreeSearchIfAvailable,
                                                                   Vector* statistics,
                                                                   NyraGeometryRayVsFace* hitFace );
   /// True when the visible model or any descendant may be seen (always with
   /// useFrustumCulling off).
   virtual bool isInViewingFrustum( const NyraGeometryFrustum& viewportFrustum );
   virtual void onPhysicsEngineTick();
   virtual void onSimulationCompletelyInitialized();
   /// Re-poses a locked object from its parent, then updates every child.
   virtual void onUpdateWO();
   /// Reports an object without model; recurses into the children.
   virtual void inspectForNullModel();

protected:
   virtual void onCreate();
   virtual void onCreate( const std::string& modelFileName, Vector scale, MESH_SHADING_TYPE shadingType );
   // ---- end of WO's virtual operations --------------------------------------------------

public:
   /// Queues work for when the model's data has arrived (in queuing order).
   void upon_async_model_loaded( task_to_run_upon_Async_Model_loading_completed&& task );

   /// Runs `notice` with this object when it is destroyed, first thing in the
   /// destructor (the object's own parts are still there, its subclass parts
   /// are gone: use only the pointer). Returns the key that removes it again.
   /// WOWatch wraps this for holders of a plain pointer.
   unsigned int addDestroyedNotice( std::function< void( WO* ) > notice );
   /// Removes a notice that has not run; an unknown key is ignored.
   void removeDestroyedNotice( unsigned int key );

   WO* getParentWorldObject() const { return parentWorldObject; }
   /// Stores the pointer only; the parent's child list is not touched.
   void setParentWorldObject( WO* wo ) { parentWorldObject = wo; }
   const std::string& getLabel() const { return label; }
   unsigned int getID() const { return id; }
   /// red = id bits 16..23, green = bits 8..15, blue = bits 0..7.
   void convertIDtoUniqueColor( GLubyte& red, GLubyte& green, GLubyte& blue ) const;
   WorldObjectChildContainer& getChildren() { return children; }
   const WorldObjectChildContainer& getChildren() const { return children; }
   /// Children, grandchildren and so on (this object not counted).
   size_t getCountOfAllDecendants() const;
   /// The number of ancestors.
   size_t getDepthFromRootWO() const;
   size_t getFaceCountIncludingChildren();
   void makeMeAndAllMyChildrenInvisible();
   void makeMeAndAllMyChildrenVisible();

   /// The model as R*, without a run-time check.
   template< typename T, typename R = T >
   R* getModelT()
   {
      assert( this->model != nullptr );
      return static_cast< R* >( model );
   }

   bool useFrustumCulling = true;  ///< false: isInViewingFrustum always answers true
   bool isVisible = true;          ///< false: the own model is not drawn (children are)
   RENDER_ORDER_TYPE renderOrderType = roTRANSPARENT;

protected:
   WO();

   // The fields every frame's passes read come first, beside the virtual
   // table pointer, so that they share its cache line or the next one.
   bool IsLockedWRTparent = false;
   WOGJoint* joint = nullptr; ///< owned
   unsigned int id = 0;
   Model* model = nullptr; ///< owned
   WO* parentWorldObject = nullptr;
   WorldObjectChildContainer children;
   std::string label;

private:
   DestroyedNotices< WO > destroyedNotices;
};

// A pointer to a world object that turns null when the object is destroyed,
// for holders that do not own what they point at (a camera's actor, parent
// or terrain grid). An optional callback runs at that moment, after the
// pointer went null. Main thread only; neither copied nor moved, since the
// object's notice refers to this very watch.
//
//    WOWatch actor;
//    actor.reset( wo, [this]( WO* ) { stopFollowing(); } );
//    if( WO* a = actor.get() ) ...
class WOWatch
{
public:
   WOWatch() = default;
   ~WOWatch() { reset(); }
   WOWatch( const WOWatch& ) = delete;
   WOWatch& operator=( const WOWatch& ) = delete;

   /// Watches `wo` (null: nothing) in place of what was watched before.
   void reset( WO* wo = nullptr, std::function< void( WO* ) > onDestroyed = {} );
   WO* get() const { return target; }

private:
   WO* target = nullptr;
   unsigned int key = 0;
   std::function< void( WO* ) > onGone;
};

} // namespace Nyra
