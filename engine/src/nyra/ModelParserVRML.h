#pragma once
// VRML 1.0 reader for the subset two exporters write (see
// ModelParserVRMLShape): reads every shape of the file and makes a model of
// one mesh from the first: its points scaled (not turned, not centred), one
// texture-coordinate set, its triangles and a material with its texture.
// A texture named "..._COLOR..." brings its "_NRM.png" and "_SPEC.png" maps
// when they exist, tangents, and the bump-mapping shader, which is made on
// the main thread (a main-thread task of the parsed model). A texture the
// texture manager cannot find is replaced by its default texture.
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "ModelParser.h"
#include "ModelParserVRMLShape.h"
#include "NyraGLTypes.h"

namespace Nyra
{

struct VertexListEntry;

class ModelParserVRML : public ModelParser
{
public:
   ModelParserVRML( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType );
   ~ModelParserVRML() override;

   /// A new model, or null (with "Bad VRML file: ...") when no shape could be read.
   ModelDataShared* parse() override;

   /// Reads the file's shapes; false when it cannot be opened or holds none.
   bool initFromVRML( const std::string& fileName, const Vector& scale );
   /// The same from a stream; name is used in messages.
   bool initFromVRML( std::istream& in, const std::string& name, const Vector& scale );
   /// Reads shapes until one fails (the failed one is dropped).
   void readModelFromFile( ModelParserVRMLShape::LineReader& in, const Vector& scale );
   /// Texture correction of the first shape and its interleaved vertex list.
   void createVertexLists();

   std::vector< Vector >& getOriginalVertexList();
   std::vector< int >& getOriginalIndexList();
   const std::vector< std::unique_ptr< ModelParserVRMLShape > >& getShapes() const { return shapes; }
   const std::vector< VertexListEntry >& getVertexList() const { return vertexList; }
   const std::vector< Vector >& getCompositeVertexList() const { return compositeVertexList; }
   const std::vector< int >& getCompositeIndexList() const { return compositeIndexList; }
   const Vector& getFixedPoint() const { return fixedPoint; }
   bool getUsingSmoothShading() const { return useSmoothShading; }

private:
   /// Unique points of all shapes (equal within 0.001 per component) and, per
   /// index of every shape, the positions of the composite points equal to its point.
   void createCompositeVertexAndIndexLists();
   ModelDataShared* buildModel();

   std::vector< std::unique_ptr< ModelParserVRMLShape > > shapes;
   std::vector< Vector > compositeVertexList;
   std::vector< int > compositeIndexList;
   Vector bBoxMin, bBoxMax;
   Vector fixedPoint;
   bool useSmoothShading = true;
   std::vector< VertexListEntry > vertexList;
   /// The first shape's indices as 8-, 16- or 32-bit values by its vertex count.
   std::vector< unsigned char > indexList;
};

} // namespace Nyra
