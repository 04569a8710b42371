#version 330 core
// Discards the texels whose alpha lies within epsilon of alpha (closed range).
// The uniform "texture" hides GLSL's texture(): samples with explicit gradients.

in vec2 TexCoord0;

uniform sampler2D texture;
uniform float alpha;
uniform float epsilon;

out vec4 FragColor;

void main()
{
   vec4 texel = textureGrad( texture, TexCoord0, dFdx( TexCoord0 ), dFdy( TexCoord0 ) );
   if( abs( texel.a - alpha ) <= epsilon )
      discard;
   FragColor = texel;
}
