/*
 * Fills the billboard's centre, orientation and size for a camera. Both computeFrom* wrappers get
 * a corner-to-corner world vector and a centre from the model or mesh and pass them to
 * computeFromCamAndWSVecs.
 */
#include "NyraFBOTargetBillboardInfo.h"
#include <cmath>
#include "Camera.h"
#include "Model.h"
#include "ModelMesh.h"
#include "WO.h"

namespace Nyra
{

void NyraFBOTargetBillboardInfo::computeFromCamAndWO( Camera* cam, WO* wo )
{
   Vector centre;
   const Vector lxly = wo->getModel()->getBillboardLxLyInWorldSpace( cam, &centre );
   computeFromCamAndWSVecs( cam, lxly, centre );
}

void NyraFBOTargetBillboardInfo::computeFromCamAndModelMesh( Camera* cam, ModelMesh* mesh )
{
   Vector centre;
   const Vector lxly = mesh->getBillboardLxLyInWorldSpace( cam, &centre );
   computeFromCamAndWSVecs( cam, lxly, centre );
}

void NyraFBOTargetBillboardInfo::computeFromCamAndWSVecs( Camera* cam, const Vector& bbLxLyWS,
                                                           const Vector& inBillboardCenterInWS )
{
   posWS = inBillboardCenterInWS;
   const Model* camModel = cam->getModel();
   camModel->getDisplayMatrix( dispMat );
   // Negating the first three entries of columns X and Y is a half turn about the camera's Z, so
   // the billboard faces back at the camera.
   for( int i : { 0, 1, 2, 4, 5, 6 } )
      dispMat[i] = -dispMat[i];
   const float m = bbLxLyWS.length();
   // A near-zero extent gives a zero size instead of a division by zero.
   const Vector d = m < 0.00001f ? Vector( 0, 0, 0 ) : bbLxLyWS / m;
   const Vector v = camModel->transformVecThroughInverseOfCurrentDisplayMatrix( d ) * m;
   lxlyWS = Vector( std::fabs( v.y ), std::fabs( v.z ), 1 );
}

} // namespace Nyra
