#version 120
// Text of the fixed-function font: the glyph's coverage scaled by "modifier"
// (above 1 thickens the strokes) and tinted by the colour, optionally written
// at a fixed depth.

uniform sampler2D TexUnit0;
uniform float modifier;
uniform bool useFradeDepth;
uniform float fragDepth;

void main()
{
   vec4 texel = texture2D( TexUnit0, gl_TexCoord[0].st );
   gl_FragColor = vec4( gl_Color.rgb, gl_Color.a * clamp( texel.a * modifier, 0.0, 1.0 ) );
   gl_FragDepth = useFradeDepth ? fragDepth : gl_FragCoord.z;
}
