#include "ModelMeshSkin.h"
#include "GLSLShaderDefaultGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraUtil_string.h"
#include <iostream>

namespace Nyra
{

void ModelMeshSkin::initDefaults()
{
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   specularCoefficient = gl32 ? 1000.0f : 128.0f;
   shader = gl32 ? ManagerShader::getDefaultShaderCopy() : nullptr;
}

ModelMeshSkin::ModelMeshSkin()
{
   initDefaults();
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

ModelMeshSkin::ModelMeshSkin( GLSLShader* shader )
{
   specularCoefficient = ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? 1000.0f : 128.0f;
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
   this->shader = shader;
   multiTextures.push_back( tex );
}

ModelMeshSkin::ModelMeshSkin( ModelMeshSkin&& toMove )
{
   specularCoefficient = ManagerOpenGLState::isGLContextProfileVersion32orGreater() ? 1000.0f : 128.0f;
   *this = std::move( toMove );
}

ModelMeshSkin& ModelMeshSkin::operator=( ModelMeshSkin&& moveSkin )
{
   if( this == &moveSkin )
      return *this;
   delete shader;
   multiTextures = std::move( moveSkin.multiTextures );
   moveSkin.multiTextures.clear();
   shader = moveSkin.shader;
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
   ModelMeshSkin c( multiTextures );
   c.setShader( shader != nullptr ? shader->getCopyOfThisInstance() : nullptr );
   c.copySettingsFrom( *this );
   return c;
}

void ModelMeshSkin::setShader( GLSLShader* s )
{
   if( s == shader )
      return;
   delete shader;
   shader = s;
}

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
}

} // namespace Nyra
