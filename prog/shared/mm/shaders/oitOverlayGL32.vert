#version 430 core
// Order-independent transparency, resolve pass: a quad over the view.

layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexNormal;
layout(location = 2) in vec2 VertexTexCoord;
layout(location = 3) in vec4 VertexColor;

uniform mat4 ModelMat;   // model -> world
uniform mat4 NormalMat;  // view x model orientation: model normals -> eye space
uniform mat4 TexMat0;
uniform mat4 MVPMat;

layout(std140) uniform CameraTransforms
{
   mat4 View;
   mat4 Projection;
   mat4 Shadow;                // world -> shadow-map texture space
   int ShadowMapShadingState;  // 0 normal, 1 writing the shadow map, 2 reading it
};
out vec3 PosEye;
out vec3 NormalEye;
out vec2 TexCoord0;
out vec4 Color;
out vec4 ShadowCoord;

void main()
{
   vec4 posWorld = ModelMat * vec4( VertexPosition, 1.0 );
   PosEye = ( View * posWorld ).xyz;
   NormalEye = mat3( NormalMat ) * VertexNormal;
   TexCoord0 = ( TexMat0 * vec4( VertexTexCoord, 0.0, 1.0 ) ).xy;
   Color = VertexColor;
   ShadowCoord = Shadow * posWorld;
   gl_Position = MVPMat * vec4( VertexPosition, 1.0 );
}
