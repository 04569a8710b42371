#version 330 core
// Relief mapping: world-space position and tangent frame of each vertex. The
// model matrix holds the orientation only; the position and the scale come apart.

layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexNormal;
layout(location = 2) in vec2 VertexTexCoord;
layout(location = 4) in vec3 tangent;

uniform mat4 model;
uniform mat4 view;
uniform mat4 proj;
uniform vec3 modelPosWS;
uniform float scaleFactorOfModel;

out vec3 PosWS;
out vec3 NormalWS;
out vec3 TangentWS;
out vec2 TexCoord0;

void main()
{
   mat3 rot = mat3( model );
   PosWS = modelPosWS + rot * ( VertexPosition * scaleFactorOfModel );
   NormalWS = rot * VertexNormal;
   TangentWS = rot * tangent;
   TexCoord0 = VertexTexCoord;
   gl_Position = proj * view * vec4( PosWS, 1.0 );
}
