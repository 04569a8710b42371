#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "Vector.h"

namespace Nyra
{

class ModelMesh;
class WO;

// What one mouse pick produced: the picked object (null when nothing was
// picked), the picked mesh of its model and that mesh's index, the window
// pixel, the world coordinate under it, and when the value was built. A
// copy keeps the original's time. Neither pointer is owned.
class SelectionQueryResult
{
public:
   /// Nothing selected: null object and mesh, index -1, pixel (0, 0), no coordinate.
   SelectionQueryResult();
   SelectionQueryResult( WO* wo, ModelMesh* lastSelectedMesh, int lastSelectedMeshIdx, unsigned int x_pix,
                         unsigned int y_pix, const Vector& coord );
   SelectionQueryResult( const SelectionQueryResult& ) = default;
   SelectionQueryResult( SelectionQueryResult&& ) = delete;
   SelectionQueryResult& operator=( const SelectionQueryResult& ) = default;
   ~SelectionQueryResult() = default;

   WO* getLastSelectedWO() { return wo; }
   const WO* getLastSelectedWO() const { return wo; }
   ModelMesh* getLastSelectedModelMesh() { return modelMesh; }
   const ModelMesh* getLastSelectedModelMesh() const { return modelMesh; }
   int getLastSelectedModelMeshIdx() const { return modelMeshIdx; }
   std::optional< Vector > getLastSelectedCoordinate() const { return coord; }
   uint32_t getX() const { return x; }
   uint32_t getY() const { return y; }
   std::tuple< uint32_t, uint32_t > getXY() const { return { x, y }; }
   std::chrono::system_clock::time_point getTimeOfSelection() const { return timeCreated; }

   /// Multi-line report; "---\n" alone when nothing was selected.
   std::string toString() const;

private:
   WO* wo = nullptr;
   ModelMesh* modelMesh = nullptr;
   int modelMeshIdx = -1;
   uint32_t x = 0;
   uint32_t y = 0;
   std::optional< Vector > coord;
   std::chrono::system_clock::time_point timeCreated;
};

} // namespace Nyra
