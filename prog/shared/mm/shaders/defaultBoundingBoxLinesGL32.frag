#version 150 core
// Bounding-box edges: the vertex colour.

in vec4 Color;

out vec4 FragColor;

void main()
{
   FragColor = Color;
}
