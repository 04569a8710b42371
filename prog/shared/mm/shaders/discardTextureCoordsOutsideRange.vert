#version 120
// Impostor quads (fixed-function matrices): the texture coordinates go
// through the bound texture's matrix, which may turn them about the centre.

varying vec2 TexCoord0;

void main()
{
   TexCoord0 = ( gl_TextureMatrix[0] * gl_MultiTexCoord0 ).xy;
   gl_FrontColor = gl_Color;
   gl_Position = ftransform();
}
