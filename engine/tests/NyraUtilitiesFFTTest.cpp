// FFT and n-dimensional vectors of the toolbox: the transform against a plain recursive
// radix-2 transform and an exact DFT, the 2-D padding rules, and the vector helpers.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <random>
#include <unistd.h>

#include "NyraUtilities.h"

using namespace Nyra;

namespace
{
using Signal = std::vector< Complex >;
using Grid = std::vector< Signal >;

// The recursive radix-2 transform written out plainly: pad to a power of two, split into
// evens and odds, combine with the twiddles Complex(k / N), the root formed in float.
void recursiveFFT( Signal& fc )
{
   // Zero or one element is already its own transform.
   if( fc.size() <= 1 )
      return;
   // Two elements use the butterfly alone, with no twiddle, so the result is exact.
   if( fc.size() == 2 )
   {
      const Complex a = fc[0], b = fc[1];
      fc[0] = a + b;
      fc[1] = a - b;
      return;
   }
   // Finds the next power of two at or above the size, for example 5 → 8; the new slots are filled
   // with zeros.
   size_t N = 1;
   while( N < fc.size() )
      N *= 2;
   fc.resize( N, Complex( 0.0, 0.0 ) );
   // Splits the even-indexed and odd-indexed samples into two halves of N/2 and transforms each
   // half on its own.
   Signal evens( N / 2 ), odds( N / 2 );
   for( size_t i = 0; i < N / 2; ++i )
   {
      evens[i] = fc[2 * i];
      odds[i] = fc[2 * i + 1];
   }
   recursiveFFT( evens );
   recursiveFFT( odds );
   for( size_t k = 0; k < N / 2; ++k )
   {
      // The fraction k/N is formed in float and then widened, so this reference shares the
      // rounding of float-formed roots; the 1e-12 tolerance of the matching test depends on this.
      const Complex t = odds[k] * Complex( static_cast< double >( static_cast< float >( k ) / static_cast< float >( N ) ) );
      fc[k] = evens[k] + t;
      // The second half reuses the same twiddle with the opposite sign, the usual radix-2 combine.
      fc[k + N / 2] = evens[k] - t;
   }
}

// Real and imaginary parts are uniform in [−1, 1); the same seed always gives the same signal.
Signal randomSignal( size_t n, unsigned seed )
{
   std::mt19937 rng( seed );
   std::uniform_real_distribution< double > u( -1, 1 );
   Signal s( n );
   for( Complex& c : s )
   {
      const double re = u( rng ); // drawn in a fixed order, whatever the compiler
      c = Complex( re, u( rng ) );
   }
   return s;
}

// Gives the scale for the relative tolerance in the comparison with the recursive transform.
double largestMagnitude( const Signal& s )
{
   double m = 0;
   for( Complex c : s )
      m = std::max( m, c.magnitude() );
   return m;
}

// ASSERT stops at the first element out of tolerance and names its index, so one failure does not
// flood the output.
void expectClose( const Signal& got, const Signal& want, double tol )
{
   ASSERT_EQ( got.size(), want.size() );
   for( size_t i = 0; i < got.size(); ++i )
   {
      ASSERT_NEAR( got[i].real, want[i].real, tol ) << "element " << i;
      ASSERT_NEAR( got[i].img, want[i].img, tol ) << "element " << i;
   }
}

// Returns everything f writes to standard output, so the tests can match warning and refusal
// messages exactly.
std::string captured( const std::function< void() >& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}
} // namespace

TEST( NyraUtilitiesFFT, SmallTransforms )
{
   const double eps = 1e-6;
   Signal a = { { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } };
   // A constant signal puts all of its energy in bin 0: 1+1+1+1 = 4, and the other bins are 0.
   NyraUtilities::fft( a );
   expectClose( a, { { 4, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, eps );
   Signal b = { { 1, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
   NyraUtilities::fft( b );
   expectClose( b, { { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } }, eps );
   Signal c = { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 0 } };
   NyraUtilities::fft( c );
   // An impulse at index 1 gives e^(−2πik/4) for k = 0..3: 1, −i, −1, i.
   expectClose( c, { { 1, 0 }, { 0, -1 }, { -1, 0 }, { 0, 1 } }, eps );

   // Two elements are exact.
   Signal d = { { 3, 0 }, { 5, 0 } };
   NyraUtilities::fft( d );
   EXPECT_EQ( d[0].real, 8 );
   EXPECT_EQ( d[1].real, -2 );
   EXPECT_EQ( d[0].img, 0 );

   // Three elements are padded to four.
   Signal e = { { 1, 0 }, { 2, 0 }, { 3, 0 } };
   // Padded to [1,2,3,0], bin 1 is 1 + 2·(−i) + 3·(−1) = −2−2i, and bin 2 is 1−2+3 = 2.
   NyraUtilities::fft( e );
   ASSERT_EQ( e.size(), 4u );
   expectClose( e, { { 6, 0 }, { -2, -2 }, { 2, 0 }, { -2, 2 } }, eps );

   // A single element stays; an empty signal is refused and left alone.
   Signal f = { { 7, 3 } };
   NyraUtilities::fft( f );
   EXPECT_EQ( f[0].real, 7 );
   EXPECT_EQ( f[0].img, 3 );
   Signal empty;
   // The empty signal prints the refusal message and is left with size 0.
   EXPECT_EQ( captured( [&] { NyraUtilities::fft( empty ); } ),
              "NyraUtilities::fft not intended for use with 0-length vectors.\n" );
   EXPECT_TRUE( empty.empty() );
}

// The iterative transform does the recursion's butterflies: equal to 1e-12 of the largest
// magnitude, padded lengths included.
TEST( NyraUtilitiesFFT, MatchesTheRecursiveTransform )
{
   // Powers of two and lengths that must be padded (3, 5, 31, 100, 5000); each length seeds its
   // own signal.
   for( const size_t n : { 2u, 3u, 4u, 5u, 8u, 31u, 64u, 100u, 1024u, 4096u, 5000u, 8192u, 65536u } )
   {
      const Signal in = randomSignal( n, static_cast< unsigned >( n ) );
      Signal ours = in, ref = in;
      NyraUtilities::fft( ours );
      recursiveFFT( ref );
      // The tolerance is relative to the largest output magnitude, because the error grows with
      // the size of the values.
      expectClose( ours, ref, 1e-12 * largestMagnitude( ref ) );
   }
}

// Against an exact DFT: single-precision accuracy, because of the float roots.
TEST( NyraUtilitiesFFT, AgreesWithTheDFTAndInverts )
{
   for( const size_t n : { 8u, 64u, 256u } )
   {
      const Signal in = randomSignal( n, 3 );
      Signal X = in;
      NyraUtilities::fft( X );
      for( size_t k = 0; k < n; ++k )
      {
         double re = 0, im = 0;
         for( size_t j = 0; j < n; ++j )
         {
            // Reducing k·j mod n keeps the angle within one turn, so cos and sin see small
            // arguments; with n = 8, k = 3, j = 5 it uses 15 mod 8 = 7.
            const double a = -2 * PId * double( k * j % n ) / double( n );
            re += in[j].real * std::cos( a ) - in[j].img * std::sin( a );
            im += in[j].real * std::sin( a ) + in[j].img * std::cos( a );
         }
         // The tolerance grows with n because each bin sums n terms that carry float-level error.
         ASSERT_NEAR( X[k].real, re, 1e-5 * double( n ) );
         ASSERT_NEAR( X[k].img, im, 1e-5 * double( n ) );
      }
      // The inverse of the forward result must give back the input to within 1e-5.
      NyraUtilities::ifft( X );
      expectClose( X, in, 1e-5 );
   }
   // The inverse pads as the forward does.
   Signal odd = randomSignal( 5, 4 );
   NyraUtilities::ifft( odd );
   // Five elements are padded to 8, as the forward transform pads them.
   EXPECT_EQ( odd.size(), 8u );
}

TEST( NyraUtilitiesFFT, TwoDimensionalPaddingAndRoundTrip )
{
   // 3 rows of 5 elements; the expected result pads this to 4 rows of 8.
   Grid g( 3, randomSignal( 5, 1 ) );
   Grid rows = g;
   NyraUtilities::fft( g );
   ASSERT_EQ( g.size(), 4u );
   for( const Signal& row : g )
      EXPECT_EQ( row.size(), 8u );

   // Rows, then columns, each by the recursive transform, on the padded grid.
   rows.resize( 4 );
   for( Signal& r : rows )
   {
      // Each row is padded with zeros to 8 and transformed, then the loop below transforms each
      // column in place.
      r.resize( 8, Complex( 0.0, 0.0 ) );
      recursiveFFT( r );
   }
   for( size_t c = 0; c < 8; ++c )
   {
      Signal col( 4 );
      for( size_t r = 0; r < 4; ++r )
         col[r] = rows[r][c];
      recursiveFFT( col );
      for( size_t r = 0; r < 4; ++r )
         rows[r][c] = col[r];
   }
   // Both sides use the same butterflies and roots, so a tight absolute tolerance is enough.
   for( size_t r = 0; r < 4; ++r )
      expectClose( g[r], rows[r], 1e-12 );

   // A 4×4 grid needs no padding, so the forward and inverse transforms must restore it to within
   // 1e-6.
   Grid h;
   for( unsigned r = 0; r < 4; ++r )
      h.push_back( randomSignal( 4, 10 + r ) );
   const Grid original = h;
   NyraUtilities::fft( h );
   NyraUtilities::ifft( h );
   for( size_t r = 0; r < 4; ++r )
      expectClose( h[r], original[r], 1e-6 );

   // A row longer than row 0 keeps its extra elements.
   Grid ragged = { randomSignal( 4, 1 ), randomSignal( 6, 2 ) };
   // Row 0 stays at 4 elements, while row 1, with 6, is padded to 8.
   NyraUtilities::fft( ragged );
   EXPECT_EQ( ragged[0].size(), 4u );
   EXPECT_EQ( ragged[1].size(), 8u );
}

TEST( NyraUtilitiesFFT, GridWithoutRowsIsRefused )
{
   for( const bool inverse : { false, true } )
   {
      Grid none;
      // The inverse with an empty grid prints the same message as the forward transform, and the
      // grid stays empty.
      const std::string out =
         captured( [&] { inverse ? NyraUtilities::ifft( none ) : NyraUtilities::fft( none ); } );
      EXPECT_EQ( out, "NyraUtilities::fft not intended for use with 0-length vectors.\n" );
      EXPECT_TRUE( none.empty() );
   }
}

// ---------------------------------------------------------------------------------------
// n-dimensional vectors

TEST( NyraUtilitiesNDim, DotLengthAndNormalise )
{
   // 1·4 + 2·5 + 3·6 = 32.
   EXPECT_DOUBLE_EQ( dotProduct( { 1, 2, 3 }, { 4, 5, 6 } ), 32 );
   // Vectors of different sizes print this three-line warning and give 0.
   EXPECT_EQ( captured( [] { EXPECT_EQ( dotProduct( { 1, 2 }, { 1, 2, 3 } ), 0 ); } ),
              "WARNING: dotProduct( const std::vector< double >& a, const std::vector< double >& b )...\n"
              "Size of vector a is 2, size of vector b is 3...\n"
              "These vector must have the same size to perform a dotProduct, returning 0...\n" );
   EXPECT_DOUBLE_EQ( magnitudeOfVector( { 3, 4 } ), 5 );
   EXPECT_DOUBLE_EQ( magnitudeSquaredOfVector( { 3, 4 } ), 25 );

   std::vector< double > v = { 3, 4 };
   // The 3-4-5 triangle: dividing by the magnitude 5 gives 0.6 and 0.8.
   normalizeVector( v );
   EXPECT_DOUBLE_EQ( v[0], 0.6 );
   EXPECT_DOUBLE_EQ( v[1], 0.8 );
   // A zero vector and one of magnitude 5e-7 are both treated as having no length: the warning is
   // printed and the values stay unchanged.
   for( std::vector< double > small : { std::vector< double >{ 0, 0 }, std::vector< double >{ 0.0000005 } } )
   {
      const auto before = small;
      EXPECT_EQ( captured( [&] { normalizeVector( small ); } ), "WARNING: Vector has a magnitude of 0...\n" );
      EXPECT_EQ( small, before );
   }

   std::vector< double > s = { 1, -2 };
   scaleVector( s, 3 );
   EXPECT_EQ( s, ( std::vector< double >{ 3, -6 } ) );
   std::vector< double > none;
   scaleVector( none, 3 );
   EXPECT_TRUE( none.empty() );
   // Two empty vectors sum to an empty vector, with no error.
   EXPECT_TRUE( sumVector( {}, {} ).empty() );
   EXPECT_EQ( sumVector( { 1, 2 }, { 3, 4 } ), ( std::vector< double >{ 4, 6 } ) );
   EXPECT_EQ( subtractVector( { 1, 2 }, { 3, 5 } ), ( std::vector< double >{ -2, -3 } ) );
}

TEST( NyraUtilitiesNDimDeathTest, DifferentLengthsStopTheProcess )
{
   // Vectors of different lengths end the process with exit code 255.
   EXPECT_EXIT( sumVector( { 1, 2 }, { 1 } ), testing::ExitedWithCode( 255 ), "" );
   EXPECT_EXIT( subtractVector( { 1 }, { 1, 2 } ), testing::ExitedWithCode( 255 ), "" );
   // The error line goes to standard output; shown here through standard error.
   EXPECT_EXIT( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), sumVector( { 1 }, {} ) ), testing::ExitedWithCode( 255 ),
                "ERROR: sumVector\\( a, b \\): 'a' and 'b' have different dimensionality." );
   EXPECT_EXIT( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), subtractVector( {}, { 1 } ) ),
                testing::ExitedWithCode( 255 ), "ERROR: subtractVector\\( a, b \\)" );
}

TEST( NyraUtilitiesNDim, LineAgainstPlane )
{
   // The plane x3 = 1 in four dimensions.
   const std::vector< double > point = { 0, 0, 0, 1 }, normal = { 0, 0, 0, 1 };
   std::vector< double > out;
   // The segment runs from x3 = 0 to x3 = 2 and crosses the plane halfway, at (1,2,3,1).
   EXPECT_EQ( intersectLinePlane( { 1, 2, 3, 0 }, { 1, 2, 3, 2 }, point, normal, out, true ), geoSUCCESS );
   EXPECT_EQ( out, ( std::vector< double >{ 1, 2, 3, 1 } ) );
   // This segment lies between x3 = 2 and x3 = 3 and never reaches the plane. With the last
   // argument true it gives geoOUTSIDE; with false the line is extended and meets the plane at
   // (0,0,0,1).
   EXPECT_EQ( intersectLinePlane( { 0, 0, 0, 2 }, { 0, 0, 0, 3 }, point, normal, out, true ), geoOUTSIDE );
   EXPECT_EQ( intersectLinePlane( { 0, 0, 0, 2 }, { 0, 0, 0, 3 }, point, normal, out, false ), geoSUCCESS );
   EXPECT_EQ( out, ( std::vector< double >{ 0, 0, 0, 1 } ) );
   // The direction (5,0,0,0) is perpendicular to the normal: off the plane this gives geoPARALLEL,
   // and lying in x3 = 1 it gives geoCOPLANAR.
   EXPECT_EQ( intersectLinePlane( { 0, 0, 0, 2 }, { 5, 0, 0, 2 }, point, normal, out, false ), geoPARALLEL );
   EXPECT_EQ( intersectLinePlane( { 0, 0, 0, 1 }, { 5, 0, 0, 1 }, point, normal, out, false ), geoCOPLANAR );
}
