#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Bounding-box edges with per-vertex colours.

layout(location = 0) in vec3 VertexPosition;
layout(location = 3) in vec4 VertexColor;

uniform mat4 MVPMat;

out vec4 Color;

void main()
{
   Color = VertexColor;
   gl_Position = MVPMat * vec4( VertexPosition, 1.0 );
}
