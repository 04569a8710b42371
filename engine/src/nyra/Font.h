#pragma once
// Fonts: the anchoring and justification enumerations, FontDataShared (one
// cached record per font file and size) and Font, the base of the two font
// classes (Font21 below GL 3.2, Font40 from 3.2 on).
//
// Index
//   FONT_ORIENTATION, FONT_JUSTIFICATION
//   FontDataShared    file and size of a cached font
//   Font              measuring (normalised window units), line splitting,
//                     printing line by line, frag-depth and stencil settings
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mat4.h"

namespace Nyra
{

class Camera;
class GLSLShader;
class GLSLUniform;
class NyraFrameBufferObject;
enum QuadOrientation : uint8_t; // IndexedGeometryQuad.h

/// Where a text sits relative to its position: centred, or with that edge or corner there.
enum FONT_ORIENTATION : uint8_t
{
   foCENTER = 0,
   foLEFT,
   foRIGHT,
   foTOP,
   foBOTTOM,
   foLEFT_TOP,
   foRIGHT_TOP,
   foLEFT_BOTTOM,
   foRIGHT_BOTTOM
};

/// The orientations that anchor a text at its left, right, top or bottom edge.
constexpr bool anchorsAtLeft( FONT_ORIENTATION o ) { return o == foLEFT || o == foLEFT_TOP || o == foLEFT_BOTTOM; }
constexpr bool anchorsAtRight( FONT_ORIENTATION o ) { return o == foRIGHT || o == foRIGHT_TOP || o == foRIGHT_BOTTOM; }
constexpr bool anchorsAtTop( FONT_ORIENTATION o ) { return o == foTOP || o == foLEFT_TOP || o == foRIGHT_TOP; }
constexpr bool anchorsAtBottom( FONT_ORIENTATION o ) { return o == foBOTTOM || o == foLEFT_BOTTOM || o == foRIGHT_BOTTOM; }

/// Alignment of the lines of a text; handed to the glyph drawing.
enum FONT_JUSTIFICATION : uint8_t
{
   fjCENTER = 0,
   fjLEFT,
   fjRIGHT,
   fjFULL
};

// The shared part of every font object of one file and size; ManagerFont owns
// one per (size, path) and hands out font objects that point to it. Loading
// the file belongs to a glyph back end, which this engine does not have: init()
// loads nothing and a missing file is not noticed.
class FontDataShared
{
public:
   FontDataShared( std::string& fontPath, size_t fontSize );
   virtual ~FontDataShared() = default;

   /// The glyph back end's loading hook (nothing to load without one).
   void init();
   size_t getFontSize() const { return fontSize; }
   std::string getFontPath() const { return fontPath; }
   /// Smaller size first; equal sizes by path, as byte strings.
   bool operator<( const FontDataShared& other ) const;

   size_t maxWidth = 0;
   size_t maxHeight = 0;

protected:
   std::string fontPath;
   size_t fontSize = 0; ///< nominal point size
   /// The glyph back end's private state (none in this engine).
   std::shared_ptr< void > ft_data;
};

// A font object: measures and prints text in normalised window units (the
// widgets' units: the window is [0,1] x [0,1]). One line of a size-18 font is
// 31 pixels of the window high; without a glyph back end every string is 0
// wide and no glyph is drawn, while heights, line splitting and anchoring
// work. Made by ManagerFont::loadFont, owned by the caller:
//
//    Font* f = ManagerFont::loadFont( "", 18 );   // the default font
//    float h = f->getHeightOfString( "a\nb" );    // two lines
//    f->print( "a\nb", modelMatrix, cam, foLEFT_TOP, false, qoXY, fjLEFT );
//    delete f;
//
// The shared record belongs to the cache: after ManagerFont::shutdown() a
// font object must not be used.
class Font
{
public:
   explicit Font( FontDataShared* dataShared );
   Font( const Font& ) = delete;
   Font& operator=( const Font& ) = delete;

   // ---- virtual operations of Font --------------------------------------------------------
   /// Deletes the frame buffer object and the shader (with its uniforms).
   virtual ~Font();
   virtual void isUsingStencilBuffer( bool useStencil ) { IsUsingStencilBuffer = useStencil; }
   virtual bool isUsingStencilBuffer() { return IsUsingStencilBuffer; }
   /// Moves by half the text's width for the left and right anchors.
   virtual void adjustForWidthOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) = 0;
   /// Moves by half the text's height for the top and bottom anchors.
   virtual void adjustForHeightOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m ) = 0;

protected:
   /// Prints the lines of str (at least one) whose widest is maxWidth.
   virtual void print( const std::string& str, const Mat4& modelMatrix, const Camera& cam,
                       FONT_ORIENTATION orientation, bool useCache, QuadOrientation qo,
                       FONT_JUSTIFICATION justification, const std::vector< std::string >& lines,
                       float maxWidth ) = 0;
   /// Draws one character and advances the matrix (glyph back end).
   virtual void renderCharacter( unsigned char c, Mat4& m, const Camera& cam ) = 0;
   // ---- end of Font's virtual operations --------------------------------------------------

public:
   /// The text at '\n' boundaries: "a\n" gives "a" and "", "" gives one empty line.
   static std::vector< std::string > splitLines( const std::string& str );

   /// Width of the widest line (0 without a glyph back end).
   float getWidthOfString( const std::string& str ) const;
   /// Lines x ( size / 18 ) x 31 pixels, over the window height.
   float getHeightOfString( const std::string& str ) const;
   /// Nothing for an empty str; else the lines and their widest width to the protected print.
   void print( const std::string& str, const Mat4& modelMatrix, const Camera& cam, FONT_ORIENTATION orientation,
               bool useCache, QuadOrientation qo, FONT_JUSTIFICATION justification );

   FontDataShared* getDataShared() { return dataShared; }
   GLSLShader* getShader() { return shader; }
   /// Stores b and sets the uniform "useFradeDepth" when there is one.
   void isUsingFragDepth( bool b );
   bool isUsingFragDepth() const { return UseFragDepth; }
   /// Stores f and sets the uniform "fragDepth" when there is one.
   void setFragDepth( float f );
   float getFragDepth() const { return FragDepth; }

protected:
   /// A line's glyph extent in pixels (the glyph back end's measure; 0 here).
   float glyphExtent( const std::string& line ) const;
   /// Makes "useFradeDepth" and "fragDepth" on the shader's program (when there
   /// is one), then sets them to false and 0.01.
   void addFragDepthUniforms();

   FontDataShared* dataShared = nullptr; ///< owned by the cache
   NyraFrameBufferObject* fbo = nullptr; ///< owned; string cache target (made by a glyph back end)
   GLSLShader* shader = nullptr;         ///< owned, or null
   GLSLUniform* useFragDepth = nullptr;  ///< "useFradeDepth", owned by the shader
   bool UseFragDepth = true;
   GLSLUniform* fragDepth = nullptr; ///< "fragDepth", owned by the shader
   float FragDepth = 0;
   bool IsUsingStencilBuffer = false; ///< cached strings drawn with the stencil test
};

} // namespace Nyra
