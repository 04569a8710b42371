#pragma once
// A small plotting layer with the calls the engine uses of an immediate-mode plot
// library: a context beside the Dear ImGui context, and a demo window with a line
// plot. Call between Dear ImGui's CreateContext and DestroyContext.
struct ImPlotContext;

namespace ImPlot
{

/// Makes a plot context and makes it current (when none is).
ImPlotContext* CreateContext();
/// Destroys ctx (the current context when null); the current one is then none.
void DestroyContext( ImPlotContext* ctx = nullptr );
ImPlotContext* GetCurrentContext();
void SetCurrentContext( ImPlotContext* ctx );
/// A window "ImPlot Demo" with a line plot of a sine wave; with no plot context it says so.
void ShowDemoWindow( bool* p_open = nullptr );

} // namespace ImPlot
