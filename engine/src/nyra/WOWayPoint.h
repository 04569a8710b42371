#pragma once
// Way points: trigger zones in the world, their parameters and their models.
//
// Index
//   WayPointActivationType    when a way point fires
//   WayPointParametersBase    the record every way point is made from
//   WOWayPointAbstract        the trigger machinery (rule, re-arm timer, prerequisites)
//   WOWayPointSpherical       the spherical zone
//   MGLWayPointAbstract       models drawn while armed, visible and unblocked
//   MGLWayPointShape          one translucent solid, red (regular) or green (inverse)
//   MGLWayPointSpherical      the sphere of a spherical zone
#include "MGL.h"
#include "Mat4.h"
#include "WO.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace Nyra
{

class GLView;
class IndexedGeometry;
class IndexedGeometrySphereTriStrip;
class WOWayPointAbstract;

enum WayPointActivationType : uint32_t
{
   wpatREGULAR = 0, ///< fires when a tested object is inside the zone
   wpatINVERSE = 1, ///< fires when a tested object is outside the zone
   wpatGLOBAL = 2,  ///< fires without testing any object
   wpatNUM_TYPES = 3 ///< count; a way point of this or a larger value never fires
};

// What a way point is made from; adjust the fields before handing it to New.
struct WayPointParametersBase
{
   WayPointParametersBase( GLView* view, std::vector< WO* > activators, WayPointActivationType type, float frequency,
                           bool useCamera, bool visible, bool runWhenPaused,
                           std::vector< WOWayPointAbstract* > prereqs );

   GLView* view;             ///< source of the camera and of the pause state
   float frequency;          ///< re-arm period in milliseconds; 0 or less: never re-armed
   bool useCamera;           ///< test the application's current camera before the activators
   bool visible;             ///< the model is drawn
   bool runWhenPaused;       ///< test even while the application is paused
   std::vector< WOWayPointAbstract* > prereqs; ///< not owned
   std::vector< WO* > activators;              ///< tested in order; not owned
   WayPointActivationType type;
};

// A trigger zone. Once per frame (onUpdateWO) it tests the camera and its
// activators against its zone; when its type's rule is met it fires: it
// disarms, remembers the activator, calls onTrigger and counts the firing.
// While disarmed, every physics step adds the milliseconds since the last
// step, and after more than `frequency` of them it arms again. It neither
// fires nor shows before each of its prerequisites has fired once. A kind
// supplies activate (the zone test), onTrigger (the action) and a model.
class WOWayPointAbstract : public WO
{
public:
   /// Refuses (the class is abstract): prints, waits for a key when interactive, returns null.
   static WOWayPointAbstract* New( const WayPointParametersBase& params );
   /// Empties both lists (nothing in them is deleted).
   ~WOWayPointAbstract() override;

   /// The re-arm timer; runs once per physics step.
   void onPhysicsEngineTick() override;
   /// The trigger rule; runs once per frame.
   void onUpdateWO() override;

   /// True when every non-null prerequisite has fired at least once.
   virtual bool prereqPolicy();
   virtual void onTrigger() = 0;
   /// Whether the object is inside the zone.
   virtual bool activate( WO* activator ) = 0;

   void enable() { able = true; }
   void disable() { able = false; }
   /// Disarms for good: the timer never re-arms it again.
   void permDisable();
   bool isEnabled() const { return able; }
   int isTriggered() const { return triggered; }
   bool getVisibility() const { return visible; }
   void setVisibility( bool v ) { visible = v; }
   std::vector< WOWayPointAbstract* >& getPrereqs() { return prereqs; }
   std::vector< WO* >* getActivators() { return &activators; }
   /// The object that made it fire last (null for a global firing); meaningful after a firing.
   WO* getFirstActivator() const { return firstActivator; }
   WayPointActivationType getActivationType() const { return type; }
   void setActivationType( WayPointActivationType t ) { type = t; }
   bool isInverse() const { return type == wpatINVERSE; }
   void isInverse( bool x ) { type = x ? wpatINVERSE : wpatREGULAR; }
   float getFrequency() const { return frequency; }
   void setFrequency( float f ) { frequency = f; }
   /// Milliseconds gathered while disarmed.
   uint32_t getInternalTimer() const { return internalTimer; }

protected:
   explicit WOWayPointAbstract( const WayPointParametersBase& params );
   /// Reached only by a kind that makes no model: prints and waits for a key when interactive.
   void onCreate() override;
   using WO::onCreate;

   /// Whether `activator`'s test result meets the type's rule.
   bool meetsRule( WO* activator );
   void fire( WO* activator );
   /// The frame step's trigger rule: the camera (when used), then the view's
   /// current actor when `testCurrentActor` (also when there is none), then
   /// the activators; the first that meets the rule fires the way point.
   void updateTrigger( bool testCurrentActor );

   GLView* view = nullptr;
   float frequency = 0;
   bool visible = true;
   std::vector< WO* > activators;
   std::vector< WOWayPointAbstract* > prereqs; ///< null entries are ignored
   bool able = true;
   int triggered = 0;
   uint32_t internalTimer = 0;
   WayPointActivationType type = wpatREGULAR;
   WO* firstActivator = nullptr;
   bool runWhenPaused = false;
   bool useCamera = false;
};

// A spherical zone: an object is inside when its squared distance from the
// way point's position is below the squared radius.
class WOWayPointSpherical : public WOWayPointAbstract
{
public:
   static WOWayPointSpherical* New( const WayPointParametersBase& params, float radius );

   /// Prints that the base does nothing; kinds and applications override it.
   void onTrigger() override;
   bool activate( WO* activator ) override;
   /// The square of the radius given.
   float getRadius() const { return radius; }
   /// The radius given.
   float getRealRadius() const;

protected:
   WOWayPointSpherical( const WayPointParametersBase& params, float radius );
   void onCreate() override;
   using WO::onCreate;

   float radius; ///< squared
};

// Base of way-point models: draws (renderMe) only while its way point is
// visible, armed and unblocked.
class MGLWayPointAbstract : public MGL
{
public:
   /// A null parent prints, waits for a key when interactive and ends the process.
   explicit MGLWayPointAbstract( WOWayPointAbstract* parent );
   void render( const Camera& cam ) override;
   using MGL::renderSelection;
   virtual void renderMe( const Camera& cam ) = 0;
   /// Draws nothing.
   virtual void renderSelection( GLubyte r, GLubyte g, GLubyte b );

protected:
   WOWayPointAbstract* parent; ///< never null
};

// A way-point model that draws one owned solid translucent: skin 0 red for a
// regular zone, skin 1 green for an inverse one, and it writes no depth. A
// subclass makes the solid (about the origin) in its constructor and says
// where it stands each frame (shapeMatrix).
class MGLWayPointShape : public MGLWayPointAbstract
{
public:
   ~MGLWayPointShape() override;
   void renderMe( const Camera& cam ) override;
   /// The solid; null when it could not be made (nothing is drawn then).
   const IndexedGeometry* getGeometry() const { return geometry; }
   /// Where the solid stands this frame; none when there is nothing to draw.
   virtual std::optional< Mat4 > shapeMatrix() const = 0;

protected:
   explicit MGLWayPointShape( WOWayPointAbstract* parent );

   IndexedGeometry* geometry = nullptr; ///< owned
};

// A sphere of the spherical way point's radius (1 for another parent).
class MGLWayPointSpherical : public MGLWayPointShape
{
public:
   explicit MGLWayPointSpherical( WOWayPointAbstract* parent );
   /// The way point's model matrix.
   std::optional< Mat4 > shapeMatrix() const override;
   const IndexedGeometrySphereTriStrip* getSphere() const;
};

} // namespace Nyra
