#pragma once
// MGLGUIDepthMap, the widget model that shows a depth texture as grey between
// a near and a far plane.
#include <string>

#include "MGLGUI.h"

namespace Nyra
{

// An MGLGUI whose quad shows a depth texture (skin 0, multi-texture 0) through
// the depth-map widget shader: eye distance from the near plane (black) to the
// far plane (white), at full brightness (white ambient colour). The planes are
// read at every draw. Below GL 3.2, or when
// the shader cannot be built (a warning), the quad shows the stored depth
// through the plain widget path.
//
//    auto* m = MGLGUIDepthMap::New( widget, depthTex, 0.4f, 0.3f, "" );
//    m->setNearPlaneForDepthTexture( 1.0f );
//    m->setFarPlaneForDepthTexture( 50.0f );
class MGLGUIDepthMap : public MGLGUI
{
public:
   /// The quad of width x height (normalised units) on depthTex, owned by owner;
   /// focusBorderTex is the focus-border image as for MGLGUI (empty: the default).
   static MGLGUIDepthMap* New( WO* owner, const Tex& depthTex, float width, float height,
                               std::string focusBorderTex );
   ~MGLGUIDepthMap() override = default;

   /// Hands the planes to the skin's depth shader, then draws as MGLGUI.
   void render( const Camera& cam ) override;

   void setNearPlaneForDepthTexture( float nearPlane ) { this->nearPlane = nearPlane; }
   void setFarPlaneForDepthTexture( float farPlane ) { this->farPlane = farPlane; }
   float getNearPlaneForDepthTexture() const { return nearPlane; }
   float getFarPlaneForDepthTexture() const { return farPlane; }

protected:
   MGLGUIDepthMap( float width, float height, WO* owner, std::string focusBorderTex );
   using MGLGUI::onCreate;
   /// As MGLGUI's, with a white ambient colour: the grey levels show unscaled.
   void onCreate( const Tex& depthTex ) override;
   /// The depth-map shader for skin 0 (the plain widget shader when it cannot be built).
   void setupSkinShader() override;

   float nearPlane; ///< eye distance shown black
   float farPlane;  ///< eye distance shown white
};

} // namespace Nyra
