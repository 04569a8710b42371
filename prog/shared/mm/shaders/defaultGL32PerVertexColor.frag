#version 150 core
#extension GL_ARB_shading_language_420pack : enable
// Default material coloured by its per-vertex colours: the vertex colour takes
// the place of the diffuse colour; lighting and shadows as the default material.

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
uniform sampler2D TexUnit0;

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

// The renderer leaves the shadow-map depth texture on unit 7.
#ifdef GL_ARB_shading_language_420pack
layout(binding = 7) uniform sampler2DShadow ShadowMap;
float shadowFactor()
{
   if( ShadowMapShadingState != 2 || ShadowCoord.w <= 0.0 )
      return 1.0;
   return mix( 0.35, 1.0, textureProj( ShadowMap, ShadowCoord ) );
}
#else
float shadowFactor() { return 1.0; }
#endif

out vec4 FragColor;

void main()
{
   vec4 tex = texture( TexUnit0, TexCoord0 );
   if( ShadowMapShadingState == 1 )
   {
      // Drawing into the shadow map: only depth matters.
      FragColor = vec4( 1.0 );
      return;
   }

   vec3 n = normalize( NormalEye );
   if( !gl_FrontFacing )
      n = -n;
   vec3 toEye = normalize( -PosEye );
   vec3 diffuseColor = Color.rgb * tex.rgb;

   vec3 ambient = Color.rgb * GlobalAmbient.rgb;
   vec3 lit = vec3( 0.0 );
   int count = clamp( NumActiveLights, 0, 8 );
   for( int i = 0; i < count; ++i )
   {
      vec3 toLight = PosEyeSpace[i].w == 0.0 ? normalize( PosEyeSpace[i].xyz )
                                             : normalize( PosEyeSpace[i].xyz - PosEye );
      vec3 I = Irgb[i].rgb;
      float nDotL = max( dot( n, toLight ), 0.0 );
      lit += diffuseColor * I * nDotL;
      if( nDotL > 0.0 )
      {
         vec3 h = normalize( toLight + toEye );
         float shininess = max( Material.SpecularCoeff, 1.0 );
         lit += Material.Ks.rgb * I * pow( max( dot( n, h ), 0.0 ), shininess );
      }
   }

   vec3 rgb = ambient * tex.rgb + lit * shadowFactor();
   FragColor = vec4( rgb, Color.a * tex.a );
}
