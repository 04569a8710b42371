// Colour-space conversions: HSV templates, sRGB <-> XYZ, L*a*b*, L*C*h,
// luminance and the GL colour helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "NyraGLTypes.h"
#include "NyraUtil_color.h"
#include "NyraUtilities.h"

using namespace Nyra;

namespace
{

// Checks each component separately, so a failure names the axis, and prints both vectors to six
// decimals.
void expectNear( const Vector& got, const Vector& want, float tol )
{
   EXPECT_NEAR( got.x, want.x, tol ) << got.toString( 6 ) << " vs " << want.toString( 6 );
   EXPECT_NEAR( got.y, want.y, tol ) << got.toString( 6 ) << " vs " << want.toString( 6 );
   EXPECT_NEAR( got.z, want.z, tol ) << got.toString( 6 ) << " vs " << want.toString( 6 );
}

// The standard D65 white, used as the L*a*b* reference; XYZ equal to it gives L* = 116 - 16 = 100
// with a* and b* at 0.
const Vector white( 0.95047f, 1.0f, 1.08883f );

} // namespace

TEST( NyraUtil_color, HSVtoRGBSectorsWrapAndNegativeHues )
{
   struct Case
   {
      Vector hsv, rgb;
   };
   // Hue is given in turns, so 1/3 is 120 degrees. 370/360 wraps to 10 degrees in the first
   // sector, where green rises by 10/60. For hue 0.75 (270 degrees, half way through its sector),
   // red is v(1 - s x 0.5) = 0.75 and green is v(1 - s) = 0.5.
   const Case cases[] = {
      { { 0, 1, 1 }, { 1, 0, 0 } },
      { { 1.0f / 3.0f, 1, 1 }, { 0, 1, 0 } },
      { { 1, 1, 1 }, { 1, 0, 0 } },                      // a full turn wraps to red
      { { 370.0f / 360.0f, 1, 1 }, { 1, 10.0f / 60, 0 } }, // 10 degrees
      { { 0.5f, 0, 0.7f }, { 0.7f, 0.7f, 0.7f } },
      { { -0.2f, 1, 1 }, { 0, 0, 0 } }, // negative sector: black
      { { 0.75f, 0.5f, 1 }, { 0.75f, 0.5f, 1 } },
   };
   // The float instantiation is checked on all channels; the double and long double ones only on x
   // and on y.
   for( const auto& c : cases )
   {
      expectNear( convertHSVtoRGB< float >( c.hsv ), c.rgb, 1e-5f );
      const VectorD d( c.hsv.x, c.hsv.y, c.hsv.z );
      const VectorD gotD = convertHSVtoRGB< double >( d );
      EXPECT_NEAR( gotD.x, c.rgb.x, 1e-5 );
      const VectorT< long double > l( c.hsv.x, c.hsv.y, c.hsv.z );
      EXPECT_NEAR( static_cast< double >( convertHSVtoRGB< long double >( l ).y ), c.rgb.y, 1e-5 );
   }
   expectNear( NyraUtilities::convertHSVtoRGB( Vector( 1.0f / 3.0f, 1, 1 ) ), Vector( 0, 1, 0 ), 1e-5f );
}

TEST( NyraUtil_color, RGBtoHSVIncludingGreyAndNegativeMaximum )
{
   expectNear( convertRGBtoHSV< float >( Vector( 0, 0, 1 ) ), Vector( 2.0f / 3, 1, 1 ), 1e-6f );
   expectNear( convertRGBtoHSV< float >( Vector( 1, 0, 1 ) ), Vector( 5.0f / 6, 1, 1 ), 1e-6f );
   expectNear( convertRGBtoHSV< float >( Vector( 0.5f, 0.5f, 0.5f ) ), Vector( 0, 0, 0.5f ), 0.0f );
   // With every channel negative, the maximum -0.2 becomes the value and saturation is 0, while
   // the hue comes out NaN instead of the 0 a grey gets.
   const VectorD neg = convertRGBtoHSV< double >( VectorD( -1, -0.5, -0.2 ) );
   EXPECT_TRUE( std::isnan( neg.x ) );
   EXPECT_EQ( neg.y, 0.0 );
   EXPECT_DOUBLE_EQ( neg.z, -0.2 );
   // Round trip through both templates.
   const Vector hsv( 0.3f, 0.6f, 0.8f );
   expectNear( NyraUtilities::convertRGBtoHSV( NyraUtilities::convertHSVtoRGB( hsv ) ), hsv, 1e-5f );
}

TEST( NyraUtil_color, SRGBAndXYZ )
{
   // Inputs are on the 0 to 255 scale; full white lands on the row sums of the sRGB matrix.
   expectNear( NyraUtilities::convertRGBtoXYZ( Vector( 255, 255, 255 ) ), Vector( 0.950456f, 1.0f, 1.088754f ), 1e-6f );
   expectNear( NyraUtilities::convertRGBtoXYZ( Vector( 0, 0, 0 ) ), Vector( 0, 0, 0 ), 0.0f );
   // The linear segment below 0.04045: 10 / 255 / 12.92.
   EXPECT_FLOAT_EQ( NyraUtilities::convertRGBtoXYZ( Vector( 10, 0, 0 ) ).x, 0.412453f * ( 10.0f / 255.0f / 12.92f ) );
   expectNear( NyraUtilities::convertXYZtoRGB( Vector( 0.950456f, 1.0f, 1.088754f ) ), Vector( 255, 255, 255 ), 0.01f );
   // Out of gamut: not clamped.
   const Vector rgb = NyraUtilities::convertXYZtoRGB( Vector( 0.1f, 0.5f, 0.9f ) );
   EXPECT_LT( rgb.x, 0.0f );
   // The round trips include (3, 4, 5), whose channels (3/255 ≈ 0.012) stay in the linear segment
   // both ways.
   for( const Vector c : { Vector( 12, 200, 77 ), Vector( 255, 0, 128 ), Vector( 3, 4, 5 ) } )
      expectNear( NyraUtilities::convertXYZtoRGB( NyraUtilities::convertRGBtoXYZ( c ) ), c, 0.01f );
}

TEST( NyraUtil_color, CIELABBranchesAndInverse )
{
   expectNear( NyraUtilities::convertXYZtoCIELAB( white, white ), Vector( 100, 0, 0 ), 1e-4f );
   // Y ratio 0.005 takes the linear branch: 903.3 * 0.005.
   EXPECT_NEAR( NyraUtilities::convertXYZtoCIELAB( Vector( 0.005f * 0.95047f, 0.005f, 0.005f * 1.08883f ), white ).x,
                4.5165f, 1e-4f );
   // Pure sRGB red: the textbook (53.24, 80.09, 67.20).
   const Vector red = NyraUtilities::convertXYZtoCIELAB( NyraUtilities::convertRGBtoXYZ( Vector( 255, 0, 0 ) ), white );
   expectNear( red, Vector( 53.24f, 80.09f, 67.20f ), 0.02f );
   // The inverse is exact above the threshold, a plain cube below it.
   const Vector xyz( 0.3f, 0.4f, 0.5f );
   expectNear( NyraUtilities::convertCIELABtoXYZ( NyraUtilities::convertXYZtoCIELAB( xyz, white ), white ), xyz, 1e-5f );
   const Vector dark = NyraUtilities::convertCIELABtoXYZ( Vector( 4.5165f, 0, 0 ), white );
   // The expected Y is (20.5165 / 116)^3 ≈ 0.00553.
   EXPECT_NEAR( dark.y, std::pow( ( 16.0 + 4.5165 ) / 116.0, 3.0 ), 1e-7 );
}

TEST( NyraUtil_color, CIELCHHueInHalfOpenTurn )
{
   struct Case
   {
      Vector lab, lch;
   };
   // Hue is atan2(b*, a*) in degrees, taken into (0, 360], so a zero angle, the achromatic case
   // included, reports 360. For (3, 4) the chroma is 5 and the hue is about 53.13.
   const Case cases[] = {
      { { 50, 0, 0 }, { 50, 0, 360 } },     // achromatic
      { { 50, 10, 0 }, { 50, 10, 360 } },   // positive a* axis
      { { 50, 0, 10 }, { 50, 10, 90 } },    //
      { { 50, 0, -10 }, { 50, 10, 270 } },  //
      { { 50, -10, 0 }, { 50, 10, 180 } },  //
      { { 50, 3, 4 }, { 50, 5, 53.1301f } }, //
   };
   for( const auto& c : cases )
      expectNear( NyraUtilities::convertCIELABtoCIELCH( c.lab ), c.lch, 1e-3f );
}

TEST( NyraUtil_color, LuminanceAndColourTypeHelpers )
{
   // The weights 0.3, 0.59 and 0.11 sum to 1, so white keeps 255 and pure red on the 0 to 1 scale
   // gives 0.3.
   EXPECT_FLOAT_EQ( static_cast< float >( NyraUtilities::convertRGBtoLuminance( 255, 255, 255 ) ), 255.0f );
   EXPECT_FLOAT_EQ( static_cast< float >( NyraUtilities::convertRGBtoLuminance( Vector( 1, 0, 0 ) ) ), 0.3f );
   EXPECT_DOUBLE_EQ( Nyra::convertRGBtoLuminance( 10, 20, 30 ), 0.3 * 10 + 0.59 * 20 + 0.11 * 30 );

   // A default nyraColor4ub is opaque white, and to_string lists its bytes in r, g, b, a order.
   EXPECT_EQ( to_string( nyraColor4ub() ), "[255, 255, 255, 255]" );
   const nyraColor4ub orange( GLubyte( 255 ), GLubyte( 128 ), GLubyte( 0 ), GLubyte( 255 ) );
   EXPECT_EQ( to_string( orange ), "[255, 128, 0, 255]" );
   // Bytes become fractions of 255 and alpha is dropped; float colours pass r, g, b through
   // unchanged, hence the zero tolerance.
   expectNear( make_vec_from_color( orange ), Vector( 1.0f, 128.0f / 255.0f, 0.0f ), 0.0f );
   nyraColor4f f;
   f.r = 0.25f;
   f.g = 0.5f;
   f.b = 0.75f;
   expectNear( make_vec_from_color( f ), Vector( 0.25f, 0.5f, 0.75f ), 0.0f );
}
