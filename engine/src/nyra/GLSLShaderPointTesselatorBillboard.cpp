/*
 * Builds a billboard program with a geometry stage that receives points and emits triangle strips
 * of up to 4 vertices, one quad per point. It picks the GL 3.2 stage files on 3.2+ contexts. Each
 * instance registers the standard attributes and lit-material uniforms, then appends five of its
 * own. The per-mesh bind sends the lit material and clears the selection colour. When a model is
 * set, it finds the orienting camera through either the Camera** or the function, then sends
 * camera and model positions and the billboard size. Copies share the program data and copy the
 * camera source, model and size.
 */
#include "GLSLShaderPointTesselatorBillboard.h"
#include "Camera.h"
#include "GLSLShaderLitMaterial.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "Model.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include <iostream>

namespace Nyra
{

namespace
{
// Indexes continue after the lit-material uniforms: uCamPos is lmuCount and uSelectionColor is
// lmuCount + 4. The addUniform calls in onCreate must keep this order.
enum : size_t
{
   uCamPos = lmuCount,
   uCamNorm,
   uModelPos,
   uDimXY,
   uSelectionColor
};

GLSLShaderDataShared* loadPointTesselatorProgram()
{
   // The stage files are looked up under the shared media root.
   const std::string dir = ManagerEnvironmentConfiguration::getSMM() + "/shaders/";
   const std::string base =
      dir + ( ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? "pointSetTesselatorGL32" : "pointSetTesselator" );
   // The input is points and the output is triangle strips capped at 4 vertices, which is exactly
   // the four corners of one billboard.
   return ManagerShader::loadShaderDataShared( base + ".vert", base + ".frag", base + ".geom", GL_POINTS,
                                               GL_TRIANGLE_STRIP, 4 );
}
} // namespace

GLSLShaderPointTesselatorBillboard* GLSLShaderPointTesselatorBillboard::New( Camera** cam, Model* m )
{
   // A null holder is reported and returns before any program is loaded.
   if( cam == nullptr )
   {
      std::cout << "ERROR: GLSLShaderPointTesselatorBillboard(...) requires a valid Camera*...\n"
                << "   In passed value was nullptr...\n";
      return nullptr;
   }
   GLSLShaderDataShared* data = loadPointTesselatorProgram();
   return data != nullptr ? new GLSLShaderPointTesselatorBillboard( data, cam, m ) : nullptr;
}

GLSLShaderPointTesselatorBillboard* GLSLShaderPointTesselatorBillboard::New(
   std::function< const Camera&() > getCamFunc, Model* m )
{
   // An empty std::function is rejected the same way, also before loading.
   if( !getCamFunc )
   {
      std::cout << "ERROR: GLSLShaderPointTesselatorBillboard(...) requires a valid getCamFunc() which returns a "
                   "Camera const&...\n"
                << "   In passed func was nullptr...\n";
      return nullptr;
   }
   GLSLShaderDataShared* data = loadPointTesselatorProgram();
   return data != nullptr ? new GLSLShaderPointTesselatorBillboard( data, std::move( getCamFunc ), m ) : nullptr;
}

GLSLShaderPointTesselatorBillboard::GLSLShaderPointTesselatorBillboard( GLSLShaderDataShared* dataShared, Camera** cam,
                                                                        Model* m )
   : GLSLShader( dataShared ), cam( cam ), model( m )
{
   // Both constructors share this registration step.
   onCreate();
}

GLSLShaderPointTesselatorBillboard::GLSLShaderPointTesselatorBillboard( GLSLShaderDataShared* dataShared,
                                                                        std::function< const Camera&() > getCamFunc,
                                                                        Model* m )
   : GLSLShader( dataShared ), getCamFunc( std::move( getCamFunc ) ), model( m )
{
   onCreate();
}

GLSLShaderPointTesselatorBillboard::GLSLShaderPointTesselatorBillboard( const GLSLShaderPointTesselatorBillboard& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderPointTesselatorBillboard& GLSLShaderPointTesselatorBillboard::operator=(
   const GLSLShaderPointTesselatorBillboard& toCopy )
{
   // Self-assignment returns early.
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   cam = toCopy.cam;
   // Both camera sources are copied. bind() tries cam first, so a copy finds its camera the same
   // way as the original.
   getCamFunc = toCopy.getCamFunc;
   model = toCopy.model;
   xDim = toCopy.xDim;
   yDim = toCopy.yDim;
   return *this;
}

GLSLShader* GLSLShaderPointTesselatorBillboard::getCopyOfThisInstance()
{
   return new GLSLShaderPointTesselatorBillboard( *this );
}

void GLSLShaderPointTesselatorBillboard::onCreate()
{
   nyraRegisterStandardAttributes( *this );
   nyraRegisterLitMaterialUniforms( *this );
   const GLuint h = getHandle();
   // These five calls follow the lit-material uniforms in enum order, camPos through
   // SelectionColor.
   addUniform( new GLSLUniform( "camPos", utVEC3, h ) );
   addUniform( new GLSLUniform( "camNorm", utVEC3, h ) );
   addUniform( new GLSLUniform( "modelPos", utVEC3, h ) );
   addUniform( new GLSLUniform( "dimXY", utVEC2, h ) );
   addUniform( new GLSLUniform( "SelectionColor", utVEC4, h ) );
}

void GLSLShaderPointTesselatorBillboard::bind() const
{
   // Prints the warning on every call, then still binds the program, so the draw goes ahead
   // without any values being sent.
   std::cout << "WARNING: " << NYRA_FILE_LINE_STR
             << ": use parametrized bind method instead of bind() for this class: void "
                "GLSLShaderPointTesselatorBillboard::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const "
                "Camera& cam, const ModelMeshSkin& skin )\n";
   GLSLShader::bind();
}

void GLSLShaderPointTesselatorBillboard::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& drawCam,
                                               const ModelMeshSkin& skin )
{
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, drawCam, skin );
   // Sent as (0, 0, 0, 0) on every per-mesh bind, so no earlier value carries into this draw.
   setUniform( uSelectionColor, nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
   // Without a model the bind stops here, and "dimXY" is not sent either.
   if( model == nullptr )
      return;
   // The camera that orients the billboards, not the one of the draw.
   const Camera* feeding = nullptr;
   // A non-null holder wins even if *cam is null. In that case feeding stays null and the function
   // is not tried.
   if( cam != nullptr )
      feeding = *cam;
   else if( getCamFunc )
      feeding = &getCamFunc();
   // With no camera found, the position uniforms keep their previous values, but the size below is
   // still sent.
   if( feeding != nullptr )
   {
      nyraSendUniformVec3( *this, uCamPos, feeding->getPosition() );
      nyraSendUniformVec3( *this, uCamNorm, feeding->getNormalDirection() );
      nyraSendUniformVec3( *this, uModelPos, model->getPosition() );
   }
   // xDim and yDim default to 1 unless setDimXY changed them.
   nyraSendUniformVec2( *this, uDimXY, Vector( xDim, yDim ) );
}

void GLSLShaderPointTesselatorBillboard::unbind() const
{
   // No state of its own to undo; this is the base unbind only.
   GLSLShader::unbind();
}

} // namespace Nyra
