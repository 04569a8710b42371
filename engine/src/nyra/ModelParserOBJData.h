#pragma once
// The plain-data stage of the Wavefront OBJ/MTL reader: OBJ text in, one list
// of positions, triangles and texture coordinates per material out, in the
// forms a render-data generator takes. It makes no GL call and requests no
// texture; ModelParserOBJ turns its meshes into
// model meshes. A hand-written tokenizer keeps it fast on large files.
//
// What it reads: "mtllib", "v", "vt", "vn" (counted, not used), "usemtl" and
// "f" in the OBJ text; "newmtl", "Kd", "Ka", "Ks", "Tf", "d" and "map_Kd" in a
// material library. A line that begins with white space and any other keyword
// is skipped. Positions are turned from Y-up to Z-up ((x, y, z) -> (x, -z, y)),
// centred on their box and scaled; texture coordinates are normalised to the
// file's own range; a vertex used with different texture or normal indices is
// split; faces are fanned about their first vertex.
//
// Malformed input is reported (one warning line per kind of fault) and passed
// over: a face with a vertex reference that is missing, not a number or
// outside 1..(number of "v" statements) is skipped, relative (negative)
// indices included; a face with fewer than three references is skipped; a
// vertex of a textured material without a valid texture coordinate gets (0, 0).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NyraGLTypes.h"
#include "Vector.h"

namespace Nyra
{

class ModelParserOBJData
{
public:
   /// One material of a library; a name that no library defines reads as the defaults.
   struct Material
   {
      float Kdr = 0, Kdg = 0, Kdb = 0; ///< diffuse
      float Kar = 0, Kag = 0, Kab = 0; ///< ambient
      float Ksr = 0, Ksg = 0, Ksb = 0; ///< specular
      float Tfr = 1, Tfg = 1, Tfb = 1; ///< transmission filter; Tfr is the alpha of every colour
      std::string map_Kd;              ///< diffuse texture, relative to the OBJ file's directory
   };

   /// The geometry of one material, ready for a render-data generator.
   struct Mesh
   {
      std::string materialName;
      Material material;
      std::vector< Vector > verts;        ///< centred, scaled, Z-up; in mesh-local order
      std::vector< uint32_t > indicies;   ///< three per triangle
      std::vector< nyraTexture4f > texCoords; ///< (u, v, 0, 0) per vertex; empty unless material.map_Kd is set
      std::vector< uint32_t > fileVertex; ///< per vertex, its 1-based "v" number in the file
   };

   /// Reads a whole file into contents; false when it cannot be read.
   using FileReader = std::function< bool( const std::string& path, std::string& contents ) >;

   /// sourceName names the file in messages; directory is put before every
   /// library name; readFile reads the libraries (default: from disk).
   ModelParserOBJData( std::string sourceName, std::string directory, const Vector& scale,
                       FileReader readFile = {} );

   /// Reads the OBJ text and builds the meshes (one per material that has
   /// faces, in ascending byte order of the names). Call once.
   void parse( std::string_view objText );
   /// The same, streaming the file in pieces; false (and nothing read) when
   /// it cannot be opened or read.
   bool parseFile( const std::string& path );

   /// Reads one library into materials; the first definition of a name wins.
   static void parseMaterialLib( std::string_view mtlText, std::map< std::string, Material >& materials );

   /// Reads a whole file into contents with one read of its size (growing when
   /// the file is longer than its size said); false when it cannot be read.
   static bool readWholeFile( const std::string& path, std::string& contents );

   /// The directory of a model path: up to and including the last '/', else
   /// the last '\\', else empty.
   static std::string directoryOf( const std::string& fileName );

   std::vector< Mesh >& getMeshes() { return meshes; }
   const std::map< std::string, Material >& getMaterials() const { return materials; }
   size_t getNumFileVertices() const { return positions.size() / 3; }
   size_t getNumFileTexCoords() const { return texCoords.size() / 2; }
   size_t getNumFileNormals() const { return numNormals; }

   /// Counts of the faults passed over by parse().
   struct Faults
   {
      size_t facesWithBadVertex = 0;
      size_t facesTooShort = 0;
      size_t verticesWithoutTexCoord = 0;
   };
   const Faults& getFaults() const { return faults; }

private:
   /// One vertex reference of a face; 1-based as in the file, -1 where left out.
   struct Node
   {
      int32_t vertex;
      int32_t tex;
      int32_t norm;
   };
   /// One face: its references end at refEnd in refs (the next face's begin).
   struct Face
   {
      uint32_t refEnd;
      uint32_t material; ///< index into faceMaterialNames
   };

   struct Counts
   {
      size_t v = 0, vt = 0, f = 0;
   };
   static void countLine( Counts& c, const char* p, const char* end );
   void reserve( const Counts& c );
   void readStatement( const char* p, const char* end );
   void readMaterialLibFile( const std::string& path );
   void buildMeshes();
   void report() const;

   std::string sourceName;
   std::string directory;
   Vector scale;
   FileReader readFile;

   std::vector< float > positions; ///< three per "v", already rotated
   std::vector< float > texCoords; ///< two per "vt"
   size_t numNormals = 0;
   std::vector< Node > refs;                   ///< every face's references, in file order
   std::vector< Face > faces;                  ///< every face, in file order
   std::vector< std::string > faceMaterialNames; ///< the "usemtl" names in order of first use

   // Reading state.
   float rot[9];                  ///< Y-up to Z-up, column-major 3x3
   std::unordered_map< std::string, uint32_t > materialIds; ///< index in faceMaterialNames by name
   std::string currentName;       ///< the active "usemtl" name
   uint32_t currentMaterial = 0;  ///< its index in faceMaterialNames, once a face used it
   bool currentMaterialKnown = false;
   std::map< std::string, Material > materials;
   std::vector< Mesh > meshes;
   Faults faults;
};

} // namespace Nyra
