#version 120
// Text of the fixed-function font: glyph quads through the fixed-function
// matrices, coloured by the current colour.

void main()
{
   gl_TexCoord[0] = gl_MultiTexCoord0;
   gl_FrontColor = gl_Color;
   gl_Position = ftransform();
}
