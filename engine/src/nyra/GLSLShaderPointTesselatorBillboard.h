#pragma once
#include "GLSLShader.h"
#include <functional>

namespace Nyra
{

class Model;

// Draws a point set as billboards: a geometry stage turns each point into a
// camera-facing quad of "dimXY" from the camera's position and normal
// direction and the model's position. The camera is found at every bind
// through a camera pointer that its holder keeps current, or through a
// function; the shader follows camera switches. Usually made by
// ManagerShader::loadShaderPointTesselatorBillboard(), installed as a
// material's shader (which owns it) and given its model with setModel().
// Uses the GL 3.2 stage files on 3.2+ contexts and the legacy ones otherwise.
class GLSLShaderPointTesselatorBillboard : public GLSLShader
{
public:
   /// The instance, or null when the program cannot be built or `cam` is null (which is reported).
   static GLSLShaderPointTesselatorBillboard* New( Camera** cam, Model* m );
   /// The instance, or null when the program cannot be built or `getCamFunc` is empty (which is reported).
   static GLSLShaderPointTesselatorBillboard* New( std::function< const Camera&() > getCamFunc, Model* m );

   GLSLShaderPointTesselatorBillboard( const GLSLShaderPointTesselatorBillboard& toCopy );
   GLSLShaderPointTesselatorBillboard& operator=( const GLSLShaderPointTesselatorBillboard& toCopy );
   ~GLSLShaderPointTesselatorBillboard() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   /// Warns that the per-mesh bind is meant, then binds the program without values.
   void bind() const override;
   /// The draw's matrices and material, "SelectionColor" (0, 0, 0, 0), and with a model and a camera
   /// the camera's position and normal direction, the model's position and the size.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;
   void unbind() const override;
   /// Registers the attributes and uniforms.
   virtual void onCreate();

   void setDimXY( float x, float y )
   {
      xDim = x;
      yDim = y;
   }
   void getDimXY( float& x, float& y ) const
   {
      x = xDim;
      y = yDim;
   }
   void setModel( Model* m ) { model = m; }
   void setCamera( Camera** c ) { cam = c; }
   Camera** getCamera() const { return cam; }

protected:
   GLSLShaderPointTesselatorBillboard( GLSLShaderDataShared* dataShared, Camera** cam, Model* m );
   GLSLShaderPointTesselatorBillboard( GLSLShaderDataShared* dataShared, std::function< const Camera&() > getCamFunc,
                                       Model* m );

   Camera** cam = nullptr;                        ///< camera holder's pointer; null when getCamFunc is used
   std::function< const Camera&() > getCamFunc;   ///< the other way to find the camera
   Model* model = nullptr;                        ///< whose position is fed; may be null; not owned
   float xDim = 1.0f;                             ///< billboard width
   float yDim = 1.0f;                             ///< billboard height
};

} // namespace Nyra
