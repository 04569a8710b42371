#pragma once
#include "NyraGLTypes.h"
#include "Tex.h"
#include <GL/glew.h>
#include <string>
#include <vector>

namespace Nyra
{

class GLSLShader;

// The material of one mesh: the textures bound to texture units 0, 1, 2, ...,
// the shader that draws it (owned), and the material colours. Moved or
// cloned, never copied: every skin owns and deletes its own shader.
class ModelMeshSkin
{
public:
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

private:
   /// Defaults that depend on the context: the shader copy and the coefficient.
   void initDefaults();
   void copySettingsFrom( const ModelMeshSkin& other );
};

} // namespace Nyra
