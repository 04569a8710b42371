#pragma once
// A small scene for model read-back and picking tests: the application
// renderer, a world list and a camera at (-10, 0, 0) looking along +X with
// Z up. draw() renders one frame into the back buffer (not swapped) over a
// known clear colour; pick() runs the renderer's selection pass at a world
// point; at() gives the window pixel of a world point.
//
//    NYRA_REQUIRE_GL_WINDOW( kind, false, { NyraTest::sharedMediaArg() } );
//    NyraTest::ShaderCacheScope shaderCache;
//    NyraTest::ModelViewRig rig;
//    rig.add( wo );
//    rig.draw();
//    EXPECT_NE( rig.pixelAt( Vector( 0, 0, 1 ) ), rig.clear );
//    EXPECT_EQ( rig.pick( Vector( 0, 0, 1 ) ), wo );
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "SelectionQueryResult.h"
#include "WO.h"
#include "WorldList.h"

namespace NyraTest
{

using RGB = std::array< int, 3 >;


// A camera that keeps the pose the test gives it (update() moves nothing).
class StillCamera : public Nyra::Camera
{
public:
   StillCamera() : Nyra::Camera( nullptr, nullptr ) {}
   void update() override {}
};

class ModelViewRig
{
public:
   ModelViewRig()
   {
      quietly( [] {
         Nyra::ManagerShader::init();
         Nyra::ManagerTex::init();
         Nyra::ManagerModelMultiplicity::init();
      } );
      Nyra::Axes::isVisible = false; // the world gizmo would draw at the origin
      cam.setPosition( Nyra::Vector( -10, 0, 0 ) );
      renderer.reset( quietly( [] { return Nyra::NyraGLRenderer::New(); } ) );
      W = Nyra::ManagerWindowing::getWindowWidth();
      H = Nyra::ManagerWindowing::getWindowHeight();
   }
   ~ModelViewRig()
   {
      world.clear();
      for( Nyra::WO* wo : owned )
         delete wo;
   }
   ModelViewRig( const ModelViewRig& ) = delete;
   ModelViewRig& operator=( const ModelViewRig& ) = delete;

   /// The world list draws it; the rig deletes it.
   void add( Nyra::WO* wo )
   {
      owned.push_back( wo );
      world.push_back( wo );
   }

   /// One frame into the back buffer over `clear`, multisampling off.
   void draw()
   {
      glDisable( GL_MULTISAMPLE );
      glClearColor( clear[0] / 255.0f, clear[1] / 255.0f, clear[2] / 255.0f, 1.0f );
      quietly( [&] {
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
   }

   /// The object the selection pass shows at the window pixel of p, or null.
   Nyra::WO* pick( const Nyra::Vector& p )
   {
      const std::array< int, 2 > xy = at( p );
      return pickPixel( xy[0], xy[1] );
   }

   /// The object the selection pass shows at window column x, row y (origin bottom-left), or null.
   Nyra::WO* pickPixel( int x, int y )
   {
      glDisable( GL_MULTISAMPLE );
      Nyra::SelectionQueryResult result;
      quietly( [&] {
         renderer->renderSelection( cam, world, result, static_cast< unsigned int >( x ),
                                    static_cast< unsigned int >( H - 1 - y ) );
      } );
      return result.getLastSelectedWO();
   }

   /// Window column and row (origin bottom-left) of a world point, after a draw or pick.
   std::array< int, 2 > at( const Nyra::Vector& p ) const
   {
      const Nyra::Mat4 pv = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix();
      const float* m = pv.getPtr();
      const double cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
      const double cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      const double cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      return { static_cast< int >( std::floor( ( cx / cw + 1 ) / 2 * W ) ),
               static_cast< int >( std::floor( ( cy / cw + 1 ) / 2 * H ) ) };
   }

   static RGB pixel( int x, int y ) { return NyraTest::pixelAt< 3 >( x, y ); }

   /// The back buffer's pixel at the window centre.
   static RGB centrePixel()
   {
      return pixel( Nyra::ManagerWindowing::getWindowWidth() / 2, Nyra::ManagerWindowing::getWindowHeight() / 2 );
   }

   RGB pixelAt( const Nyra::Vector& p ) const
   {
      const std::array< int, 2 > xy = at( p );
      return pixel( xy[0], xy[1] );
   }

   /// The first column in x0..x1 of row y with the colour, or -1.
   static int findInRow( int y, int x0, int x1, const RGB& c )
   {
      for( int x = x0; x <= x1; ++x )
         if( pixel( x, y ) == c )
            return x;
      return -1;
   }

   /// How many pixels of row y, in columns x0..x1, have the colour.
   static int countInRow( int y, int x0, int x1, const RGB& c )
   {
      int n = 0;
      for( int x = x0; x <= x1; ++x )
         n += pixel( x, y ) == c ? 1 : 0;
      return n;
   }

   const RGB clear{ 64, 128, 191 };
   StillCamera cam;
   std::unique_ptr< Nyra::NyraGLRenderer > renderer;
   Nyra::WorldList world{ true };
   std::vector< Nyra::WO* > owned;
   int W = 0, H = 0;
};

} // namespace NyraTest
