#pragma once
// WOGUIDepthMap, a widget that shows a depth texture as grey between a near
// and a far plane.
#include "WOGUI.h"

namespace Nyra
{

class Tex;

// A width x height widget (normalised units) centred in its parent, drawn by
// an MGLGUIDepthMap; the plane setters forward to the model. It takes no focus
// but receives events.
//
//    auto* d = WOGUIDepthMap::New( nullptr, 0.3f, 0.3f, depthTex );
//    worldLst->push_back( d );
//    d->setNearPlaneForDepthTexture( 0.5f );
//
// Virtual operations: WOGUI's, then onCreate below.
class WOGUIDepthMap : public WOGUI
{
public:
   static WOGUIDepthMap* New( WOGUI* parentWOGUI, float width, float height, const Tex& depthTex );
   ~WOGUIDepthMap() override = default;

   void setNearPlaneForDepthTexture( float nearPlane );
   void setFarPlaneForDepthTexture( float farPlane );

protected:
   explicit WOGUIDepthMap( WOGUI* parentWOGUI );
   using WOGUI::onCreate;
   virtual void onCreate( WOGUI* parentWOGUI, float width, float height, const Tex& depthTex );
};

} // namespace Nyra
