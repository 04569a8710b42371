#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Text: flat glyph quads.

layout(location = 0) in vec2 VertexPosition;
layout(location = 2) in vec2 VertexTexCoord;

uniform mat4 ModelMat;
uniform mat4 MVPMat;

out vec2 TexCoord0;

void main()
{
   TexCoord0 = VertexTexCoord;
   gl_Position = MVPMat * vec4( VertexPosition, 0.0, 1.0 );
}
