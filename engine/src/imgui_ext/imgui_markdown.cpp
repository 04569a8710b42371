// Markdown renderer: one source line at a time, blocks (headings, rules, lists,
// indents) first, then the inline spans (links, images, emphasis) of the line,
// laid out as text pieces that wrap at the window's right edge.
//
// Index
//   helpers            characters, stack marks, format spans
//   Renderer           line blocks, inline spans, wrapped text runs, links, images
//   default callbacks  tool tip and format
//   Markdown           the entry point
#include "imgui_markdown.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include <imgui_internal.h>

namespace ImGui
{

namespace
{

// ---- helpers ---------------------------------------------------------------

constexpr int MAX_NESTING = 16; ///< deeper list and indent levels draw at this level
constexpr int MAX_EMPHASIS_DEPTH = 8; ///< deeper emphasis markers draw as text

bool isBlank( char c ) { return c == ' ' || c == '\t'; }
bool isAlnum( char c ) { return ( c >= '0' && c <= '9' ) || ( c >= 'a' && c <= 'z' ) || ( c >= 'A' && c <= 'Z' ); }
bool isDigit( char c ) { return c >= '0' && c <= '9'; }
int clampLength( ptrdiff_t n ) { return n > INT_MAX ? INT_MAX : static_cast< int >( n ); }

const char* skipBlanks( const char* s, const char* e )
{
   while( s < e && isBlank( *s ) )
      ++s;
   return s;
}

// Bytes of the character at s (at least 1, never past e).
int charLength( const char* s, const char* e )
{
   if( static_cast< unsigned char >( *s ) < 0x80 )
      return 1;
   unsigned int c = 0;
   const int n = ImTextCharFromUtf8( &c, s, e );
   return std::clamp< int >( n, 1, clampLength( e - s ) );
}

// A line of three or more '*', '-' or '_' (one kind), blanks between allowed.
bool isRule( const char* s, const char* e )
{
   const char c = *s;
   if( c != '*' && c != '-' && c != '_' )
      return false;
   int n = 0;
   for( ; s < e; ++s )
      if( *s == c )
         ++n;
      else if( !isBlank( *s ) )
         return false;
   return n >= 3;
}

// The sizes of the stacks the format callback may push onto, and the indent;
// restore() pops whatever was left above them.
class StackMark
{
public:
   StackMark()
      : window( GImGui->CurrentWindow ), fonts( GImGui->FontStack.Size ), colors( GImGui->ColorStack.Size ),
        styleVars( GImGui->StyleVarStack.Size ), ids( window->IDStack.Size ), indent( window->DC.Indent.x )
   {
   }

   void restore() const
   {
      ImGuiContext& g = *GImGui;
      while( g.FontStack.Size > fonts )
         PopFont();
      if( g.ColorStack.Size > colors )
         PopStyleColor( g.ColorStack.Size - colors );
      if( g.StyleVarStack.Size > styleVars )
         PopStyleVar( g.StyleVarStack.Size - styleVars );
      if( g.CurrentWindow != window )
         return;
      while( window->IDStack.Size > ids )
         PopID();
      if( window->DC.Indent.x != indent )
         Unindent( window->DC.Indent.x - indent );
   }

private:
   ImGuiWindow* window;
   int fonts, colors, styleVars, ids;
   float indent;
};

// Indents by w pixels (when positive) for the length of a scope.
class IndentScope
{
public:
   explicit IndentScope( float w ) : w( w )
   {
      if( w > 0.0f )
         Indent( w );
   }
   ~IndentScope()
   {
      if( w > 0.0f )
         Unindent( w );
   }
   IndentScope( const IndentScope& ) = delete;
   IndentScope& operator=( const IndentScope& ) = delete;

private:
   float w;
};

// One call of the format callback with start true, and later one with start
// false; what the callback left pushed is popped after the second.
class FormatSpan
{
public:
   FormatSpan( const MarkdownConfig& cfg, MarkdownFormatType type, int level, bool hovered = false ) : cfg( cfg )
   {
      info.type = type;
      info.level = level;
      info.itemHovered = hovered;
      info.config = &cfg;
      if( cfg.formatCallback )
         cfg.formatCallback( info, true );
   }
   void end( bool hovered = false )
   {
      info.itemHovered = hovered;
      if( cfg.formatCallback )
         cfg.formatCallback( info, false );
      mark.restore();
   }

private:
   const MarkdownConfig& cfg;
   StackMark mark; ///< taken before the start call
   MarkdownFormatInfo info;
};

// ---- Renderer ----------------------------------------------------------------

class Renderer
{
public:
   Renderer( const MarkdownConfig& cfg, ImGuiWindow* window ) : cfg( cfg ), window( window ) {}

   void line( const char* b, const char* e );

private:
   struct LinkParts
   {
      const char* text; ///< after '['
      const char* textEnd; ///< at ']'
      const char* target; ///< after '('
      const char* targetEnd; ///< at ')'
   };

   void inlineSpan( const char* b, const char* e, int depth );
   /// Plain text (a link's when linkId is not 0), wrapped; sets *hovered, *clicked for links.
   void run( const char* b, const char* e, ImGuiID linkId = 0, bool* hovered = nullptr, bool* clicked = nullptr );
   void piece( const char* b, const char* e, float width, ImGuiID id, bool* hovered, bool* clicked );
   void link( const LinkParts& l );
   void image( const LinkParts& l );

   bool parseLink( const char* open, const char* e, LinkParts& l );
   const char* findCloser( const char* from, const char* e, char c, int k );
   void matchBrackets();

   /// Where the next item starts: after the last one (continuing the line) or on a new line.
   float nextX() const { return continueLine ? window->DC.CursorPosPrevLine.x + gap : window->DC.CursorPos.x; }
   void placeNext()
   {
      if( continueLine )
         SameLine( 0.0f, gap );
      gap = 0.0f;
   }

   const MarkdownConfig& cfg;
   ImGuiWindow* window;
   float right = 0.0f; ///< the wrap edge of the current line (absolute x)
   bool continueLine = false; ///< the next item goes after the last one on its line
   float gap = 0.0f; ///< space before the next item when continuing (after a list marker)
   unsigned int linkOrdinal = 0; ///< links and images so far, for their IDs
   int pieceOrdinal = 0;
   ImVector< ImRect > linkPieces;

   // The source line: its bracket and parenthesis pairs (offset of the partner,
   // -1 for none), found once per line on the first '['.
   const char* lineBegin = nullptr;
   const char* lineEnd = nullptr;
   bool bracketsMatched = false;
   ImVector< int > partner;
   ImVector< int > openStack;
   ImVector< int > parenStack;
   // Emphasis closers known to be missing: no closer of kind (c, k) after `from` before `end`.
   struct NoCloser
   {
      const char* from = nullptr;
      const char* end = nullptr;
   } noCloser[2][2];
};

void Renderer::line( const char* b, const char* e )
{
   continueLine = false;
   gap = 0.0f;
   lineBegin = b;
   lineEnd = e;
   bracketsMatched = false;
   for( auto& kind : noCloser )
      for( auto& k : kind )
         k = NoCloser();

   int cols = 0;
   const char* p = b;
   for( ; p < e && isBlank( *p ); ++p )
      cols += *p == '\t' ? 4 : 1;
   if( p == e )
   {
      NewLine();
      return;
   }
   const int level = std::min( cols / 2, MAX_NESTING );
   const float step = GImGui->Style.IndentSpacing;

   if( *p == '#' && cols < 4 )
   {
      const char* h = p;
      while( h < e && *h == '#' )
         ++h;
      if( h == e || isBlank( *h ) )
      {
         const int headingLevel = static_cast< int >( std::min< ptrdiff_t >( h - p, MarkdownConfig::NUMHEADINGS ) );
         FormatSpan span( cfg, MarkdownFormatType::HEADING, headingLevel );
         inlineSpan( skipBlanks( h, e ), e, 0 );
         span.end();
         return;
      }
   }
   if( isRule( p, e ) )
   {
      Separator();
      return;
   }
   if( ( *p == '*' || *p == '-' || *p == '+' ) && ( p + 1 == e || isBlank( p[1] ) ) )
   {
      IndentScope indent( static_cast< float >( level ) * step );
      const ImVec2 before = window->DC.CursorPos;
      FormatSpan span( cfg, MarkdownFormatType::UNORDERED_LIST, level );
      // The start call drew the bullet (when it moved the cursor); the text follows it.
      if( window->DC.CursorPos.x != before.x || window->DC.CursorPos.y != before.y )
      {
         continueLine = true;
         gap = GImGui->Style.ItemInnerSpacing.x;
      }
      inlineSpan( skipBlanks( p + 1, e ), e, 0 );
      span.end();
      return;
   }
   const char* digits = p;
   while( digits < e && isDigit( *digits ) && digits - p < 9 )
      ++digits;
   if( digits > p && digits < e && ( *digits == '.' || *digits == ')' ) && ( digits + 1 == e || isBlank( digits[1] ) ) )
   {
      IndentScope indent( static_cast< float >( level ) * step );
      FormatSpan span( cfg, MarkdownFormatType::ORDERED_LIST, level );
      run( p, digits + 1 );
      gap = GImGui->Style.ItemInnerSpacing.x;
      inlineSpan( skipBlanks( digits + 1, e ), e, 0 );
      span.end();
      return;
   }
   IndentScope indent( static_cast< float >( level ) * step );
   inlineSpan( p, e, 0 );
}

void Renderer::inlineSpan( const char* b, const char* e, int depth )
{
   const char* text = b; // start of the plain text not drawn yet
   const char* s = b;
   LinkParts l;
   while( s < e )
   {
      const char c = *s;
      if( c == '!' && s + 1 < e && s[1] == '[' && parseLink( s + 1, e, l ) )
      {
         run( text, s );
         image( l );
         s = text = l.targetEnd + 1;
      }
      else if( c == '[' && parseLink( s, e, l ) )
      {
         run( text, s );
         link( l );
         s = text = l.targetEnd + 1;
      }
      else if( ( c == '*' || c == '_' ) && depth < MAX_EMPHASIS_DEPTH )
      {
         const char* runEnd = s;
         while( runEnd < e && *runEnd == c )
            ++runEnd;
         const int n = clampLength( runEnd - s );
         // An opener is followed by text; '_' inside a word is a plain character.
         const bool canOpen = runEnd < e && !isBlank( *runEnd ) && ( c == '*' || s == b || !isAlnum( s[-1] ) );
         const int k = n >= 2 ? 2 : 1;
         const char* close = canOpen ? findCloser( runEnd, e, c, k ) : nullptr;
         if( close )
         {
            run( text, s + ( n - k ) );
            FormatSpan span( cfg, MarkdownFormatType::EMPHASIS, k );
            inlineSpan( runEnd, close, depth + 1 );
            span.end();
            s = text = close + k;
         }
         else
            s = runEnd;
      }
      else
         ++s;
   }
   run( text, e );
}

// A closing run of c for an opener of k markers: k == 2 takes a run of two or
// more, k == 1 a single marker or a run of three or more; not after a blank,
// and for '_' not before a letter or digit; some text between.
const char* Renderer::findCloser( const char* from, const char* e, char c, int k )
{
   NoCloser& known = noCloser[c == '*' ? 0 : 1][k - 1];
   if( known.from && from >= known.from && e <= known.end )
      return nullptr;
   for( const char* s = from; s < e; )
   {
      if( *s != c )
      {
         ++s;
         continue;
      }
      const char* r = s;
      while( r < e && *r == c )
         ++r;
      const ptrdiff_t m = r - s;
      const bool fits = k == 1 ? ( m == 1 || m >= 3 ) : m >= 2;
      if( fits && s > from && !isBlank( s[-1] ) && ( c == '*' || r == e || !isAlnum( *r ) ) )
         return s;
      s = r;
   }
   known.from = from;
   known.end = e;
   return nullptr;
}

void Renderer::matchBrackets()
{
   bracketsMatched = true;
   const int n = clampLength( lineEnd - lineBegin );
   partner.resize( n );
   openStack.resize( 0 );
   parenStack.resize( 0 );
   for( int i = 0; i < n; ++i )
   {
      partner[i] = -1;
      const char c = lineBegin[i];
      ImVector< int >& stack = ( c == '[' || c == ']' ) ? openStack : parenStack;
      if( c == '[' || c == '(' )
         stack.push_back( i );
      else if( ( c == ']' || c == ')' ) && !stack.empty() )
      {
         partner[stack.back()] = i;
         partner[i] = stack.back();
         stack.pop_back();
      }
   }
}

// "[text](target)" starting at open, within [open, e).
bool Renderer::parseLink( const char* open, const char* e, LinkParts& l )
{
   if( !bracketsMatched )
      matchBrackets();
   const ptrdiff_t at = open - lineBegin;
   if( at < 0 || at >= partner.Size || partner[static_cast< int >( at )] < 0 )
      return false;
   const char* close = lineBegin + partner[static_cast< int >( at )];
   if( close + 1 >= e || close[1] != '(' )
      return false;
   const int paren = partner[static_cast< int >( close + 1 - lineBegin )];
   if( paren < 0 || lineBegin + paren >= e )
      return false;
   l.text = open + 1;
   l.textEnd = close;
   l.target = close + 2;
   l.targetEnd = lineBegin + paren;
   return true;
}

// Longest start of [b, e) that fits in `avail` pixels: it ends before a blank
// or after punctuation, or, with allowCut, anywhere in a word that fills the
// whole width alone. Returns b when nothing fits; *width is the kept part's width.
const char* wrapPosition( const ImFont* font, float scale, const char* b, const char* e, float avail, bool allowCut,
                          float* width )
{
   const float wrap = avail / scale;
   float x = 0.0f;
   const char* brk = nullptr;
   float brkX = 0.0f;
   bool inBlank = false;
   const char* s = b;
   while( s < e )
   {
      unsigned int c = static_cast< unsigned char >( *s );
      const char* next = s + 1;
      if( c >= 0x80 )
      {
         const int n = ImTextCharFromUtf8( &c, s, e );
         next = s + std::clamp< int >( n, 1, clampLength( e - s ) );
      }
      const float adv = static_cast< int >( c ) < font->IndexAdvanceX.Size ? font->IndexAdvanceX.Data[c]
                                                                            : font->FallbackAdvanceX;
      if( c == ' ' || c == '\t' )
      {
         if( !inBlank )
         {
            brk = s;
            brkX = x;
            inBlank = true;
         }
         x += adv; // blanks at a line end are dropped, they never overflow
         s = next;
         continue;
      }
      inBlank = false;
      if( x + adv > wrap )
      {
         if( brk && brk > b )
         {
            *width = brkX * scale;
            return brk;
         }
         *width = allowCut ? x * scale : 0.0f;
         return allowCut ? s : b;
      }
      x += adv;
      if( c == '.' || c == ',' || c == ';' || c == '!' || c == '?' || c == '"' )
      {
         brk = next;
         brkX = x;
      }
      s = next;
   }
   *width = x * scale;
   return e;
}

void Renderer::run( const char* b, const char* e, ImGuiID linkId, bool* hovered, bool* clicked )
{
   ImGuiContext& g = *GImGui;
   const ImFont* font = g.Font;
   const float scale = g.FontSize / font->FontSize;
   right = GetContentRegionMaxAbs().x;
   while( b < e )
   {
      const float x0 = nextX();
      float width = 0.0f;
      const char* brk = wrapPosition( font, scale, b, e, right - x0, !continueLine, &width );
      if( brk == b )
      {
         if( continueLine )
         {
            // The next word does not fit after the last item: a new line.
            continueLine = false;
            gap = 0.0f;
            b = skipBlanks( b, e );
            continue;
         }
         brk = b + charLength( b, e ); // not even one character fits: one anyway
         width = font->CalcTextSizeA( g.FontSize, FLT_MAX, 0.0f, b, brk ).x;
      }
      placeNext();
      piece( b, brk, width, linkId, hovered, clicked );
      continueLine = true;
      b = brk;
      if( b < e )
      {
         continueLine = false;
         b = skipBlanks( b, e );
      }
   }
}

void Renderer::piece( const char* b, const char* e, float width, ImGuiID linkId, bool* hovered, bool* clicked )
{
   ImGuiContext& g = *GImGui;
   const ImVec2 pos( window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset );
   const ImRect bb( pos, ImVec2( pos.x + width, pos.y + g.FontSize ) );
   ItemSize( ImVec2( width, g.FontSize ), 0.0f );
   if( linkId == 0 )
   {
      if( ItemAdd( bb, 0 ) )
         RenderText( pos, b, e, false );
      return;
   }
   ++pieceOrdinal;
   const ImGuiID id = ImHashData( &pieceOrdinal, sizeof( pieceOrdinal ), linkId );
   if( !ItemAdd( bb, id ) )
      return;
   bool hov = false, held = false;
   if( ButtonBehavior( bb, id, &hov, &held ) )
      *clicked = true;
   *hovered = *hovered || hov;
   RenderText( pos, b, e, false );
   linkPieces.push_back( bb );
}

void Renderer::link( const LinkParts& l )
{
   MarkdownLinkCallbackData data;
   data.text = l.text;
   data.textLength = clampLength( l.textEnd - l.text );
   data.link = l.target;
   data.linkLength = clampLength( l.targetEnd - l.target );
   data.userData = cfg.userData;
   data.isImage = false;

   ++linkOrdinal;
   const ImGuiID id = ImHashData( l.target, static_cast< size_t >( data.linkLength ),
                                  ImHashData( &linkOrdinal, sizeof( linkOrdinal ), window->IDStack.back() ) );
   ImGuiStorage* storage = GetStateStorage();
   const bool wasHovered = storage->GetBool( id, false );
   bool hovered = false, clicked = false;
   linkPieces.resize( 0 );
   pieceOrdinal = 0;
   FormatSpan span( cfg, MarkdownFormatType::LINK, 0, wasHovered );
   run( l.text, l.textEnd, id, &hovered, &clicked );
   if( hovered )
   {
      const ImU32 col = GetColorU32( ImGuiCol_Text );
      for( const ImRect& r : linkPieces )
         window->DrawList->AddLine( ImVec2( r.Min.x, r.Max.y ), r.Max, col );
   }
   span.end( hovered );
   if( hovered != wasHovered )
      storage->SetBool( id, hovered );
   if( hovered && cfg.tooltipCallback )
   {
      MarkdownTooltipCallbackData tip;
      tip.linkData = data;
      tip.linkIcon = cfg.linkIcon ? cfg.linkIcon : "";
      cfg.tooltipCallback( tip );
   }
   if( clicked && cfg.linkCallback )
      cfg.linkCallback( data );
}

// A size as drawn: finite, not negative, at most a million pixels a side.
float sanePixels( float v )
{
   return std::isfinite( v ) ? std::clamp( v, 0.0f, 1.0e6f ) : 0.0f;
}

void Renderer::image( const LinkParts& l )
{
   ++linkOrdinal;
   if( !cfg.imageCallback )
      return;
   MarkdownLinkCallbackData data;
   data.text = l.text;
   data.textLength = clampLength( l.textEnd - l.text );
   data.link = l.target;
   data.linkLength = clampLength( l.targetEnd - l.target );
   data.userData = cfg.userData;
   data.isImage = true;
   const MarkdownImageData img = cfg.imageCallback( data );
   if( !img.isValid )
      return;

   const bool border = img.border_col.w > 0.0f;
   ImVec2 size( sanePixels( img.size.x ), sanePixels( img.size.y ) );
   if( border )
      size = ImVec2( size.x + 2.0f, size.y + 2.0f );
   right = GetContentRegionMaxAbs().x;
   if( continueLine && nextX() + size.x > right )
   {
      continueLine = false;
      gap = 0.0f;
   }
   placeNext();
   continueLine = true;
   const ImRect bb( window->DC.CursorPos,
                    ImVec2( window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y ) );
   ItemSize( bb );
   const bool clickable = img.useLinkCallback && cfg.linkCallback;
   const ImGuiID id =
      clickable ? ImHashData( &linkOrdinal, sizeof( linkOrdinal ), window->IDStack.back() ) : ImGuiID( 0 );
   if( !ItemAdd( bb, id ) )
      return;
   bool hovered = false, held = false, clicked = false;
   if( clickable )
      clicked = ButtonBehavior( bb, id, &hovered, &held );
   else
      hovered = IsItemHovered();
   if( border )
   {
      window->DrawList->AddRect( bb.Min, bb.Max, GetColorU32( img.border_col ), 0.0f );
      window->DrawList->AddImage( img.user_texture_id, ImVec2( bb.Min.x + 1, bb.Min.y + 1 ),
                                  ImVec2( bb.Max.x - 1, bb.Max.y - 1 ), img.uv0, img.uv1,
                                  GetColorU32( img.tint_col ) );
   }
   else
      window->DrawList->AddImage( img.user_texture_id, bb.Min, bb.Max, img.uv0, img.uv1,
                                  GetColorU32( img.tint_col ) );
   if( hovered && cfg.tooltipCallback )
   {
      MarkdownTooltipCallbackData tip;
      tip.linkData = data;
      tip.linkIcon = cfg.linkIcon ? cfg.linkIcon : "";
      cfg.tooltipCallback( tip );
   }
   if( clicked )
      cfg.linkCallback( data );
}

// Heading formats and fonts usable in this frame: loaded into the current atlas.
const MarkdownHeadingFormat* headingFormat( const MarkdownFormatInfo& info, int level )
{
   if( !info.config )
      return nullptr;
   return &info.config->headingFormats[std::clamp( level, 1, MarkdownConfig::NUMHEADINGS ) - 1];
}

bool usableFont( const ImFont* font )
{
   return font && font->IsLoaded() && font->ContainerAtlas == GetIO().Fonts;
}

} // namespace

// ---- default callbacks ---------------------------------------------------------

void defaultMarkdownTooltipCallback( MarkdownTooltipCallbackData data )
{
   const MarkdownLinkCallbackData& d = data.linkData;
   if( d.isImage )
      SetTooltip( "%.*s", d.linkLength, d.link );
   else
      SetTooltip( "%s Open in browser\n%.*s", data.linkIcon ? data.linkIcon : "", d.linkLength, d.link );
}

void defaultMarkdownFormatCallback( const MarkdownFormatInfo& info, bool start )
{
   switch( info.type )
   {
      case MarkdownFormatType::HEADING:
      {
         const MarkdownHeadingFormat* fmt = headingFormat( info, info.level );
         if( !fmt )
            return;
         const bool font = usableFont( fmt->font );
         if( start )
         {
            if( font )
               PushFont( fmt->font );
         }
         else
         {
            if( font )
               PopFont();
            if( fmt->separator )
               Separator();
         }
         return;
      }
      case MarkdownFormatType::LINK:
         if( start )
         {
            ImVec4 col = GetStyleColorVec4( info.itemHovered ? ImGuiCol_ButtonHovered : ImGuiCol_ButtonActive );
            col.w = 1.0f;
            PushStyleColor( ImGuiCol_Text, col );
         }
         else
            PopStyleColor();
         return;
      case MarkdownFormatType::EMPHASIS:
      {
         // Strong emphasis in heading 2's font when there is one, else both in a warm colour.
         const MarkdownHeadingFormat* fmt = headingFormat( info, 2 );
         const bool font = info.level >= 2 && fmt && usableFont( fmt->font );
         if( start )
         {
            if( font )
               PushFont( fmt->font );
            else
               PushStyleColor( ImGuiCol_Text, ImVec4( 1.0f, 0.8f, 0.45f, 1.0f ) );
         }
         else if( font )
            PopFont();
         else
            PopStyleColor();
         return;
      }
      case MarkdownFormatType::UNORDERED_LIST:
         if( start )
            Bullet();
         return;
      case MarkdownFormatType::NORMAL_TEXT:
      case MarkdownFormatType::ORDERED_LIST:
         return;
   }
}

// ---- Markdown --------------------------------------------------------------------

void Markdown( const char* markdown, size_t markdownLength, const MarkdownConfig& mdConfig )
{
   ImGuiWindow* window = GetCurrentWindow();
   if( window->SkipItems || markdown == nullptr )
      return;
   const StackMark mark;
   Renderer renderer( mdConfig, window );
   const char* s = markdown;
   const char* const end = markdown + markdownLength;
   while( s < end )
   {
      const char* nl = static_cast< const char* >( std::memchr( s, '\n', static_cast< size_t >( end - s ) ) );
      const char* lineEnd = nl ? nl : end;
      const char* contentEnd = lineEnd > s && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
      renderer.line( s, contentEnd );
      s = nl ? nl + 1 : end;
   }
   mark.restore();
}

} // namespace ImGui
