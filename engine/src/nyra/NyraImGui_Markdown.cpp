// Markdown documents in panels: the document, the renderer, the default
// configuration with its heading fonts, link and image callbacks, and the width
// rule of image alt texts.
//
// Index
//   document and renderer
//   heading fonts      per font atlas, found or added on each configuration
//   default configuration
//   links              xdg-open without a shell
//   images             path search, texture cache, size rule
//   width rule
#include "NyraImGui_Markdown.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unordered_map>

#include <fmt/core.h>

#include "IconsFontAwesome6.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"

extern char** environ;

namespace Nyra
{

namespace
{

// The built-in demo document (944 characters). Its image is named relative to
// the media roots, where the image path search finds it from any working directory.
const std::string& demoDocument()
{
   static const std::string doc = R"md(
# Welcome to Nyrafold
***
Nyrafold renders light-weight markdown documents right inside its panels: notes, help pages, logs and read-me files.

Links open in a web browser, like [the Nyrafold pages](https://example.com/nyrafold/), and long lines wrap automatically at the panel's edge.

![image alt text width="650"](images/promo/markdown_example.png)

A link may also name a local folder: [open the docs folder]("C:/Nyrafold/docs").
## H2 Header: Emphasis, fonts, sizes
___
Text can carry *emphasis* or **strong emphasis**; headings use larger fonts.
## H2 Header: Indented text
  This line is indented by two spaces.
    This line is indented by four spaces.
### H3 Header: Lists
* First bullet item
  * Nested item with a [link](https://www.example.org)
  * Nested item with *emphasised* words
* Second bullet item
# A new list
1. First numbered item
2. Second numbered item
3. Third numbered item
  1. Nested item one
  2. Nested item two
)md";
   return doc;
}

std::string absoluteText( const std::filesystem::path& p )
{
   std::error_code ec;
   const auto abs = std::filesystem::absolute( p, ec );
   return ec ? p.string() : abs.string();
}

} // namespace

// ---- document and renderer -------------------------------------------------

NyraImGui_Markdown_Doc::NyraImGui_Markdown_Doc( const std::filesystem::path& path_to_markdown_document )
{
   std::error_code ec;
   if( !std::filesystem::exists( path_to_markdown_document, ec ) )
   {
      fmt::print( "ERROR: {:s}: File does not exist: {:s}...\n", NYRA_FILE_LINE_STR,
                  absoluteText( path_to_markdown_document ) );
      std::fflush( stdout );
      std::abort();
   }
   if( !NyraUtilities::readASCIITxtFile( path_to_markdown_document.string(), markdown_text ) )
   {
      fmt::print( "ERROR: {:s}: Could not load Mardown file at {:s}...\n", NYRA_FILE_LINE_STR,
                  absoluteText( path_to_markdown_document ) );
      std::fflush( stdout );
      std::abort();
   }
}

NyraImGui_Markdown_Renderer::NyraImGui_Markdown_Renderer( ImGui::MarkdownConfig&& mdConfig )
   : cfg( std::move( mdConfig ) )
{
}

void NyraImGui_Markdown_Renderer::draw_markdown( const std::string& text_with_markdown ) const
{
   Nyra::draw_markdown( text_with_markdown, cfg );
}

void NyraImGui_Markdown_Renderer::draw_markdown( const NyraImGui_Markdown_Doc& doc ) const
{
   Nyra::draw_markdown( doc.getMarkdownText(), cfg );
}

void NyraImGui_Markdown_Renderer::draw_markdown_demo() const
{
   Nyra::draw_markdown( demoDocument(), cfg );
}

void draw_markdown( const std::string& text_with_markdown, const ImGui::MarkdownConfig& mdConfig )
{
   ImGui::Markdown( text_with_markdown.data(), text_with_markdown.size(), mdConfig );
}

void draw_markdown( const NyraImGui_Markdown_Renderer& renderer, const std::string& text_with_markdown )
{
   renderer.draw_markdown( text_with_markdown );
}

void draw_markdown( const NyraImGui_Markdown_Renderer& renderer, const NyraImGui_Markdown_Doc& markdown_doc )
{
   renderer.draw_markdown( markdown_doc );
}

NyraImGui_Markdown_Renderer make_default_MarkdownRenderer( float fontSize )
{
   return NyraImGui_Markdown_Renderer( make_default_MardownConfig( fontSize ) );
}

// ---- heading fonts -----------------------------------------------------------

namespace
{

struct HeadingFontSpec
{
   const char* file; ///< under the shared media root's fonts/
   float scale; ///< times the size of the first configuration
};
constexpr HeadingFontSpec headingFontSpecs[ImGui::MarkdownConfig::NUMHEADINGS] = {
   { "UbuntuMono-B.ttf", 1.5f }, { "UbuntuMono-B.ttf", 1.25f }, { "UbuntuMono-R.ttf", 1.25f } };

// The font of this file at this size that the atlas already holds (added as a
// font of its own, not merged), else null. The atlas names each font it adds
// from a file "<file name>, <size>px".
ImFont* findFont( const ImFontAtlas& atlas, const char* file, float sizePixels )
{
   const size_t n = std::strlen( file );
   for( const ImFontConfig& c : atlas.ConfigData )
      if( !c.MergeMode && c.DstFont && c.SizePixels == sizePixels && std::strncmp( c.Name, file, n ) == 0 &&
          c.Name[n] == ',' )
         return c.DstFont;
   return nullptr;
}

// The heading fonts in the current context's atlas: found there, or added
// while the atlas takes fonts; null where neither works.
void headingFonts( float baseSize, ImFont* out[ImGui::MarkdownConfig::NUMHEADINGS] )
{
   for( int i = 0; i < ImGui::MarkdownConfig::NUMHEADINGS; ++i )
      out[i] = nullptr;
   if( ImGui::GetCurrentContext() == nullptr )
      return;
   ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
   for( int i = 0; i < ImGui::MarkdownConfig::NUMHEADINGS; ++i )
   {
      const HeadingFontSpec& spec = headingFontSpecs[i];
      const float size = baseSize * spec.scale;
      out[i] = findFont( atlas, spec.file, size );
      if( out[i] || atlas.Locked )
         continue;
      const std::string path = ManagerEnvironmentConfiguration::getSMM() + "/fonts/" + spec.file;
      std::error_code ec;
      if( !std::filesystem::is_regular_file( path, ec ) )
      {
         fmt::print( "WARNING: {:s}: Markdown heading font {:s} not found, headings use the default font...\n",
                     NYRA_FILE_LINE_STR, path );
         continue;
      }
      out[i] = atlas.AddFontFromFileTTF( path.c_str(), size );
   }
}

} // namespace

// ---- default configuration ---------------------------------------------------

ImGui::MarkdownConfig make_default_MardownConfig( float fontSize )
{
   // The first call's size holds for the process, so every atlas gets the same headings.
   static const float baseSize = fontSize;
   ImFont* fonts[ImGui::MarkdownConfig::NUMHEADINGS];
   headingFonts( baseSize, fonts );

   ImGui::MarkdownConfig cfg;
   cfg.linkCallback = LinkCallback;
   cfg.tooltipCallback = ImGui::defaultMarkdownTooltipCallback;
   cfg.imageCallback = ImageCallback;
   cfg.linkIcon = ICON_FA_LINK;
   for( int i = 0; i < ImGui::MarkdownConfig::NUMHEADINGS; ++i )
      cfg.headingFormats[i] = { fonts[i], true };
   cfg.userData = nullptr;
   cfg.formatCallback = ImGui::defaultMarkdownFormatCallback;
   return cfg;
}

// ---- links -------------------------------------------------------------------

namespace
{

// Runs "xdg-open <target>" with the target as its one argument and waits for
// it; the wait status as system() would give it (127 as exit code when the
// program cannot be started).
int runXdgOpen( const std::string& target )
{
   std::cout.flush();
   std::fflush( stdout );
   std::string program = "xdg-open";
   std::string argument = target;
   char* argv[] = { program.data(), argument.data(), nullptr };
   pid_t pid = 0;
   const int err = posix_spawnp( &pid, "xdg-open", nullptr, nullptr, argv, environ );
   if( err != 0 )
   {
      fmt::print( "ERROR: {:s}: Could not run xdg-open: {:s}...\n", NYRA_FILE_LINE_STR, std::strerror( err ) );
      return 127 << 8;
   }
   int status = 0;
   while( waitpid( pid, &status, 0 ) < 0 )
      if( errno != EINTR )
         return -1;
   return status;
}

} // namespace

void LinkCallback( ImGui::MarkdownLinkCallbackData data )
{
   if( data.isImage )
      return;
   const std::string target( data.link, static_cast< size_t >( std::max( data.linkLength, 0 ) ) );
   if( !target.empty() && target.front() == '-' )
   {
      // The opener would read it as one of its options: refused, as a command that could not run.
      fmt::print( "ERROR: {:s}: Refused to open a link target starting with '-': {:s}...\n", NYRA_FILE_LINE_STR,
                  target );
      fmt::print( "Link return code is {:d}\n", -1 );
      return;
   }
   fmt::print( "Link return code is {:d}\n", runXdgOpen( target ) );
}

// ---- images ------------------------------------------------------------------

namespace
{

// The path as written when it exists, else under the local media root, else
// under the shared one (the roots end in a slash: joined as text), else as
// written. A document draws the same image many times a frame: the answers are
// kept for the current frame of the current context only.
const std::string& searchImagePath( const std::string& path )
{
   static struct
   {
      const ImGuiContext* context = nullptr;
      int frame = -1;
      std::unordered_map< std::string, std::string > found;
   } thisFrame;
   const ImGuiContext* context = ImGui::GetCurrentContext();
   const int frame = context ? ImGui::GetFrameCount() : -1;
   if( thisFrame.context != context || thisFrame.frame != frame )
   {
      thisFrame.found.clear();
      thisFrame.context = context;
      thisFrame.frame = frame;
   }
   const auto [it, isNew] = thisFrame.found.try_emplace( path, path );
   if( !isNew )
      return it->second;
   std::error_code ec;
   if( !std::filesystem::exists( path, ec ) )
      for( const std::string* root :
           { &ManagerEnvironmentConfiguration::getLMM(), &ManagerEnvironmentConfiguration::getSMM() } )
         if( std::filesystem::exists( *root + path, ec ) )
         {
            it->second = *root + path;
            break;
         }
   return it->second;
}

} // namespace

ImGui::MarkdownImageData ImageCallback( ImGui::MarkdownLinkCallbackData data )
{
   ImGui::MarkdownImageData img; // not valid: nothing drawn
   std::string path( data.link, static_cast< size_t >( std::max( data.linkLength, 0 ) ) );
   path.erase( std::remove( path.begin(), path.end(), '"' ), path.end() );
   const std::optional< float > width =
      parseImageWidthPixFromMarkdown( std::string( data.text, static_cast< size_t >( std::max( data.textLength, 0 ) ) ) );

   path = searchImagePath( path );
   const std::optional< Tex > tex = ManagerTex::loadTexAsync( path, 0, 0, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   if( !tex )
      return img;
   const float texW = static_cast< float >( tex->getWidthInPixels() );
   const float texH = static_cast< float >( tex->getHeightInPixels() );
   float aspect = texH != 0.0f ? texW / texH : 1.0f;
   if( !( aspect > 0.0f ) )
      aspect = 1.0f;

   img.isValid = true;
   img.useLinkCallback = true;
   img.user_texture_id = reinterpret_cast< ImTextureID >( static_cast< intptr_t >( tex->getGLTex() ) );
   img.uv0 = ImVec2( 0.0f, 1.0f );
   img.uv1 = ImVec2( 1.0f, 0.0f );
   img.tint_col = ImVec4( 1.0f, 1.0f, 1.0f, 1.0f );
   img.border_col = ImVec4( 0.0f, 0.0f, 0.0f, 0.0f );
   if( width && *width != 0.0f )
      img.size = ImVec2( *width, *width / aspect );
   else if( width )
      img.size = ImVec2( texW, texH );
   else
      img.size = ImVec2( 400.0f, 400.0f / aspect );

   const float avail = std::max( ImGui::GetContentRegionAvail().x, 0.0f );
   if( img.size.x > avail )
   {
      const float ratio = img.size.y / img.size.x;
      img.size = ImVec2( avail, avail * ratio );
   }
   return img;
}

} // namespace Nyra

// ---- width rule --------------------------------------------------------------

std::optional< float > parseImageWidthPixFromMarkdown( const std::string& imgText )
{
   // The first white space run followed by width="<digits>[.<digits>]" (a search
   // that moves on past a candidate that does not match).
   static constexpr char key[] = "width=\"";
   const auto isSpace = []( char c ) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
   const auto isDigit = []( char c ) { return c >= '0' && c <= '9'; };
   const char* const end = imgText.data() + imgText.size();
   for( const char* s = imgText.data(); s < end; ++s )
   {
      if( !isSpace( *s ) )
         continue;
      const char* p = s;
      while( p < end && isSpace( *p ) )
         ++p;
      s = p - 1; // a match starting later in this run would reach the same place
      if( static_cast< size_t >( end - p ) < sizeof( key ) - 1 || std::memcmp( p, key, sizeof( key ) - 1 ) != 0 )
         continue;
      const char* const number = p + sizeof( key ) - 1;
      const char* q = number;
      while( q < end && isDigit( *q ) )
         ++q;
      if( q == number )
         continue;
      if( q < end && *q == '.' && q + 1 < end && isDigit( q[1] ) )
      {
         ++q;
         while( q < end && isDigit( *q ) )
            ++q;
      }
      if( q == end || *q != '"' )
         continue;
      float value = 0.0f;
      const auto [at, ec] = std::from_chars( number, q, value );
      if( ec != std::errc() || at != q )
         return std::nullopt; // too large (or too small) for a float
      return value;
   }
   return std::nullopt;
}
