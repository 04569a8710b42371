/*
 * Builds two tinted skins and one owned quad, works out the turn angle from the state and timers
 * that the owner sets, and draws the face that angle shows. render calls getShownFace, which calls
 * getTurnAngleDeg, so the face choice and the turn that is drawn come from the same angle.
 */
#include "MGLRotatingSign.h"
#include <optional>
#include "Camera.h"
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "NyraConstants.h"

namespace Nyra
{

MGLRotatingSign::MGLRotatingSign( WO* parentWO, const std::string& texture1, const std::string& texture2,
                                  float length, float height, const Vector& color )
   : MGL( parentWO ), length( length ), height( height ), color( color )
{
   // Face 1's skin is added first, so skins[0] holds texture1 and skins[1] holds texture2; render
   // indexes skins by face number and depends on this order.
   for( const std::string* path : { &texture1, &texture2 } )
   {
      std::optional< Tex > tex = ManagerTex::loadTexAsync( *path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
      ModelMeshSkin skin( tex ? *tex : ManagerTex::getDefaultTex() );
      const nyraColor4f c( color );
      skin.setColor4f( c );
      skin.setAmbient( c );
      skin.setDiffuse( c );
      addSkin( std::move( skin ), 0 );
   }
   quad = IndexedGeometryQuad::New( qoXY, length, height, Vector( 1, 1, 1 ), true, true, false );
   // The box is only 0.01 deep along X because the sign lies flat in the Y-Z plane.
   setBoundingBox( Vector( 0.01f, length, height ) );
}

MGLRotatingSign::~MGLRotatingSign()
{
   delete quad;
}

float MGLRotatingSign::getTurnAngleDeg() const
{
   // Example: internalTimer 500 and rotationTimer 2000 give f = 0.25, which is 225 degrees in
   // rsROTATING2. The clamp makes a state held past its time stop at the end pose.
   float f = rotationTimer == 0 ? 1.0f : static_cast< float >( internalTimer ) / static_cast< float >( rotationTimer );
   if( f > 1.0f )
      f = 1.0f;
   switch( rotationState )
   {
      case rsROTATING1: return 180.0f * f;
      case rsFACE2: return 180.0f;
      case rsROTATING2: return 180.0f + 180.0f * f;
      default: return 0.0f;
   }
}

size_t MGLRotatingSign::getShownFace() const
{
   const float a = getTurnAngleDeg();
   // Exactly 90 or 270 degrees still counts as face 0; 225 degrees gives face 1.
   return a > 90.0f && a < 270.0f ? 1 : 0;
}

void MGLRotatingSign::render( const Camera& cam )
{
   if( quad == nullptr )
      return;
   const size_t face = getShownFace();
   // The quad lies in its X-Y plane facing +Z: its x goes to -Y, its y to +Z and
   // its normal to -X. Face 2 is face 1's pose turned by half a turn, so it is
   // drawn as a front face turned by the angle less 180 degrees.
   const Mat4 base( Vector( 0, -1, 0 ), Vector( 0, 0, 1 ), Vector( -1, 0, 0 ) );
   // Example: at 225 degrees face 1 is drawn turned by 45 degrees, so its front side faces outward
   // rather than its back.
   const float turn = ( getTurnAngleDeg() - ( face == 1 ? 180.0f : 0.0f ) ) * DEGtoRAD;
   const Mat4 model = getModelMatrix() * Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), turn ) * base;
   const Mat4 normal = cam.getCameraViewMatrix() * model.getUpperLeft3x3AsMat4();
   const ModelMeshSkin::ShaderParams params( model, normal, cam );
   // Before GL 3.2 the model matrix is also pushed onto the fixed-function stack and the tint is
   // set with glColor4f; the matrix is popped after the draw.
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const ModelMeshSkin& skin = skins[face];
   skin.bind( &params );
   if( legacy )
   {
      glEnable( GL_TEXTURE_2D );
      glColor4f( color.x, color.y, color.z, 1 );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( model.getPtr() );
   }
   quad->render();
   if( legacy )
      glPopMatrix();
   skin.unbind();
}

} // namespace Nyra
