#pragma once
// A small markdown renderer on Dear ImGui with the calls the engine uses of an
// immediate-mode markdown library. Draws light-weight documents inside the
// current window, one source line after the other, wrapped to the window:
//
//    # H1, ## H2, ### H3      heading in the configured font, then a separator if asked
//    *text* _text_            emphasis; **text** __text__ strong emphasis
//    * item, - item, + item   bullet list; two leading spaces per nesting level
//    1. item, 1) item         numbered list, nested the same way
//      indented text          two leading spaces per indent level
//    [text](target)           link: hover shows a tool tip, a click calls the link callback
//    ![alt](target)           image: the image callback says which texture and how large
//    ***, ---, ___            horizontal rule
//
// A blank line adds vertical space. Anything else is drawn as it stands.
// Reads exactly the given number of bytes (no terminating NUL needed) and
// leaves the font, colour, style and ID stacks and the indent as it found
// them, whatever the input and whatever the format callback pushed.
//
//    ImGui::MarkdownConfig cfg;
//    cfg.linkCallback = openLink;
//    cfg.headingFormats[0] = { bigFont, true };
//    ImGui::Markdown( text.data(), text.size(), cfg );   // inside a window, every frame
#include <cstddef>
#include <cstdint>

#include <imgui.h>

namespace ImGui
{

struct MarkdownConfig;

/// A link or image as written: its bracketed text and its target. The pointers
/// point into the drawn text (not NUL-terminated) and are valid during the call.
struct MarkdownLinkCallbackData
{
   const char* text = nullptr; ///< between '[' and ']'
   int textLength = 0;
   const char* link = nullptr; ///< between '(' and ')'
   int linkLength = 0;
   void* userData = nullptr; ///< MarkdownConfig::userData
   bool isImage = false; ///< written as ![...](...)
};

struct MarkdownTooltipCallbackData
{
   MarkdownLinkCallbackData linkData;
   const char* linkIcon = ""; ///< MarkdownConfig::linkIcon
};

/// What the image callback returns: an image record that is not valid draws nothing.
struct MarkdownImageData
{
   bool isValid = false;
   bool useLinkCallback = false; ///< a click on the image calls the link callback (isImage set)
   ImTextureID user_texture_id = nullptr;
   ImVec2 size = ImVec2( 100.0f, 100.0f ); ///< in pixels
   ImVec2 uv0 = ImVec2( 0.0f, 0.0f ); ///< texture coordinate of the top left corner
   ImVec2 uv1 = ImVec2( 1.0f, 1.0f ); ///< texture coordinate of the bottom right corner
   ImVec4 tint_col = ImVec4( 1.0f, 1.0f, 1.0f, 1.0f );
   ImVec4 border_col = ImVec4( 0.0f, 0.0f, 0.0f, 0.0f ); ///< no border while alpha is 0
};

enum class MarkdownFormatType
{
   NORMAL_TEXT,
   HEADING, ///< level 1 to NUMHEADINGS
   UNORDERED_LIST, ///< level: nesting depth from 0; the start call draws the bullet
   ORDERED_LIST, ///< level: nesting depth from 0; the number is drawn between start and end
   LINK,
   EMPHASIS, ///< level 1 emphasis, 2 strong emphasis
};

/// What the format callback is told at the start and at the end of a span.
struct MarkdownFormatInfo
{
   MarkdownFormatType type = MarkdownFormatType::NORMAL_TEXT;
   int32_t level = 0;
   bool itemHovered = false; ///< links: the mouse is over the link (at start: in the last frame)
   const MarkdownConfig* config = nullptr;
};

using MarkdownLinkCallback = void( MarkdownLinkCallbackData data );
using MarkdownTooltipCallback = void( MarkdownTooltipCallbackData data );
using MarkdownImageCallback = MarkdownImageData( MarkdownLinkCallbackData data );
/// Called with start true before a span is drawn and with start false after it;
/// may push fonts and colours at the start and pop them at the end.
using MarkdownFormalCallback = void( const MarkdownFormatInfo& markdownFormatInfo, bool start );

struct MarkdownHeadingFormat
{
   ImFont* font = nullptr; ///< null: the current font
   bool separator = false; ///< a horizontal rule under the heading
};

/// Tool tip of a hovered link (the icon, "Open in browser" and the target) or image (the target).
void defaultMarkdownTooltipCallback( MarkdownTooltipCallbackData data );
/// Headings in their fonts with their separators, links in the button colour,
/// emphasis in a warm text colour, strong emphasis in heading 2's font, bullets.
void defaultMarkdownFormatCallback( const MarkdownFormatInfo& markdownFormatInfo, bool start );

struct MarkdownConfig
{
   static constexpr int NUMHEADINGS = 3;

   MarkdownLinkCallback* linkCallback = nullptr; ///< a link was clicked; none: links only show
   MarkdownTooltipCallback* tooltipCallback = defaultMarkdownTooltipCallback; ///< none: no tool tip
   MarkdownImageCallback* imageCallback = nullptr; ///< none: images are not drawn
   const char* linkIcon = ""; ///< text the default tool tip shows before "Open in browser"
   MarkdownHeadingFormat headingFormats[NUMHEADINGS] = { { nullptr, true }, { nullptr, true }, { nullptr, false } };
   void* userData = nullptr; ///< handed to the link and image callbacks
   MarkdownFormalCallback* formatCallback = defaultMarkdownFormatCallback; ///< none: no formatting
};

/// Draws markdownLength bytes of markdown into the current window.
void Markdown( const char* markdown, size_t markdownLength, const MarkdownConfig& mdConfig );

} // namespace ImGui
