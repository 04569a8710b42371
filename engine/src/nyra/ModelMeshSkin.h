#pragma once
#include "Mat4.h"
#include "NyraGLTypes.h"
#include "Tex.h"
#include <GL/glew.h>
#include <string>
#include <tuple>
#include <vector>

namespace Nyra
{

class Camera;
class GLSLShader;

// The material of one mesh: the textures bound to texture units 0, 1, 2, ...,
// the shader that draws it (owned), the fixed-function material colours of
// contexts older than 3.2, and the drawing settings: the (shading type, GL
// primitive type) pair that selects the mesh's render data, whether that is
// uploaded to buffer objects, line widths, normal display and visibility.
// Moved or cloned, never copied: every skin owns and deletes its own shader.
// Skins are made on model-loading workers too; bind and unbind run on the
// main thread.
class ModelMeshSkin
{
public:
   /// Model matrix, normal matrix and camera of one draw.
   using ShaderParams = std::tuple< const Mat4&, const Mat4&, const Camera& >;

   /// The white 2x2 texture on 3.2+ contexts (none otherwise) and a copy of the default shader.
   ModelMeshSkin();
   explicit ModelMeshSkin( const Tex& tex );
   explicit ModelMeshSkin( const std::vector< Tex >& textures );
   /// Owns `shader` in place of the default copy; the white 2x2 texture on 3.2+ contexts.
   explicit ModelMeshSkin( GLSLShader* shader );
   ModelMeshSkin( const Tex& tex, GLSLShader* shader );
   ModelMeshSkin( ModelMeshSkin&& toMove );
   ModelMeshSkin& operator=( ModelMeshSkin&& moveSkin );
   ModelMeshSkin( const ModelMeshSkin& ) = delete;
   ModelMeshSkin& operator=( const ModelMeshSkin& ) = delete;
   virtual ~ModelMeshSkin();

   /// A new skin with the same textures and settings and a duplicate of the shader.
   ModelMeshSkin clone() const;

   std::vector< Tex >& getMultiTextureSet() { return multiTextures; }
   const std::vector< Tex >& getMultiTextureSet() const { return multiTextures; }
   GLSLShader* getShader() const { return shader; }
   /// Deletes the held shader and owns `shader` (null allowed).
   void setShader( GLSLShader* shader );

   const std::string& getName() const { return name; }
   void setName( const std::string& n ) { name = n; }

   void setAmbient( const nyraColor4f& c ) { ambient = c; }
   void setDiffuse( const nyraColor4f& c ) { diffuse = c; }
   void setSpecular( const nyraColor4f& c ) { specular = c; }
   void setColor4f( const nyraColor4f& c ) { color = c; }
   const nyraColor4f& getAmbient() const { return ambient; }
   nyraColor4f& getAmbient() { return ambient; }
   const nyraColor4f& getDiffuse() const { return diffuse; }
   nyraColor4f& getDiffuse() { return diffuse; }
   const nyraColor4f& getSpecular() const { return specular; }
   nyraColor4f& getSpecular() { return specular; }
   const nyraColor4f& getColor() const { return color; }
   nyraColor4f& getColor() { return color; }
   void setSpecularCoefficient( GLfloat c ) { specularCoefficient = c; }
   GLfloat getSpecularCoefficient() const { return specularCoefficient; }

   MESH_SHADING_TYPE getMeshShadingType() const { return shadingType; }
   void setMeshShadingType( MESH_SHADING_TYPE t ) { shadingType = t; }
   GLenum getGLPrimType() const { return glPrimType; }
   void setGLPrimType( GLenum t ) { glPrimType = t; }
   MESH_RENDER_TYPE getMeshRenderType() const { return renderType; }
   /// Without buffer-object support mrtVBO and mrtVA_AND_VBO are refused with
   /// a warning and mrtVA is stored.
   void setMeshRenderType( MESH_RENDER_TYPE type );

   /// Colour = each byte / 255.
   void setColor4ub( const nyraColor4ub& c ) { color = nyraColor4f( c ); }
   void setColor( const nyraColor4ub& c ) { color = nyraColor4f( c ); }
   void setColori( int r, int g, int b, int a );
   void setColorf( float r, float g, float b, float a ) { color = nyraColor4f( r, g, b, a ); }
   /// Whether the legacy path takes ambient and diffuse from the colour.
   void isUsingColorMaterial( bool b ) { useColorMaterial = b; }
   bool isUsingColorMaterial() const { return useColorMaterial; }
   /// Whether the mesh's normals are drawn as lines after it.
   void isRenderingNormals( bool b ) { renderNormals = b; }
   bool isRenderingNormals() const { return renderNormals; }
   /// Length of the drawn normals; the next legacy normal draw applies it.
   void setNormalsScale( float s )
   {
      normalsScale = s;
      normalsScaleModified = true;
   }
   float getNormalsScale() const { return normalsScale; }
   void isNormalScaleModified( bool b ) { normalsScaleModified = b; }
   bool isNormalScaleModified() const { return normalsScaleModified; }
   void setNormalLineWidth( float w ) { normalLineWidthThickness = w; }
   float getNormalLineWidth() const { return normalLineWidthThickness; }
   void setGLLineWidth( float w ) { glLineWidthThickness = w; }
   float getGLLineWidth() const { return glLineWidthThickness; }
   void isVisible( bool b ) { visible = b; }
   bool isVisible() const { return visible; }

   /// Makes the skin current: the fixed-function material (contexts older
   /// than 3.2), the line width of line primitives (core profile), the shader
   /// with the draw's matrices and camera when given, the textures on units
   /// 0, 1, 2, ...
   virtual void bind( const ShaderParams* shaderParams ) const;
   /// Releases the textures and the shader; lighting back on after an
   /// unshaded legacy draw when lights exist.
   virtual void unbind() const;

   std::string toString() const;

protected:
   std::vector< Tex > multiTextures;
   GLSLShader* shader = nullptr;
   std::string name;
   nyraColor4f ambient{ 0.4f, 0.4f, 0.4f, 1.0f };
   nyraColor4f diffuse{ 0.75f, 0.75f, 0.75f, 1.0f };
   nyraColor4f specular{ 1.0f, 1.0f, 1.0f, 1.0f };
   GLfloat specularCoefficient = 128.0f;
   nyraColor4f color{ 1.0f, 1.0f, 1.0f, 1.0f };
   bool useColorMaterial = true;
   MESH_SHADING_TYPE shadingType = mstNOTINITIALIZED;
   GLenum glPrimType = GL_TRIANGLES;
   float glLineWidthThickness = 1.0f;
   MESH_RENDER_TYPE renderType = mrtVBO;
   bool renderNormals = false;
   float normalsScale = 1.0f;
   float normalLineWidthThickness = 1.0f;
   bool normalsScaleModified = false;
   bool visible = true;

private:
   /// Defaults that depend on the context: the shader copy and the coefficient.
   void initDefaults();
   /// The render type the hardware allows (mrtVA, with a warning, without buffer objects).
   void initRenderType();
   void copySettingsFrom( const ModelMeshSkin& other );
};

} // namespace Nyra
