#pragma once
#include "GLSLShader.h"
#include "Vector.h"
#include <functional>

namespace Nyra
{

class Model;
class WOLight;

// Relief mapping of a model with a diffuse, a normal-and-height and a
// specular texture (units 0, 1, 2; tangents in "tangent", location 4), lit by
// one light and seen by one camera. A module makes it with its model, camera
// and light (none owned; they must outlive every bind) and binds it around its
// drawing; bind() brings the camera's matrices up to date and sends them.
class GLSLShaderReliefMapping : public GLSLShader
{
public:
   /// How bind() reads a light's world position: the light's getPosition()
   /// unless replaced; with an empty reader "lightPosWS" is left as it is.
   using LightPositionReader = std::function< Vector( const WOLight& ) >;
   static void setLightPositionReader( LightPositionReader reader );

   /// The instance, or null when the program cannot be built.
   static GLSLShaderReliefMapping* New( Model* m, Camera* cam, WOLight* light, float scaleFactorOfModel );

   GLSLShaderReliefMapping& operator=( const GLSLShaderReliefMapping& toCopy );
   ~GLSLShaderReliefMapping() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Base bind; with model, camera and light set, updates the camera's view and projection
   /// matrices and sends the positions, matrices and relief settings.
   void bind() const override;
   void unbind() const override;

   /// Each setter stores; the value reaches the shader at the next bind().
   void setModel( Model* m ) { model = m; }
   Model* getModel() { return model; }
   void setCamera( Camera* c ) { cam = c; }
   Camera* getCamera() const { return cam; }
   void setLight( WOLight* l ) { light = l; }
   WOLight* getLight() const { return light; }
   void setDepth( float d ) { depth = d; }
   float getDepth() { return depth; }
   void setDiscardDepthBelow( float d ) { discardDepthBelow = d; }
   float getDiscardDepthBelow() { return discardDepthBelow; }
   void setScaleOfModel( float s ) { scaleFactorOfModel = s; }
   float getScaleOfModel() { return scaleFactorOfModel; }

protected:
   GLSLShaderReliefMapping( GLSLShaderDataShared* dataShared, Model* m, Camera* cam, WOLight* light,
                            float scaleFactorOfModel );
   GLSLShaderReliefMapping( const GLSLShaderReliefMapping& toCopy );

   Camera* cam = nullptr;   ///< whose position, normal direction and matrices are sent; not owned
   Model* model = nullptr;  ///< whose position and display matrix are sent; not owned
   WOLight* light = nullptr; ///< whose position is sent; not owned
   float depth = 0.1f;      ///< relief depth scale
   float discardDepthBelow = 0.9f; ///< relief depth beyond which fragments are discarded
   float scaleFactorOfModel = 1.0f;
};

} // namespace Nyra
