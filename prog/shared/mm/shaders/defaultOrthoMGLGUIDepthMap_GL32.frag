#version 150 core
// A depth texture as grey: the stored window depth (0..1) of a perspective
// projection is turned back into eye distance and mapped linearly from
// NearPlane (black) to FarPlane (white), then tinted by the material's
// ambient colour. Planes with FarPlane <= NearPlane or NearPlane <= 0 show
// the stored depth itself.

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
uniform float NearPlane;
uniform float FarPlane;

out vec4 FragColor;

void main()
{
   float d = texture( TexUnit0, TexCoord0 ).r;
   float n = NearPlane;
   float f = FarPlane;
   float grey = d;
   if( n > 0.0 && f > n )
   {
      float zNdc = 2.0 * d - 1.0;
      float eye = 2.0 * n * f / ( f + n - zNdc * ( f - n ) );
      grey = clamp( ( eye - n ) / ( f - n ), 0.0, 1.0 );
   }
   FragColor = vec4( grey, grey, grey, 1.0 ) * Material.Ka;
}
