#pragma once
// TEMPORARY local stand-in until the textures branch is merged; not committed.
#include "Tex.h"
namespace Nyra { class ManagerTex { public: static Tex getDefaultWhite2x2Tex() { return Tex(); } }; }
