#pragma once
#include "Font.h"

namespace Nyra
{

// The font of contexts older than GL 3.2: draws on the fixed-function
// pipeline, moving the current model-view matrix (the matrix arguments of
// the anchoring and printing are not used), with the emboldening shader
// "shaders/emboldenFont.vert/.frag" of the media root when it can be built.
// Without that shader the font draws without a program and its uniform
// setters only store their values.
class Font21 : public Font
{
public:
   explicit Font21( FontDataShared* dataShared );

   /// Moves the model-view matrix by +-w/2 in x for the left and right anchors.
   void adjustForWidthOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) override;
   /// Moves the model-view matrix by -+h/2 in y for the top and bottom anchors.
   void adjustForHeightOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) override;
   using Font::print;

   /// Stores c and sets the uniform "modifier" when there is one.
   void setEmboldeningCoefficient( float c );
   float getEmboldeningCoefficient() const { return emboldeningCoefficient; }
   GLSLUniform* getModifierUniform() { return modifier; }

protected:
   /// Centres the block of lines on the position, anchors it, then prints each
   /// line one line height below the previous one.
   void print( const std::string& str, const Mat4& modelMatrix, const Camera& cam, FONT_ORIENTATION orientation,
               bool useCache, QuadOrientation qo, FONT_JUSTIFICATION justification,
               const std::vector< std::string >& lines, float maxWidth ) override;
   void renderCharacter( unsigned char c, Mat4& m, const Camera& cam ) override;

   /// Draws one line directly (glyph back end; nothing here).
   virtual void printUncachedString( const std::string& line, const Camera& cam, FONT_ORIENTATION orientation,
                                     FONT_JUSTIFICATION justification, float maxWidth );
   /// Renders the line into the string cache target.
   void cacheString( const std::string& line, const Camera& cam, FONT_ORIENTATION orientation );
   /// Draws the cached line as a textured quad.
   void printCachedString( const std::string& line, const Camera& cam, FONT_ORIENTATION orientation,
                           QuadOrientation qo );

   float emboldeningCoefficient = 1.0f;
   GLSLUniform* modifier = nullptr; ///< "modifier", owned by the shader, or null
};

} // namespace Nyra
