#pragma once
#include <GL/glew.h>

#include "Font.h"

namespace Nyra
{

class GLSLShaderFont40;

// The font of GL 3.2 and newer: anchors and prints through the model matrix
// it is given, with the text shader GLSLShaderFont40. On 4.0 and newer it
// makes its vertex array (two empty attribute buffers for glyph quads and an
// element buffer of two triangles, 0 1 2 2 3 0); before 4.0 its six GL names
// stay at ~0u (no object). When the text shader cannot be built the font
// has no program, no uniforms and no GL objects (with a warning).
class Font40 : public Font
{
public:
   static constexpr GLuint NoName = 4294967295u; ///< every bit set: no GL object yet

   explicit Font40( FontDataShared* dataShared );
   /// Deletes the vertex array and the buffers, then the Font part.
   ~Font40() override;

   /// m translated along its own x by +-w/2 for the left and right anchors.
   void adjustForWidthOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) override;
   /// m translated along its own y by -+h/2 for the top and bottom anchors.
   void adjustForHeightOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) override;
   using Font::print;

   GLSLShaderFont40* getFontShader() { return myShader; }
   GLuint getVAO() const { return vao; }
   GLuint getVertexLocation() const { return vertexLocation; }
   GLuint getTextureLocation() const { return textureLocation; }
   GLuint getVertexBuffer() const { return vertexBuffer; }
   GLuint getTextureBuffer() const { return textureBuffer; }
   GLuint getIndexBuffer() const { return indexBuffer; }

protected:
   /// Centres the block of lines on the position, anchors it, then hands each
   /// non-empty line its matrix, one line height below the previous line's.
   void print( const std::string& str, const Mat4& modelMatrix, const Camera& cam, FONT_ORIENTATION orientation,
               bool useCache, QuadOrientation qo, FONT_JUSTIFICATION justification,
               const std::vector< std::string >& lines, float maxWidth ) override;
   void renderCharacter( unsigned char c, Mat4& m, const Camera& cam ) override;

   // ---- virtual operations of Font40 ------------------------------------------------------
   /// Draws one line at m (glyph back end; nothing here).
   virtual void printUncachedString( const std::string& line, Mat4& m, const Camera& cam,
                                     FONT_ORIENTATION orientation, FONT_JUSTIFICATION justification,
                                     float maxWidth );

   /// On 4.0 and newer (with the shader): the vertex array, its buffers and attribute locations.
   void init();

   GLSLShaderFont40* myShader = nullptr; ///< the same object as shader
   GLuint vao = NoName;
   GLuint vertexLocation = NoName;  ///< of "VertexPosition"
   GLuint textureLocation = NoName; ///< of "VertexTexCoord"
   GLuint vertexBuffer = NoName;
   GLuint textureBuffer = NoName;
   GLuint indexBuffer = NoName;
};

} // namespace Nyra
