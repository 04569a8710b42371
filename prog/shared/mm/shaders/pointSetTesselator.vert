#version 150 compatibility
#extension GL_ARB_explicit_attrib_location : require
// Point-set billboards (legacy contexts): hands each point in model space to
// the geometry stage.

layout(location = 0) in vec3 VertexPosition;
layout(location = 1) in vec3 VertexNormal;
layout(location = 2) in vec2 VertexTexCoord;
layout(location = 3) in vec4 VertexColor;

out vec3 PointModel;
out vec4 PointColor;

void main()
{
   PointModel = VertexPosition;
   PointColor = VertexColor;
   gl_Position = vec4( VertexPosition, 1.0 );
}
