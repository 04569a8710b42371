#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Widgets in normalised window units: textured quads.

layout(location = 0) in vec3 VertexPosition;
layout(location = 2) in vec2 VertexTexCoord;

uniform mat4 TexMat0;
uniform mat4 MVPMat;

out vec2 TexCoord0;

void main()
{
   TexCoord0 = ( TexMat0 * vec4( VertexTexCoord, 0.0, 1.0 ) ).xy;
   gl_Position = MVPMat * vec4( VertexPosition, 1.0 );
}
