#pragma once
// Markdown documents in panels: a document read whole from a file, a renderer
// holding one markdown configuration, and the engine's default configuration
// (heading fonts, a link opener, an image loader with a search path and a
// width rule). Drawing happens inside a panel-library frame, that is inside a
// draw callback of the panel host:
//
//    static const auto md = Nyra::make_default_MarkdownRenderer( 16 );
//    gui->subscribe_drawImGuiWidget( [&]() {
//       ImGui::Begin( "Read me" ); md.draw_markdown( doc ); ImGui::End(); } );
//
// The panel host calls make_default_MardownConfig( 16 ) during its start-up,
// which puts the heading fonts into the font atlas before the first frame.
// Includes the panel library: include it from panel code only.
#include <filesystem>
#include <optional>
#include <string>

#include "imgui_markdown.h"

namespace Nyra
{

/// The whole content of a markdown file, bytes as stored.
class NyraImGui_Markdown_Doc
{
public:
   /// Reads the file; a file that does not exist or cannot be read ends the program with an error line.
   explicit NyraImGui_Markdown_Doc( const std::filesystem::path& path_to_markdown_document );
   const std::string& getMarkdownText() const { return markdown_text; }

private:
   std::string markdown_text;
};

/// Draws markdown with the configuration it holds (its fonts and callbacks are process-wide).
class NyraImGui_Markdown_Renderer
{
public:
   explicit NyraImGui_Markdown_Renderer( ImGui::MarkdownConfig&& mdConfig );

   void draw_markdown( const std::string& text_with_markdown ) const;
   void draw_markdown( const NyraImGui_Markdown_Doc& doc ) const;
   /// The built-in demo document: headings, emphasis, links, an image, indents and lists.
   void draw_markdown_demo() const;

   const ImGui::MarkdownConfig& getConfig() const { return cfg; }

private:
   ImGui::MarkdownConfig cfg;
};

/// Every draw operation ends here: ImGui::Markdown on the text's bytes.
void draw_markdown( const std::string& text_with_markdown, const ImGui::MarkdownConfig& mdConfig );
void draw_markdown( const NyraImGui_Markdown_Renderer& renderer, const std::string& text_with_markdown );
void draw_markdown( const NyraImGui_Markdown_Renderer& renderer, const NyraImGui_Markdown_Doc& markdown_doc );

/// A renderer holding make_default_MardownConfig( fontSize ).
NyraImGui_Markdown_Renderer make_default_MarkdownRenderer( float fontSize );

/// The default configuration: headings 1 and 2 in UbuntuMono bold at 1.5 and 1.25
/// times the size, heading 3 in UbuntuMono regular at 1.25 times, each with a
/// separator; LinkCallback, ImageCallback, the default tool tip and format
/// callbacks; the link icon. The first call fixes the size for the process. The
/// fonts belong to the current panel-library context: a call adds them to its
/// atlas when they are not there yet (before that context's first frame), so a
/// context made again after a reset gets its own. Outside a context, or with a
/// locked atlas that lacks them, headings use the current font.
ImGui::MarkdownConfig make_default_MardownConfig( float fontSize );

/// Opens a clicked link with "xdg-open" (the target is one argument, no shell)
/// and prints "Link return code is {:d}\n" with the wait status; images do nothing.
/// A target starting with '-' (an option to the opener) is refused with an error
/// line and the return code -1.
void LinkCallback( ImGui::MarkdownLinkCallbackData data );

/// The image of ![alt](path): the path without double quotes, tried as written,
/// under the local media root, then under the shared one; its texture from the
/// texture cache (loaded in the background the first time), drawn at the alt
/// text's width rule (400 pixels without one, the texture's size for 0), shrunk
/// to the panel's width. Not valid (nothing drawn) when the file is found nowhere.
ImGui::MarkdownImageData ImageCallback( ImGui::MarkdownLinkCallbackData data );

} // namespace Nyra

/// The width rule of an image's alt text: the number of the first
/// white space + `width="<digits>[.<digits>]"`, e.g. 650 for `alt width="650"`;
/// no value without such a match or when the number does not fit a float.
std::optional< float > parseImageWidthPixFromMarkdown( const std::string& imgText );
