#pragma once
#include <array>
#include <memory>
#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class IndexedGeometryAxes;
class IndexedGeometryCylinder;

// A coordinate frame drawn as the three axis lines plus, per axis, a lit
// tube along the whole axis and a cone (an arrow head) coloured like it:
// X red, Y green, Z blue. Tube and cone of an axis are placed with one
// transform, their own origin at the middle of the axis and their +Z along
// it; the tube spans the axis, the cone (length / 8 long, 4 radii wide at
// its base) lies at the middle with its tip pointing away from the origin.
// Tubes and cones draw and pick on 3.2+ contexts only; older contexts get
// the 1-pixel lines.
//
//    wo->setModel( MGLAxesTubes::New( wo, Vector( 1, 1, 1 ), 0.02f ) );
//
// A model made by the constructor alone has no primitives until onCreate and
// draws and picks nothing.
class MGLAxesTubes : public MGL
{
public:
   static MGLAxesTubes* New( WO* parentWO, const Vector& lengths, float radius );
   explicit MGLAxesTubes( WO* parentWO );
   ~MGLAxesTubes() override;
   MGLAxesTubes( const MGLAxesTubes& ) = delete;
   MGLAxesTubes& operator=( const MGLAxesTubes& ) = delete;

   /// renderGL32 on a 3.2+ context, else renderCompatibility.
   void render( const Camera& cam ) override;
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// Lines through the lines shader, then each axis's tube and cone with skin 0.
   virtual void renderGL32( const Camera& cam );
   /// The lines only, 1 pixel wide.
   virtual void renderCompatibility( const Camera& cam );
   virtual void renderSelectionCompatibility( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );
   virtual void renderSelectionGL32( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );
   /// Makes the lines, tubes and cones and the one skin they draw with.
   virtual void onCreate( const Vector& lengths, float radius );
   // ---- end of the added virtual operations -------------------------------------------

   const Vector& getLengths() const { return lengths; }
   float getRadius() const { return radius; }
   IndexedGeometryAxes* getAxes() { return axes; }
   IndexedGeometryCylinder* getTube( size_t axis ) { return tubes.at( axis ).get(); }
   IndexedGeometryCylinder* getCone( size_t axis ) { return cones.at( axis ).get(); }
   /// The model matrix of axis i's tube and cone: the model matrix x the
   /// placement at the middle of the axis, primitive +Z turned onto the axis.
   Mat4 getAxisPrimitiveMatrix( size_t axis ) const;

protected:
   /// Whether onCreate has run (the primitives exist).
   bool isCreated() const { return axes != nullptr; }

   Vector lengths{ 0, 0, 0 };
   IndexedGeometryAxes* axes = nullptr; ///< owned
   float radius = 0.1f;
   std::array< std::unique_ptr< IndexedGeometryCylinder >, 3 > tubes;
   std::array< std::unique_ptr< IndexedGeometryCylinder >, 3 > cones;
   std::array< nyraColor4f, 3 > axisColors{ nyraColor4f( 1.0f, 0.0f, 0.0f, 1.0f ),
                                            nyraColor4f( 0.0f, 1.0f, 0.0f, 1.0f ),
                                            nyraColor4f( 0.0f, 0.0f, 1.0f, 1.0f ) };
   /// Turns a primitive built along +Z onto each axis.
   std::array< Mat4, 3 > axisRotations{ Mat4( Vector( 0, 0, -1 ), Vector( 0, 1, 0 ), Vector( 1, 0, 0 ) ),
                                        Mat4( Vector( 1, 0, 0 ), Vector( 0, 0, -1 ), Vector( 0, 1, 0 ) ), Mat4() };
   std::array< Vector, 3 > axisDirections{ Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) };
};

} // namespace Nyra
