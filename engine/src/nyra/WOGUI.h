#pragma once
// WOGUI, the base of every retained-mode widget.
//
// Index
//   WOGUI      creation, position and size in normalised window units, hit
//              testing, proxy, focus and event flags, input hooks, window
//              resize, text setters, stencil flags, drawing
#include <string>

#include "Font.h"
#include "IFaceGUIWidget.h"
#include "NyraGLTypes.h"
#include "Vector.h"
#include "WO.h"

namespace Nyra
{

class MGLGUI;
class Tex;
class WOGUILabel;

// A widget: a world object in the widget tree below the one widget root
// (WOGUIRoot), which the world container owns. Its model is an MGLGUI, a
// textured quad that also narrows the stencil to the widget's rectangle, so
// every widget is drawn clipped to all its ancestors' rectangles.
//
// Geometry is in normalised window units: the window is [0,1] x [0,1], origin
// at the lower left, y up, whatever its pixel size. The widget's rectangle is
// its model's box placed at the model position (the rectangle's centre). A
// widget is positioned relative to its parent's rectangle: (0, 0) is the
// parent's lower-left corner, (1, 1) its upper-right corner; the root covers
// the window, so a top-level widget's relative position is its window position.
//
//    WOGUI* w = WOGUI::New( nullptr, 0.3f, 0.2f, "" );   // default panel image
//    w->setPosition( Vector( 0.25f, 0.75f, 0 ) );
//    worldLst->push_back( w );                            // goes below the root
//    WOGUI* c = WOGUI::New( w, 0.5f, 0.5f, "" );
//    w->getChildren().push_back( c );
//    c->setPosition( Vector( 1, 1, 0 ) );                 // centred on w's upper-right corner
//
// The event router (UI) delivers mouse and keyboard events to the widget's
// proxy (the widget itself unless set otherwise) and keeps the focus; the
// input hooks of this base only print. Below GL 3.2 a widget carries a text
// label child (WOGUILabel21) centred in it, which the text setters reach; on
// 3.2 and newer there is no label and the text setters change nothing.
//
// Virtual operations: WO's, then this class's from getProxyWOGUI to the
// protected onCreate overloads; subclasses append after those.
class WOGUI : public WO, public IFaceGUIWidget
{
public:
   /// A widget of that size (normalised units) on the image file (empty: the
   /// default panel image), with parentWOGUI as parent pointer only: the
   /// caller inserts it (a child into the parent's children, a top-level
   /// widget into the world list).
   static WOGUI* New( WOGUI* parentWOGUI, float width, float height, std::string panelTex );
   static WOGUI* New( WOGUI* parentWOGUI, float width, float height, const Tex& tex );

   /// Tells the event routers to forget this widget.
   ~WOGUI() override;

   // ---- overrides of WO -------------------------------------------------------------------
   using WO::setPosition;
   /// Without parent: the absolute position. With one: v.x and v.y relative to
   /// the parent's rectangle (relToParent), made absolute.
   void setPosition( const Vector& v ) override;
   /// In setPosition's terms: relative to the parent's rectangle, or absolute without parent.
   Vector getPosition() const override;
   void onKeyDown( const SDL_KeyboardEvent& key ) override;
   void onKeyUp( const SDL_KeyboardEvent& key ) override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// Narrows the stencil, draws the quad and the children, restores the
   /// stencil; an invisible widget draws nothing of its subtree.
   void render( const Camera& cam ) override;

   // ---- virtual operations of WOGUI -------------------------------------------------------
   virtual WOGUI* getProxyWOGUI();
   /// Sets the proxy here and in the whole subtree.
   virtual void setProxyWOGUI( WOGUI* proxy );
   virtual void onMouseClicked( const SDL_MouseButtonEvent& e );
   virtual void onMouseEnter( const SDL_MouseMotionEvent& e );
   virtual void onMouseLeave( const SDL_MouseMotionEvent& e );
   virtual void onHasFocus();
   virtual void onLostFocus();
   /// Passes the new window size in pixels to every child.
   virtual void onResizeWindow( int newWidthInPixels, int newHeightInPixels );
   /// Moves the model to v, then re-places every child from its relToParent.
   virtual void setPositionAbs( const Vector& v );
   virtual void renderFromFBO();
   virtual void renderSelection();
   virtual void resizeToFitText();
   virtual void resizeToFitTextShrinkingQuad();
   virtual void setText( const std::string& str );
   virtual void setTextFont( const std::string& path );
   virtual void setTextSize( float size );
   virtual void setTextColor( const nyraColor4ub& color );
   /// Reaches the label's own (absent) label: changes nothing.
   virtual void setFontJustification( const FONT_JUSTIFICATION& justification );
   virtual void setFontOrientation( FONT_ORIENTATION orientation );
   virtual void isUsingStencilBuffer( bool useStencil );
   virtual bool isUsingStencilBuffer();
   virtual void isUsingStencilBufferForMeAndAllMyChildren( bool useStencil );

protected:
   virtual void onCreate( float width, float height, std::string panelTex );
   virtual void onCreate( float width, float height, const Tex& tex );
   // ---- end of WOGUI's virtual operations -------------------------------------------------

public:
   /// Hides WO::renderSelection( cam ) otherwise.
   using WO::renderSelection;

   /// (c.x - lx/2 + lx rel.x, c.y - ly/2 + ly rel.y, 1) with this widget's
   /// centre c and extents lx, ly.
   Vector makeRelCoordAbsolute( const Vector& rel ) const;
   /// The inverse of makeRelCoordAbsolute on this widget (z is 1).
   Vector makeAbsCoordRelative( const Vector& abs ) const;
   float makeAbsWidthRelative( float w ) const;
   float makeAbsHeightRelative( float h ) const;
   /// The rectangle's centre in window units.
   Vector getPositionAbs() const;
   const Vector& getRelToParent() const { return relToParent; }

   float getWidthGUI() const;
   float getHeightGUI() const;
   /// Resizing moves no child; children keep their absolute positions until
   /// this widget moves again.
   void setWidthGUI( float w );
   void setHeightGUI( float h );
   void setSizeGUI( float w, float h );

   /// The deepest visible widget of this subtree whose rectangle holds the
   /// window pixel (x right, y down from the top row), later children first;
   /// null when this widget is invisible or the pixel is outside it.
   WOGUI* guiContainsPixel( int x, int y );
   /// The cursor is shown and the widget under it is this one.
   bool hasMouseCursor();

   bool isFocusable() const { return IsFocusable; }
   void isFocusable( bool focusable ) { IsFocusable = focusable; }
   bool hasFocus() const { return HasFocus; }
   bool receivesEvents() const { return ReceivesEvents; }
   void receivesEvents( bool receives ) { ReceivesEvents = receives; }
   /// The text label child, or null.
   WOGUILabel* getText() { return text; }
   const WOGUILabel* getText() const { return text; }
   MGLGUI* getModelGUI();
   const MGLGUI* getModelGUI() const;

protected:
   explicit WOGUI( WOGUI* parentWOGUI );

   /// The pixel, converted to window units, lies in the rectangle (edges included).
   bool pixelResidesInBoundingRect( int x, int y ) const;
   /// The label and the text of a base hook, on standard output.
   void printHook( const char* what ) const;
   /// The text label (WOGUILabel21 below GL 3.2, else none): a child centred
   /// in this widget with this widget as its proxy.
   void createTextLabel();

   WOGUI* proxyWOGUI = this; ///< receives the events aimed at this widget
   WOGUILabel* text = nullptr; ///< text label child (owned as a child), or null
   bool HasFocus = false;
   bool IsFocusable = true;    ///< Tab traversal may stop here
   bool ReceivesEvents = true; ///< the router delivers events to this widget
   Vector relToParent{ 0.5f, 0.5f, 1.0f }; ///< position in the parent's rectangle (x, y used)
};

} // namespace Nyra
