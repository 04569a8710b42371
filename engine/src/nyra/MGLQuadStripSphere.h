#pragma once
// MGLQuadStripSphere: a textured sphere, or a leading part of it, from its own
// arrays. Its points lie on row / 2 + 1 great circles through the poles (half
// a turn of the first angle in row / 2 steps), col points to a circle; each
// band between two neighbouring circles is col quads of two triangles, and
// `portion` of the triangles (band by band) are drawn. The poles lie on the
// model's ±Z axis; only the position is applied (no rotation).
//
// Indices are 16-bit while the points fit, 32-bit beyond. A row below 2 or a
// col below 1 makes an empty sphere that draws nothing; portion is kept in
// [0, 1]. Drawn with the fixed-function pipeline: it needs a compatibility
// context and draws nothing on a core one. A missing image gives the default texture.
//
//    wo->setModel( new MGLQuadStripSphere( wo, 5, 20, 20, mediaRoot + "/images/earth.png", 1.0f ) );
#include <cstdint>
#include <string>
#include <vector>
#include "MGL.h"

namespace Nyra
{

class MGLQuadStripSphere : public MGL
{
public:
   MGLQuadStripSphere( WO* parentWO, float radius, int row, int col, const std::string& texture, float portion );
   ~MGLQuadStripSphere() override;

   void render( const Camera& cam ) override;
   /// The drawn triangles in the flat pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

   float getRadius() const { return radius; }
   int getRow() const { return row; }
   int getColumn() const { return column; }
   float getPortion() const { return portion; }
   /// Clamped to [0, 1].
   void setPortion( float p );
   /// All indices (6 per quad) and the number drawn at the current portion.
   size_t getIndexCount() const { return indices.size() + indices32.size(); }
   size_t getDrawCount() const;
   /// GL_UNSIGNED_SHORT or GL_UNSIGNED_INT.
   GLenum getIndexType() const { return indices32.empty() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
   uint32_t getIndex( size_t k ) const { return indices32.empty() ? indices[k] : indices32[k]; }
   const std::vector< float >& getVertices() const { return vertices; }
   const std::vector< float >& getNormals() const { return normals; }
   const std::vector< float >& getTextureCoordinates() const { return textureCoordinates; }

protected:
   void build();
   /// Pushes the matrix at the position with the poles turned to ±Z and draws the leading triangles.
   void drawTriangles();

   float radius = 1;
   int row = 0;      ///< angle steps of a full turn of the first angle; row / 2 are used
   int column = 0;   ///< angle steps around the second angle
   float portion = 1;
   std::vector< float > vertices;           ///< 3 per point
   std::vector< float > normals;            ///< 3 per point
   std::vector< float > textureCoordinates; ///< 2 per point
   std::vector< uint16_t > indices;         ///< 6 per quad, while the points fit 16 bits
   std::vector< uint32_t > indices32;       ///< 6 per quad, otherwise
};

} // namespace Nyra
