#version 330 core
#extension GL_ARB_shading_language_420pack : require
// Relief mapping: marches the view ray through the height field in the normal
// map's alpha (1 = surface, 0 = depth deep) to the texel it hits, then lights
// that texel with the tangent-space normal, the diffuse and the specular map.
// Fragments whose hit lies deeper than discardDepthBelow are discarded.

in vec3 PosWS;
in vec3 NormalWS;
in vec3 TangentWS;
in vec2 TexCoord0;

layout(binding = 0) uniform sampler2D diffuseTexture;
layout(binding = 1) uniform sampler2D normalTexture;
layout(binding = 2) uniform sampler2D specularTexture;
uniform vec3 lightPosWS;
uniform vec3 camPosWS;
uniform vec3 camNormWS;
uniform float depth;
uniform float discardDepthBelow;

out vec4 FragColor;

const int LINEAR_STEPS = 24;
const int BINARY_STEPS = 6;

float depthAt( vec2 uv )
{
   return 1.0 - texture( normalTexture, uv ).a;
}

void main()
{
   vec3 n = normalize( NormalWS );
   vec3 t = TangentWS - n * dot( n, TangentWS );
   t = dot( t, t ) > 1e-12 ? normalize( t ) : normalize( cross( n, abs( n.x ) < 0.9 ? vec3( 1, 0, 0 ) : vec3( 0, 1, 0 ) ) );
   mat3 tbn = mat3( t, cross( n, t ), n );

   vec3 toEye = camPosWS - PosWS;
   // An eye on the surface itself looks along its up direction.
   toEye = dot( toEye, toEye ) > 1e-12 ? normalize( toEye ) : normalize( camNormWS );
   vec3 v = transpose( tbn ) * toEye;
   vec2 rayStep = -v.xy / max( v.z, 0.05 ) * depth;

   // Linear search for the first sample under the height field, then bisection.
   float d = 0.0;
   float delta = 1.0 / float( LINEAR_STEPS );
   for( int i = 0; i < LINEAR_STEPS; ++i )
   {
      if( d >= depthAt( TexCoord0 + rayStep * d ) )
         break;
      d += delta;
   }
   for( int i = 0; i < BINARY_STEPS; ++i )
   {
      delta *= 0.5;
      d += d >= depthAt( TexCoord0 + rayStep * d ) ? -delta : delta;
   }
   if( d > discardDepthBelow )
      discard;
   vec2 uv = TexCoord0 + rayStep * d;

   vec3 nWS = normalize( tbn * ( texture( normalTexture, uv ).xyz * 2.0 - 1.0 ) );
   vec3 toLight = normalize( lightPosWS - PosWS );
   vec3 h = normalize( toLight + toEye );
   vec4 diffuse = texture( diffuseTexture, uv );
   vec3 specular = texture( specularTexture, uv ).rgb * pow( max( dot( nWS, h ), 0.0 ), 32.0 );
   vec3 rgb = diffuse.rgb * ( 0.2 + 0.8 * max( dot( nWS, toLight ), 0.0 ) ) + specular;
   FragColor = vec4( rgb, diffuse.a );
}
