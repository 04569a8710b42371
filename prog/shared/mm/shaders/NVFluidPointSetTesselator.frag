#version 330 core
// Clipped point billboards: the billboard texture.

in vec2 TexCoord0;

uniform sampler2D diffuseTexture;

out vec4 FragColor;

void main()
{
   FragColor = texture( diffuseTexture, TexCoord0 );
}
