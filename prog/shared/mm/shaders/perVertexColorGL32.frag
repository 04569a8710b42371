#version 330 core
#extension GL_ARB_shading_language_420pack : require
// Lit material with a colour per vertex: the vertex colour modulates the
// texture and the diffuse colour; lighting and shadows as the default material.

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
// The renderer leaves the shadow-map depth texture on unit 7.
layout(binding = 7) uniform sampler2DShadow ShadowMap;

layout(std140) uniform CameraTransforms
{
   mat4 View;
   mat4 Projection;
   mat4 Shadow;
   int ShadowMapShadingState;
};

layout(std140) uniform LightInfo
{
   vec4 PosEyeSpace[8]; // w = 0: direction towards the light; w = 1: position
   vec4 Irgb[8];
   vec4 GlobalAmbient;
   int NumActiveLights;
};

float shadowFactor( vec4 shadowCoord )
{
   if( ShadowMapShadingState != 2 || shadowCoord.w <= 0.0 )
      return 1.0;
   return mix( 0.35, 1.0, textureProj( ShadowMap, shadowCoord ) );
}

// Ambient plus Blinn-Phong over the active lights at an eye-space point.
vec3 shade( vec3 posEye, vec3 n, vec3 diffuseColor, vec3 specularColor, vec4 shadowCoord )
{
   vec3 toEye = normalize( -posEye );
   vec3 lit = vec3( 0.0 );
   int count = clamp( NumActiveLights, 0, 8 );
   for( int i = 0; i < count; ++i )
   {
      vec3 toLight = PosEyeSpace[i].w == 0.0 ? normalize( PosEyeSpace[i].xyz )
                                             : normalize( PosEyeSpace[i].xyz - posEye );
      vec3 I = Irgb[i].rgb;
      float nDotL = max( dot( n, toLight ), 0.0 );
      lit += diffuseColor * I * nDotL;
      if( nDotL > 0.0 )
      {
         vec3 h = normalize( toLight + toEye );
         lit += specularColor * I * pow( max( dot( n, h ), 0.0 ), max( Material.SpecularCoeff, 1.0 ) );
      }
   }
   return Material.Ka.rgb * GlobalAmbient.rgb * diffuseColor + lit * shadowFactor( shadowCoord );
}

out vec4 FragColor;

void main()
{
   vec4 tex = texture( TexUnit0, TexCoord0 ) * Color;
   if( ShadowMapShadingState == 1 )
   {
      FragColor = vec4( 1.0 );
      return;
   }
   vec3 n = normalize( NormalEye );
   if( !gl_FrontFacing )
      n = -n;
   vec3 rgb = shade( PosEye, n, Material.Kd.rgb * tex.rgb, Material.Ks.rgb, ShadowCoord );
   FragColor = vec4( rgb, Material.Kd.a * tex.a );
}
