#pragma once
// MGLOverlayString: a text drawn over the rendered scene in a given font file
// and size. It lives in the screen's unit square ((0, 0) the lower-left, (1, 1)
// the upper-right corner, the widgets' frame): the model's position places the
// text's anchor (default (0.5, 0.5, 0), the middle) and the orientation says
// which point of the text sits there (default centred). Drawn with the depth
// test off, whatever the scene's matrices, so nothing drawn before hides it.
//
// The glyphs come from the engine's font classes (ManagerFont: Font21 below
// GL 3.2, Font40 from 3.2 on), which have no glyph back end: the text is
// measured (height by lines and size, width 0) and printed line by line, but no
// glyph is drawn.
//
//    wo->setModel( MGLOverlayString::New( wo, "Paused", "", 24 ) );   // default font
//    overlay->setPosition( Vector( 0.02f, 0.98f, 0 ) );               // upper-left corner
//    overlay->setFontOrientation( foLEFT_TOP );
#include <string>

#include "Font.h"
#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class MGLOverlayString : public MGL
{
public:
   /// An empty fontPath takes the configured default font ("defaultfont").
   static MGLOverlayString* New( WO* parentWO, std::string text, std::string fontPath, size_t fontSize );
   /// Deletes the font object (its cached record stays with ManagerFont).
   ~MGLOverlayString() override;
   MGLOverlayString( const MGLOverlayString& ) = delete;
   MGLOverlayString& operator=( const MGLOverlayString& ) = delete;

   /// The text at its screen position; nothing for an empty text. Leaves the
   /// matrices, the matrix mode and the depth test as it found them.
   void render( const Camera& cam ) override;
   /// Draws nothing: an overlay text is not picked.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

   const std::string& getText() const { return text; }
   void setText( const std::string& s ) { text = s; }
   Font* getFont() { return font; }
   const std::string& getFontPath() const { return fontPath; }
   size_t getFontSize() const { return fontSize; }
   /// The font of that file and size (empty: the default font) replaces the current one.
   void setFont( const std::string& path, size_t size );
   /// Takes `f` in place of the current font (deleted); null is refused with a warning.
   void setFont( Font* f );
   const nyraColor4ub& getColor() const { return color; }
   void setColor( const nyraColor4ub& c ) { color = c; }
   FONT_ORIENTATION getFontOrientation() const { return fontOrientation; }
   void setFontOrientation( FONT_ORIENTATION o ) { fontOrientation = o; }
   FONT_JUSTIFICATION getFontJustification() const { return fontJustification; }
   void setFontJustification( FONT_JUSTIFICATION j ) { fontJustification = j; }
   /// The text's size in window units (its widest line, all its lines).
   float getWidth() const;
   float getHeight() const;

protected:
   MGLOverlayString( WO* parentWO, std::string text, std::string fontPath, size_t fontSize );

   std::string text;     ///< '\n' between lines
   std::string fontPath; ///< as given (empty: the default font)
   size_t fontSize = 0;
   Font* font = nullptr; ///< owned
   nyraColor4ub color{ 255, 255, 255, 255 };
   FONT_ORIENTATION fontOrientation = foCENTER;
   FONT_JUSTIFICATION fontJustification = fjCENTER;
};

} // namespace Nyra
