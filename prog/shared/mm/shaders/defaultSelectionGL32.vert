#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Colour-identifier picking: positions only.

layout(location = 0) in vec3 VertexPosition;

uniform mat4 MVPMat;

void main()
{
   gl_Position = MVPMat * vec4( VertexPosition, 1.0 );
}
