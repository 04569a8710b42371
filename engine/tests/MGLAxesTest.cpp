// The axes models and the cylinder primitive of their tubes and cones. The
// cylinder's extents, radii, caps, normals and winding; where an axis's tube
// and cone come to lie (also under a turned, scaled and moved model). On
// core and compatibility contexts, read back and picked through the
// renderer: line widths, tubes and cones drawn and hit on shader contexts
// only, nothing from a tube model before onCreate.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "IndexedGeometryAxes.h"
#include "IndexedGeometryCylinder.h"
#include "MGLAxes.h"
#include "MGLAxesTubes.h"
#include "ManagerOpenGLState.h"
#include "ModelViewTestUtil.h"
#include "NyraConstants.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "WO.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::RGB;

namespace
{

// Compares two vectors within 1e-4 per the isEqual tolerance and prints both on failure.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-4f ) ) << ( a ) << " vs " << ( b )

// Gives the distance of a point from the Z axis, which is the radius of a cylinder built along Z.
float radial( const Vector& v )
{
   return std::hypot( v.x, v.y );
}

// A point of the model's own space carried into the world by a matrix with translation.
Vector apply( const Mat4& m, const Vector& v )
{
   // Adds the matrix's position to the product, so the result includes the translation.
   return m * v + m.getPosition();
}

} // namespace

// ---- The cylinder ----------------------------------------------------------------------------

TEST( IndexedGeometryCylinder, ExtentsRadiiCapsNormalsAndWinding )
{
   // caps is the number of end discs expected; an end of radius 0 gets none.
   struct Case
   {
      float top, bottom, length;
      GLuint slices, stacks;
      int caps;
   };
   // The cases cover a tube with two caps, two cones (one pointed at each end, one cap each), a
   // three-sided tapered tube over two stacks, and a zero-length pair of discs.
   for( const Case c : { Case{ 0.5f, 0.5f, 2.0f, 64, 1, 2 }, Case{ 0.0f, 2.0f, 0.25f, 64, 1, 1 },
                         Case{ 1.0f, 0.0f, 3.0f, 8, 3, 1 }, Case{ 0.25f, 1.0f, 4.0f, 3, 2, 2 },
                         Case{ 0.1f, 0.1f, 0.0f, 16, 1, 2 } } )
   {
      SCOPED_TRACE( testing::Message() << "top " << c.top << " bottom " << c.bottom << " length " << c.length );
      std::unique_ptr< IndexedGeometryCylinder > cyl(
         IndexedGeometryCylinder::New( c.top, c.bottom, c.length, c.slices, c.stacks, true, false ) );
      ASSERT_NE( cyl, nullptr );
      const std::vector< Vector >& v = cyl->getCompositeVertexList();
      const std::vector< unsigned int >& idx = cyl->getCompositeIndexList();
      // Side vertices form a grid of (stacks+1) rows of (slices+1), with the seam column
      // duplicated. Each cap adds slices+1 vertices. For 64 slices, 1 stack and 2 caps that is 130
      // + 130 = 260 vertices and 6·64 + 3·64·2 = 768 indices.
      const size_t sideVerts = ( c.stacks + 1 ) * ( c.slices + 1 );
      EXPECT_EQ( v.size(), sideVerts + static_cast< size_t >( c.caps ) * ( c.slices + 1 ) );
      EXPECT_EQ( idx.size(), 6u * c.slices * c.stacks + 3u * c.slices * static_cast< unsigned >( c.caps ) );
      EXPECT_EQ( cyl->getVertexCount(), static_cast< GLsizei >( v.size() ) );
      EXPECT_EQ( cyl->getIndexCount(), static_cast< GLsizei >( idx.size() ) );

      // Side vertices: radius grows linearly from the bottom (-Z) to the top (+Z) end.
      for( size_t i = 0; i < v.size(); ++i )
      {
         // Every vertex, caps included, lies within ±length/2 of the centre plane.
         ASSERT_LE( std::fabs( v[i].z ), c.length / 2 + 1e-6f );
         // Cap vertices are skipped here because their radius does not follow the side's linear
         // rule.
         if( i >= sideVerts )
            continue;
         // t runs from 0 at the bottom (z = -length/2) to 1 at the top. With zero length every z
         // is 0, so t is taken from the vertex's row, i / (slices+1), divided by stacks.
         const float t = c.length > 0 ? v[i].z / c.length + 0.5f : static_cast< float >( i / ( c.slices + 1 ) ) / c.stacks;
         // For example, in the cone with length 0.25 a bottom vertex at z = -0.125 has t = 0 and
         // radius 2, and a top vertex has radius 0.
         EXPECT_NEAR( radial( v[i] ), c.bottom + ( c.top - c.bottom ) * t, 1e-5f ) << i;
      }

      // Every triangle faces outward: its winding normal agrees with the vertex
      // normals, which point away from the axis on the side and along +-Z on the caps.
      const GLfloat* n = cyl->getNormals();
      ASSERT_NE( n, nullptr );
      int degenerate = 0;
      // The index list is walked as consecutive triples.
      for( size_t t = 0; t + 2 < idx.size(); t += 3 )
      {
         const Vector a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
         // The cross product of the two edges gives the direction the winding makes the triangle
         // face.
         const Vector face = ( b - a ).crossProduct( d - a );
         // Triangles with no area have no facing to check.
         if( face.length() < 1e-7f )
         {
            ++degenerate; // at a cone's tip or on a zero-length side
            continue;
         }
         Vector mean( 0, 0, 0 );
         for( int k = 0; k < 3; ++k )
         {
            const unsigned int j = idx[t + static_cast< size_t >( k )];
            mean += Vector( n[3 * j], n[3 * j + 1], n[3 * j + 2] );
         }
         // The winding normal must agree with the sum of the three vertex normals, so the order of
         // indices and the normals match.
         EXPECT_GT( face.dotProduct( mean ), 0 ) << "triangle " << t / 3;
         // With zero length the two discs share one plane, so the cap and side checks below could
         // not tell them apart.
         if( c.length == 0 )
            continue; // only the two discs, back to back
         const Vector centroid = ( a + b + d ) / 3.0f;
         // A triangle counts as a cap only if all three vertices share one z at ±length/2; side
         // triangles span two rows of different z.
         const bool onCap = std::fabs( std::fabs( a.z ) - c.length / 2 ) < 1e-6f && a.z == b.z && b.z == d.z;
         if( onCap )
         {
            // Cap triangles face away from the centre: +Z at the top and -Z at the bottom.
            EXPECT_GT( face.z * a.z, 0 ) << "cap " << t / 3;
         }
         else
         {
            // Side triangles face away from the axis, which is measured from the centroid
            // projected onto the XY plane.
            EXPECT_GT( face.dotProduct( Vector( centroid.x, centroid.y, 0 ) ), 0 ) << "side " << t / 3;
         }
      }
      // Degenerate triangles are allowed only at a zero-radius end or along a zero-length side.
      if( c.top > 0 && c.bottom > 0 && c.length > 0 )
      {
         EXPECT_EQ( degenerate, 0 );
      }
   }
}

TEST( IndexedGeometryCylinder, AConeHasItsTipOnTheAxisAtTheZeroRadiusEnd )
{
   // With length 1 the ends sit at z = ±0.5, and the zero top radius puts the tip at +Z.
   std::unique_ptr< IndexedGeometryCylinder > cone( IndexedGeometryCylinder::New( 0, 0.4f, 1, 64, 1, true, false ) );
   ASSERT_NE( cone, nullptr );
   for( const Vector& p : cone->getCompositeVertexList() )
   {
      if( p.z > 0.49f )
      {
         EXPECT_NEAR( radial( p ), 0, 1e-6f ) << "the +Z end is the tip";
      }
      if( p.z < -0.49f )
      {
         EXPECT_LE( radial( p ), 0.4f + 1e-6f );
      }
   }
   // 64 slices, 1 stack and one cap give 130 + 65 = 195 vertices, which fit a byte index list.
   EXPECT_EQ( cone->getIndexMemoryType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) ) << "195 vertices";
}

TEST( IndexedGeometryCylinder, RefusesWhatMakesNoSolid )
{
   const float nan = std::numeric_limits< float >::quiet_NaN();
   struct Case
   {
      float top, bottom, length;
      GLuint slices, stacks;
   };
   // Two slices, zero stacks, a negative top or bottom radius, a negative length and a NaN length
   // each make New return nullptr.
   for( const Case c : { Case{ 1, 1, 1, 2, 1 }, Case{ 1, 1, 1, 8, 0 }, Case{ -1, 1, 1, 8, 1 }, Case{ 1, -0.5f, 1, 8, 1 },
                         Case{ 1, 1, -2, 8, 1 }, Case{ 1, 1, nan, 8, 1 } } )
   {
      testing::internal::CaptureStdout();
      IndexedGeometryCylinder* cyl = IndexedGeometryCylinder::New( c.top, c.bottom, c.length, c.slices, c.stacks, true, false );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( cyl, nullptr ) << c.slices << " " << c.stacks << " " << c.top << " " << c.bottom << " " << c.length;
      // rfind at position 0 checks that the output begins with "ERROR: ".
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << out;
      // delete on nullptr does nothing, so this only frees an object if one was returned.
      delete cyl;
   }
}

// ---- Where tubes and cones lie ----------------------------------------------------------------

TEST( MGLAxesTubes, TubesSpanTheirAxesAndConesSitAtTheMiddlePointingOutward )
{
   struct Pose
   {
      Vector position;
      float turnAboutZDeg;
      Vector scale;
   };
   for( const Pose pose : { Pose{ Vector( 0, 0, 0 ), 0, Vector( 1, 1, 1 ) }, Pose{ Vector( 1, 2, 3 ), 90, Vector( 1, 1, 1 ) },
                            Pose{ Vector( -4, 0, 1 ), 30, Vector( 2, 0.5f, 3 ) } } )
   {
      SCOPED_TRACE( testing::Message() << "position " << pose.position << " turn " << pose.turnAboutZDeg );
      const Vector lengths( 2, 4, 8 );
      const float r = 0.1f;
      std::unique_ptr< MGLAxesTubes > m( MGLAxesTubes::New( nullptr, lengths, r ) );
      m->setPosition( pose.position );
      m->rotateAboutGlobalZ( pose.turnAboutZDeg * DEGtoRAD );
      // The scale is set only in the pose that needs it; the others keep the model's own scale.
      if( pose.scale != Vector( 1, 1, 1 ) )
         m->setScale( pose.scale );
      // The model matrix is read after the pose is set, so it is the one the primitives must
      // follow.
      const Mat4 model = m->getModelMatrix();
      const std::array< Vector, 3 > dirs{ Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) };
      for( size_t i = 0; i < 3; ++i )
      {
         const float L = lengths[i];
         IndexedGeometryCylinder* tube = m->getTube( i );
         IndexedGeometryCylinder* cone = m->getCone( i );
         ASSERT_NE( tube, nullptr );
         ASSERT_NE( cone, nullptr );
         // The cone is an eighth of its axis long, with a base of four tube radii. For the Z axis,
         // L = 8 gives a cone of length 1 and base radius 0.4.
         EXPECT_FLOAT_EQ( tube->getLength(), L );
         EXPECT_FLOAT_EQ( tube->getTopRadius(), r );
         EXPECT_FLOAT_EQ( tube->getBottomRadius(), r );
         EXPECT_FLOAT_EQ( cone->getLength(), L / 8 );
         EXPECT_FLOAT_EQ( cone->getTopRadius(), 0 );
         EXPECT_FLOAT_EQ( cone->getBottomRadius(), 4 * r );

         // This matrix carries the primitive's own space, centred and running along Z, into the
         // world.
         const Mat4 M = m->getAxisPrimitiveMatrix( i );
         const Vector lineStart = apply( model, Vector( 0, 0, 0 ) ), lineEnd = apply( model, dirs[i] * L );
         // The tube's local ends at -L/2 and +L/2 land on the origin and on the axis's end under
         // the model.
         EXPECT_VEC( apply( M, Vector( 0, 0, -L / 2 ) ), lineStart ) << "axis " << i;
         EXPECT_VEC( apply( M, Vector( 0, 0, L / 2 ) ), lineEnd ) << "axis " << i;
         // The cone is centred at the middle of its axis, with its tip outward. For L = 8 the tip,
         // at local +0.5, lands at 4.5 along the axis, and the base at 3.5.
         EXPECT_VEC( apply( M, Vector( 0, 0, L / 16 ) ), apply( model, dirs[i] * ( L / 2 + L / 16 ) ) )
            << "the cone's tip, beyond the middle";
         EXPECT_VEC( apply( M, Vector( 0, 0, -L / 16 ) ), apply( model, dirs[i] * ( L / 2 - L / 16 ) ) )
            << "the cone's base, towards the origin";
      }
   }
}

TEST( MGLAxesTubes, AZeroLengthAxisGetsAnEmptyTubeAndCone )
{
   // The Y length is 0.
   std::unique_ptr< MGLAxesTubes > m( MGLAxesTubes::New( nullptr, Vector( 1, 0, 1 ), 0.1f ) );
   ASSERT_NE( m->getTube( 1 ), nullptr );
   // The tube and cone of a zero-length axis still exist, but all their vertices sit at z = 0.
   for( IndexedGeometryCylinder* c : { m->getTube( 1 ), m->getCone( 1 ) } )
      for( const Vector& p : c->getCompositeVertexList() )
         EXPECT_FLOAT_EQ( p.z, 0 );
   EXPECT_FLOAT_EQ( m->getAxes()->getLengths().y, 0 );
   EXPECT_EQ( m->getSkins().size(), 1u );
   // onCreate rebuilds the primitives with new lengths and radius. Calling it again does not add a
   // skin.
   m->onCreate( Vector( 1, 1, 1 ), 0.2f );
   EXPECT_EQ( m->getSkins().size(), 1u ) << "a second onCreate keeps the one skin";
   EXPECT_FLOAT_EQ( m->getTube( 1 )->getLength(), 1 );
}

TEST( MGLAxes, KeepsLengthsAndWidth )
{
   // The third argument is the line width.
   MGLAxes a( nullptr, Vector( 1, 2, 3 ), 3 );
   EXPECT_EQ( a.getLengths(), Vector( 1, 2, 3 ) );
   EXPECT_FLOAT_EQ( a.getLineWidth(), 3 );
   EXPECT_EQ( a.getAxes()->getLengths(), Vector( 1, 2, 3 ) );
   // A plain axes model has no skins.
   EXPECT_TRUE( a.getSkins().empty() );
   a.setLineWidth( 1.5f );
   EXPECT_FLOAT_EQ( a.getLineWidth(), 1.5f );
}

// ---- Drawn and picked -------------------------------------------------------------------------

namespace
{

class AxesOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

// The lambda names each instance after its context kind.
INSTANTIATE_TEST_SUITE_P( Contexts, AxesOnContext,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21,
                                             GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// Reads the current GL line width state.
GLfloat currentLineWidth()
{
   GLfloat w = 0;
   glGetFloatv( GL_LINE_WIDTH, &w );
   return w;
}

} // namespace

TEST_P( AxesOnContext, LineWidthAppliesExceptOnCoreAndIsOneAfterwards )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig;
   WO* wo = WO::New();
   // Only Y and Z have length (3 each), drawn 3 pixels wide.
   wo->setModel( new MGLAxes( wo, Vector( 0, 3, 3 ), 3 ) );
   rig.add( wo );
   rig.draw();
   // The camera looks along +X: the Z line is vertical on screen, the Y line horizontal.
   const RGB blue{ 0, 0, 255 }, green{ 0, 255, 0 };
   // at() gives screen coordinates, x in [0] and y in [1].
   const auto z = rig.at( Vector( 0, 0, 1.5f ) );
   const auto y = rig.at( Vector( 0, 1.5f, 0 ) );
   // On a core context wide lines are not applied, so every line is 1 pixel; otherwise it is 3.
   const int expected = NyraTest::isCore( GetParam() ) ? 1 : 3;
   // The vertical Z line is measured across a row, 8 pixels either side.
   EXPECT_EQ( NyraTest::ModelViewRig::countInRow( z[1], z[0] - 8, z[0] + 8, blue ), expected );
   int thick = 0;
   // The horizontal Y line is measured down a column.
   for( int row = y[1] - 8; row <= y[1] + 8; ++row )
      thick += NyraTest::ModelViewRig::pixel( y[0], row ) == green ? 1 : 0;
   EXPECT_EQ( thick, expected );
   // The width is back to 1 after drawing.
   EXPECT_FLOAT_EQ( currentLineWidth(), 1.0f );

   const int lineColumn = NyraTest::ModelViewRig::findInRow( z[1], z[0] - 8, z[0] + 8, blue );
   ASSERT_GE( lineColumn, 0 );
   // The selection pass of a shader context draws the lines 1 pixel wide: pick the middle column.
   EXPECT_EQ( rig.pickPixel( lineColumn + expected / 2, z[1] ), wo );
   // A point off both lines picks nothing.
   EXPECT_EQ( rig.pick( Vector( 0, -1.5f, 1.5f ) ), nullptr );
   EXPECT_FLOAT_EQ( currentLineWidth(), 1.0f );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( AxesOnContext, TubesAndConesDrawAndPickOnShaderContextsOnly )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig;
   WO* wo = WO::New();
   wo->setModel( MGLAxesTubes::New( wo, Vector( 2, 2, 4 ), 0.3f ) );
   rig.add( wo );
   // Shader contexts, profile 3.2 and above, are the ones that draw tubes and cones.
   const bool shaders = ManagerOpenGLState::isGLContextProfileVersion32orGreater();

   // The Z cone has length 4/8 = 0.5 and base radius 4·0.3 = 1.2, spanning z 1.75 to 2.25. At z
   // 1.8 its radius is about 1.08, so 0.8 from the axis is inside; at z 2.2 it is 0.12, so the
   // same offset is outside. onTube lies 0.2 from the axis, inside the tube radius of 0.3.
   const Vector onLine( 0, 0, 3 ), onTube( 0, 0.2f, 3 ), onCone( 0, 0.8f, 1.8f ), pastCone( 0, 0.8f, 2.2f );
   rig.draw();
   const auto line = rig.at( onLine );
   const int lineColumn = NyraTest::ModelViewRig::findInRow( line[1], line[0] - 3, line[0] + 3, RGB{ 0, 0, 255 } );
   // A blue line is found only without shaders; with shaders the tube covers it.
   EXPECT_EQ( lineColumn >= 0, !shaders ) << "the tube hides the line";
   EXPECT_EQ( rig.pixelAt( onTube ) != rig.clear, shaders );
   EXPECT_EQ( rig.pixelAt( onCone ) != rig.clear, shaders );
   EXPECT_EQ( rig.pixelAt( pastCone ), rig.clear ) << "the cone narrows away from the origin";
   EXPECT_FLOAT_EQ( currentLineWidth(), 1.0f );

   // With shaders the tube covers the line's projected point; otherwise the blue column that was
   // found is picked.
   EXPECT_EQ( rig.pickPixel( shaders ? line[0] : lineColumn, line[1] ), wo );
   EXPECT_EQ( rig.pick( onTube ), shaders ? wo : nullptr );
   EXPECT_EQ( rig.pick( onCone ), shaders ? wo : nullptr );
   EXPECT_EQ( rig.pick( pastCone ), nullptr );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( AxesOnContext, ATubeModelBeforeOnCreateDrawsAndPicksNothing )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig;
   WO* wo = WO::New();
   // Constructed without New, so onCreate has not run and the model has no primitives to draw.
   wo->setModel( new MGLAxesTubes( wo ) );
   rig.add( wo );
   rig.draw();
   const auto c = rig.at( Vector( 0, 0, 0 ) );
   for( int dy = -3; dy <= 3; ++dy )
      EXPECT_EQ( NyraTest::ModelViewRig::countInRow( c[1] + dy, c[0] - 3, c[0] + 3, rig.clear ), 7 );
   EXPECT_EQ( rig.pick( Vector( 0, 0, 0 ) ), nullptr );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}
