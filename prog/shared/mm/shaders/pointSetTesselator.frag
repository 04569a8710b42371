#version 150 compatibility
#extension GL_ARB_shading_language_420pack : require
// Point-set billboards (legacy contexts): textured and lit by light 0 of the
// fixed-function state; a shadow map on unit 7 darkens when one is bound. A
// selection colour with non-zero alpha replaces the shading (pick pass).

in vec3 PosEye;
in vec3 NormalEye;
in vec2 TexCoord0;
in vec4 Color;
in vec4 ShadowCoord;

struct MaterialInfo
{
   vec4 Ka;
   vec4 Kd;
   vec4 Ks;
   float SpecularCoeff;
};
uniform MaterialInfo Material;
layout(binding = 0) uniform sampler2D TexUnit0;
layout(binding = 7) uniform sampler2DShadow ShadowMap;
uniform vec4 SelectionColor;

float shadowFactor()
{
   if( textureSize( ShadowMap, 0 ).x <= 1 || ShadowCoord.w <= 0.0 )
      return 1.0;
   return mix( 0.35, 1.0, textureProj( ShadowMap, ShadowCoord ) );
}

void main()
{
   if( SelectionColor.a > 0.0 )
   {
      gl_FragColor = SelectionColor;
      return;
   }
   vec4 tex = texture( TexUnit0, TexCoord0 );
   vec3 n = normalize( NormalEye );
   vec4 lp = gl_LightSource[0].position;
   vec3 toLight = lp.w == 0.0 ? normalize( lp.xyz ) : normalize( lp.xyz - PosEye );
   float nDotL = max( dot( n, toLight ), 0.0 );
   vec3 diffuseColor = Material.Kd.rgb * tex.rgb;
   vec3 lit = diffuseColor * gl_LightSource[0].diffuse.rgb * nDotL;
   if( nDotL > 0.0 )
   {
      vec3 h = normalize( toLight + normalize( -PosEye ) );
      lit += Material.Ks.rgb * gl_LightSource[0].specular.rgb * pow( max( dot( n, h ), 0.0 ), max( Material.SpecularCoeff, 1.0 ) );
   }
   vec3 ambient = Material.Ka.rgb * ( gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb ) * diffuseColor;
   gl_FragColor = vec4( ambient + lit * shadowFactor(), Material.Kd.a * tex.a );
}
