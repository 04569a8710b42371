#pragma once
// WOLight, a light in the world, and MGLLight, its debug model.
#include "MGL.h"
#include "NyraGLTypes.h"
#include "WO.h"
#include <memory>

namespace Nyra
{

class IndexedGeometrySphere;

// A point light at the object's position, or a directional light along the
// object's look direction. It registers itself with ManagerLight when made
// and leaves the registry when destroyed; while visible (isVisible) the
// renderer publishes it every scene pass. `lightColor` reaches the shaders;
// ambient, diffuse, specular and the attenuations drive the fixed-function
// light GL_LIGHT0 + light of contexts older than 3.2, where each setter
// applies its value at once. Make it with New, insert it into a world list.
class WOLight : public WO
{
public:
   static WOLight* New( const nyraColor4f& color, const nyraColor4f& diffuse, const nyraColor4f& ambient,
                        const nyraColor4f& specular );
   /// Leaves the light registry.
   ~WOLight() override;

   /// Moves the light (and its children); older contexts also issue GL_POSITION.
   void setPose( const Mat4& orientation_w_position ) override;
   void setPosition( const Vector& newPosWorldSpace ) override;
   using WO::setPosition;
   void onUpdateWO() override;

   void setLight( int lightNumber ) { light = lightNumber; }
   int getLight() const { return light; }
   /// GL_LIGHT0 + the light number.
   GLenum getLightEnum() const { return static_cast< GLenum >( GL_LIGHT0 + light ); }

   bool isPointLight() const { return IsPointLight; }
   void isPointLight( bool pointLight ) { IsPointLight = pointLight; }
   bool isDirectionalLight() const { return !IsPointLight; }
   void isDirectionalLight( bool lightRaysAreParallel ) { IsPointLight = !lightRaysAreParallel; }
   bool isShadowGenerator() const { return IsShadowGenerator; }
   void isShadowGenerator( bool shadowGenerator ) { IsShadowGenerator = shadowGenerator; }

   const nyraColor4f& getColor() const { return lightColor; }
   const nyraColor4f& getAmbient() const { return ambient; }
   const nyraColor4f& getDiffuse() const { return diffuse; }
   const nyraColor4f& getSpecular() const { return specular; }
   float getConstantAttenuation() const { return constantAttenuation; }
   float getLinearAttenuation() const { return linearAttenuation; }
   float getQuadricAttenuation() const { return quadricAttenuation; }

   /// Stores only: the colour is published at the next synchronisation.
   void setColor( const nyraColor4f& color ) { lightColor = color; }
   void setAmbient( const nyraColor4f& color );
   void setDiffuse( const nyraColor4f& color );
   void setSpecular( const nyraColor4f& color );
   void setConstantAttenuation( float a );
   void setLinearAttenuation( float a );
   void setQuadricAttenuation( float a );

   /// Fixed-function occlusion test of the light's position: true when no
   /// sample of a point drawn there passes. Compatibility contexts only
   /// (false elsewhere).
   bool isOccluded();

protected:
   WOLight( const nyraColor4f& color, const nyraColor4f& diffuse, const nyraColor4f& ambient,
            const nyraColor4f& specular );
   void onCreate() override;

   /// True when this light has a fixed-function light to drive now: a current
   /// context older than 3.2 and a light number below GL_MAX_LIGHTS.
   bool drivesFixedFunctionLight() const;
   void applyLightfv( GLenum pname, const GLfloat* value ) const;

   nyraColor4f lightColor;
   nyraColor4f diffuse;
   nyraColor4f ambient;
   nyraColor4f specular;
   int light = -1;                 ///< fixed-function light number
   bool IsPointLight = true;       ///< false: directional along the look direction
   float constantAttenuation = 1;
   float linearAttenuation = 0;
   float quadricAttenuation = 0;
   bool IsShadowGenerator = false;
};

// A small red sphere at the light, drawn only in the lighting debug mode
// (ManagerOpenGLState::lightingModeEnabled). Compatibility contexts draw it
// fixed-function; 3.2+ contexts through the selection program in red.
class MGLLight : public MGL
{
public:
   explicit MGLLight( WO* parentWO );
   ~MGLLight() override;
   void render( const Camera& cam ) override;
   void renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b ) override;
   ModelDataShared* getModelDataShared() override { return nullptr; }
   const ModelDataShared* getModelDataShared() const override { return nullptr; }

protected:
   /// The sphere at the model's position, in (r, g, b) on 3.2+ contexts.
   void renderSphere( const Camera& cam, bool selection, GLubyte r, GLubyte g, GLubyte b );
   std::unique_ptr< IndexedGeometrySphere > sphere;
};

} // namespace Nyra
