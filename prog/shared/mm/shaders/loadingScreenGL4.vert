#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Loading screen: a quad with per-corner colours.

layout(location = 0) in vec3 VertexPosition;
layout(location = 3) in vec4 VertexColor;

uniform mat4 MVPMatrix;

out vec4 Color;

void main()
{
   Color = VertexColor;
   gl_Position = MVPMatrix * vec4( VertexPosition, 1.0 );
}
