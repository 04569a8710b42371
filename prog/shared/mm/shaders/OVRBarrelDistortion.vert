#version 330 core
// Barrel distortion: a quad whose positions are already in clip space.

layout(location = 0) in vec3 VertexPosition;
layout(location = 2) in vec2 VertexTexCoord;

out vec2 TexCoord0;

void main()
{
   TexCoord0 = VertexTexCoord;
   gl_Position = vec4( VertexPosition, 1.0 );
}
