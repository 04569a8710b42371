#pragma once
#include "GLSLShader.h"
#include "Vector.h"
#include <cstddef>

namespace Nyra
{

// Registration lists and binds shared by the optional shader classes that
// draw lit materials: the standard attribute list, the lit-material uniform
// list and the per-mesh bind that feeds it. A class calls these from its
// constructor and its per-mesh bind; it stays a direct subclass of GLSLShader.

/// Indexes of the lit-material uniform list, in registration order.
enum NyraLitMaterialUniform : size_t
{
   lmuModelMat = 0,
   lmuNormalMat,
   lmuTexMat0,
   lmuMVPMat,
   lmuTexUnit0,
   lmuKa,
   lmuKd,
   lmuKs,
   lmuSpecularCoeff,
   lmuShadowMap,
   lmuCount ///< the first index a class registers after the list
};

/// "VertexPosition" vec3, "VertexNormal" vec3, "VertexTexCoord" vec2, "VertexColor" vec4.
void nyraRegisterStandardAttributes( GLSLShader& shader );
/// "ModelMat", "NormalMat", "TexMat0", "MVPMat", "TexUnit0", "Material.Ka", "Material.Kd",
/// "Material.Ks", "Material.SpecularCoeff", "ShadowMap", at the indexes above.
void nyraRegisterLitMaterialUniforms( GLSLShader& shader );

/// The per-mesh bind of a lit material: base bind, then "ModelMat", "NormalMat", "TexMat0"
/// (identity when the skin holds no texture), "MVPMat" (projection x view x model of the
/// camera's current matrices) to indexes 0 to 3, and the skin's ambient, diffuse and specular
/// colours and specular coefficient to `materialIndex` .. `materialIndex` + 3.
void nyraBindLitMaterial( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                          const ModelMeshSkin& skin, size_t materialIndex = lmuKa );

/// Sends to the uniform registered at `index` of `shader`.
void nyraSendUniform( const GLSLShader& shader, size_t index, const Mat4& m );
void nyraSendUniform( const GLSLShader& shader, size_t index, const nyraColor4f& c );
void nyraSendUniform( const GLSLShader& shader, size_t index, float f );
void nyraSendUniform( const GLSLShader& shader, size_t index, int i );
/// The three floats of `v` to a vec3 uniform.
void nyraSendUniformVec3( const GLSLShader& shader, size_t index, const Vector& v );
/// (v.x, v.y) to a vec2 uniform.
void nyraSendUniformVec2( const GLSLShader& shader, size_t index, const Vector& v );
/// (v.x, v.y, v.z, 1) to a vec4 uniform; nothing past the Vector is read.
void nyraSendUniformVec4( const GLSLShader& shader, size_t index, const Vector& v );

} // namespace Nyra
