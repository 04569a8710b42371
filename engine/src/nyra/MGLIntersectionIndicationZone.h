#pragma once
// MGLIntersectionIndicationZone: marks, on a flat rectangle around its world
// object, the area where a list of other world objects intersect.
//
// The rectangle lies in the model's XY plane, centred at its position, of the
// given extent (length along X, width along Y), and is split into n x n cells
// (n = 8 at first). A cell is marked when its centre lies inside the bounding
// box of every listed object that is still alive (the box in the object's own
// frame: position, orientation and scale followed); with no live object
// nothing is marked. Each resolution step doubles n (up to 256), so the marked
// area closes in on the true intersection.
//
// The marking follows the objects: render() (or updateMarks()) checks the
// cells against the current poses and re-sends the drawn cells only when the
// marking changed. The marked cells are drawn as a flat quad mesh in one
// colour (default red, half transparent), a run of neighbouring cells of a
// row as one quad; picked where they are drawn. Objects are not owned: one
// destroyed drops out of the list.
//
//    auto* zone = MGLIntersectionIndicationZone::New( wo, Vector( 100, 50, 0 ), { radarA, radarB } );
//    zone->increaseResolution( 2 );   // 32 x 32 cells
#include <cstdint>
#include <memory>
#include <vector>

#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class IndexedGeometryPointCloud;
class WOWatch;

class MGLIntersectionIndicationZone : public MGL
{
public:
   /// extent = (length, width, ignored); a length or width that is not a
   /// positive number is refused with a warning and the zone marks nothing.
   static MGLIntersectionIndicationZone* New( WO* parentWO, const Vector& extent, const std::vector< WO* >& objects );
   ~MGLIntersectionIndicationZone() override;
   MGLIntersectionIndicationZone( const MGLIntersectionIndicationZone& ) = delete;
   MGLIntersectionIndicationZone& operator=( const MGLIntersectionIndicationZone& ) = delete;

   /// updateMarks(), then the marked cells through the model matrix.
   void render( const Camera& cam ) override;
   /// The marked cells in the pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// Doubles the cells per side `steps` times (at most up to MAX_CELLS_PER_SIDE;
   /// steps beyond warn) and marks the new cells.
   virtual void increaseResolution( unsigned steps );
   // ---- end of the virtual operations ------------------------------------------------

   /// Checks every cell against the objects' current boxes; true when the marking changed.
   bool updateMarks();
   unsigned getCellsPerSide() const { return cellsPerSide; }
   /// Cell i along X, j along Y (from the -X, -Y corner); false outside the grid.
   bool isMarked( unsigned i, unsigned j ) const;
   size_t getMarkedCount() const;
   /// The centre of cell (i, j) in the model's frame (z = 0).
   Vector getCellCentre( unsigned i, unsigned j ) const;
   /// (length, width, 0).
   const Vector& getExtent() const { return extent; }
   /// The listed objects still alive.
   size_t getObjectCount() const;
   const nyraColor4ub& getColor() const { return color; }
   void setColor( const nyraColor4ub& c );
   /// The drawn triangles (six vertices per quad, model frame).
   IndexedGeometryPointCloud* getCells() { return cells; }

   static constexpr unsigned INITIAL_CELLS_PER_SIDE = 8;
   static constexpr unsigned MAX_CELLS_PER_SIDE = 256;

protected:
   MGLIntersectionIndicationZone( WO* parentWO, const Vector& extent, const std::vector< WO* >& objects );
   /// True when p (world) lies inside the box of every live object, and there is one.
   bool insideEveryBox( const Vector& p ) const;
   /// The drawn triangles from the marks and the colour.
   void rebuildCells();

   Vector extent;
   bool validExtent = false;
   unsigned cellsPerSide = INITIAL_CELLS_PER_SIDE;
   std::vector< uint8_t > marks;                   ///< cell (i, j) at i + j * cellsPerSide
   std::vector< std::unique_ptr< WOWatch > > objects; ///< in the given order
   nyraColor4ub color{ 255, 0, 0, 128 };
   IndexedGeometryPointCloud* cells = nullptr; ///< owned
};

} // namespace Nyra
