#version 150 core
// Sky box: the face's strip of the six-strip image, unlit.

in vec2 TexCoord0;

uniform sampler2D TexUnit0;

out vec4 FragColor;

void main()
{
   FragColor = texture( TexUnit0, TexCoord0 );
}
