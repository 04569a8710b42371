/*
 * Builds a clipped billboard program from the NVFluidPointSetTesselator vertex, fragment and
 * geometry files. The geometry stage takes points and emits triangle strips of up to 4 vertices.
 * The constructor registers nine uniforms in index-enum order and fixes the "diffuseTexture"
 * sampler to unit 0. bind() reads the camera through the caller's pointer and the matrices from
 * the model, then sends camera and model values, the size and the clip box. unbind() turns depth
 * writes back on and sets the usual alpha blend before the base unbind.
 */
#include "GLSLShaderPointTesselatorBillboardBoundaryClipped.h"
#include "Camera.h"
#include "GLSLShaderLitMaterial.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerShader.h"
#include "Model.h"
#include <iostream>

namespace Nyra
{

namespace
{
// Indexes start at 0 and must match the order of the addUniform calls in the constructor.
enum : size_t
{
   uDiffuseTexture = 0,
   uCamPos,
   uCamNorm,
   uModelPos,
   uModelMat,
   uViewMat,
   uDimXY,
   uClipMax,
   uClipMin
};
} // namespace

GLSLShaderPointTesselatorBillboardBoundaryClipped* GLSLShaderPointTesselatorBillboardBoundaryClipped::New( Camera** cam )
{
   // A null holder is reported before any program is loaded.
   if( cam == nullptr )
   {
      std::cout << "ERROR: GLSLShaderPointTesselatorBillboardBoundaryClipped(...) requires a valid Camera*...\n"
                << "   In passed value was nullptr...\n";
      return nullptr;
   }
   const std::string dir = ManagerEnvironmentConfiguration::getSMM() + "/shaders/";
   // The point-to-quad geometry stage emits at most 4 vertices per point.
   GLSLShaderDataShared* data = ManagerShader::loadShaderDataShared(
      dir + "NVFluidPointSetTesselator.vert", dir + "NVFluidPointSetTesselator.frag",
      dir + "NVFluidPointSetTesselator.geom", GL_POINTS, GL_TRIANGLE_STRIP, 4 );
   return data != nullptr ? new GLSLShaderPointTesselatorBillboardBoundaryClipped( data, cam ) : nullptr;
}

GLSLShaderPointTesselatorBillboardBoundaryClipped::GLSLShaderPointTesselatorBillboardBoundaryClipped(
   GLSLShaderDataShared* dataShared, Camera** cam )
   : GLSLShader( dataShared ), cam( cam )
{
   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "diffuseTexture", utSAMPLER2D, h ) );
   // Index 0 exists immediately after the first addUniform. The sampler reads texture unit 0.
   uniforms[uDiffuseTexture]->setValues( GLuint( 0 ) );
   addUniform( new GLSLUniform( "camPos", utVEC3, h ) );
   addUniform( new GLSLUniform( "camNorm", utVEC3, h ) );
   addUniform( new GLSLUniform( "modelPos", utVEC3, h ) );
   addUniform( new GLSLUniform( "modelMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "viewMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "dimXY", utVEC2, h ) );
   addUniform( new GLSLUniform( "clipMax", utVEC3, h ) );
   addUniform( new GLSLUniform( "clipMin", utVEC3, h ) );
}

GLSLShaderPointTesselatorBillboardBoundaryClipped::GLSLShaderPointTesselatorBillboardBoundaryClipped(
   const GLSLShaderPointTesselatorBillboardBoundaryClipped& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderPointTesselatorBillboardBoundaryClipped& GLSLShaderPointTesselatorBillboardBoundaryClipped::operator=(
   const GLSLShaderPointTesselatorBillboardBoundaryClipped& toCopy )
{
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   // Only the holder pointer is copied, so a copy and its original follow the same camera.
   cam = toCopy.cam;
   model = toCopy.model;
   xDim = toCopy.xDim;
   yDim = toCopy.yDim;
   clipMax = toCopy.clipMax;
   clipMin = toCopy.clipMin;
   return *this;
}

GLSLShader* GLSLShaderPointTesselatorBillboardBoundaryClipped::getCopyOfThisInstance()
{
   return new GLSLShaderPointTesselatorBillboardBoundaryClipped( *this );
}

void GLSLShaderPointTesselatorBillboardBoundaryClipped::bind() const
{
   GLSLShader::bind();
   // Without a model, only the program is bound. The size and clip box are not sent either.
   if( model == nullptr )
      return;
   // A null holder and a null *cam both mean no camera.
   const Camera* camera = cam != nullptr ? *cam : nullptr;
   if( camera != nullptr )
   {
      Mat4 modelMat;
      // The model's display matrix is written straight into modelMat's storage.
      model->getDisplayMatrix( modelMat.getPtr() );
      nyraSendUniformVec3( *this, uCamPos, camera->getPosition() );
      nyraSendUniformVec3( *this, uCamNorm, camera->getNormalDirection() );
      nyraSendUniformVec3( *this, uModelPos, model->getPosition() );
      nyraSendUniform( *this, uModelMat, modelMat );
      nyraSendUniform( *this, uViewMat, camera->getCameraViewMatrix() );
   }
   nyraSendUniformVec2( *this, uDimXY, Vector( xDim, yDim ) );
   // The box defaults to (-10, -10, -10) through (10, 10, 10) until setClipMin and setClipMax
   // change it.
   nyraSendUniformVec3( *this, uClipMax, clipMax );
   nyraSendUniformVec3( *this, uClipMin, clipMin );
}

void GLSLShaderPointTesselatorBillboardBoundaryClipped::unbind() const
{
   // These are global GL settings. They are set this way on every unbind, whatever values they
   // held before the bind.
   glDepthMask( GL_TRUE );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   GLSLShader::unbind();
}

} // namespace Nyra
