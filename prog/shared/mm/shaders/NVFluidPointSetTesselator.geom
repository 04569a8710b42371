#version 330 core
// Clipped point billboards: drops the points outside the box from clipMin to
// clipMax and turns each other one into a quad of dimXY facing the camera,
// upright along the camera's normal direction.

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in vec3 PointWS[];

uniform vec3 camPos;
uniform vec3 camNorm;
uniform mat4 viewMat;
uniform vec2 dimXY;
uniform vec3 clipMax;
uniform vec3 clipMin;

layout(std140) uniform CameraTransforms
{
   mat4 View;
   mat4 Projection;
   mat4 Shadow;
   int ShadowMapShadingState;
};

out vec2 TexCoord0;

void main()
{
   vec3 p = PointWS[0];
   if( any( lessThan( p, clipMin ) ) || any( greaterThan( p, clipMax ) ) )
      return;
   vec3 toCam = camPos - p;
   if( dot( toCam, toCam ) < 1e-12 )
      return;
   toCam = normalize( toCam );
   vec3 right = cross( camNorm, toCam );
   if( dot( right, right ) < 1e-12 ) // looking along the normal direction
      right = cross( abs( toCam.x ) < 0.9 ? vec3( 1, 0, 0 ) : vec3( 0, 1, 0 ), toCam );
   right = normalize( right ) * ( 0.5 * dimXY.x );
   vec3 up = normalize( cross( toCam, right ) ) * ( 0.5 * dimXY.y );

   mat4 viewProj = Projection * viewMat;
   const vec2 corners[4] = vec2[4]( vec2( -1, -1 ), vec2( 1, -1 ), vec2( -1, 1 ), vec2( 1, 1 ) );
   for( int i = 0; i < 4; ++i )
   {
      TexCoord0 = corners[i] * 0.5 + 0.5;
      gl_Position = viewProj * vec4( p + right * corners[i].x + up * corners[i].y, 1.0 );
      EmitVertex();
   }
   EndPrimitive();
}
