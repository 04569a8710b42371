/*
 * Implements a GUI widget as an overlay world object built from an MGLGUI quad model, an optional
 * text label child and child widgets placed relative to it. New() constructs the widget, and
 * onCreate() builds the model and then the label. Absolute positions live in the model, while each
 * child widget also keeps relToParent as fractions of its parent's box, so moving a parent
 * re-places its whole subtree. Hit testing walks the children from last to first. render() draws
 * the children between two stencil updates of the parent's quad. Apart from focus tracking, the
 * input hooks print the widget's label or do nothing.
 */
#include "WOGUI.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cstdio>
#include <iostream>

#include "Camera.h"
#include "MGLGUI.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerRandomNumber.h"
#include "Model.h"
#include "NyraUtil_matrix.h"
#include "NyraUtilities.h"
#include "UI.h"
#include "WOGUILabel21.h"

// Index
//   Creation and destruction
//   Position and size
//   Hit testing
//   Proxy, focus and input hooks
//   Text, stencil flags and empty operations
//   Drawing

namespace Nyra
{

namespace
{
// Children of a widget are widgets; anything else placed there is skipped by
// the widget walks.
template< typename F >
void forEachChildWidget( WorldObjectChildContainer& children, F&& f )
{
   // dynamic_cast skips children that are not widgets, so the callback sees only WOGUI children.
   for( WO* child : children )
      if( auto* w = dynamic_cast< WOGUI* >( child ) )
         f( *w );
}
} // namespace

// ---- Creation and destruction ----------------------------------------------------------

WOGUI* WOGUI::New( WOGUI* parentWOGUI, float width, float height, std::string panelTex )
{
   auto* w = new WOGUI( parentWOGUI );
   w->onCreate( width, height, std::move( panelTex ) );
   return w;
}

WOGUI* WOGUI::New( WOGUI* parentWOGUI, float width, float height, const Tex& tex )
{
   auto* w = new WOGUI( parentWOGUI );
   w->onCreate( width, height, tex );
   return w;
}

WOGUI::WOGUI( WOGUI* parentWOGUI ) : WO(), IFaceGUIWidget( this )
{
   renderOrderType = roOVERLAY;
   // This constructor only records the parent pointer; it does not add the widget to the parent's
   // children.
   parentWorldObject = parentWOGUI;
}

WOGUI::~WOGUI()
{
   // The widget is removed from every UI router before it is destroyed, so no router keeps this
   // pointer.
   UI::forgetWidgetInAllRouters( this );
}

void WOGUI::onCreate( float width, float height, std::string panelTex )
{
   // An empty texture path selects the default panel image under the path from getSMM().
   if( panelTex.empty() )
      panelTex = ManagerEnvironmentConfiguration::getSMM() + "/images/gui/panel.png";
   model = MGLGUI::New( this, panelTex, width, height, "" );
   createTextLabel();
}

void WOGUI::onCreate( float width, float height, const Tex& tex )
{
   model = MGLGUI::New( this, tex, width, height, "" );
   createTextLabel();
}

void WOGUI::createTextLabel()
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      text = WOGUILabel::New( this ); // no 3.2+ text back end: null
   else
      text = WOGUILabel21::New( this );
   // Without a label, every text setter further down checks for null and changes nothing.
   if( text == nullptr )
      return;
   text->setText( "" );
   // The label is pushed into children, so setPositionAbs() re-places it and render() draws it
   // along with the other children.
   children.push_back( text );
   text->setProxyWOGUI( this ); // its events go to this widget
   text->setLabel( "WOGUILabel WOGUI::text instance" );
   text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
}

MGLGUI* WOGUI::getModelGUI()
{
   return static_cast< MGLGUI* >( model );
}

const MGLGUI* WOGUI::getModelGUI() const
{
   return static_cast< const MGLGUI* >( model );
}

// ---- Position and size -----------------------------------------------------------------

void WOGUI::setPosition( const Vector& v )
{
   // The parent is assumed to be a WOGUI. relToParent is stored so that a later move of the parent
   // can place this widget again.
   auto* parent = static_cast< WOGUI* >( parentWorldObject );
   if( parent == nullptr )
   {
      setPositionAbs( v );
      return;
   }
   // Only x and y are taken; the z of relToParent keeps its old value.
   relToParent.x = v.x;
   relToParent.y = v.y;
   setPositionAbs( parent->makeRelCoordAbsolute( relToParent ) );
}

void WOGUI::setPositionAbs( const Vector& v )
{
   model->setPosition( v );
   // This recurses: each child widget is placed again from its stored fractions of this widget's
   // new box, and so on down the tree.
   forEachChildWidget( children, [this]( WOGUI& child ) {
      child.setPositionAbs( makeRelCoordAbsolute( child.relToParent ) );
   } );
}

Vector WOGUI::makeRelCoordAbsolute( const Vector& rel ) const
{
   const Vector c = model->getPosition();
   const Vector l = model->getBoundingBox().getlxlylz();
   // The box's lower-left corner is the position minus half the size, and rel scales the size from
   // there. A position of (0.5, 0.5), a size of 0.4 by 0.2 and rel (0.25, 1) give (0.4, 0.6); z is
   // always 1.
   return Vector( c.x - l.x / 2 + l.x * rel.x, c.y - l.y / 2 + l.y * rel.y, 1.0f );
}

Vector WOGUI::makeAbsCoordRelative( const Vector& abs ) const
{
   const Vector c = model->getPosition();
   const Vector l = model->getBoundingBox().getlxlylz();
   // This is the inverse of makeRelCoordAbsolute(): (0.4, 0.6) with the same box gives back (0.25,
   // 1). A box with zero width or height gives non-finite values under float division.
   return Vector( ( abs.x - ( c.x - l.x / 2 ) ) / l.x, ( abs.y - ( c.y - l.y / 2 ) ) / l.y, 1.0f );
}

float WOGUI::makeAbsWidthRelative( float w ) const
{
   // These divide by the box size, so a zero extent gives a non-finite result.
   return w / model->getBoundingBox().getlxlylz().x;
}

float WOGUI::makeAbsHeightRelative( float h ) const
{
   return h / model->getBoundingBox().getlxlylz().y;
}

Vector WOGUI::getPositionAbs() const
{
   return model->getPosition();
}

Vector WOGUI::getPosition() const
{
   if( const auto* parent = static_cast< const WOGUI* >( parentWorldObject ) )
      return parent->makeAbsCoordRelative( getPositionAbs() );
   return getPositionAbs();
}

float WOGUI::getWidthGUI() const
{
   const BoundingBox& b = model->getBoundingBox();
   return b.getMax().x - b.getMin().x;
}

float WOGUI::getHeightGUI() const
{
   const BoundingBox& b = model->getBoundingBox();
   return b.getMax().y - b.getMin().y;
}

void WOGUI::setWidthGUI( float w )
{
   // Only the width changes; the current height is passed back to resizeQuad() unchanged.
   getModelGUI()->resizeQuad( w, model->getBoundingBox().getlxlylz().y );
}

void WOGUI::setHeightGUI( float h )
{
   getModelGUI()->resizeQuad( model->getBoundingBox().getlxlylz().x, h );
}

void WOGUI::setSizeGUI( float w, float h )
{
   getModelGUI()->resizeQuad( w, h );
}

// ---- Hit testing -----------------------------------------------------------------------

bool WOGUI::pixelResidesInBoundingRect( int x, int y ) const
{
   // The pixel is converted to the GL screen coordinates the model uses. The box is relative to
   // the model's position, so it is shifted by that position, and the edges count as inside.
   const auto [px, py] = convertPixelCoordToOpenGLScreenCoord( x, y );
   const BoundingBox& b = model->getBoundingBox();
   const Vector c = model->getPosition();
   const Vector lo = b.getMin() + c;
   const Vector hi = b.getMax() + c;
   return lo.x <= px && px <= hi.x && lo.y <= py && py <= hi.y;
}

WOGUI* WOGUI::guiContainsPixel( int x, int y )
{
   if( !isVisible || !pixelResidesInBoundingRect( x, y ) )
      return nullptr;
   // Children are tried from last to first, so the one added later wins where widgets overlap. The
   // deepest widget hit is returned, and this widget only when no child holds the pixel; an
   // invisible widget hides its whole subtree from hits.
   for( size_t i = children.size(); i-- > 0; )
      if( auto* child = dynamic_cast< WOGUI* >( children[i] ) )
         if( WOGUI* hit = child->guiContainsPixel( x, y ) )
            return hit;
   return this;
}

bool WOGUI::hasMouseCursor()
{
   // SDL_ShowCursor(-1) only queries the cursor state; a hidden cursor never counts as being over
   // a widget.
   if( SDL_ShowCursor( -1 ) != 1 )
      return false;
   int x = 0, y = 0;
   SDL_GetMouseState( &x, &y );
   // The result is true only when this widget is the deepest hit, not when a child covers the
   // cursor.
   return guiContainsPixel( x, y ) == this;
}

// ---- Proxy, focus and input hooks ------------------------------------------------------

WOGUI* WOGUI::getProxyWOGUI()
{
   return proxyWOGUI;
}

void WOGUI::setProxyWOGUI( WOGUI* proxy )
{
   proxyWOGUI = proxy;
   // The proxy is passed to every descendant widget, so the whole subtree reports to the same
   // widget.
   forEachChildWidget( children, [proxy]( WOGUI& child ) { child.setProxyWOGUI( proxy ); } );
}

void WOGUI::printHook( const char* what ) const
{
   std::cout << label << what;
}

void WOGUI::onHasFocus()
{
   // HasFocus is the only state the hooks change; the other hooks print or do nothing.
   HasFocus = true;
   printHook( " void WOGUI::onHasFocus()\n" );
}

void WOGUI::onLostFocus()
{
   HasFocus = false;
   printHook( " void WOGUI::onLostFocus()\n" );
}

void WOGUI::onKeyDown( const SDL_KeyboardEvent& )
{
   printHook( " void WOGUI::onKeyDown()\n" );
}

void WOGUI::onKeyUp( const SDL_KeyboardEvent& )
{
   printHook( " void WOGUI::onKeyUp()\n" );
}

void WOGUI::onMouseDown( const SDL_MouseButtonEvent& )
{
   // Unlike the other hooks, this one prints the object id and does not go through printHook().
   std::cout << label << " woID: " << id << " void WOGUI::onMouseDown( const SDL_MouseButtonEvent& e )\n";
}

void WOGUI::onMouseUp( const SDL_MouseButtonEvent& )
{
   printHook( " void WOGUI::onMouseUp( const SDL_MouseButtonEvent& e )\n" );
}

void WOGUI::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void WOGUI::onMouseClicked( const SDL_MouseButtonEvent& )
{
   printHook( " void WOGUI::onMouseClicked( const SDL_MouseButtonEvent& e )\n" );
}

void WOGUI::onMouseEnter( const SDL_MouseMotionEvent& )
{
   printHook( " void WOGUI::onMouseEnter( const SDL_MouseMotionEvent& e )\n" );
}

void WOGUI::onMouseLeave( const SDL_MouseMotionEvent& )
{
   printHook( " void WOGUI::onMouseLeave( const SDL_MouseMotionEvent& e )\n" );
}

void WOGUI::onResizeWindow( int newWidthInPixels, int newHeightInPixels )
{
   // The new window size is only forwarded to the child widgets; this widget's own size is left
   // alone.
   forEachChildWidget( children, [=]( WOGUI& child ) { child.onResizeWindow( newWidthInPixels, newHeightInPixels ); } );
}

// ---- Text, stencil flags and empty operations ------------------------------------------

// The text operations reach the label; without one (3.2 and newer) they change nothing.
void WOGUI::setText( const std::string& str )
{
   if( text != nullptr )
      text->setText( str );
}

void WOGUI::setTextFont( const std::string& path )
{
   if( text != nullptr )
      text->setFontPath( path );
}

void WOGUI::setTextSize( float size )
{
   if( text != nullptr )
      text->setFontSize( size );
}

void WOGUI::setTextColor( const nyraColor4ub& color )
{
   if( text != nullptr )
      text->setColor( color );
}

void WOGUI::setFontJustification( const FONT_JUSTIFICATION& justification )
{
   if( text != nullptr )
      text->setFontJustification( justification );
}

void WOGUI::setFontOrientation( FONT_ORIENTATION orientation )
{
   if( text != nullptr )
      text->setFontOrientation( orientation );
}

void WOGUI::isUsingStencilBuffer( bool useStencil )
{
   getModelGUI()->isUsingStencilBuffer( useStencil );
}

bool WOGUI::isUsingStencilBuffer()
{
   return getModelGUI()->isUsingStencilBuffer();
}

// The flag is set on this model and then recursively on every descendant widget, whereas
// isUsingStencilBuffer(bool) touches only this one.
void WOGUI::isUsingStencilBufferForMeAndAllMyChildren( bool useStencil )
{
   getModelGUI()->isUsingStencilBuffer( useStencil );
   forEachChildWidget( children,
                       [useStencil]( WOGUI& child ) { child.isUsingStencilBufferForMeAndAllMyChildren( useStencil ); } );
}

// renderFromFBO(), renderSelection() and the two resize-to-text operations do nothing here.
void WOGUI::renderFromFBO()
{
}

void WOGUI::renderSelection()
{
}

void WOGUI::resizeToFitText()
{
}

void WOGUI::resizeToFitTextShrinkingQuad()
{
}

// ---- Drawing ---------------------------------------------------------------------------

void WOGUI::render( const Camera& cam )
{
   if( parentWorldObject != nullptr )
   {
      // Colours of the stencil passes, which write no colour; drawn even when invisible.
      const auto r = static_cast< GLubyte >( ManagerRandomNumber::getRandomInt( 0, 255 ) );
      const auto g = static_cast< GLubyte >( ManagerRandomNumber::getRandomInt( 0, 255 ) );
      const auto b = static_cast< GLubyte >( ManagerRandomNumber::getRandomInt( 0, 255 ) );
      // An invisible widget draws neither itself nor its children.
      if( !isVisible )
         return;
      MGLGUI* m = getModelGUI();
      // The clip region is drawn through the projection the widget is drawn with (3.2 and newer).
      m->setStencilProjection( cam.getCameraProjectionMatrix() );
      // The true pass updates the stencil with this widget's quad before the widget and its
      // children are rendered, and the false pass follows them. The children are always drawn
      // between the two updates, so this order must be kept.
      m->updateStencilBoundingQuad( true, r, g, b );
      m->render( cam );
      for( WO* child : children )
         child->render( cam );
      m->updateStencilBoundingQuad( false, r, g, b );
      return;
   }

   // A widget with no parent takes this path: after the message it waits for a character on
   // standard input, then fills the stencil buffer with ones and renders its children.
   std::cout << "I SHOULDN'T BE CALLED, unless you explicitly want to have a WOGUI with no parent!!!!!!!!!\n"
             << std::flush;
   std::getchar(); // goes on at the end of input
   const ScopedOrthoMatrices unitSquare;
   Mat4 ortho;
   // An orthographic matrix spanning 0 to 1 in x and y is computed without touching GL state and
   // used for the all-ones stencil fill.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   getModelGUI()->setStencilBufferToAllOnes( ortho );
   for( WO* child : children )
      child->render( cam );
   // Lighting is turned on and stencil testing off at the end, whatever their state was before.
   glEnable( GL_LIGHTING );
   glDisable( GL_STENCIL_TEST );
}

} // namespace Nyra
