#version 150 core
#extension GL_ARB_explicit_attrib_location : require
// Sky box: a cube about the camera, placed by ModelMat and the camera's matrices.

layout(location = 0) in vec3 VertexPosition;
layout(location = 2) in vec2 VertexTexCoord;

uniform mat4 ModelMat; // model -> world: the cube's orientation at the camera's position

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
   gl_Position = Projection * View * ModelMat * vec4( VertexPosition, 1.0 );
}
