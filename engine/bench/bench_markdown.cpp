// Markdown in panels on a headless Dear ImGui context (no window, no GL):
//  - one frame drawing a generated 100 KB document made of the constructs of
//    the demo document (headings, rules, emphasis, links, an image, indents,
//    bullet and numbered lists) through draw_markdown with the default
//    configuration (heading fonts, image callback);
//  - the reference: one frame of Dear ImGui's TextWrapped with the same
//    paragraphs (one per source line), the plain-text floor;
//  - the markdown frame without the image callback (the layout alone);
//  - the image callback alone, per call, its texture in the texture cache
//    (each call tests up to three paths and asks the cache: file-system calls).
// Prints the markdown frames' processor time as a ratio of the plain-text
// frame's (processor time: a loaded machine's waits are not the code's).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <imgui.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "NyraBenchReporter.h"
#include "NyraImGui_Markdown.h"

namespace
{

// The demo document's constructs, with an image found under the media root.
const char* const kSection = R"md(
# Welcome to the benchmark
***
Nyrafold renders light-weight markdown documents right inside its panels: notes, help pages, logs and read-me files.

Links open in a web browser, like [the Nyrafold pages](https://example.com/nyrafold/), and long lines wrap automatically at the panel's edge.

![image alt text width="650"](images/promo/markdown_example.png)

A link may also name a local folder: [open the docs folder]("C:/Nyrafold/docs").
## H2 Header: Emphasis, fonts, sizes
___
Text can carry *emphasis* or **strong emphasis**; headings use larger fonts. A longer paragraph follows so that the document is mostly running text, as a help page is: it wraps over several lines of the panel, with a [link in the middle](https://example.com/more) and *a few* emphasised **words** among plain ones.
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

std::string makeDocument( size_t bytes )
{
   std::string doc;
   while( doc.size() < bytes )
      doc += kSection;
   return doc;
}

// Source lines as plain paragraphs, for TextWrapped.
std::vector< std::string > lines( const std::string& doc )
{
   std::vector< std::string > out;
   size_t at = 0;
   while( at < doc.size() )
   {
      size_t nl = doc.find( '\n', at );
      if( nl == std::string::npos )
         nl = doc.size();
      out.push_back( doc.substr( at, nl - at ) );
      at = nl + 1;
   }
   return out;
}

struct Context
{
   Context()
   {
      Nyra::ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
         { "{createwindow=0}", std::string( "{sharedmultimediapath=" ) + NYRA_BENCH_SHARED_MM_DIR + "}" } );
      ImGui::CreateContext();
      ImGuiIO& io = ImGui::GetIO();
      io.IniFilename = nullptr;
      io.DisplaySize = ImVec2( 1280.0f, 1024.0f );
      io.DeltaTime = 1.0f / 60.0f;
      const std::string font = Nyra::ManagerEnvironmentConfiguration::getSMM() + "/fonts/UbuntuMono-R.ttf";
      io.Fonts->AddFontFromFileTTF( font.c_str(), 16.0f );
      cfg = Nyra::make_default_MardownConfig( 16.0f ); // the heading fonts, before the atlas is built
      unsigned char* pixels = nullptr;
      int w = 0, h = 0;
      io.Fonts->GetTexDataAsRGBA32( &pixels, &w, &h );
   }
   ~Context() { ImGui::DestroyContext(); }

   template< typename Body >
   void frame( Body body )
   {
      ImGui::NewFrame();
      ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
      ImGui::SetNextWindowSize( ImVec2( 900, 1000 ) );
      ImGui::Begin( "Document" );
      body();
      ImGui::End();
      ImGui::Render();
   }

   ImGui::MarkdownConfig cfg;
};

Context& context()
{
   static Context c;
   return c;
}

const std::string& document()
{
   static const std::string doc = makeDocument( 100 * 1024 );
   return doc;
}

void markdownFrame( benchmark::State& state )
{
   Context& c = context();
   const std::string& doc = document();
   for( int i = 0; i < 3; ++i ) // the window's size and the texture request settle
      c.frame( [&]() { Nyra::draw_markdown( doc, c.cfg ); } );
   for( auto _ : state )
      c.frame( [&]() { Nyra::draw_markdown( doc, c.cfg ); } );
   state.SetBytesProcessed( static_cast< int64_t >( state.iterations() * doc.size() ) );
}

void markdownFrameNoImages( benchmark::State& state )
{
   Context& c = context();
   const std::string& doc = document();
   ImGui::MarkdownConfig cfg = c.cfg;
   cfg.imageCallback = nullptr;
   for( auto _ : state )
      c.frame( [&]() { Nyra::draw_markdown( doc, cfg ); } );
}

void textWrappedFrame( benchmark::State& state )
{
   Context& c = context();
   const std::vector< std::string > paragraphs = lines( document() );
   const auto body = [&]()
   {
      for( const std::string& p : paragraphs )
         ImGui::TextWrapped( "%s", p.c_str() );
   };
   for( int i = 0; i < 3; ++i )
      c.frame( body );
   for( auto _ : state )
      c.frame( body );
   state.SetBytesProcessed( static_cast< int64_t >( state.iterations() * document().size() ) );
}

void imageCallback( benchmark::State& state )
{
   Context& c = context();
   const std::string alt = "image alt text width=\"650\"", target = "images/promo/markdown_example.png";
   ImGui::MarkdownLinkCallbackData data;
   data.text = alt.data();
   data.textLength = static_cast< int >( alt.size() );
   data.link = target.data();
   data.linkLength = static_cast< int >( target.size() );
   data.isImage = true;
   c.frame(
      [&]()
      {
         benchmark::DoNotOptimize( Nyra::ImageCallback( data ) ); // the first request starts the decode
         for( auto _ : state )
            benchmark::DoNotOptimize( Nyra::ImageCallback( data ) );
      } );
}

} // namespace

int main( int argc, char** argv )
{
   benchmark::RegisterBenchmark( "markdown_frame_100KB", markdownFrame )->Unit( benchmark::kMillisecond )->MinTime( 1.0 );
   benchmark::RegisterBenchmark( "markdown_frame_100KB_no_images", markdownFrameNoImages )
      ->Unit( benchmark::kMillisecond )
      ->MinTime( 1.0 );
   benchmark::RegisterBenchmark( "TextWrapped_frame_100KB", textWrappedFrame )
      ->Unit( benchmark::kMillisecond )
      ->MinTime( 1.0 );
   benchmark::RegisterBenchmark( "ImageCallback_cached", imageCallback )->Unit( benchmark::kMicrosecond );
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::CPU );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   const auto plain = reporter.ms.find( "TextWrapped_frame_100KB" );
   if( plain == reporter.ms.end() )
      return 0;
   std::printf( "\n" );
   for( const char* name : { "markdown_frame_100KB", "markdown_frame_100KB_no_images" } )
      if( const auto md = reporter.ms.find( name ); md != reporter.ms.end() )
         std::printf( "%s / TextWrapped frame: %.2fx (target for the whole frame: within 1.5x)\n", name,
                      md->second / plain->second );
   const auto img = reporter.ms.find( "ImageCallback_cached" );
   if( img != reporter.ms.end() )
      std::printf( "image callback per call / TextWrapped frame: %.5fx (%.2f us per call)\n", img->second / plain->second,
                   img->second * 1e3 );
   return 0;
}
