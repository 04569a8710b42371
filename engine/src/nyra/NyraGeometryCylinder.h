#pragma once
#include <string>
#include "Vector.h"

namespace Nyra
{

// A cylinder: a unit axis direction (normalised on every write), a radius and,
// when capped, a height. Uncapped cylinders are infinite along their axis.
class NyraGeometryCylinder
{
public:
   NyraGeometryCylinder() = default; ///< axis (0, 0, 1), radius 1, height 10, not capped
   NyraGeometryCylinder( const Vector& majorAxisDir, float radius );                 ///< not capped
   NyraGeometryCylinder( const Vector& majorAxisDir, float radius, float height ); ///< capped
   virtual ~NyraGeometryCylinder() = default;
   NyraGeometryCylinder( const NyraGeometryCylinder& ) = default;
   NyraGeometryCylinder& operator=( const NyraGeometryCylinder& ) = default;

   /// Stores the normalised copy; an axis shorter than 0.00001 becomes (0, 0, 0).
   void setMajorAxis( const Vector& majorAxis );
   Vector getMajorAxisNormalized() const { return majorAxis; }
   float getRadius() const { return r; }
   void setRadius( float radius ) { r = radius; }
   bool isCapped() const { return IsCapped; }
   void isCapped( bool capped ) { IsCapped = capped; }
   float getHeight() const { return h; }
   void setHeight( float height ) { h = height; }

   virtual std::string toString() const;

protected:
   Vector majorAxis{ 0.0f, 0.0f, 1.0f };
   float r = 1.0f;
   bool IsCapped = false;
   float h = 10.0f; ///< used only when capped
};

} // namespace Nyra
