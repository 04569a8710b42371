#version 330 core
// The first channel of the texture on unit "depthMap" (a depth map's depth)
// as an opaque grey level.

in vec2 TexCoord0;

uniform sampler2D depthMap;

out vec4 FragColor;

void main()
{
   float level = texture( depthMap, TexCoord0 ).r;
   FragColor = vec4( level, level, level, 1.0 );
}
