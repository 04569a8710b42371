#include "Model.h"
#include "Camera.h"
#include "ModelDataShared.h"

namespace Nyra
{

Model::Model() = default;

Model::~Model()
{
   delete modelData;
}

void Model::setModelDataShared( ModelDataShared* data )
{
   if( data == modelData )
      return;
   delete modelData;
   modelData = data;
}

Mat4 Model::getModelMatrix() const
{
   Mat4 m = useScale ? Mat4::scaleIdentityMat( scale ) * dispMatrix : dispMatrix;
   m.setPosition( position );
   return m;
}

Mat4 Model::getNormalMatrix( const Camera& cam ) const
{
   return cam.getCameraViewMatrix() * dispMatrix;
}

} // namespace Nyra
