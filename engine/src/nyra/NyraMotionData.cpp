#include "NyraMotionData.h"

namespace Nyra
{

// Out of line: this unit holds the class's virtual table.
NyraMotionData::~NyraMotionData() = default;

} // namespace Nyra
