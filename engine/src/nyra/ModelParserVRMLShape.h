#pragma once
// One shape of a VRML 1.0 file as two exporters write it (the quoted dialect,
// whose texture name stands in double quotes and whose lists end on the line
// of their last item, and the Blender dialect, whose lists end on a line of
// their own): its texture name, points, texture points and triangles. The
// reader ModelParserVRML turns the first shape of a file into a mesh. No GL.
//
// Malformed input is reported and passed over: a line longer than 254
// characters ends the reading (as the end of the file would); an index line
// with fewer than three indices or a point index outside the point list is
// skipped; a texture index outside the texture-point list records no texture
// point; surplus texture-index lines are ignored; a corner without a texture
// point of its own gets (0, 0).
#include <array>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "Vector.h"

namespace Nyra
{

class ModelParserVRML;
class ModelParserVRMLShape;

/// The u (x) and v (y) of one texture point.
class TextureVertex
{
public:
   float x = 0;
   float y = 0;

   TextureVertex() = default;
   TextureVertex( float x, float y ) : x( x ), y( y ) {}
   /// Two floats extracted from a string stream over the text; a coordinate
   /// that the text does not supply is 0.
   explicit TextureVertex( const std::string& text );
   virtual ~TextureVertex() = default;
   TextureVertex( const TextureVertex& ) = default;
   TextureVertex& operator=( const TextureVertex& ) = default;

   bool operator==( const TextureVertex& t ) const { return x == t.x && y == t.y; }
   bool operator!=( const TextureVertex& t ) const { return !( *this == t ); }
   bool operator<( const TextureVertex& t ) const { return x < t.x || ( x == t.x && y < t.y ); }
};

/// One triangle of a shape: three point indices, their texture points and
/// corner normals.
class ModelParserVRMLFace
{
public:
   /// Reads the first three indices of an index line (split at ',' and '-');
   /// valid only when there are three and each names a point of verticies,
   /// in which case the indices are appended to indicies and the face normal
   /// is computed.
   ModelParserVRMLFace( ModelParserVRMLShape* parentModelShape, const std::string& line,
                        const std::vector< Vector >& verticies, std::vector< int >& indicies );
   virtual ~ModelParserVRMLFace() = default;

   bool isValid() const { return valid; }
   /// Reads the first three indices of a texture-index line and records the
   /// texture points they name; the indices are appended to
   /// textureCoordIndicies. False when the line has fewer than three indices
   /// or an index names no texture point.
   bool setTextureIndicies( const std::string& line, const std::vector< TextureVertex >& textureVerticies,
                            std::vector< unsigned int >& textureCoordIndicies );
   /// The normalised (p1 - p0) x (p2 - p0), given to all three corners.
   void calculateNormalOfFace( const std::vector< Vector >& verticies );
   void setFaceNormal( int corner, const Vector& n ) { normal[static_cast< size_t >( corner )] = n; }
   const Vector& getFaceNormal( int corner ) const { return normal[static_cast< size_t >( corner )]; }
   const std::array< int, 3 >& getIndexOfVerts() const { return indexOfVerts; }
   /// The texture points of the corners; -1 where none was recorded.
   const std::array< int, 3 >& getTextureVerts() const { return textureVerts; }
   std::vector< int >& getNeighbours() { return neighbours; }
   std::vector< bool >& getVisibleToLights() { return visibleToLights; }
   ModelParserVRMLShape* getParentModelShape() const { return parentModelShape; }

   /// The first three integers of a line split at ',' and '-' (leading
   /// blanks skipped, reading stops at the first other character); false
   /// when the line has fewer than three pieces.
   static bool readThreeIndices( const std::string& line, std::array< long long, 3 >& out );

private:
   std::array< int, 3 > indexOfVerts{ -1, -1, -1 };
   std::array< int, 3 > textureVerts{ -1, -1, -1 };
   std::array< Vector, 3 > normal;
   std::vector< int > neighbours;
   std::vector< bool > visibleToLights;
   ModelParserVRMLShape* parentModelShape;
   bool valid = false;
};

class ModelParserVRMLShape
{
public:
   /// Reads lines of at most 254 characters; a longer line is reported and
   /// ends the reading.
   class LineReader
   {
   public:
      LineReader( std::istream& in, std::string sourceName ) : in( in ), sourceName( std::move( sourceName ) ) {}
      bool next( std::string& line );
      bool stoppedAtOverlongLine() const { return overlong; }
      const std::string& getSourceName() const { return sourceName; }

   private:
      std::istream& in;
      std::string sourceName;
      size_t lineNumber = 0;
      bool overlong = false;
   };

   ModelParserVRMLShape( ModelParserVRML* parentModel, std::string modelFileName );
   virtual ~ModelParserVRMLShape() = default;

   /// Texture, points, texture points, triangles, texture indices, in that
   /// order; false at the first section that is missing.
   bool readModelVrml( LineReader& in, const Vector& scale );
   bool readTextureFileName( LineReader& in );
   bool readVerticies( LineReader& in, const Vector& scale );
   bool readTextureVertices( LineReader& in );
   bool readFaceIndexes( LineReader& in );
   bool readTextureIndexes( LineReader& in );

   /// Reads lines until a trimmed line equals the trimmed keyword; false at
   /// the end of the file.
   static bool lookFor( LineReader& in, const std::string& keyword );
   /// Removes blanks and tabs at the start, and blanks, tabs, carriage
   /// returns and line feeds at the end.
   static std::string trimWhiteSpace( const std::string& s );

   /// Splits the vertices whose corners carry different texture points
   /// (corner k takes texture point k); per vertex of the grown list the
   /// corner that recorded it, -1 for a vertex no corner uses.
   std::vector< int > replicateVerticesForTextureCorrection();
   /// Per vertex the average of the normals of the faces that use it (not
   /// normalised again); each corner of those faces gets it.
   void calcAveragedFaceNormalsAcrossSharedVerts();
   /// Per face and edge the number of another face that shares the edge, -1
   /// for none; a later face overwrites an earlier one.
   void mapNeighbourhood();
   /// Recomputes every face normal.
   void setShadingFlat();
   /// Gives each corner whose vertex an earlier corner used a copy of it and
   /// stores the face normal for every corner's vertex; the number of copies.
   int duplicateVerticesForFlatShading();
   /// Per vertex the texture index of the first corner that uses it, -1 for none.
   std::vector< int > makeTextureVerticesUnique() const;

   std::vector< Vector >& getOriginalVertexList() { return verticies; }
   std::vector< int >& getOriginalIndexList() { return indicies; }
   const std::vector< TextureVertex >& getTextureVerticies() const { return textureVerticies; }
   const std::vector< unsigned int >& getTextureCoordIndicies() const { return textureCoordIndicies; }
   const std::vector< std::string >& getTextureNames() const { return textureNames; }
   const std::map< int, Vector >& getNormals() const { return normals; }
   const std::vector< ModelParserVRMLFace >& getFaces() const { return faces; }
   bool isBlender() const { return isBlenderVRML; }
   ModelParserVRML* getParentModel() const { return parentModel; }
   /// The texture point of corner k, or (0, 0) when the list is shorter.
   TextureVertex textureVertexOfCorner( size_t k ) const;

private:
   // Reads the lines of a list up to the line holding ']'; the closing line
   // is handed on too when includeClosingLine. False at the end of the file.
   template< typename F >
   bool readList( LineReader& in, bool includeClosingLine, F&& onLine );
   bool lookForSection( LineReader& in, const char* quoted, const char* blenderHead, const char* blenderList );
   void reportSkipped() const;

   std::vector< ModelParserVRMLFace > faces;
   std::vector< Vector > verticies;
   std::vector< int > indicies;
   std::vector< TextureVertex > textureVerticies;
   std::map< int, Vector > normals;
   std::vector< unsigned int > textureCoordIndicies;
   std::vector< std::string > textureNames;
   bool isBlenderVRML = false;
   ModelParserVRML* parentModel;
   std::string modelFileName;

   // Counts of the faults passed over while reading.
   size_t badFaceLines = 0;
   size_t badTextureIndexLines = 0;
   size_t surplusTextureIndexLines = 0;
};

} // namespace Nyra
