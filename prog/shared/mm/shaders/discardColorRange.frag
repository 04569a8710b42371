#version 330 core
// Discards the texels whose colour lies within epsilon of color in every
// channel (closed range). The uniform "texture" hides GLSL's texture():
// samples with explicit gradients.

in vec2 TexCoord0;

uniform sampler2D texture;
uniform vec3 color;
uniform float epsilon;

out vec4 FragColor;

void main()
{
   vec4 texel = textureGrad( texture, TexCoord0, dFdx( TexCoord0 ), dFdy( TexCoord0 ) );
   if( all( lessThanEqual( abs( texel.rgb - color ), vec3( epsilon ) ) ) )
      discard;
   FragColor = texel;
}
