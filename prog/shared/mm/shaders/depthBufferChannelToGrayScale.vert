#version 330 core
// The copy quad of a render-to-texture copy: a 1 x 1 quad centred on the
// origin stretched over the whole target, whatever the matrices; texture
// coordinates follow the position, so the source fills the target once.

layout(location = 0) in vec3 VertexPosition;

out vec2 TexCoord0;

void main()
{
   TexCoord0 = VertexPosition.xy + vec2( 0.5 );
   gl_Position = vec4( 2.0 * VertexPosition.xy, 0.0, 1.0 );
}
