#version 150 core
// Coloured line geometry: the vertex colour.

in vec4 Color;

out vec4 FragColor;

void main()
{
   FragColor = Color;
}
