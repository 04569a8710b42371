#version 430 core
// Order-independent transparency, list pass: shades each fragment as a lit
// material and appends it to its pixel's list; writes no colour.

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
// Fragment storage, provided and cleared by the module before the list pass:
//    image unit 0                  r32ui head index per pixel, 0xFFFFFFFF when empty
//    atomic counter binding 0      the next free node, reset to 0 each frame
//    shader storage binding 0      the nodes, at least MaxNodes of them
layout(binding = 0, offset = 0) uniform atomic_uint NodeCounter;
layout(binding = 0, r32ui) uniform coherent uimage2D HeadPointers;
struct Node
{
   vec4 color;
   float depth;
   uint next;
};
layout(std430, binding = 0) coherent buffer NodeBuffer
{
   Node nodes[];
};
uniform int MaxNodes;
// Depth of the opaque scene; transparent fragments behind it are dropped.
layout(binding = 1) uniform sampler2D DepthMap;

void main()
{
   ivec2 px = ivec2( gl_FragCoord.xy );
   if( gl_FragCoord.z > texelFetch( DepthMap, px, 0 ).r )
      discard;
   vec4 tex = texture( TexUnit0, TexCoord0 );
   vec3 n = normalize( NormalEye );
   if( !gl_FrontFacing )
      n = -n;
   vec4 color = vec4( shade( PosEye, n, Material.Kd.rgb * tex.rgb, Material.Ks.rgb, ShadowCoord ), Material.Kd.a * tex.a );

   uint index = atomicCounterIncrement( NodeCounter );
   if( index >= uint( max( MaxNodes, 0 ) ) )
      discard; // storage full
   nodes[index].color = color;
   nodes[index].depth = gl_FragCoord.z;
   nodes[index].next = imageAtomicExchange( HeadPointers, px, index );
}
