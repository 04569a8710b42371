#version 150 core
// Colour-identifier picking: the object's id colour, written unchanged.

uniform vec4 SelectionColor;

out vec4 FragColor;

void main()
{
   FragColor = SelectionColor;
}
