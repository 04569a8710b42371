#pragma once
// The camera-facing billboard that covers an object, a mesh or a given
// extent, as seen by a camera: its orientation, centre and size in world
// units. For impostors that show a rendered picture of an object in its place.
#include "Vector.h"

namespace Nyra
{

class Camera;
class ModelMesh;
class WO;

class NyraFBOTargetBillboardInfo
{
public:
   NyraFBOTargetBillboardInfo() = default;
   virtual ~NyraFBOTargetBillboardInfo() = default;

   /// From the screen-space box of the object's model.
   void computeFromCamAndWO( Camera* cam, WO* wo );
   /// From the screen-space box of the mesh.
   void computeFromCamAndModelMesh( Camera* cam, ModelMesh* mesh );
   /// bbLxLyWS: world vector from one corner of the billboard to the opposite
   /// one; inBillboardCenterInWS: its centre.
   void computeFromCamAndWSVecs( Camera* cam, const Vector& bbLxLyWS, const Vector& inBillboardCenterInWS );

   /// Orientation, column-major (columns X, Y, Z): the camera's with X and Y
   /// turned round, so the billboard faces the camera.
   float dispMat[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   Vector posWS{ 0, 0, 0 };  ///< centre in world space
   Vector lxlyWS{ 0, 0, 0 }; ///< width (x) across the camera's view and height (y) along its up; z is 1
};

} // namespace Nyra
