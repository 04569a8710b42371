/*
 * Runs the way-point trigger machinery. Each frame the camera, optionally the view's actor, and
 * then the activators are tested against the zone, and the first that meets the type's rule fires
 * the way point. While a way point is disarmed, a physics step re-arms it after its frequency in
 * milliseconds. Its models draw only while it is visible, armed and its prerequisites have fired.
 * The spherical kind compares squared distances and draws a translucent sphere whose colour
 * follows the activation type.
 */
#include "WOWayPoint.h"

#include "Camera.h"
#include "GLView.h"
#include "IndexedGeometrySphereTriStrip.h"
#include "ManagerOpenGLState.h"
#include "ManagerSDLTime.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_console.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace Nyra
{

// ---- WayPointParametersBase -----------------------------------------------------------------

WayPointParametersBase::WayPointParametersBase( GLView* view, std::vector< WO* > activators,
                                                WayPointActivationType type, float frequency, bool useCamera,
                                                bool visible, bool runWhenPaused,
                                                std::vector< WOWayPointAbstract* > prereqs )
   : view( view ), frequency( frequency ), useCamera( useCamera ), visible( visible ), runWhenPaused( runWhenPaused ),
     prereqs( std::move( prereqs ) ), activators( std::move( activators ) ), type( type )
{
}

// ---- WOWayPointAbstract ---------------------------------------------------------------------

WOWayPointAbstract* WOWayPointAbstract::New( const WayPointParametersBase& )
{
   std::cout << "WOWayPointAbstract is an abstract class!  Do not try to New this!\n";
   nyraPauseForKeystrokeIfInteractive( "Press Enter to return NULL.\n" );
   // New on the abstract class always returns null; only the kinds' own New build objects.
   return nullptr;
}

WOWayPointAbstract::WOWayPointAbstract( const WayPointParametersBase& params )
   : view( params.view ), frequency( params.frequency ), visible( params.visible ), activators( params.activators ),
     prereqs( params.prereqs ), type( params.type ), runWhenPaused( params.runWhenPaused ),
     useCamera( params.useCamera )
{
   // There is no model until a kind's onCreate makes one.
   model = nullptr;
}

WOWayPointAbstract::~WOWayPointAbstract()
{
   // Only the pointers are dropped: neither activators nor prerequisites are owned.
   activators.clear();
   prereqs.clear();
}

void WOWayPointAbstract::onCreate()
{
   std::cout << "If this is being called, you have no model! This could result in very bad things!\n";
   nyraPauseForKeystrokeIfInteractive( "Press enter to continue!\n" );
}

bool WOWayPointAbstract::prereqPolicy()
{
   for( WOWayPointAbstract* p : prereqs )
      if( p != nullptr && p->isTriggered() <= 0 )
         return false;
   return true;
}

void WOWayPointAbstract::permDisable()
{
   // With a frequency of 0, the frequency > 0 test in onPhysicsEngineTick fails, so the timer
   // never re-arms it; a later setFrequency or enable can still undo this.
   frequency = 0;
   disable();
}

bool WOWayPointAbstract::meetsRule( WO* activator )
{
   const bool inside = activate( activator );
   // An inverse way point fires on the negated zone test.
   return type == wpatINVERSE ? !inside : inside;
}

void WOWayPointAbstract::fire( WO* activator )
{
   // Disarming comes before onTrigger, so an onTrigger that calls enable() keeps the way point
   // armed. triggered is raised only afterwards, so onTrigger still sees the old count.
   disable();
   firstActivator = activator;
   onTrigger();
   ++triggered;
}

void WOWayPointAbstract::onUpdateWO()
{
   updateTrigger( false );
}

void WOWayPointAbstract::updateTrigger( bool testCurrentActor )
{
   // Zero physics steps per render is taken as paused, and nothing is tested then unless
   // runWhenPaused is set.
   if( !runWhenPaused && view != nullptr && view->getNumPhysicsStepsPerRender() == 0 )
      return;
   if( !prereqPolicy() || !able )
      return;
   // A global way point fires whenever it is armed and unblocked; firing disarms it, so it fires
   // again only after the timer re-arms it.
   if( type == wpatGLOBAL )
   {
      fire( nullptr );
      return;
   }
   // wpatNUM_TYPES and larger values never fire.
   if( type != wpatREGULAR && type != wpatINVERSE )
      return;
   if( useCamera && view != nullptr )
   {
      Camera* cam = view->getCamera();
      if( meetsRule( cam ) )
      {
         fire( cam );
         return;
      }
   }
   if( testCurrentActor )
   {
      WO* actor = view != nullptr ? view->getActor() : nullptr;
      if( meetsRule( actor ) )
      {
         fire( actor );
         return;
      }
   }
   for( WO* a : activators )
      if( meetsRule( a ) )
      {
         fire( a );
         return;
      }
}

void WOWayPointAbstract::onPhysicsEngineTick()
{
   // The timer runs only while the way point is disarmed.
   if( able )
      return;
   internalTimer += ManagerSDLTime::getTimeSinceLastPhysicsIteration();
   // With a frequency of 1000 and 16 ms steps, the 63rd step reaches 1008 > 1000 and re-arms it;
   // the timer restarts at 0 and the excess is dropped.
   if( frequency > 0 && static_cast< float >( internalTimer ) > frequency )
   {
      enable();
      internalTimer = 0;
   }
}

// ---- WOWayPointSpherical --------------------------------------------------------------------

WOWayPointSpherical* WOWayPointSpherical::New( const WayPointParametersBase& params, float radius )
{
   auto* wp = new WOWayPointSpherical( params, radius );
   wp->onCreate();
   return wp;
}

// Stored squared, so that activate needs no square root: a radius of 3 is kept as 9.
WOWayPointSpherical::WOWayPointSpherical( const WayPointParametersBase& params, float radius )
   : WOWayPointAbstract( params ), radius( radius * radius )
{
}

void WOWayPointSpherical::onCreate()
{
   model = new MGLWayPointSpherical( this );
   renderOrderType = roTRANSPARENT;
}

void WOWayPointSpherical::onTrigger()
{
   std::cout << "\n"
             << "This WOWayPoint is a base class. onTrigger()\n"
             << "does NOT do anything. Inherit a from WOWayPoint\n"
             << "and overload virtual void onTrigger() to specify an action!"
             << "\n";
}

bool WOWayPointSpherical::activate( WO* activator )
{
   if( activator == nullptr )
   {
      std::cout << "NULL activator!\n";
      return false;
   }
   const Vector p = getPosition();
   const Vector a = activator->getPosition();
   const float dx = p.x - a.x, dy = p.y - a.y, dz = p.z - a.z;
   // The test is strict: an activator at exactly the radius, at distance 3 with a stored 9, is
   // outside.
   return radius > dx * dx + dy * dy + dz * dz;
}

float WOWayPointSpherical::getRealRadius() const
{
   return std::sqrt( radius );
}

// ---- MGLWayPointAbstract --------------------------------------------------------------------

MGLWayPointAbstract::MGLWayPointAbstract( WOWayPointAbstract* parent ) : MGL( parent ), parent( parent )
{
   if( parent == nullptr )
   {
      std::cout << "NULL Parent WOAbstractWayPoint passed into MGLAbstractWayPoint\n";
      nyraPauseForKeystrokeIfInteractive( "" );
      // The process ends here, so parent is never null afterwards.
      std::exit( -1 );
   }
}

void MGLWayPointAbstract::render( const Camera& cam )
{
   // The prerequisites are checked on every draw as well, so a blocked way point stays hidden.
   if( parent->getVisibility() && parent->isEnabled() && parent->prereqPolicy() )
      renderMe( cam );
}

void MGLWayPointAbstract::renderSelection( GLubyte, GLubyte, GLubyte )
{
}

// ---- MGLWayPointShape -----------------------------------------------------------------------

MGLWayPointShape::MGLWayPointShape( WOWayPointAbstract* parent ) : MGLWayPointAbstract( parent )
{
   // The order matters: renderMe picks index 0 (red) for regular zones and index 1 (green) for
   // inverse ones.
   const nyraColor4f colours[2] = { { 1.0f, 0.0f, 0.0f, 0.5f }, { 0.0f, 1.0f, 0.0f, 0.5f } };
   for( const nyraColor4f& c : colours )
   {
      ModelMeshSkin skin;
      skin.setMeshShadingType( mstFLAT );
      skin.setAmbient( c );
      skin.setDiffuse( c );
      skin.setSpecular( c );
      skin.setColor4f( c );
      addSkin( std::move( skin ) );
   }
   // Writing no depth keeps the translucent zone from hiding what lies behind it.
   isUsingDepthMask( false );
}

MGLWayPointShape::~MGLWayPointShape()
{
   delete geometry;
}

void MGLWayPointShape::renderMe( const Camera& cam )
{
   const std::optional< Mat4 > placed = shapeMatrix();
   if( geometry == nullptr || !placed )
      return;
   const Mat4& m = *placed;
   // n combines the camera's view matrix with m stripped of its translation.
   Mat4 turn = m;
   turn.setPosition( Vector( 0, 0, 0 ) );
   const Mat4 n = cam.getCameraViewMatrix() * turn;
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   // Depth writes are turned off only outside shadow-map passes, and the end of this method
   // restores them under the same condition.
   if( isUsingDepthMask() )
      glDepthMask( GL_TRUE );
   else if( !cam.isRenderingToShadowMap() )
      glDepthMask( GL_FALSE );
   skinIndex = parent->getActivationType() == wpatINVERSE ? 1 : 0;
   const ModelMeshSkin& skin = skins[skinIndex];
   const ModelMeshSkin::ShaderParams params( m, n, cam );
   skin.bind( &params );
   // On a 3.2+ context the bound skin's shader draws with the matrices in params; otherwise m is
   // multiplied onto the fixed-function modelview stack and popped afterwards.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      geometry->renderGL32();
      if( renderBBox )
         getBoundingBox().render( cam, m );
   }
   else
   {
      // The fixed-function box draws with the matrices already set.
      glDisable( GL_TEXTURE_2D );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( m.getPtr() );
      geometry->render();
      if( renderBBox )
         getBoundingBox().render( cam, m );
      glPopMatrix();
   }
   skin.unbind();
   if( !isUsingDepthMask() && !cam.isRenderingToShadowMap() )
      glDepthMask( GL_TRUE );
}

// ---- MGLWayPointSpherical -------------------------------------------------------------------

MGLWayPointSpherical::MGLWayPointSpherical( WOWayPointAbstract* parent ) : MGLWayPointShape( parent )
{
   const auto* spherical = dynamic_cast< WOWayPointSpherical* >( parent );
   // A parent that is not spherical gets a sphere of radius 1.
   const float r = spherical != nullptr ? spherical->getRealRadius() : 1.0f;
   geometry = IndexedGeometrySphereTriStrip::New( r, 10, 10, true, false );
}

std::optional< Mat4 > MGLWayPointSpherical::shapeMatrix() const
{
   return getModelMatrix();
}

const IndexedGeometrySphereTriStrip* MGLWayPointSpherical::getSphere() const
{
   // The constructor stores a sphere in geometry, which is what this cast relies on.
   return static_cast< const IndexedGeometrySphereTriStrip* >( geometry );
}

} // namespace Nyra
