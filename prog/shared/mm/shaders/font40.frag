#version 150 core
// Text: the glyph texture tinted by the text colour, optionally at a fixed depth.

in vec2 TexCoord0;

uniform sampler2D TexUnit0;
uniform vec4 Color;
uniform bool useFradeDepth;
uniform float fragDepth;

out vec4 FragColor;

void main()
{
   FragColor = texture( TexUnit0, TexCoord0 ) * Color;
   gl_FragDepth = useFradeDepth ? fragDepth : gl_FragCoord.z;
}
