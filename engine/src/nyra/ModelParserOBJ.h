#pragma once
// Wavefront OBJ reader with MTL material libraries: one mesh per material,
// turned from Y-up to Z-up, centred on its box and scaled, texture
// coordinates normalised to the file's range, diffuse textures requested from
// the texture manager. The model cache uses it for ".obj" files that assimp
// cannot import. The text itself is read by ModelParserOBJData.
#include <map>
#include <string>

#include "ModelParser.h"
#include "ModelParserOBJData.h"

namespace Nyra
{

class ModelMeshRenderDataGenerator;

class ModelParserOBJ : public ModelParser
{
public:
   using Material = ModelParserOBJData::Material;

   ModelParserOBJ( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType );
   ~ModelParserOBJ() override;

   /// A new model, or null (with "No such .OBJ as ...") when the file cannot be read.
   ModelDataShared* parse() override;
   /// Reads one material library into the material table.
   void parseMaterialLib( const std::string& filename );

   const std::map< std::string, Material >& getMaterials() const { return materials; }

   /// Texture-seam repairs on a finished generator's first texture-coordinate
   /// set: a corner with u (or v - 1) near 0 in a triangle that also spans
   /// past 0.5 gets a copy of its vertex with u = 1 (or v = 0). Not used by parse().
   static void duplicateVerticesWithUTextureCoordinatesNear0InFacesNear1( ModelMeshRenderDataGenerator* data );
   static void duplicateVerticesWithVTextureCoordinatesNear0InFacesNear1( ModelMeshRenderDataGenerator* data );

private:
   std::map< std::string, Material > materials;
};

} // namespace Nyra
