#pragma once
#include "GLSLShader.h"
#include "Vector.h"
#include <string>

namespace Nyra
{

// The lens barrel distortion that pre-warps a rendered eye image ("tex",
// unit 0) for a head-mounted display. Drawn on a quad whose positions are
// already in clip space; bind() sends the warp settings held by the instance.
class GLSLShaderOVRBarrelDistortion : public GLSLShader
{
public:
   /// The instance with the default settings, or null when the program cannot be built.
   static GLSLShaderOVRBarrelDistortion* New();

   GLSLShaderOVRBarrelDistortion& operator=( const GLSLShaderOVRBarrelDistortion& toCopy );
   ~GLSLShaderOVRBarrelDistortion() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Base bind, then "scaleIn", "scale", "hmdWarpParam", "screenCenter", "lensCenter".
   void bind() const override;
   void unbind() const override;

   /// Each setter stores; the value is sent at the next bind().
   void setScaleIn( const Vector& scaleIn ) { this->scaleIn = scaleIn; }
   void setScale( const Vector& scale ) { this->scale = scale; }
   /// Four values.
   void setHmdWarpParam( const float* hmdWarpParam );
   void setHmdWarpParam( float k0, float k1, float k2, float k3 );
   void setScreenCenter( const Vector& screenCenter ) { this->screenCenter = screenCenter; }
   void setLensCenter( const Vector& lensCenter ) { this->lensCenter = lensCenter; }

   /// One line per setting, each ended by "...\n".
   std::string toString() const;

protected:
   explicit GLSLShaderOVRBarrelDistortion( GLSLShaderDataShared* dataShared );
   GLSLShaderOVRBarrelDistortion( const GLSLShaderOVRBarrelDistortion& toCopy );

   Vector scaleIn{ 1, 1, 0 };       ///< (x, y) to "scaleIn"
   Vector scale{ 0.5f, 0.5f, 0 };   ///< (x, y) to "scale"
   float hmdWarpParam[4] = { 0.5f, 0.5f, 0.75f, 0.75f };
   Vector screenCenter{ 0.5f, 0.5f, 0 };
   Vector lensCenter{ 0.25f, 0.2f, 0 };
};

} // namespace Nyra
