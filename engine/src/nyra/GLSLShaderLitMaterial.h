#pragma once
#include "GLSLShader.h"
#include "Vector.h"
#include <cstddef>

namespace Nyra
{

// Registration lists, binds and setters shared by the shader classes that
// draw lit materials (the default material GLSLShaderDefaultGL32 and the
// optional lit-material kinds): the standard attribute list, the lit-material
// uniform list, the per-mesh bind that feeds it and the setter block. A class
// calls the helpers from its constructor and its per-mesh bind, declares its
// setters with the two declaration macros and defines them with the two
// definition macros below; it stays a direct subclass of GLSLShader:
//
//    // header, inside the class, in slot order
//    NYRA_LIT_MATERIAL_MATRIX_SETTERS;
//    NYRA_LIT_MATERIAL_COLOR_SETTERS( nyraColor4f );
//    // source
//    NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( MyShader )
//    NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( MyShader, nyraColor4f, lmuKa )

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
/// The material block alone, appended at the next four indexes: "Material.Ka", "Material.Kd",
/// "Material.Ks" (vec4) and "Material.SpecularCoeff" (float).
void nyraRegisterMaterialUniforms( GLSLShader& shader );

/// The per-mesh bind of a lit material: base bind, then "ModelMat", "NormalMat", "TexMat0"
/// (identity when the skin holds no texture), "MVPMat" (projection x view x model of the
/// camera's current matrices) to indexes 0 to 3, and the skin's ambient, diffuse and specular
/// colours and specular coefficient to `materialIndex` .. `materialIndex` + 3.
void nyraBindLitMaterial( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                          const ModelMeshSkin& skin, size_t materialIndex = lmuKa );
/// As above; without a camera (null) "MVPMat" is left as it is.
void nyraBindLitMaterial( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera* cam,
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
/// A material colour to a vec4 uniform: r, g, b, a of a colour; (x, y, z, 1) of a Vector.
void nyraSendMaterialColor( const GLSLShader& shader, size_t index, const nyraColor4f& c );
void nyraSendMaterialColor( const GLSLShader& shader, size_t index, const Vector& v );

/// Declares, in slot order, the virtual setters of the four matrices:
/// setModelMatrix, setNormalMatrix, setTex0Matrix, setMVPMatrix.
#define NYRA_LIT_MATERIAL_MATRIX_SETTERS \
   virtual void setModelMatrix( const Mat4& modelMatrix ); \
   virtual void setNormalMatrix( const Mat4& normalMatrix ); \
   virtual void setTex0Matrix( const Mat4& tex0Matrix ); \
   virtual void setMVPMatrix( const Mat4& mvpMatrix )

/// Declares, in slot order, the virtual material setters: setMaterialAmbient, setMaterialDiffuse,
/// setMaterialSpecular (each taking a `ColorType`) and setSpecularCoefficient.
#define NYRA_LIT_MATERIAL_COLOR_SETTERS( ColorType ) \
   virtual void setMaterialAmbient( const ColorType& materialAmbient ); \
   virtual void setMaterialDiffuse( const ColorType& materialDiffuse ); \
   virtual void setMaterialSpecular( const ColorType& materialSpecular ); \
   virtual void setSpecularCoefficient( float specularCoefficient )

/// Defines the matrix setters of `Class`: each sends its argument to its index of the lit-material list.
#define NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( Class ) \
   void Class::setModelMatrix( const Mat4& m ) { nyraSendUniform( *this, lmuModelMat, m ); } \
   void Class::setNormalMatrix( const Mat4& m ) { nyraSendUniform( *this, lmuNormalMat, m ); } \
   void Class::setTex0Matrix( const Mat4& m ) { nyraSendUniform( *this, lmuTexMat0, m ); } \
   void Class::setMVPMatrix( const Mat4& m ) { nyraSendUniform( *this, lmuMVPMat, m ); }

/// Defines the material setters of `Class`: ambient, diffuse and specular colour to `ambientIndex`,
/// `ambientIndex` + 1 and + 2, the specular coefficient to `ambientIndex` + 3.
#define NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( Class, ColorType, ambientIndex ) \
   void Class::setMaterialAmbient( const ColorType& c ) { nyraSendMaterialColor( *this, ( ambientIndex ), c ); } \
   void Class::setMaterialDiffuse( const ColorType& c ) { nyraSendMaterialColor( *this, ( ambientIndex ) + 1, c ); } \
   void Class::setMaterialSpecular( const ColorType& c ) { nyraSendMaterialColor( *this, ( ambientIndex ) + 2, c ); } \
   void Class::setSpecularCoefficient( float s ) { nyraSendUniform( *this, ( ambientIndex ) + 3, s ); }

} // namespace Nyra
