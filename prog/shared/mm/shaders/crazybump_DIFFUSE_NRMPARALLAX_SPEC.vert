#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Parallax bump mapping with diffuse, normal and specular maps: builds the tangent frame
// in eye space. The model matrix stays identity unless the caller writes it.

layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexNormal;
layout(location = 2) in vec2 VertexTexCoord;
layout(location = 4) in vec3 tangent;

uniform mat4 ModelMat = mat4( 1.0 );

layout(std140) uniform CameraTransforms
{
   mat4 View;
   mat4 Projection;
   mat4 Shadow;
   int ShadowMapShadingState;
};

out vec3 PosEye;
out vec3 TangentEye;
out vec3 BitangentEye;
out vec3 NormalEye;
out vec2 TexCoord0;

void main()
{
   mat4 modelView = View * ModelMat;
   mat3 rot = mat3( modelView );
   vec4 posEye = modelView * vec4( VertexPosition, 1.0 );
   PosEye = posEye.xyz;
   NormalEye = normalize( rot * VertexNormal );
   TangentEye = normalize( rot * tangent );
   BitangentEye = cross( NormalEye, TangentEye );
   TexCoord0 = VertexTexCoord;
   gl_Position = Projection * posEye;
}
