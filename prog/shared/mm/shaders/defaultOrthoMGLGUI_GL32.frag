#version 150 core
// Widgets: the texture tinted by the material's ambient colour.

in vec2 TexCoord0;

struct MaterialInfo
{
   vec4 Ka;
   vec4 Kd;
   vec4 Ks;
   float SpecularCoeff;
};
uniform MaterialInfo Material;
uniform sampler2D TexUnit0;

out vec4 FragColor;

void main()
{
   FragColor = texture( TexUnit0, TexCoord0 ) * Material.Ka;
}
