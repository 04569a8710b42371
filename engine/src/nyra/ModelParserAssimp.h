#pragma once
// The reader for every model format assimp imports. Each assimp mesh becomes
// GPU-ready render data in the 36-byte interleaved layout (turned from Y-up to
// Z-up, centred on the model's box and scaled), a material from the assimp
// material, and a render-data generator rebuilt from the render data so the
// mesh can later be drawn with another shading type. assimp stays out of
// this header.
#include <string>

#include "ModelParser.h"

namespace Nyra
{

class ModelParserAssimp : public ModelParser
{
public:
   ModelParserAssimp( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType );
   ~ModelParserAssimp() override;

   /// A new model, or null when assimp cannot import the file (a scene that
   /// fails assimp's validation, a header whose counts cannot fit in the
   /// file: see ModelHeaderCheck.h). A shading type
   /// other than smooth, flat, none and auto is a caller's error: the process aborts.
   ModelDataShared* parse() override;

   class Pimpl;

private:
   Pimpl* impl;
};

} // namespace Nyra
