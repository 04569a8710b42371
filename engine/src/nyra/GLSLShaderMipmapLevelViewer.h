#pragma once
#include "GLSLShader.h"
#include "Vector.h"

namespace Nyra
{

// Shows one chosen mipmap level of the texture on unit 0 ("texture"), texel
// by texel. The vertex stage places positions with the camera's
// "CameraTransforms" block. A module binds it around its drawing; bind()
// sends the level and the texture size.
class GLSLShaderMipmapLevelViewer : public GLSLShader
{
public:
   /// The instance on the viewer's own program (the first argument is not consulted), or null.
   static GLSLShaderMipmapLevelViewer* New( GLSLShaderDataShared* dataShared, float lodLevel, float texSizeXInPixels,
                                            float texSizeYInPixels );

   GLSLShaderMipmapLevelViewer& operator=( const GLSLShaderMipmapLevelViewer& toCopy );
   ~GLSLShaderMipmapLevelViewer() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Base bind, then "lodLevel" and "texSize".
   void bind() const override;
   void unbind() const override;

   /// Sent at the next bind().
   void setLODLevel( float lodLevel ) { this->lodLevel = lodLevel; }

protected:
   GLSLShaderMipmapLevelViewer( GLSLShaderDataShared* dataShared, float lodLevel, float texSizeXInPixels,
                                float texSizeYInPixels );
   GLSLShaderMipmapLevelViewer( const GLSLShaderMipmapLevelViewer& toCopy );

   float lodLevel = 0;
   Vector texSize; ///< (width, height, 0) in pixels of level 0
};

} // namespace Nyra
