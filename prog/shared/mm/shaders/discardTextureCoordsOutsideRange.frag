#version 120
// The texture on unit 0, tinted by the colour; fragments whose texture
// coordinates fall outside [0, 1] are discarded, so a turned picture does not repeat.

varying vec2 TexCoord0;

uniform sampler2D tex;

void main()
{
   if( any( lessThan( TexCoord0, vec2( 0.0 ) ) ) || any( greaterThan( TexCoord0, vec2( 1.0 ) ) ) )
      discard;
   gl_FragColor = texture2D( tex, TexCoord0 ) * gl_Color;
}
