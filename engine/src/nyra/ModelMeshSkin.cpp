/*
 * ModelMeshSkin is a mesh's material: ambient, diffuse and specular colours, a flat colour, a
 * texture list and a shader pointer it owns and deletes. Constructors choose defaults from the GL
 * context version and the global render mode. bind applies the fixed-function material on pre-3.2
 * contexts, sets line width, binds the shader and puts texture i on unit i. unbind reverses this
 * and turns lighting back on when the skin switched it off. Moving hands the shader pointer over,
 * and clone gives the copy its own shader.
 */
#include "ModelMeshSkin.h"
#include <algorithm>
#include <iostream>
#include <sstream>
#include "Camera.h"
#include "GLSLShader.h"
#include "GLSLShaderDefaultGL32.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraUtil_string.h"

namespace Nyra
{

void ModelMeshSkin::initDefaults()
{
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   // 3.2+ shaders get a high exponent; bind clamps older contexts to 128.
   specularCoefficient = gl32 ? 1000.0f : 128.0f;
   // Pre-3.2 skins get no shader and draw through the fixed-function path.
   shader = gl32 ? ManagerShader::getDefaultShaderCopy() : nullptr;
   initRenderType();
}

void ModelMeshSkin::initRenderType()
{
   // Any render mode other than VBO forces vertex arrays.
   if( ManagerModelMultiplicity::getRenderMode() == rhmVBO_VERTEX_BUFFER_OBJECT )
      renderType = mrtVBO;
   else
   {
      std::cout << "WARNING: ModelMeshSkin, VBOs are not supported, skin renderType is forced to VA...\n";
      renderType = mrtVA;
   }
}

ModelMeshSkin::ModelMeshSkin()
{
   initDefaults();
   // On 3.2+ contexts multiTextures is never empty, and slot 0 holds the white 2x2 texture.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      multiTextures.push_back( ManagerTex::getDefaultWhite2x2Tex() );
}

ModelMeshSkin::ModelMeshSkin( const Tex& tex )
{
   initDefaults();
   multiTextures.push_back( tex );
}

ModelMeshSkin::ModelMeshSkin( const std::vector< Tex >& textures )
{
   initDefaults();
   multiTextures = textures;
}

// Skips initDefaults, so no default shader copy is made; the given pointer becomes owned and is
// deleted by this skin.
ModelMeshSkin::ModelMeshSkin( GLSLShader* shader )
{
   specularCoefficient = ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? 1000.0f : 128.0f;
   initRenderType();
   this->shader = shader;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      std::cout << NYRA_FILE_LINE_STR << " Automatically inserted white 2x2 tex into ModelMeshSkin::getMultiTextureSet()[0]...\n";
      multiTextures.push_back( ManagerTex::getDefaultWhite2x2Tex() );
   }
}

ModelMeshSkin::ModelMeshSkin( const Tex& tex, GLSLShader* shader )
{
   specularCoefficient = ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? 1000.0f : 128.0f;
   initRenderType();
   this->shader = shader;
   multiTextures.push_back( tex );
}

// Sets the GL-dependent defaults, then delegates to move assignment for the textures, shader
// pointer and settings.
ModelMeshSkin::ModelMeshSkin( ModelMeshSkin&& toMove )
{
   specularCoefficient = ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? 1000.0f : 128.0f;
   initRenderType();
   *this = std::move( toMove );
}

ModelMeshSkin& ModelMeshSkin::operator=( ModelMeshSkin&& moveSkin )
{
   if( this == &moveSkin )
      return *this;
   // The current shader is owned, so it is deleted before the source's pointer is taken.
   delete shader;
   multiTextures = std::move( moveSkin.multiTextures );
   // Leaves the source with a known empty texture list rather than an unspecified moved-from one.
   moveSkin.multiTextures.clear();
   shader = moveSkin.shader;
   // Nulling the source stops its destructor deleting the shader now owned here.
   moveSkin.shader = nullptr;
   copySettingsFrom( moveSkin );
   return *this;
}

ModelMeshSkin::~ModelMeshSkin()
{
   multiTextures.clear();
   delete shader;
   shader = nullptr;
}

ModelMeshSkin ModelMeshSkin::clone() const
{
   // On 3.2+ this constructor gives c a default shader copy, which setShader deletes when it
   // installs the cloned one.
   ModelMeshSkin c( multiTextures );
   // Each skin gets its own shader instance, so both can delete theirs.
   c.setShader( shader != nullptr ? shader->getCopyOfThisInstance() : nullptr );
   c.copySettingsFrom( *this );
   return c;
}

void ModelMeshSkin::setShader( GLSLShader* s )
{
   // Setting the same pointer again would otherwise delete the shader being kept.
   if( s == shader )
      return;
   delete shader;
   shader = s;
}

// Copies every setting except textures and shader, whose ownership the callers handle.
void ModelMeshSkin::copySettingsFrom( const ModelMeshSkin& o )
{
   name = o.name;
   ambient = o.ambient;
   diffuse = o.diffuse;
   specular = o.specular;
   specularCoefficient = o.specularCoefficient;
   color = o.color;
   useColorMaterial = o.useColorMaterial;
   shadingType = o.shadingType;
   glPrimType = o.glPrimType;
   glLineWidthThickness = o.glLineWidthThickness;
   renderType = o.renderType;
   renderNormals = o.renderNormals;
   normalsScale = o.normalsScale;
   normalLineWidthThickness = o.normalLineWidthThickness;
   normalsScaleModified = o.normalsScaleModified;
   visible = o.visible;
}

void ModelMeshSkin::setMeshRenderType( MESH_RENDER_TYPE type )
{
   // In VBO render mode the requested type is stored unchanged.
   if( ManagerModelMultiplicity::getRenderMode() == rhmVBO_VERTEX_BUFFER_OBJECT )
   {
      renderType = type;
      return;
   }
   if( type == mrtVBO || type == mrtVA_AND_VBO )
   {
      std::cout << "WARNING: ModelMeshSkin::setMeshRenderType( type )\n"
                << "   type is MESH_RENDER_TYPE::mrtVBO (strictly VBO rendering only) or "
                   "MESH_RENDER_TYPE::mrtVA_AND_VBO (supporting both). \n"
                << "   However, the current graphical hardware on this machine\n"
                << "   does not support any VBOs or corresponding methods.\n"
                << "   MeshRenderType will be FORCED to MESH_RENDER_TYPE::mrtVA and will use\n"
                << "   vertex arrays (VAs).\n\n"
                << "   Using only a VBO and removing client side VA data will cause a crash since the\n"
                << "   Graphics engine must fall back to using VAs when the hardware does not support\n"
                << "   VBOs.\n";
      renderType = mrtVA;
   }
}

void ModelMeshSkin::setColori( int r, int g, int b, int a )
{
   // Maps 0..255 to 0..1, e.g. 128 gives about 0.502; values outside that range are not clamped.
   color = nyraColor4f( static_cast< float >( r ) / 255.0f, static_cast< float >( g ) / 255.0f,
                        static_cast< float >( b ) / 255.0f, static_cast< float >( a ) / 255.0f );
}

namespace
{
bool isLinePrimitive( GLenum prim )
{
   return prim == GL_LINES || prim == GL_LINE_STRIP || prim == GL_LINE_LOOP || prim == GL_LINE_STRIP_ADJACENCY ||
          prim == GL_LINES_ADJACENCY;
}
} // namespace

void ModelMeshSkin::bind( const ShaderParams* shaderParams ) const
{
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // With colour material on, glColor4f supplies both ambient and diffuse.
      if( useColorMaterial )
      {
         glEnable( GL_COLOR_MATERIAL );
         glColorMaterial( GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE );
         glColor4f( color.r, color.g, color.b, color.a );
      }
      else
      {
         glDisable( GL_COLOR_MATERIAL );
         glMaterialfv( GL_FRONT_AND_BACK, GL_AMBIENT, &ambient.r );
         glMaterialfv( GL_FRONT_AND_BACK, GL_DIFFUSE, &diffuse.r );
      }
      // Lighting is switched off for unshaded meshes; unbind switches it back on under the
      // compatibility profile when any light exists.
      if( shadingType == mstNONE )
         glDisable( GL_LIGHTING );
      glMaterialfv( GL_FRONT_AND_BACK, GL_SPECULAR, &specular.r );
      // The fixed-function pipeline takes exponents up to 128.
      glMaterialf( GL_FRONT_AND_BACK, GL_SHININESS, std::min( specularCoefficient, 128.0f ) );
   }
   // Line width is set only for line primitives on a core profile and only above the default of 1.
   if( isLinePrimitive( glPrimType ) && ManagerOpenGLState::isGLContextProfileCore() && glLineWidthThickness > 1.0f )
      glLineWidth( glLineWidthThickness );
   if( shader != nullptr )
   {
      if( shaderParams != nullptr )
         shader->bind( std::get< 0 >( *shaderParams ), std::get< 1 >( *shaderParams ), std::get< 2 >( *shaderParams ),
                       *this );
      else
         shader->bind();
   }
   printOpenGLErrors( 4302, nullptr, NYRA_FILE_LINE_STR );
   for( size_t i = 0; i < multiTextures.size(); ++i )
   {
      // Texture i goes to unit GL_TEXTURE0 + i, e.g. the third texture to unit 2; unit 0 is made
      // active again after each so later texture calls target it.
      glActiveTexture( static_cast< GLenum >( GL_TEXTURE0 + i ) );
      multiTextures[i].bind();
      glActiveTexture( GL_TEXTURE0 );
   }
}

void ModelMeshSkin::unbind() const
{
   for( size_t i = 0; i < multiTextures.size(); ++i )
   {
      // Mirrors bind, unit by unit, before the shader is released.
      glActiveTexture( static_cast< GLenum >( GL_TEXTURE0 + i ) );
      multiTextures[i].unbind();
      glActiveTexture( GL_TEXTURE0 );
   }
   printOpenGLErrors( 4312, nullptr, NYRA_FILE_LINE_STR );
   if( shader != nullptr )
      shader->unbind();
   if( ManagerOpenGLState::isGLContextProfileCompatibility() && shadingType == mstNONE &&
       ManagerLight::getNumLightsTotal() > 0 )
      glEnable( GL_LIGHTING );
}

std::string ModelMeshSkin::toString() const
{
   std::stringstream ss;
   ss << "ModelMeshSkin Info...\n";
   ss << "   multi-texture set size: " << multiTextures.size() << "\n";
   ss << "   shading type: " << static_cast< int >( shadingType ) << "\n";
   ss << "   shader: ";
   if( shader != nullptr )
      ss << shader->toString() << "\n";
   else
      ss << "nullptr\n";
   // Prints all four components of each material colour.
   const std::pair< const char*, const nyraColor4f* > colors[3] = {
      { "Ambient", &ambient }, { "Diffuse", &diffuse }, { "Specular", &specular } };
   for( const auto& [label, c] : colors )
      for( size_t i = 0; i < 4; ++i )
         ss << "   " << label << "[" << i << "]: " << ( *c )[i] << "\n";
   ss << "   Specular Coefficient: " << specularCoefficient << "\n";
   for( size_t i = 0; i < 4; ++i )
      ss << "   Color[" << i << "]: " << color[i] << "\n";
   ss << "   isUsingColorMaterial: " << useColorMaterial << "\n";
   return ss.str();
}

} // namespace Nyra
