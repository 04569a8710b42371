#version 330 core
// Shows mip level lodLevel of the texture texel by texel; texSize is the size
// of level 0 in pixels. The uniform "texture" hides GLSL's texture().

in vec2 TexCoord0;

uniform sampler2D texture;
uniform float lodLevel;
uniform vec2 texSize;

out vec4 FragColor;

void main()
{
   int level = max( int( lodLevel ), 0 );
   ivec2 size = max( ivec2( texSize ) >> level, ivec2( 1 ) );
   ivec2 texel = clamp( ivec2( fract( TexCoord0 ) * vec2( size ) ), ivec2( 0 ), size - 1 );
   FragColor = texelFetch( texture, texel, level );
}
