#pragma once
// MGLString: a line of text at its world object, scaled so the text is
// `height` world units tall, in one colour; drawn through the font's shader
// path on GL 3.2 and newer and with the fixed-function matrix stack
// otherwise. Picked as its box (MGL::renderSelection). With renderBBox set, the
// box follows the measured text size (changes under 0.001 keep it).
//
//    wo->setModel( MGLString::New( wo, "Runway 27", "", 18, 2.0f ) );   // default font, 2 units tall
#include <string>
#include "MGL.h"
#include "NyraGLTypes.h"

namespace Nyra
{

class Font;

class MGLString : public MGL
{
public:
   /// An empty fontPath takes the configured default font.
   static MGLString* New( WO* parent, std::string str, std::string fontPath, size_t fontSize, float worldSpaceHeight );
   ~MGLString() override;
   MGLString( const MGLString& ) = delete;
   MGLString& operator=( const MGLString& ) = delete;

   /// Nothing when the text measures 0 high (no scaling by infinity).
   void render( const Camera& cam ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// On 3.2+, a default skin when there is none ("Adding a new skin.").
   virtual void onCreate();
   // ---- end of the virtual operations ------------------------------------------------

   Font* getFont() { return myFont; }
   const std::string& getText() const { return str; }
   void setText( const std::string& s ) { str = s; }
   const nyraColor4ub& getColor() const { return color; }
   void setColor( const nyraColor4ub& c ) { color = c; }
   float getHeight() const { return height; }
   void setHeight( float h ) { height = h; }
   /// The text size of the last box update.
   const Vector& getOldSize() const { return oldSize; }

protected:
   MGLString( WO* parent, std::string str, std::string fontPath, size_t fontSize, float worldSpaceHeight );
   /// The default skin on 3.2+ when the model has none.
   void ensureSkin();
   /// With renderBBox: refresh the box from the text size and draw it with modelMatrix.
   void renderBox( const Camera& cam, const Mat4& modelMatrix, float textHeight );

   std::string str;
   Font* myFont = nullptr; ///< owned
   nyraColor4ub color = nyraColor4ub( 255, 255, 255, 255 );
   float height = 1;       ///< text height in world units
   Vector oldSize;
};

} // namespace Nyra
