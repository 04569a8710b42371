#version 150 compatibility
// Point-set billboards (legacy contexts): turns each point into a quad of
// dimXY facing the camera at camPos, upright along its normal direction
// camNorm. Eye space is that of the model-view stack; the shadow-map
// coordinate comes from texture matrix 7.

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in vec3 PointModel[];
in vec4 PointColor[];

uniform mat4 ModelMat;
uniform mat4 NormalMat;
uniform mat4 TexMat0;
uniform mat4 MVPMat;
uniform vec3 camPos;
uniform vec3 camNorm;
uniform vec3 modelPos;
uniform vec2 dimXY;

out vec3 PosEye;
out vec3 NormalEye;
out vec2 TexCoord0;
out vec4 Color;
out vec4 ShadowCoord;

void main()
{
   // World position of the point: the model position plus its oriented offset.
   mat3 rot = mat3( ModelMat );
   vec3 p = modelPos + rot * PointModel[0];
   vec3 toCam = camPos - p;
   if( dot( toCam, toCam ) < 1e-12 )
      return;
   toCam = normalize( toCam );
   vec3 right = cross( camNorm, toCam );
   if( dot( right, right ) < 1e-12 ) // looking along the normal direction
      right = cross( abs( toCam.x ) < 0.9 ? vec3( 1, 0, 0 ) : vec3( 0, 1, 0 ), toCam );
   right = normalize( right ) * ( 0.5 * dimXY.x );
   vec3 up = normalize( cross( toCam, right ) ) * ( 0.5 * dimXY.y );

   // Offsets are built in world space and taken back into the model frame, so
   // that MVPMat (which holds the model matrix) places the corners.
   mat3 toModel = inverse( rot );
   vec3 normalModel = toModel * toCam;
   const vec2 corners[4] = vec2[4]( vec2( -1, -1 ), vec2( 1, -1 ), vec2( -1, 1 ), vec2( 1, 1 ) );
   for( int i = 0; i < 4; ++i )
   {
      vec3 cornerModel = PointModel[0] + toModel * ( right * corners[i].x + up * corners[i].y );
      vec4 cornerWorld = ModelMat * vec4( cornerModel, 1.0 );
      PosEye = ( gl_ModelViewMatrix * vec4( cornerModel, 1.0 ) ).xyz;
      NormalEye = mat3( NormalMat ) * normalModel;
      TexCoord0 = ( TexMat0 * vec4( corners[i] * 0.5 + 0.5, 0.0, 1.0 ) ).xy;
      Color = PointColor[0];
      ShadowCoord = gl_TextureMatrix[7] * cornerWorld;
      gl_Position = MVPMat * vec4( cornerModel, 1.0 );
      EmitVertex();
   }
   EndPrimitive();
}
