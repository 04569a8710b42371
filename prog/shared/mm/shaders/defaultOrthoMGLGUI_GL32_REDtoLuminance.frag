#version 150 core
// A single-channel (red) texture as grey: red copied to green and blue, the
// texture's alpha kept, tinted by the material's ambient colour like the
// other widget shaders.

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
   vec4 t = texture( TexUnit0, TexCoord0 );
   FragColor = vec4( t.r, t.r, t.r, t.a ) * Material.Ka;
}
