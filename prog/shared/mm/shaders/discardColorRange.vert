#version 330 core
// Colour-range discard: world positions through the camera's view and projection.

layout(location = 0) in vec3 VertexPosition;
layout(location = 2) in vec2 VertexTexCoord;

layout(std140) uniform CameraTransforms
{
   mat4 View;
   mat4 Projection;
   mat4 Shadow;
   int ShadowMapShadingState;
};

out vec2 TexCoord0;

void main()
{
   TexCoord0 = VertexTexCoord;
   gl_Position = Projection * View * vec4( VertexPosition, 1.0 );
}
