#version 330 core
// Clipped point billboards: each point's world position. The model matrix
// holds the orientation only; modelPos is the model's position.

layout(location = 0) in vec3 VertexPosition;

uniform vec3 modelPos;
uniform mat4 modelMat;

out vec3 PointWS;

void main()
{
   PointWS = modelPos + mat3( modelMat ) * VertexPosition;
   gl_Position = vec4( PointWS, 1.0 );
}
