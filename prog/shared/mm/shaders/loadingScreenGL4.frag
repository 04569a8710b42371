#version 150 core
// Loading screen: the interpolated corner colours.

in vec4 Color;

out vec4 FragColor;

void main()
{
   FragColor = Color;
}
