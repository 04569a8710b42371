#pragma once
// A world object's geometry instance: a position, an orientation and the
// copy of the loaded model data it owns. Only what the mesh and model-data
// code uses is here so far.
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class ModelDataShared;

class Model
{
public:
   Model();
   Model( const Model& ) = delete;
   Model& operator=( const Model& ) = delete;
   /// Deletes the model data it owns.
   virtual ~Model();

   /// The model's data, or null while it loads.
   virtual ModelDataShared* getModelDataShared() { return modelData; }
   /// Takes ownership of `data` (deleting data it held before).
   void setModelDataShared( ModelDataShared* data );

   /// The position in world coordinates.
   Vector& getPosition() { return position; }
   const Vector& getPosition() const { return position; }
   void setPosition( const Vector& p ) { position = p; }
   const Mat4& getDisplayMatrix() const { return dispMatrix; }
   virtual void setDisplayMatrix( const Mat4& m ) { dispMatrix = m; }
   /// Scale (when set) times orientation, translated to the position.
   Mat4 getModelMatrix() const;
   /// The camera's view matrix times the orientation.
   Mat4 getNormalMatrix( const Camera& cam ) const;
   /// First and third columns of the orientation: relative x and z directions.
   Vector getLookDirection() const { return dispMatrix.getX(); }
   Vector getNormalDirection() const { return dispMatrix.getZ(); }
   /// The vector turned by the orientation (no translation).
   Vector transformVecThroughCurrentDisplayMatrix( const Vector& v ) const { return dispMatrix * v; }
   void setFixedPoint( const Vector& p ) { fixedPoint = p; }
   const Vector& getFixedPoint() const { return fixedPoint; }
   void setScale( const Vector& s ) { scale = s; }
   const Vector& getScale() const { return scale; }
   bool isScalingEnabled() const { return useScale; }
   void isScalingEnabled( bool b ) { useScale = b; }

protected:
   Vector position;
   Mat4 dispMatrix;
   Vector fixedPoint;
   Vector scale{ 1, 1, 1 };
   bool useScale = false;
   ModelDataShared* modelData = nullptr;
};

} // namespace Nyra
