#version 330 core
// Barrel distortion of one eye's image: radial warp about the lens centre
// with the polynomial k0 + k1 r^2 + k2 r^4 + k3 r^6; texels warped outside
// the eye's half of the screen are black.

in vec2 TexCoord0;

uniform sampler2D tex;
uniform vec2 scaleIn;
uniform vec2 scale;
uniform vec4 hmdWarpParam;
uniform vec2 screenCenter;
uniform vec2 lensCenter;

out vec4 FragColor;

vec2 hmdWarp( vec2 in01 )
{
   vec2 theta = ( in01 - lensCenter ) * scaleIn;
   float rSq = dot( theta, theta );
   vec2 r = theta * ( hmdWarpParam.x + hmdWarpParam.y * rSq + hmdWarpParam.z * rSq * rSq +
                      hmdWarpParam.w * rSq * rSq * rSq );
   return lensCenter + scale * r;
}

void main()
{
   vec2 tc = hmdWarp( TexCoord0 );
   vec2 lo = screenCenter - vec2( 0.25, 0.5 );
   vec2 hi = screenCenter + vec2( 0.25, 0.5 );
   if( any( lessThan( tc, lo ) ) || any( greaterThan( tc, hi ) ) )
      FragColor = vec4( 0.0, 0.0, 0.0, 1.0 );
   else
      FragColor = texture( tex, tc );
}
