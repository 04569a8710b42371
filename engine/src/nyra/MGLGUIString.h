#pragma once
#include <string>

#include "Font.h"
#include "MGLGUI.h"
#include "NyraGLTypes.h"

namespace Nyra
{

// The text model of a label (WOGUILabel21): a widget model whose quad is the
// text's rectangle, measured with its font (default: the media root's
// "fonts/arial.ttf" at size 18) in normalised window units and placed as the
// text is anchored. The rectangle is the label's clip region and hit
// rectangle; the text is drawn only inside it. Changing the text, the font
// or its size measures again.
//
// A process-wide counter of live text models is printed as they are made
// ("Creating string<n>") and deleted ("MGLGUIString destructor<n>").
class MGLGUIString : public MGLGUI
{
public:
   /// Counts, prints "Creating string<count>", builds the model with its default font.
   static MGLGUIString* New( WO* parent, const std::string& label );
   /// Counts down, prints "MGLGUIString destructor<count>", deletes the font.
   ~MGLGUIString() override;

   /// Draws the text where the stencil holds the owner's depth + 1.
   void render( const Camera& cam ) override;
   /// As the widget model's, over the text's anchored rectangle.
   void updateStencilBoundingQuad( bool stencilOpINCorDEC, GLubyte red, GLubyte green, GLubyte blue ) override;
   /// Stores the flag and hands it to the font.
   void isUsingStencilBuffer( bool useStencil ) override;
   using MGLGUI::isUsingStencilBuffer;

   /// Measures the text again and replaces the quad by its rectangle.
   void updateHeightAndWidthOfLabel();
   void setLabel( const std::string& label );
   const std::string& getLabel() const { return label; }
   void setColor( const nyraColor4ub& c ) { color = c; }
   void setColor( GLubyte r, GLubyte g, GLubyte b, GLubyte a ) { color = nyraColor4ub( r, g, b, a ); }
   const nyraColor4ub& getColor() const { return color; }
   float getWidthAbs() const { return width; }
   float getHeightAbs() const { return height; }
   /// The font of that file at the current size replaces the current one.
   void setFont( const std::string& path );
   /// The current file at that size replaces the current font.
   void setSize( size_t size );
   void setFontOrientation( FONT_ORIENTATION o ) { fontOrientation = o; }
   FONT_ORIENTATION getFontOrientation() const { return fontOrientation; }
   void setFontJustification( FONT_JUSTIFICATION j ) { fontJustification = j; }
   FONT_JUSTIFICATION getFontJustification() const { return fontJustification; }
   /// Reaches a Font21 only (the 3.2+ font has no emboldening).
   void setFontEmboldeningCoefficient( float c );
   Font* getFont() { return font; }
   /// Live text models.
   static int getStringCount();
   /// The 3.2+ drawing's scale, which keeps the text at its measured height
   /// (1 when the text measures 0 high).
   float textScale() const;

protected:
   MGLGUIString( WO* parent, const std::string& label );
   /// Replaces the font by the default one and measures; no skin, no position.
   void onCreate() override;
   using MGLGUI::onCreate;

   Font* font = nullptr; ///< owned
   std::string label;    ///< the text, '\n' between lines
   nyraColor4ub color{ 0, 0, 0, 255 };
   // The text's size in window units; the widget model's own width and height stay as made.
   float width = 0;
   float height = 0;
   FONT_ORIENTATION fontOrientation = foCENTER;
   FONT_JUSTIFICATION fontJustification = fjCENTER;
};

} // namespace Nyra
