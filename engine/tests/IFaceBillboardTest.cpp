// The billboard mix-in: its matrix columns (towards the camera's position and
// against its look direction) for a table of poses, the camera at the object,
// and the fixed-function model-view multiplication on a compatibility
// context (nothing, and no GL error, on a core one).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "CameraTestUtil.h"
#include "IFaceBillboard.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "SceneTestUtil.h"
#include "WO.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// A world object drawn as a billboard; draw() applies the mix-in's matrix.
class BillboardWO : public WO, public IFaceBillboard
{
public:
   BillboardWO() : WO(), IFaceBillboard( this ) { onCreate(); }
   void faceCamera( Camera* cam ) { billboardMeTowardsCamera( cam ); }
   void faceAgainstLook( Camera* cam ) { billboardMeOppositeToCamera( cam ); }
};

using Columns = std::array< Vector, 4 >; // L, R, U, P

void expectColumns( const Mat4& m, const Columns& want, const std::string& what )
{
   for( int c = 0; c < 4; ++c )
   {
      const Vector got( m[4 * c], m[4 * c + 1], m[4 * c + 2] );
      EXPECT_TRUE( got.isEqual( want[c], 1e-5f ) ) << what << ", column " << c << ": " << got.toString();
      EXPECT_FLOAT_EQ( m[4 * c + 3], c == 3 ? 1.0f : 0.0f ) << what << ", column " << c;
   }
}

} // namespace

TEST( IFaceBillboard, ColumnsTurnTheObjectsXAxisTowardsTheCameraOrAgainstItsLook )
{
   NyraTest::startWindowless();
   const float q = static_cast< float >( M_PI / 2 );
   struct Case
   {
      const char* name;
      Vector camera;
      float cameraTurnAboutZ; // from looking along +X with +Z up
      Vector object;
      Columns towards, opposite;
   };
   const Vector X( 1, 0, 0 ), Y( 0, 1, 0 ), Z( 0, 0, 1 ), O( 0, 0, 0 );
   const Case cases[] = {
      { "camera on +X", Vector( 10, 0, 0 ), 0, O, { X, Y, Z, O }, { -X, -Y, Z, O } },
      { "camera on +Y", Vector( 0, 10, 0 ), 0, O, { Y, -X, Z, O }, { -X, -Y, Z, O } },
      { "off-axis, object moved", Vector( 4, 6, 3 ), 0, Vector( 1, 2, 3 ),
        { Vector( 0.6f, 0.8f, 0 ), Vector( -0.8f, 0.6f, 0 ), Z, Vector( 1, 2, 3 ) }, { -X, -Y, Z, Vector( 1, 2, 3 ) } },
      { "camera turned to look along +Y", Vector( 10, 0, 0 ), q, O, { X, Y, Z, O }, { -Y, X, Z, O } },
      // L = 0: the rotation columns stay zero, only the translation remains.
      { "camera at the object", Vector( 1, 2, 3 ), 0, Vector( 1, 2, 3 ), { O, O, O, Vector( 1, 2, 3 ) },
        { -X, -Y, Z, Vector( 1, 2, 3 ) } },
   };
   for( const Case& c : cases )
   {
      NyraTest::FixedCamera cam;
      cam.rotateAboutGlobalZ( c.cameraTurnAboutZ );
      cam.setPosition( c.camera );
      BillboardWO wo;
      wo.setPosition( c.object );
      expectColumns( wo.getBillboardMatrixTowardsCamera( cam ), c.towards, std::string( c.name ) + ", towards" );
      expectColumns( wo.getBillboardMatrixOppositeToCamera( cam ), c.opposite, std::string( c.name ) + ", opposite" );
   }
}

class IFaceBillboardGL : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, IFaceBillboardGL,
                          ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Core33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( IFaceBillboardGL, MultipliesTheModelViewMatrixWhereTheContextHasOne )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::FixedCamera cam;
   cam.setPosition( Vector( 0, 10, 0 ) );
   BillboardWO wo;
   wo.setPosition( Vector( 0, 0, 2 ) );
   while( glGetError() != GL_NO_ERROR )
   {
   }
   if( NyraTest::isCore( GetParam() ) )
   {
      wo.faceCamera( &cam );
      wo.faceAgainstLook( &cam );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) ) << "no matrix stack on a core context";
      return;
   }
   // The caller's matrix (a move along -z) comes first: the billboard acts on the object.
   struct Case
   {
      bool towards;
      Columns want;
   };
   const Vector X( 1, 0, 0 ), Y( 0, 1, 0 ), Z( 0, 0, 1 );
   // Towards (0, 10, 0) from (0, 0, 2): L = unit( 0, 10, -2 ).
   const Vector L = Vector( 0, 10, -2 ) * ( 1.0f / std::sqrt( 104.0f ) );
   const Vector R( -1, 0, 0 );
   const Case cases[] = { { true, { L, R, L.crossProduct( R ), Vector( 0, 0, -3 ) } },
                          { false, { -X, -Y, Z, Vector( 0, 0, -3 ) } } };
   for( const Case& c : cases )
   {
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
      glTranslatef( 0, 0, -5 );
      glMatrixMode( GL_PROJECTION ); // the billboard selects the model-view itself
      c.towards ? wo.faceCamera( &cam ) : wo.faceAgainstLook( &cam );
      GLint mode = 0;
      glGetIntegerv( GL_MATRIX_MODE, &mode );
      EXPECT_EQ( mode, GL_MODELVIEW );
      GLfloat mv[16];
      glGetFloatv( GL_MODELVIEW_MATRIX, mv );
      expectColumns( Mat4( mv ), c.want, c.towards ? "towards" : "opposite" );
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}
