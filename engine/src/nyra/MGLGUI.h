#pragma once
// MGLGUI, the model of every widget: a textured quad in normalised window
// units, the focus border, and the stencil passes that clip widgets to their
// ancestors.
#include <GL/glew.h>
#include <string>

#include "MGL.h"
#include "Mat4.h"
#include "ModelMeshSkin.h"

namespace Nyra
{

class IndexedGeometryQuad;
class Tex;

// One textured quad in the XY plane, centred on the model's origin; the
// model position is the widget's centre in normalised window units (the
// window is [0,1] x [0,1], origin lower left). A second material,
// hasFocusSkin, is drawn over the quad, unclipped, while the owning widget
// has the keyboard focus.
//
// Clipping: the stencil value of a pixel is the number of nested widget
// rectangles covering it, counted from the root (depth 0). The root resets
// the buffer to 1 once a frame (setStencilBufferToAllOnes); a widget of depth
// d narrows its parent's region d to d + 1 inside its own rectangle
// (updateStencilBoundingQuad( true, ... )), draws where the stencil holds
// d + 1 (render), lets its children do the same, and restores d
// (updateStencilBoundingQuad( false, ... )). So every widget is clipped to
// the intersection of all its ancestors' rectangles.
//
// A panel or focus-border image that cannot be loaded is replaced by the
// default texture (with a warning), and when the widget shader cannot be
// built the skins keep the default shader.
//
// Virtual operations append after MGL's, from resizeQuad to setupSkinShader.
class MGLGUI : public MGL
{
public:
   /// The quad textured with the image file; an empty focus-border path selects
   /// the default border image.
   static MGLGUI* New( WO* parentWO, const std::string& texture, float width, float height,
                       std::string onPanelHasFocusTex );
   static MGLGUI* New( WO* parentWO, const Tex& texture, float width, float height,
                       std::string onPanelHasFocusTex );
   /// The quad in a flat grey blue (156, 170, 193, 255).
   static MGLGUI* New( WO* parentWO, float width, float height );

   ~MGLGUI() override;

   /// Draws the quad where the stencil holds depth + 1, then the focus border
   /// (unclipped) while the owner has the focus, then the box when asked.
   void render( const Camera& cam ) override;
   /// The quad in one flat colour (fixed-function pipeline).
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

   // ---- virtual operations of MGLGUI ------------------------------------------------------
   virtual void resizeQuad( float newWidthAbs, float newHeightAbs );
   /// true: the stencil goes from depth to depth + 1 inside the quad;
   /// false: back from depth + 1 to depth. Writes no colour.
   virtual void updateStencilBoundingQuad( bool stencilOpINCorDEC, GLubyte red, GLubyte green, GLubyte blue );
   /// Clears the stencil to 0 and writes 1 inside the quad (the root's whole window).
   virtual void setStencilBufferToAllOnes( const Mat4& projMat );
   /// The clipping flag: stored and reported; the passes run whatever its value.
   virtual void isUsingStencilBuffer( bool useStencil );
   virtual bool isUsingStencilBuffer();

protected:
   /// Centre of the window, the image as the quad's material, white, shaders.
   virtual void onCreate( const std::string& texture );
   virtual void onCreate( const Tex& texture );
   /// Centre of the window, a grey-blue material, shaders.
   virtual void onCreate();
   /// The box becomes width x height x 0 about the origin.
   virtual void updateBBox();
   /// On 3.2 and newer: the widget shader for the focus border and a copy for every skin.
   virtual void setupSkinShader();
   // ---- end of MGLGUI's virtual operations ------------------------------------------------

public:
   float getWidth() const { return width; }
   float getHeight() const { return height; }
   IndexedGeometryQuad* getQuad() { return quad; }
   ModelMeshSkin& getHasFocusSkin() { return hasFocusSkin; }

   void isUsingShearMatrix( bool useShear ) { IsUsingShearMatrix = useShear; }
   bool isUsingShearMatrix() const { return IsUsingShearMatrix; }
   const Mat4& getShearMatrix() const { return shearMat; }
   /// s = sin( roll / 45 ) * ( 1 / aspect - 1 ); the matrix becomes x' = x + s y.
   /// Kept for callers; the passes here do not apply it.
   void updateShearMatrix( float roll, float aspectRatioWidthToHeight );
   /// The projection the narrowing and restoring passes draw through on 3.2 and newer; the
   /// owning widget sets the one it is drawn with, so the clip region is where the widget is.
   void setStencilProjection( const Mat4& projection ) { stencilProjection = projection; }
   const Mat4& getStencilProjection() const { return stencilProjection; }

protected:
   MGLGUI( float width, float height, WO* parentWO, std::string onPanelHasFocusTex );

   /// The texture of the image file, or the default texture after a warning.
   static Tex loadGUITexture( const std::string& path );
   /// Depth of the owning widget below the root (0 for the root, or without owner).
   GLint stencilDepth() const;
   /// Draws the quad in the stencil passes: through the stencil shader with
   /// mvp on 3.2 and newer, else with the fixed-function matrices in (r, g, b).
   void drawStencilQuad( const Mat4& mvp, GLubyte red, GLubyte green, GLubyte blue );
   /// On 3.2 and newer hands a widget shader the transform, texture matrix and ambient colour.
   void setWidgetShaderParams( const ModelMeshSkin& skin, const Mat4& mvp );

   float height = 0.25f;
   float width = 0.25f;
   IndexedGeometryQuad* quad = nullptr; ///< owned
   ModelMeshSkin hasFocusSkin;          ///< owns its shader
   bool IsUsingStencilBuffer = true;
   Mat4 shearMat;
   bool IsUsingShearMatrix = false;
   Mat4 stencilProjection; ///< the orthographic 0..1 window at first
};

} // namespace Nyra
