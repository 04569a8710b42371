#version 150 core
// Bump mapping: per-fragment normal from the normal map, Blinn-Phong over the
// active lights, specular strength from the specular map.

in vec3 PosEye;
in vec3 TangentEye;
in vec3 BitangentEye;
in vec3 NormalEye;
in vec2 TexCoord0;

uniform sampler2D diffuseTexture;
uniform sampler2D normalTexture;
uniform sampler2D specularTexture;

layout(std140) uniform LightInfo
{
   vec4 PosEyeSpace[8];
   vec4 Irgb[8];
   vec4 GlobalAmbient;
   int NumActiveLights;
};

out vec4 FragColor;

void main()
{
   vec2 uv = TexCoord0;
   mat3 tbn = mat3( normalize( TangentEye ), normalize( BitangentEye ), normalize( NormalEye ) );
   vec3 n = normalize( tbn * ( texture( normalTexture, uv ).xyz * 2.0 - 1.0 ) );
   vec4 diffuse = texture( diffuseTexture, uv );
   vec3 specular = texture( specularTexture, uv ).rgb;
   vec3 toEye = normalize( -PosEye );

   vec3 rgb = diffuse.rgb * GlobalAmbient.rgb;
   int count = clamp( NumActiveLights, 0, 8 );
   for( int i = 0; i < count; ++i )
   {
      vec3 toLight = PosEyeSpace[i].w == 0.0 ? normalize( PosEyeSpace[i].xyz )
                                             : normalize( PosEyeSpace[i].xyz - PosEye );
      float nDotL = max( dot( n, toLight ), 0.0 );
      rgb += diffuse.rgb * Irgb[i].rgb * nDotL;
      if( nDotL > 0.0 )
         rgb += specular * Irgb[i].rgb * pow( max( dot( n, normalize( toLight + toEye ) ), 0.0 ), 32.0 );
   }
   FragColor = vec4( rgb, diffuse.a );
}
