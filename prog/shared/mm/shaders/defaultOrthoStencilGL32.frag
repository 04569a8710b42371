#version 150 core
// Widget clipping quads: the vertex colour (stencil writes usually mask it).

in vec4 Color;

out vec4 FragColor;

void main()
{
   FragColor = Color;
}
