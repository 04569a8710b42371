#pragma once
#include "Mat4.h"

namespace Nyra
{

class Camera;
class WO;

// Mix-in of a world object drawn as a billboard: turns the object's X axis
// towards the camera (or against the camera's look direction, parallel to
// the view plane) while it is drawn. The object's render calls it inside its
// own push and pop of the model-view matrix, then draws its geometry at the
// origin:
//
//    class WOSign : public WO, public IFaceBillboard
//    {
//       WOSign() : WO(), IFaceBillboard( this ) {}
//       void draw( Camera* cam )
//       {
//          glPushMatrix();
//          billboardMeTowardsCamera( cam );
//          drawQuadAtOrigin();
//          glPopMatrix();
//       }
//    };
//
// The matrix has the columns (L, 0), (R, 0), (U, 0), (P, 1): P the object's
// position, L the unit direction to face, R = unit( camera up x L), U =
// unit( L x R ). A zero direction stays zero (a camera at the object's
// position leaves only the translation).
class IFaceBillboard
{
public:
   /// `wo` is the object that uses the interface (not owned).
   explicit IFaceBillboard( WO* wo ) : iFaceBillboardWO( wo ) {}

   /// The matrix that turns the object's X axis towards the camera's position.
   Mat4 getBillboardMatrixTowardsCamera( const Camera& cam ) const;
   /// The matrix that turns the object's X axis against the camera's look direction.
   Mat4 getBillboardMatrixOppositeToCamera( const Camera& cam ) const;
   /// The columns (L, 0), (R, 0), (U, 0), (P, 1) for the direction L, the up axis N and the position P.
   static Mat4 billboardMatrix( const Vector& position, const Vector& look, const Vector& up );

protected:
   /// Multiplies the fixed-function model-view matrix by
   /// getBillboardMatrixTowardsCamera (nothing on a core context, which has no
   /// matrix stack; a shader path uses the matrix getters).
   void billboardMeTowardsCamera( Camera* cam );
   /// The same with getBillboardMatrixOppositeToCamera.
   void billboardMeOppositeToCamera( Camera* cam );

   WO* iFaceBillboardWO = nullptr; ///< not owned
};

} // namespace Nyra
