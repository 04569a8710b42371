#include "WOWayPointSphericalCurrentActor.h"

#include "Camera.h"
#include "GLView.h"

#include <iostream>

namespace Nyra
{

WOWayPointSphericalCurrentActor* WOWayPointSphericalCurrentActor::New( const WayPointParametersBase& params,
                                                                       float radius )
{
   auto* wp = new WOWayPointSphericalCurrentActor( params, radius );
   wp->onCreate();
   return wp;
}

WOWayPointSphericalCurrentActor::WOWayPointSphericalCurrentActor( const WayPointParametersBase& params,
                                                                  float radius )
   : WOWayPointSpherical( params, radius )
{
}

WOWayPointSphericalCurrentActor::~WOWayPointSphericalCurrentActor() = default;

void WOWayPointSphericalCurrentActor::onUpdateWO()
{
   if( !runWhenPaused && view != nullptr && view->getNumPhysicsStepsPerRender() == 0 )
      return;
   if( !prereqPolicy() || !able )
      return;
   if( type == wpatGLOBAL )
   {
      fire( nullptr );
      return;
   }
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
   WO* actor = view != nullptr ? view->getActor() : nullptr;
   if( meetsRule( actor ) )
   {
      fire( actor );
      return;
   }
   for( WO* a : activators )
      if( meetsRule( a ) )
      {
         fire( a );
         return;
      }
}

void WOWayPointSphericalCurrentActor::onTrigger()
{
   std::cout << "\n"
             << "This WOWayPointCurrentActor is a base class. onTrigger()\n"
             << "does NOT do anything. Inherit a from WOWayPoint\n"
             << "and overload virtual void onTrigger() to specify an action!"
             << "\n";
}

} // namespace Nyra
