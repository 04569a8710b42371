#pragma once
// NyraImGui_TextureViewerWindow, a Dear ImGui window that shows one texture,
// drawn from a module's own panel callback once per frame.
//
// Index
//   NyraImGui_TextureViewerWindow   construction, copy and move; texture and
//                                   width; shader choice; drawing; corner placement
//   create_ortho_MVP_Matrix_for_ImGui2DOverlay, showZoomTooltip
//   detail::custom_render_dispatch_func_*   the draw-list callbacks
// The panel library stays out of this header: include <imgui.h> where you draw.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "Mat4.h"
#include "Tex.h"
#include "Vector.h"

struct ImDrawList;
struct ImDrawCmd;
struct ImVec2;

namespace Nyra
{

class GLSLShader;
class IndexedGeometryQuad;

// Shows `tex` in the ImGui window `title` with a "Size" slider (the displayed
// width as a fraction of the engine window's width, snapped to tenths when the
// user lets go), the texture's and the displayed pixel sizes, and a "Flip Y"
// check box. Two renderers:
// - default: ImGui::Image with the texture's GL name and a magnifying tool tip;
// - custom: an invisible button reserves the image's place and a draw-list
//   callback draws a full-viewport quad through an engine shader into that
//   rectangle while the ImGui OpenGL 3 renderer renders the frame (3.2+ context).
//   Ready-made choices: a single-channel (red) image as grey, a depth image as
//   grey between two planes; setGLSLShader_toRGB8Image goes back to the default.
//
//    NyraImGui_TextureViewerWindow viewer( shadowMap, "Shadow map" );  // a member of the module
//    viewer.setGLSLShader_toGrayscaleSingleChannelDepthBufferImage( 1.0f, 500.0f );
//    viewer.dock = NyraImGui_TextureViewerWindow::dlLOWER_RIGHT;
//    gui->subscribe_drawImGuiWidget( [this]() { viewer.drawTex( nullptr ); } );
//
// A plain value: copyable and movable (see the copy and move rules below); the
// draw operations are const and change only the draw-state members (mutable).
// The window must outlive the ImGui frame it drew (the callbacks point at it).
// A texture with a zero side shows the text lines and no image. ImGui
// coordinates are taken as GL pixels (no high-DPI scale). Windows outside the
// main viewport exist only with a viewport-capable Dear ImGui (IMGUI_HAS_VIEWPORT);
// without one every window lies in the main viewport.
class NyraImGui_TextureViewerWindow
{
public:
   /// Where the window goes when its layout is recomputed, from the window (or
   /// screen) size W x H and the last ImGui window size w x h (y down).
   enum DockLocation : int
   {
      dlUPPER_LEFT = 0,  ///< (0, 0)
      dlUPPER_RIGHT = 1, ///< (W - w, 0)
      dlLOWER_LEFT = 2,  ///< (0, H - h)
      dlLOWER_RIGHT = 3, ///< (W - w, H - h)
      dlCENTER = 4,      ///< (W/2 - w/2, H/2 - h/2)
      dlNONE = 5         ///< not placed: ImGui keeps the window where the user put it
   };

   /// A GL viewport rectangle in window pixels: lower-left corner and size (z 0).
   struct ImGui_WinPos
   {
      VectorT< int > lowerLeft;
      VectorT< int > size;
   };

   /// What the custom renderer draws with: the shader, a quad (empty in a stored
   /// record: each draw makes its own) and the image's GL viewport rectangle.
   struct custom_render_to_quad
   {
      custom_render_to_quad() = default;
      explicit custom_render_to_quad( std::shared_ptr< GLSLShader > shader ) : shader( std::move( shader ) ) {}
      std::shared_ptr< GLSLShader > shader;
      std::shared_ptr< IndexedGeometryQuad > quad;
      ImGui_WinPos winPos;
   };

   /// An empty texture (no GL record, 0 x 0), titled "Empty".
   NyraImGui_TextureViewerWindow();
   NyraImGui_TextureViewerWindow( const Tex& tex, const std::string& title );
   /// Copies the texture (shared), title, dock, widths, layout state and both
   /// render records (sharing the shader); FlipY and shaderSetupFunc stay the
   /// target's own, since the set-up callbacks read the window that installed them.
   NyraImGui_TextureViewerWindow( const NyraImGui_TextureViewerWindow& other );
   NyraImGui_TextureViewerWindow& operator=( const NyraImGui_TextureViewerWindow& other );
   /// As the copy, but the render records move, and the source is left titled
   /// "move deleted" with zero widths, no pending layout, a cleared window size
   /// and the default renderer; it keeps its texture, dock, FlipY and set-up callback.
   NyraImGui_TextureViewerWindow( NyraImGui_TextureViewerWindow&& other ) noexcept;
   NyraImGui_TextureViewerWindow& operator=( NyraImGui_TextureViewerWindow&& other ) noexcept;
   ~NyraImGui_TextureViewerWindow();

   // ---- texture and width -----------------------------------------------------------------
   void setTex( const Tex& tex ) { this->tex = tex; }
   const Tex& getTex() const { return tex; }
   /// The displayed width as a fraction of the window's width; the height follows the texture.
   void setTexDesiredWidth_maintainAspectRatio( float fraction );

   // ---- shader choice ---------------------------------------------------------------------
   /// The custom renderer with `shader`; `setup` binds it and sets its uniforms
   /// before each quad. A null shader prints an error and selects the default renderer.
   void setGLSLShader( std::shared_ptr< GLSLShader > shader, const std::function< void( const Tex& ) >& setup );
   /// A single-channel (red) texture as grey. When the shader cannot be built:
   /// an error line and the default renderer.
   void setGLSLShader_toGrayscaleSingleChannelImage();
   /// A depth texture as grey between the planes. When the shader cannot be
   /// built: an error line and the default renderer.
   void setGLSLShader_toGrayscaleSingleChannelDepthBufferImage( float nearPlane, float farPlane );
   /// The default renderer again.
   void setGLSLShader_toRGB8Image();
   bool usesCustomRenderer() const { return renderInsideMainWindow.has_value() && renderOutsideMainWindow.has_value(); }

   // ---- drawing (between the module's ImGui new frame and render, main thread) -----------
   void drawTex( bool* open ) const;
   /// The custom renderer inside the main viewport, else outside it (each queues a
   /// draw callback), or the default renderer when no shader is chosen.
   void drawTex( const std::string& title, bool* open ) const;
   void drawTex_defaultRenderer( const std::string& title, bool* open ) const;
   /// True when a draw callback was queued (or there is no image to draw).
   bool drawTex_customRendererInsideMainWindow( const std::string& title, bool* open ) const;
   bool drawTex_customRendererOutsideMainWindow( const std::string& title, bool* open ) const;
   /// The GL work of one custom-rendered image; run by the draw-list callbacks.
   void renderGL32_IGQuad_with_GLSLShader_while_inside_ImGui_Callback( custom_render_to_quad record ) const;

   /// The upper-left corner for `dock` (x, y, 0); no value for dlNONE. An invalid
   /// value prints a warning and gives (0, 0, 0).
   std::optional< Vector > computePixel_Loc_UL_Corner_from_current_Layout( float W, float H ) const;
   /// ((p.lowerLeft.x, p.size.y - p.lowerLeft.y, 0), p.size).
   static std::tuple< VectorT< int >, VectorT< int > > convert_ImGui_WinPos_to_OpenGL_2D_Pixel_coords( const ImGui_WinPos& p );

   // ---- state (public: a plain value) -----------------------------------------------------
   Tex tex;                         ///< shares its texture data with the caller's Tex
   std::string title = "Empty";     ///< window name and prefix of the button identifiers
   mutable bool FlipY = false;      ///< bound to the "Flip Y" check box
   DockLocation dock = dlNONE;
   mutable float texDesiredWidth = 0.25f;       ///< displayed width / window width
   mutable float texDesiredWidthSlider = 0.25f; ///< the slider's live value
   mutable bool RecomputeLayout = true;         ///< the next draw places the window
   mutable Vector lastWindowSize{ 0, 0, 0 };    ///< ImGui window size at the end of the last draw
   std::function< void( const Tex& ) > shaderSetupFunc;
   /// Both present (custom renderer) or both empty (default renderer).
   mutable std::optional< custom_render_to_quad > renderInsideMainWindow;
   mutable std::optional< custom_render_to_quad > renderOutsideMainWindow;

private:
   struct FrameInfo; // the texture and image sizes of the frame being drawn
   /// Steps common to the three paths up to the image: placement, Begin, slider, text, check box.
   FrameInfo beginFrame( const std::string& windowName, bool* open, float W, float H ) const;
   /// Remembers the window size (a change asks for a new layout) and ends the window.
   void endFrame() const;
   /// The invisible button and the draw callback of a custom path.
   bool queueCustomImage( const FrameInfo& f, std::optional< custom_render_to_quad >& record, bool inside ) const;
};

/// P x V x model: a quad in the YZ plane spanning -1..1 fills the GL viewport,
/// +y to the right and +z up.
Mat4 create_ortho_MVP_Matrix_for_ImGui2DOverlay( const Mat4& model );

namespace detail
{
/// ImGui draw callbacks; the command's user data is the window.
void custom_render_dispatch_func_inMainWindow( const ImDrawList* parentList, const ImDrawCmd* cmd );
void custom_render_dispatch_func_outsideMainWindow( const ImDrawList* parentList, const ImDrawCmd* cmd );
} // namespace detail

} // namespace Nyra

/// A 32-pixel region around the mouse, shown four times larger in a tool tip.
void showZoomTooltip( ImVec2 imagePos, void* texId, float texW, float texH, float scale );
