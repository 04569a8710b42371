#pragma once
#include "GLSLShader.h"
#include "Vector.h"

namespace Nyra
{

class Model;

// Turns every point of a point set into a camera-facing quad of "dimXY"
// (geometry stage) and drops what lies outside the box from "clipMin" to
// "clipMax". It reads the camera through the caller's camera pointer at every
// bind, so it follows camera switches. A module sets the point set's model
// and binds it around its drawing; unbind() turns depth writes back on and
// restores the usual alpha blend function.
class GLSLShaderPointTesselatorBillboardBoundaryClipped : public GLSLShader
{
public:
   /// The instance, or null when the program cannot be built or `cam` is null (which is reported).
   static GLSLShaderPointTesselatorBillboardBoundaryClipped* New( Camera** cam );

   GLSLShaderPointTesselatorBillboardBoundaryClipped& operator=(
      const GLSLShaderPointTesselatorBillboardBoundaryClipped& toCopy );
   ~GLSLShaderPointTesselatorBillboardBoundaryClipped() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Base bind; with a model, the camera and model values, the size and the box. Without a camera
   /// in `*cam`, the camera and model values are left as they are.
   void bind() const override;
   void unbind() const override;

   void setModel( Model* m ) { model = m; }
   void setCamera( Camera** c ) { cam = c; }
   Camera** getCamera() const { return cam; }
   void setClipMax( const Vector& v ) { clipMax = v; }
   void setClipMin( const Vector& v ) { clipMin = v; }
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

protected:
   GLSLShaderPointTesselatorBillboardBoundaryClipped( GLSLShaderDataShared* dataShared, Camera** cam );
   GLSLShaderPointTesselatorBillboardBoundaryClipped( const GLSLShaderPointTesselatorBillboardBoundaryClipped& toCopy );

   Camera** cam = nullptr; ///< the caller's camera pointer, read at every bind; not owned
   Model* model = nullptr; ///< the point set's model; not owned
   float xDim = 1;
   float yDim = 1;
   Vector clipMax{ 10, 10, 10 };
   Vector clipMin{ -10, -10, -10 };
};

} // namespace Nyra
