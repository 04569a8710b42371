/*
 * Shows one texture in a self-sizing panel window with a width slider, a Flip Y box and a
 * magnifying tool tip. It draws either through the panel library's own image widget or, once a
 * shader is set, through a custom GL pass queued as a draw-list callback. beginFrame and endFrame
 * bracket every window: beginFrame applies a pending docked placement and draws the controls, and
 * endFrame notes the window size and asks for a new placement when it changed. A custom pass
 * stores where the image lies as a GL viewport, and the callback renders a quad there while the
 * backend draws the frame, so the viewer must live until that frame is rendered.
 */
#include "NyraImGui_TextureViewerWindow.h"

#include <cmath>
#include <cstdint>
#include <iostream>

#include <fmt/core.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "GLSLShaderDefaultOrthoWOGUIDepthMapGL32.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance.h"
#include "IndexedGeometryQuad.h"
#include "ManagerWindowing.h"
#include "NyraConstants.h"
#include "NyraGLTypes.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"

// Index
//   Construction, copy and move
//   Texture, width and shader choice
//   Drawing: common frame, default path, custom paths, GL callback
//   Placement and free functions

namespace Nyra
{

namespace
{
// The model matrix of the custom renderer's quad: a half turn about +Y turns
// the image upside down.
Mat4 flipModelMatrix( bool flipY )
{
   return flipY ? Mat4::rotateIdentityMat( Vector( 0, 1, 0 ), DEGtoRAD * 180.0f ) : Mat4();
}

void* texId( const Tex& tex )
{
   // The GL texture name, widened to a pointer, serves as the panel library's texture id.
   return reinterpret_cast< void* >( static_cast< std::uintptr_t >( tex.getGLTex() ) );
}
} // namespace

// What beginFrame measured for the current window, shared by the default and custom paths; texW
// and texH are the texture's size in texels.
struct NyraImGui_TextureViewerWindow::FrameInfo
{
   float texW = 0;
   float texH = 0;
   float scale = 0; ///< screen pixels per texture pixel; 0 without an image
   ImVec2 imagePos{ 0, 0 };
   bool hasImage() const { return scale > 0; }
};

// ---- Construction, copy and move -------------------------------------------------------

NyraImGui_TextureViewerWindow::NyraImGui_TextureViewerWindow() : tex( std::shared_ptr< TexDataShared >() ) {}

NyraImGui_TextureViewerWindow::NyraImGui_TextureViewerWindow( const Tex& tex, const std::string& title )
   : tex( tex ), title( title )
{
}

// The texture starts from an empty shared pointer and then takes the other's through the copy
// assignment, so both constructors share one list of copied members.
NyraImGui_TextureViewerWindow::NyraImGui_TextureViewerWindow( const NyraImGui_TextureViewerWindow& other )
   : tex( std::shared_ptr< TexDataShared >() ), title()
{
   *this = other;
}

NyraImGui_TextureViewerWindow& NyraImGui_TextureViewerWindow::operator=( const NyraImGui_TextureViewerWindow& other )
{
   if( this == &other )
      return *this;
   tex = other.tex;
   title = other.title;
   dock = other.dock;
   texDesiredWidth = other.texDesiredWidth;
   texDesiredWidthSlider = other.texDesiredWidthSlider;
   RecomputeLayout = other.RecomputeLayout;
   lastWindowSize = other.lastWindowSize;
   renderInsideMainWindow = other.renderInsideMainWindow;
   renderOutsideMainWindow = other.renderOutsideMainWindow;
   return *this;
}

NyraImGui_TextureViewerWindow::NyraImGui_TextureViewerWindow( NyraImGui_TextureViewerWindow&& other ) noexcept
   : tex( std::shared_ptr< TexDataShared >() ), title()
{
   *this = std::move( other );
}

NyraImGui_TextureViewerWindow& NyraImGui_TextureViewerWindow::operator=( NyraImGui_TextureViewerWindow&& other ) noexcept
{
   if( this == &other )
      return *this;
   tex = other.tex; // copied: the source keeps its texture
   title = other.title;
   dock = other.dock;
   texDesiredWidth = other.texDesiredWidth;
   texDesiredWidthSlider = other.texDesiredWidthSlider;
   RecomputeLayout = other.RecomputeLayout;
   lastWindowSize = other.lastWindowSize;
   renderInsideMainWindow = std::move( other.renderInsideMainWindow );
   renderOutsideMainWindow = std::move( other.renderOutsideMainWindow );

   // With both renderers reset the source falls back to the default path, and with a zero width
   // its scale is 0, so it shows only the text line.
   other.title = "move deleted";
   other.texDesiredWidth = 0;
   other.texDesiredWidthSlider = 0;
   other.RecomputeLayout = false;
   other.lastWindowSize = Vector( 0, 0, 0 );
   other.renderInsideMainWindow.reset();
   other.renderOutsideMainWindow.reset();
   return *this;
}

NyraImGui_TextureViewerWindow::~NyraImGui_TextureViewerWindow() = default;

// ---- Texture, width and shader choice --------------------------------------------------

void NyraImGui_TextureViewerWindow::setTexDesiredWidth_maintainAspectRatio( float fraction )
{
   // Both the applied width and the slider value take the fraction; beginFrame scales it by the
   // main window's width.
   texDesiredWidth = fraction;
   texDesiredWidthSlider = fraction;
}

void NyraImGui_TextureViewerWindow::setGLSLShader( std::shared_ptr< GLSLShader > shader,
                                                   const std::function< void( const Tex& ) >& setup )
{
   // A null shader falls back to the default renderer instead of queuing a pass with nothing to
   // bind.
   if( shader == nullptr )
   {
      fmt::print( "ERROR: {:s}: no shader given to the texture viewer '{:s}'; using the default renderer...\n",
                  NYRA_FILE_LINE_STR, title );
      setGLSLShader_toRGB8Image();
      return;
   }
   // Both records get the same shader, so drawTex, which needs both set, can try the inside and
   // then the outside path; setup runs at render time with the viewed texture.
   shaderSetupFunc = setup;
   renderInsideMainWindow = custom_render_to_quad( shader );
   renderOutsideMainWindow = custom_render_to_quad( shader );
}

void NyraImGui_TextureViewerWindow::setGLSLShader_toGrayscaleSingleChannelImage()
{
   std::shared_ptr< GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance > shader(
      GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::New() );
   if( shader == nullptr )
   {
      fmt::print( "ERROR: {:s}: the grey-scale shader could not be built; the texture viewer '{:s}' uses the "
                  "default renderer...\n",
                  NYRA_FILE_LINE_STR, title );
      setGLSLShader_toRGB8Image();
      return;
   }
   // The lambda reads FlipY through the captured pointer at each render, so a change of the check
   // box shows in the next frame; the shader is bound before its uniforms are set.
   setGLSLShader( shader, [shader, win = this]( const Tex& t ) {
      shader->bind();
      printOpenGLErrors( NYRA_FILE_LINE_STR );
      shader->setTex0Matrix( t.getTexMatrixWithRotScaleAndTrans() );
      shader->setMVPMatrix( create_ortho_MVP_Matrix_for_ImGui2DOverlay( flipModelMatrix( win->FlipY ) ) );
      const nyraColor4f white( 1.0f, 1.0f, 1.0f, 1.0f );
      shader->setMaterialAmbient( white );
      shader->setMaterialDiffuse( white );
      shader->setMaterialSpecular( white );
      shader->setSpecularCoefficient( 1.0f );
      printOpenGLErrors( NYRA_FILE_LINE_STR );
      shader->bind();
   } );
}

void NyraImGui_TextureViewerWindow::setGLSLShader_toGrayscaleSingleChannelDepthBufferImage( float nearPlane,
                                                                                           float farPlane )
{
   std::shared_ptr< GLSLShaderDefaultOrthoWOGUIDepthMapGL32 > shader( GLSLShaderDefaultOrthoWOGUIDepthMapGL32::New() );
   if( shader == nullptr )
   {
      fmt::print( "ERROR: {:s}: the depth-map shader could not be built; the texture viewer '{:s}' uses the "
                  "default renderer...\n",
                  NYRA_FILE_LINE_STR, title );
      setGLSLShader_toRGB8Image();
      return;
   }
   // The planes are set now and again in every setup call.
   shader->setNearPlane( nearPlane );
   shader->setFarPlane( farPlane );
   setGLSLShader( shader, [shader, nearPlane, farPlane, win = this]( const Tex& t ) {
      shader->bind();
      printOpenGLErrors( NYRA_FILE_LINE_STR );
      // Uniforms are set by position in the shader's list: 0 the texture matrix, 1 the MVP, 3 to 5
      // white, white and black, 6 a scalar, 7 and 8 the planes. The positions must follow that
      // shader's uniform order, and at() throws when the list is shorter.
      const std::vector< GLSLUniform* >& u = *shader->getUniforms();
      u.at( 0 )->setValues( t.getTexMatrixWithRotScaleAndTrans().getPtr() );
      u.at( 1 )->setValues( create_ortho_MVP_Matrix_for_ImGui2DOverlay( flipModelMatrix( win->FlipY ) ).getPtr() );
      const float white[4] = { 1, 1, 1, 1 };
      const float black[4] = { 0, 0, 0, 1 };
      u.at( 3 )->setValues( white );
      u.at( 4 )->setValues( white );
      u.at( 5 )->setValues( black );
      u.at( 6 )->set( 1.0f );
      u.at( 7 )->set( nearPlane );
      u.at( 8 )->set( farPlane );
      printOpenGLErrors( NYRA_FILE_LINE_STR );
      shader->bind();
   } );
}

void NyraImGui_TextureViewerWindow::setGLSLShader_toRGB8Image()
{
   // Clearing both records sends drawTex to the default path.
   shaderSetupFunc = nullptr;
   renderInsideMainWindow.reset();
   renderOutsideMainWindow.reset();
}

// ---- Drawing ---------------------------------------------------------------------------

void NyraImGui_TextureViewerWindow::drawTex( bool* open ) const
{
   drawTex( title, open );
}

void NyraImGui_TextureViewerWindow::drawTex( const std::string& title, bool* open ) const
{
   // The setters keep both records set or both empty; with only one of them set nothing is drawn.
   if( renderInsideMainWindow && renderOutsideMainWindow )
   {
      // The inside path returns false when the window sits in another viewport; the outside path
      // is then tried under a different window name.
      if( drawTex_customRendererInsideMainWindow( title, open ) )
         return;
      if( drawTex_customRendererOutsideMainWindow( title, open ) )
         return;
      std::cout << "Couldn't draw customer renderer inside or outside the main window???\n";
   }
   else if( !renderInsideMainWindow && !renderOutsideMainWindow )
      drawTex_defaultRenderer( title, open );
}

NyraImGui_TextureViewerWindow::FrameInfo NyraImGui_TextureViewerWindow::beginFrame( const std::string& windowName,
                                                                                  bool* open, float W, float H ) const
{
   // endFrame sets RecomputeLayout when the window size changed, and the corner uses that size, so
   // a docked window is moved the frame after it resizes.
   if( RecomputeLayout )
   {
      RecomputeLayout = false;
      if( const std::optional< Vector > corner = computePixel_Loc_UL_Corner_from_current_Layout( W, H ) )
      {
         const ImVec2 origin = ImGui::GetMainViewport()->Pos;
         ImGui::SetNextWindowPos( ImVec2( origin.x + corner->x, origin.y + corner->y ), 0, ImVec2( 0, 0 ) );
      }
   }
   // A zero size makes the window fit its content, so its size follows the image scale.
   ImGui::SetNextWindowSize( ImVec2( 0, 0 ), 0 );
   ImGui::Begin( windowName.c_str(), open, 0 );

   FrameInfo f;
   f.texW = static_cast< float >( tex.getWidthInPixels() );
   f.texH = static_cast< float >( tex.getHeightInPixels() );
   ImGui::SliderFloat( "Size", &texDesiredWidthSlider, 0.1f, 1.0f, "%.2f", 0 );
   if( ImGui::IsItemDeactivatedAfterEdit() )
   {
      // The width applies only when the slider is released, rounded to tenths: 0.47 becomes 0.5.
      texDesiredWidth = std::round( texDesiredWidthSlider * 10.0f ) / 10.0f;
      texDesiredWidthSlider = texDesiredWidth;
   }
   // A texture with a zero side has no scale: text only, no image.
   f.scale = ( f.texW > 0 && f.texH > 0 ) ? texDesiredWidth * W / f.texW : 0.0f;
   // Example: width 0.5 of a 1920-pixel main window and a 640-texel texture give scale 1.5, shown
   // as 960 pixels wide.
   ImGui::Text( "Orig:%.0fx%.0f, Cur:%.0fx%.0f", f.texW, f.texH, f.texW * f.scale, f.texH * f.scale );
   ImGui::SameLine( 0, -1 );
   ImGui::Checkbox( "Flip Y", &FlipY );
   // The image's top-left corner in screen pixels, taken before the image is drawn; the zoom tool
   // tip measures the mouse from it.
   f.imagePos = ImGui::GetCursorScreenPos();
   return f;
}

void NyraImGui_TextureViewerWindow::endFrame() const
{
   // The size is read after the content, so the next frame's placement uses this frame's size.
   const ImVec2 size = ImGui::GetWindowSize();
   const Vector now( size.x, size.y, 0 );
   if( now != lastWindowSize )
   {
      lastWindowSize = now;
      RecomputeLayout = true;
   }
   ImGui::End();
}

void NyraImGui_TextureViewerWindow::drawTex_defaultRenderer( const std::string& title, bool* open ) const
{
   const float W = static_cast< float >( ManagerWindowing::getWindowWidth() );
   const float H = static_cast< float >( ManagerWindowing::getWindowHeight() );
   const FrameInfo f = beginFrame( title, open, W, H );
   if( f.hasImage() )
   {
      ImVec2 uv0( 0, 1 ), uv1( 1, 0 ); // the GL texture's bottom row at the bottom
      // Flip Y swaps the vertical texture coordinates, so the image shows upside down.
      if( FlipY )
         std::swap( uv0.y, uv1.y );
      ImGui::Image( texId( tex ), ImVec2( f.texW * f.scale, f.texH * f.scale ), uv0, uv1, ImVec4( 1, 1, 1, 1 ),
                    ImVec4( 1, 1, 1, 0.5f ) );
      if( ImGui::IsItemHovered( 0 ) )
         showZoomTooltip( f.imagePos, texId( tex ), f.texW, f.texH, f.scale );
   }
   endFrame();
}

bool NyraImGui_TextureViewerWindow::queueCustomImage( const FrameInfo& f, std::optional< custom_render_to_quad >& record,
                                                      bool inside ) const
{
   if( !record )
   {
      fmt::print( "ERROR: {:s} There is not customer renderer? Why did custom render get called?", NYRA_FILE_LINE_STR );
      return false;
   }
   if( !f.hasImage() )
      return true; // nothing to draw, and nothing wrong
   const ImVec2 size( f.texW * f.scale, f.texH * f.scale );
   const std::string id = inside ? title + "##Invisible_button" : title + "exterior" + "##Invisible_buttonExt";
   // The invisible button reserves the image's area in the layout, where the GL callback later
   // draws.
   ImGui::InvisibleButton( id.c_str(), size, 0 );

   const ImGuiViewport* main = ImGui::GetMainViewport();
#ifdef IMGUI_HAS_VIEWPORT
   const bool inMain = ImGui::GetWindowViewport() == main;
#else
   const bool inMain = true; // a single viewport: every window lies in the main one
#endif
   // A window outside the main viewport on the inside path, or inside it on the outside path,
   // reports failure, so drawTex tries the other path.
   if( inMain != inside )
      return false;

   if( inside )
   {
      // The cursor after the button lies on the image's bottom edge, and the GL viewport counts y
      // up from the main viewport's bottom: a main viewport at (0,0), 1080 high, and a cursor at
      // (100,500) give lower-left (100,580).
      const ImVec2 p = ImGui::GetCursorScreenPos();
      record->winPos.lowerLeft = VectorT< int >( static_cast< int >( p.x - main->Pos.x ),
                                                 static_cast< int >( main->Pos.y + main->Size.y - p.y ), 0 );
   }
   else
      record->winPos.lowerLeft = VectorT< int >( 0, 0, 0 );
   // The viewport size is the image size rounded to whole pixels.
   record->winPos.size = VectorT< int >( static_cast< int >( std::round( size.x ) ),
                                         static_cast< int >( std::round( size.y ) ), 0 );

   ImDrawList* dl = ImGui::GetWindowDrawList();
   // The window's address travels as callback data: each dispatch function casts it back and uses
   // the record of its own side.
   dl->AddCallback( inside ? detail::custom_render_dispatch_func_inMainWindow
                           : detail::custom_render_dispatch_func_outsideMainWindow,
                    const_cast< NyraImGui_TextureViewerWindow* >( this ) );
   // Lets the backend restore its own GL state after the custom pass.
   dl->AddCallback( ImDrawCallback_ResetRenderState, nullptr );
   return true;
}

bool NyraImGui_TextureViewerWindow::drawTex_customRendererInsideMainWindow( const std::string& title, bool* ) const
{
   const float W = static_cast< float >( ManagerWindowing::getWindowWidth() );
   const float H = static_cast< float >( ManagerWindowing::getWindowHeight() );
   // No open flag: the window has no close button.
   const FrameInfo f = beginFrame( title, nullptr, W, H );
   const bool queued = queueCustomImage( f, renderInsideMainWindow, true );
   endFrame();
   return queued;
}

bool NyraImGui_TextureViewerWindow::drawTex_customRendererOutsideMainWindow( const std::string& title, bool* ) const
{
#ifdef IMGUI_HAS_VIEWPORT
   const float W = static_cast< float >( ManagerWindowing::getScreenWidth() );
   const float H = static_cast< float >( ManagerWindowing::getScreenHeight() );
   if( RecomputeLayout )
   {
      RecomputeLayout = false;
      if( const std::optional< Vector > corner = computePixel_Loc_UL_Corner_from_current_Layout( W, H ) )
      {
         const ImVec2 origin = ImGui::GetMainViewport()->Pos;
         ImGui::SetNextWindowPos( ImVec2( origin.x + corner->x, origin.y + corner->y ), 0, ImVec2( 0, 0 ) );
      }
   }
   static bool once = true; // the first outside window of the process opens at the origin
   if( once )
   {
      ImGui::SetNextWindowPos( ImVec2( 0, 0 ), 0, ImVec2( 0, 0 ) );
      once = false;
   }
   // The "exterior" suffix gives this window its own identity, apart from the inside window of the
   // same title.
   const FrameInfo f = beginFrame( title + "exterior", nullptr, W, H );
   const bool queued = queueCustomImage( f, renderOutsideMainWindow, false );
   endFrame();
   return queued;
#else
   (void)title;
   return false; // without multi-viewports there is no outside
#endif
}

void NyraImGui_TextureViewerWindow::renderGL32_IGQuad_with_GLSLShader_while_inside_ImGui_Callback(
   custom_render_to_quad record ) const
{
   printOpenGLErrors( NYRA_FILE_LINE_STR );
   GLint saved[4] = { 0, 0, 0, 0 };
   // The backend's viewport is saved and restored at the end, so the rest of the frame draws where
   // it expects.
   glGetIntegerv( GL_VIEWPORT, saved );
   glViewport( record.winPos.lowerLeft.x, record.winPos.lowerLeft.y, record.winPos.size.x, record.winPos.size.y );
   // A record without a quad gets one here.
   if( !record.quad )
      record.quad.reset( IndexedGeometryQuad::New( qoYZ, 2, 2, Vector( 1, 1, 1 ), true, false, false ) );
   // The setup runs before the draw, so the shader's matrices and FlipY are current for this
   // frame.
   if( shaderSetupFunc )
      shaderSetupFunc( tex );
   printOpenGLErrors( NYRA_FILE_LINE_STR );
   if( record.shader && record.quad )
   {
      record.shader->bind();
      tex.bind();
      record.quad->render();
      record.shader->unbind();
      tex.unbind();
   }
   glViewport( saved[0], saved[1], saved[2], saved[3] );
   printOpenGLErrors( NYRA_FILE_LINE_STR );
}

namespace detail
{
void custom_render_dispatch_func_inMainWindow( const ImDrawList*, const ImDrawCmd* cmd )
{
   const auto* win = static_cast< const NyraImGui_TextureViewerWindow* >( cmd->UserCallbackData );
   // The record is checked again at render time, since it can be cleared after the callback was
   // queued.
   if( win->renderInsideMainWindow )
      win->renderGL32_IGQuad_with_GLSLShader_while_inside_ImGui_Callback( *win->renderInsideMainWindow );
}

void custom_render_dispatch_func_outsideMainWindow( const ImDrawList*, const ImDrawCmd* cmd )
{
   const auto* win = static_cast< const NyraImGui_TextureViewerWindow* >( cmd->UserCallbackData );
   if( win->renderOutsideMainWindow )
      win->renderGL32_IGQuad_with_GLSLShader_while_inside_ImGui_Callback( *win->renderOutsideMainWindow );
}
} // namespace detail

// ---- Placement and free functions ------------------------------------------------------

std::optional< Vector > NyraImGui_TextureViewerWindow::computePixel_Loc_UL_Corner_from_current_Layout( float W,
                                                                                                     float H ) const
{
   const float w = lastWindowSize.x;
   const float h = lastWindowSize.y;
   // The window's upper-left corner relative to the main viewport, from the size endFrame
   // recorded: dlLOWER_RIGHT with W 1920, H 1080 and a 400x300 window gives (1520, 780). dlNONE
   // leaves the position to the user.
   switch( dock )
   {
      case dlUPPER_LEFT: return Vector( 0, 0, 0 );
      case dlUPPER_RIGHT: return Vector( W - w, 0, 0 );
      case dlLOWER_LEFT: return Vector( 0, H - h, 0 );
      case dlLOWER_RIGHT: return Vector( W - w, H - h, 0 );
      case dlCENTER: return Vector( W / 2 - w / 2, H / 2 - h / 2, 0 );
      case dlNONE: return std::nullopt;
   }
   // A value outside the enum warns and places the window at the origin.
   std::cout << NYRA_FILE_LINE_STR << ": WARNING - Invalid this->dock enum\n";
   return Vector( 0, 0, 0 );
}

std::tuple< VectorT< int >, VectorT< int > >
NyraImGui_TextureViewerWindow::convert_ImGui_WinPos_to_OpenGL_2D_Pixel_coords( const ImGui_WinPos& p )
{
   // Only y is mirrored against the size's height: lowerLeft (10, 20) with size (200, 100) gives
   // (10, 80).
   return { VectorT< int >( p.lowerLeft.x, p.size.y - p.lowerLeft.y, 0 ), p.size };
}

Mat4 create_ortho_MVP_Matrix_for_ImGui2DOverlay( const Mat4& model )
{
   Mat4 view;
   // The view looks from the origin along +X with +Z up; the ortho box spans -1 to 1 on each axis,
   // with left and right given as 1 and -1.
   nyraComputeViewMatrix( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), view.getPtr() );
   Mat4 proj;
   nyraGluOrtho2DNoGLStateModification( 1, -1, -1, 1, -1, 1, proj.getPtr() );
   // The model matrix applies first, so the Flip Y half turn rotates the quad before the view.
   return proj * view * model;
}

} // namespace Nyra

// Magnifies a 32-pixel square of the shown image around the mouse four times in a tool tip. The
// square is clamped into the image, and its corners become texture coordinates with v flipped: for
// a 960x720 image and the mouse at (500, 300) from its corner, rx 484 and ry 284 give uv0 (0.504,
// 0.606) and uv1 (0.538, 0.561).
void showZoomTooltip( ImVec2 imagePos, void* texId, float texW, float texH, float scale )
{
   const float r = 32.0f; // region size in screen pixels
   const float z = 4.0f;  // zoom
   const float w = texW * scale;
   const float h = texH * scale;
   // An image with no area would divide by zero in the texture coordinates below.
   if( !( w > 0 && h > 0 ) )
      return;
   ImGui::BeginTooltip();
   const ImGuiIO& io = ImGui::GetIO();
   float rx = io.MousePos.x - imagePos.x - r * 0.5f;
   if( rx < 0 )
      rx = 0;
   else if( rx > w - r )
      rx = w - r;
   float ry = io.MousePos.y - imagePos.y - r * 0.5f;
   if( ry < 0 )
      ry = 0;
   else if( ry > h - r )
      ry = h - r;
   ImGui::Text( "Min: (%.2f, %.2f)", rx, ry );
   ImGui::Text( "Max: (%.2f, %.2f)", rx + r, ry + r );
   const ImVec2 uv0( rx / w, 1 - ry / h );
   const ImVec2 uv1( ( rx + r ) / w, 1 - ( ry + r ) / h );
   // Each side of the magnified square is r times z times scale, 128 times scale.
   ImGui::Image( texId, ImVec2( r * z * scale, r * z * scale ), uv0, uv1, ImVec4( 1, 1, 1, 1 ), ImVec4( 1, 1, 1, 0.5f ) );
   ImGui::EndTooltip();
}
