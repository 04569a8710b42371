/*
 * Keeps one current plot context in a file-local pointer and draws the demo window from it.
 * CreateContext makes a new context current only when none is, DestroyContext clears the pointer
 * when it deletes the current one, and ShowDemoWindow fills the context's samples on first use so
 * later frames reuse them.
 */
#include "implot.h"

#include <cmath>
#include <vector>

#include <imgui.h>

struct ImPlotContext
{
   std::vector< float > demoSamples; ///< the demo's sine wave, made once
};

namespace ImPlot
{

namespace
{
ImPlotContext* current = nullptr;
}

ImPlotContext* CreateContext()
{
   auto* ctx = new ImPlotContext;
   if( current == nullptr )
      current = ctx;
   return ctx;
}

void DestroyContext( ImPlotContext* ctx )
{
   if( ctx == nullptr )
      ctx = current;
   if( ctx == current )
      current = nullptr;
   delete ctx;
}

ImPlotContext* GetCurrentContext() { return current; }

void SetCurrentContext( ImPlotContext* ctx ) { current = ctx; }

void ShowDemoWindow( bool* p_open )
{
   if( !ImGui::Begin( "ImPlot Demo", p_open ) )
   {
      // End is called even when Begin returns false, because Dear ImGui requires every Begin to be
      // paired with an End.
      ImGui::End();
      return;
   }
   if( current == nullptr )
      ImGui::TextUnformatted( "No plot context: call ImPlot::CreateContext() first." );
   else
   {
      auto& y = current->demoSamples;
      if( y.empty() )
      {
         constexpr int n = 200;
         y.resize( n );
         // Two full periods over 200 samples: i = 50 gives sin(4π·50/200) = sin(π) ≈ 0.
         for( int i = 0; i < n; ++i )
            y[i] = std::sin( 4.0f * 3.14159265f * static_cast< float >( i ) / n );
      }
      ImGui::TextUnformatted( "Line plot: y = sin(x)" );
      ImGui::PlotLines( "sin(x)", y.data(), static_cast< int >( y.size() ), 0, nullptr, -1.0f, 1.0f,
                        ImVec2( -1.0f, 200.0f ) );
   }
   ImGui::End();
}

} // namespace ImPlot
