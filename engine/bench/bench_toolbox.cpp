// Numerics of the toolbox beside the libraries a user would otherwise pick, in one run:
// - FFT at 2^10, 2^16 and 2^20 points and 2-D at 1024 x 1024 against FFTW (plans made
//   with FFTW_MEASURE and FFTW_ESTIMATE, planning not timed);
// - convex hull (double form) and Delaunay triangulation of 10^5 and 10^6 random points
//   against CGAL's convex_hull_2 and Delaunay_triangulation_2 (both triangle counts printed);
// - GPS week and seconds of 10^6 instants, both ways, against the date library's gps_clock.
// FFTW and CGAL are references only: their cases are built when CMake finds them.
// After the usual output a summary prints every pair's times and the ratios.
#include <benchmark/benchmark.h>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <streambuf>
#include <vector>

#include <date/tz.h>
#include <fmt/core.h>

#include "NyraUtilities.h"
#include "NyraBenchReporter.h"

#ifdef NYRA_HAVE_FFTW
#include <fftw3.h>
#endif
#ifdef NYRA_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_2.h>
#endif

using namespace Nyra;

namespace
{
// Seed 5 is fixed, so every FFT case on either side transforms the same signal on every run; real
// and imaginary parts are each uniform in [-1, 1).
std::vector< Complex > randomSignal( size_t n )
{
   std::mt19937 rng( 5 );
   std::uniform_real_distribution< double > u( -1, 1 );
   std::vector< Complex > s( n );
   for( Complex& c : s )
      c = Complex( u( rng ), u( rng ) );
   return s;
}

// Seed 7 is fixed, and randomPoints and cgalPoints both build on this function, so every hull and
// Delaunay case works on the same point set, with x and y uniform in [0, 1000) and z always 0.
std::vector< VectorD > randomPointsD( size_t n )
{
   std::mt19937 rng( 7 );
   std::uniform_real_distribution< double > u( 0, 1000 );
   std::vector< VectorD > pts( n );
   for( VectorD& p : pts )
      p = VectorD( u( rng ), u( rng ), 0 );
   return pts;
}

// Gives the same points as randomPointsD, narrowed to float for the Delaunay routine's Vector
// type.
std::vector< Vector > randomPoints( size_t n )
{
   std::vector< Vector > pts;
   for( const VectorD& p : randomPointsD( n ) )
      pts.emplace_back( float( p.x ), float( p.y ), 0.0f );
   return pts;
}

// Swallows the triangulation's progress lines while it runs.
class NullBuffer : public std::streambuf
{
protected:
   // Returning c rather than EOF reports success, so std::cout is never put into a failed state
   // while its output is thrown away.
   int overflow( int c ) override { return c; }
   // Claims all n bytes were written and stores nothing.
   std::streamsize xsputn( const char*, std::streamsize n ) override { return n; }
};

// Keys are "nyra/<n>" or "cgal/<n>"; each holds the triangle count of its case's last iteration,
// for main's summary.
std::map< std::string, double > triangleCounts;

// ---------------------------------------------------------------------------------------
// FFT

void FFT_Nyra( benchmark::State& state )
{
   const auto input = randomSignal( size_t( state.range( 0 ) ) );
   // The copy at the top of each iteration is inside the timed loop, so every transform starts
   // from the same signal rather than the previous output; the FFTW side also pays a copy, through
   // memcpy.
   std::vector< Complex > work = input;
   for( auto _ : state )
   {
      work = input;
      NyraUtilities::fft( work );
      benchmark::DoNotOptimize( work.data() );
   }
}

void FFT2D_Nyra( benchmark::State& state )
{
   const size_t n = size_t( state.range( 0 ) );
   // n rows, each a copy of the same n-point signal; at 1024 that is 1,048,576 complex values.
   const std::vector< std::vector< Complex > > input( n, randomSignal( n ) );
   auto work = input;
   for( auto _ : state )
   {
      work = input;
      NyraUtilities::fft( work );
      benchmark::DoNotOptimize( work.data() );
   }
}

#ifdef NYRA_HAVE_FFTW
// One body serves all four FFTW cases: twoD picks a 1-D transform of n points or a 2-D transform
// of n x n, and flags picks the planner mode.
void fftwCase( benchmark::State& state, bool twoD, unsigned flags )
{
   const size_t n = size_t( state.range( 0 ) );
   const size_t total = twoD ? n * n : n;
   // fftw_malloc gives the alignment FFTW's SIMD paths expect.
   auto* in = static_cast< fftw_complex* >( fftw_malloc( sizeof( fftw_complex ) * total ) );
   auto* work = static_cast< fftw_complex* >( fftw_malloc( sizeof( fftw_complex ) * total ) );
   // The plan is built in place on work before any data is written there, because FFTW_MEASURE
   // overwrites its arrays while planning; planning happens outside the timed loop.
   fftw_plan plan = twoD ? fftw_plan_dft_2d( int( n ), int( n ), work, work, FFTW_FORWARD, flags )
                         : fftw_plan_dft_1d( int( n ), work, work, FFTW_FORWARD, flags );
   std::vector< Complex > src = randomSignal( twoD ? n : n );
   // In 2-D, i % n repeats the n-point signal in every row, matching the input of FFT2D_Nyra.
   for( size_t i = 0; i < total; ++i )
   {
      in[i][0] = src[i % n].real;
      in[i][1] = src[i % n].img;
   }
   for( auto _ : state )
   {
      // Restores the input before each execution, because the in-place transform leaves its output
      // in work.
      std::memcpy( work, in, sizeof( fftw_complex ) * total );
      fftw_execute( plan );
      benchmark::DoNotOptimize( work );
   }
   fftw_destroy_plan( plan );
   fftw_free( work );
   fftw_free( in );
}
void FFT_FFTW_Measure( benchmark::State& s ) { fftwCase( s, false, FFTW_MEASURE ); }
void FFT_FFTW_Estimate( benchmark::State& s ) { fftwCase( s, false, FFTW_ESTIMATE ); }
void FFT2D_FFTW_Measure( benchmark::State& s ) { fftwCase( s, true, FFTW_MEASURE ); }
void FFT2D_FFTW_Estimate( benchmark::State& s ) { fftwCase( s, true, FFTW_ESTIMATE ); }
#endif

// ---------------------------------------------------------------------------------------
// Convex hull and Delaunay triangulation

void Hull_Nyra( benchmark::State& state )
{
   const auto pts = randomPointsD( size_t( state.range( 0 ) ) );
   std::vector< int > idx;
   for( auto _ : state )
   {
      // Emptied before every call, so the index vector never carries over indices from an earlier
      // iteration.
      idx.clear();
      auto hull = NyraUtilities::convexHull( pts, idx );
      benchmark::DoNotOptimize( hull.data() );
   }
}

void Delaunay_Nyra( benchmark::State& state )
{
   const auto pts = randomPoints( size_t( state.range( 0 ) ) );
   NullBuffer null;
   size_t triangles = 0;
   for( auto _ : state )
   {
      // Copying the points and redirecting std::cout both happen with the timer paused, so only
      // the triangulation itself is measured.
      state.PauseTiming();
      std::vector< Vector > verts = pts;
      std::vector< unsigned int > topology;
      std::streambuf* old = std::cout.rdbuf( &null );
      state.ResumeTiming();
      nyraGenerateDelaunayTriangulationForVertices( verts, topology );
      state.PauseTiming();
      std::cout.rdbuf( old );
      // Three indices per triangle: for example, 600 indices give 200 triangles.
      triangles = topology.size() / 3;
      state.ResumeTiming();
   }
   triangleCounts["nyra/" + std::to_string( state.range( 0 ) )] = double( triangles );
}

#ifdef NYRA_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

std::vector< K::Point_2 > cgalPoints( size_t n, bool fromFloat )
{
   std::vector< K::Point_2 > out;
   for( const VectorD& p : randomPointsD( n ) )
      out.emplace_back( fromFloat ? double( float( p.x ) ) : p.x, fromFloat ? double( float( p.y ) ) : p.y );
   return out;
}

void Hull_CGAL( benchmark::State& state )
{
   const auto pts = cgalPoints( size_t( state.range( 0 ) ), false );
   std::vector< K::Point_2 > hull;
   for( auto _ : state )
   {
      hull.clear();
      CGAL::convex_hull_2( pts.begin(), pts.end(), std::back_inserter( hull ) );
      benchmark::DoNotOptimize( hull.data() );
   }
}

void Delaunay_CGAL( benchmark::State& state )
{
   const auto pts = cgalPoints( size_t( state.range( 0 ) ), true );
   size_t triangles = 0;
   for( auto _ : state )
   {
      CGAL::Delaunay_triangulation_2< K > dt;
      dt.insert( pts.begin(), pts.end() );
      triangles = dt.number_of_faces();
      // With the timer paused, dt is moved into a local that is destroyed straight away, so
      // freeing the triangulation is not counted.
      state.PauseTiming();
      { auto gone = std::move( dt ); } // tear-down not timed
      state.ResumeTiming();
   }
   triangleCounts["cgal/" + std::to_string( state.range( 0 ) )] = double( triangles );
}
#endif

// ---------------------------------------------------------------------------------------
// GPS week and seconds

constexpr size_t kInstants = 1000000;

std::vector< std::chrono::system_clock::time_point > instants()
{
   std::mt19937_64 rng( 3 );
   const auto from = date::sys_days( date::year( 2017 ) / 1 / 1 );
   // The product is evaluated in int64: 15 * 365 * 86400 * 10^9 = 4.7304e17 ns, about 15 years
   // after 2017-01-01, well inside the int64 range.
   std::uniform_int_distribution< std::int64_t > pick( 0, std::int64_t( 15 ) * 365 * 86400 * 1000000000 );
   std::vector< std::chrono::system_clock::time_point > out( kInstants );
   for( auto& t : out )
      t = from + std::chrono::nanoseconds( pick( rng ) );
   return out;
}

std::vector< std::pair< int, double > > weekSeconds()
{
   std::vector< std::pair< int, double > > out;
   for( const auto& t : instants() )
      out.push_back( *NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( t ) );
   return out;
}

void GPSToWeek_Nyra( benchmark::State& state )
{
   const auto in = instants();
   for( auto _ : state )
   {
      double sum = 0;
      for( const auto& t : in )
      {
         const auto ws = NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( t );
         // Summing week and seconds keeps every conversion's result in use, so none of them can be
         // optimised away.
         sum += ws->first + ws->second;
      }
      benchmark::DoNotOptimize( sum );
   }
}

void GPSToWeek_Date( benchmark::State& state )
{
   using namespace std::chrono;
   using Weeks = duration< int, std::ratio< 604800 > >;
   const auto in = instants();
   for( auto _ : state )
   {
      double sum = 0;
      for( const auto& t : in )
      {
         // Converting through gps_clock applies the offset between system time and GPS time; the
         // result is then split into whole 604800-second weeks and the remaining seconds.
         const auto g = date::clock_cast< date::gps_clock >( date::sys_time< nanoseconds >( t.time_since_epoch() ) );
         const auto w = floor< Weeks >( g.time_since_epoch() );
         // For example, 2000 weeks plus 3600 s gives w.count() = 2000 and a remainder of 3600.0.
         sum += w.count() + duration< double >( g.time_since_epoch() - w ).count();
      }
      benchmark::DoNotOptimize( sum );
   }
}

void GPSFromWeek_Nyra( benchmark::State& state )
{
   const auto in = weekSeconds();
   for( auto _ : state )
   {
      std::int64_t sum = 0;
      for( const auto& [w, s] : in )
         sum += NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( w, s ).time_since_epoch().count();
      benchmark::DoNotOptimize( sum );
   }
}

void GPSFromWeek_Date( benchmark::State& state )
{
   using namespace std::chrono;
   const auto in = weekSeconds();
   for( auto _ : state )
   {
      std::int64_t sum = 0;
      for( const auto& [w, s] : in )
      {
         // Seconds are truncated to whole microseconds: s = 3600.0000015 becomes 3600000001 us,
         // added to the week count converted to microseconds.
         const date::gps_time< microseconds > g(
            duration_cast< microseconds >( weeks( w ) ) + microseconds( std::int64_t( s * 1e6 ) ) );
         sum += date::clock_cast< std::chrono::system_clock >( g ).time_since_epoch().count();
      }
      benchmark::DoNotOptimize( sum );
   }
}

} // namespace

// The Arg values give run names such as "FFT_Nyra/65536", which are the keys main's summary looks
// up.
BENCHMARK( FFT_Nyra )->Arg( 1 << 10 )->Arg( 1 << 16 )->Arg( 1 << 20 )->Unit( benchmark::kMicrosecond );
BENCHMARK( FFT2D_Nyra )->Arg( 1024 )->Unit( benchmark::kMillisecond );
#ifdef NYRA_HAVE_FFTW
BENCHMARK( FFT_FFTW_Measure )->Arg( 1 << 10 )->Arg( 1 << 16 )->Arg( 1 << 20 )->Unit( benchmark::kMicrosecond );
BENCHMARK( FFT_FFTW_Estimate )->Arg( 1 << 10 )->Arg( 1 << 16 )->Arg( 1 << 20 )->Unit( benchmark::kMicrosecond );
BENCHMARK( FFT2D_FFTW_Measure )->Arg( 1024 )->Unit( benchmark::kMillisecond );
BENCHMARK( FFT2D_FFTW_Estimate )->Arg( 1024 )->Unit( benchmark::kMillisecond );
#endif
BENCHMARK( Hull_Nyra )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond );
// Iterations(3) adds "/iterations:3" to the run names, so the summary's Delaunay keys carry that
// suffix.
BENCHMARK( Delaunay_Nyra )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond )->Iterations( 3 );
#ifdef NYRA_HAVE_CGAL
BENCHMARK( Hull_CGAL )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond );
BENCHMARK( Delaunay_CGAL )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond )->Iterations( 3 );
#endif
// These cases take no Arg, so their names stay bare, as in the summary's keys.
BENCHMARK( GPSToWeek_Nyra )->Unit( benchmark::kMillisecond );
BENCHMARK( GPSToWeek_Date )->Unit( benchmark::kMillisecond );
BENCHMARK( GPSFromWeek_Nyra )->Unit( benchmark::kMillisecond );
BENCHMARK( GPSFromWeek_Date )->Unit( benchmark::kMillisecond );

int main( int argc, char** argv )
{
   benchmark::Initialize( &argc, argv );
   // Any flag the library does not recognise ends the run with status 1.
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
#ifndef NYRA_HAVE_FFTW
   fmt::print( "FFTW was not found: the FFT reference is left out.\n" );
#endif
#ifndef NYRA_HAVE_CGAL
   fmt::print( "CGAL was not found: the hull and Delaunay references are left out.\n" );
#endif
   // CPU time: every case runs on one thread, and it is the steadier figure on a busy machine.
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::CPU, NyraBench::MsReporter::Key::BenchmarkName );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   // Returns 0 for any name missing from reporter.ms, for example a case left out of the build or
   // filtered out.
   auto t = [&]( const std::string& n ) { return reporter.ms.count( n ) ? reporter.ms[n] : 0.0; };
   auto row = [&]( const std::string& what, const std::string& ours, const std::string& ref, const char* target ) {
      const double a = t( ours ), b = t( ref );
      // A row is printed only when both times exist; for example, 12 ms against 4 ms prints a
      // ratio of 3.00.
      if( a > 0 && b > 0 )
         fmt::print( "  {:<34s} {:10.3f} ms {:10.3f} ms {:8.2f}  {:s}\n", what, a, b, a / b, target );
   };
   fmt::print( "\n  {:<34s} {:>13s} {:>13s} {:>8s}  (CPU time)\n", "case", "nyra", "reference", "nyra/ref" );
   for( const char* n : { "1024", "65536", "1048576" } )
   {
      // Only the two larger 1-D sizes carry a target; target stays alive until its c_str() has
      // been used by row.
      const std::string target = std::string( n ) == "1024" ? "" : "(target <= 5)";
      row( std::string( "FFT " ) + n + " / FFTW measure", std::string( "FFT_Nyra/" ) + n,
           std::string( "FFT_FFTW_Measure/" ) + n, target.c_str() );
      row( std::string( "FFT " ) + n + " / FFTW estimate", std::string( "FFT_Nyra/" ) + n,
           std::string( "FFT_FFTW_Estimate/" ) + n, "" );
   }
   row( "FFT 1024x1024 / FFTW measure", "FFT2D_Nyra/1024", "FFT2D_FFTW_Measure/1024", "" );
   row( "FFT 1024x1024 / FFTW estimate", "FFT2D_Nyra/1024", "FFT2D_FFTW_Estimate/1024", "" );
   for( const char* n : { "100000", "1000000" } )
   {
      row( std::string( "hull " ) + n + " / CGAL", std::string( "Hull_Nyra/" ) + n, std::string( "Hull_CGAL/" ) + n,
           "(target <= 2)" );
      row( std::string( "Delaunay " ) + n + " / CGAL", std::string( "Delaunay_Nyra/" ) + n + "/iterations:3",
           std::string( "Delaunay_CGAL/" ) + n + "/iterations:3", "(target <= 2)" );
      // The triangle line needs a CGAL count; if no Nyra count was stored, operator[] inserts and
      // prints 0.
      if( triangleCounts.count( std::string( "cgal/" ) + n ) )
         fmt::print( "  {:<34s} nyra {:.0f}, CGAL {:.0f}\n", std::string( "  triangles of " ) + n,
                     triangleCounts[std::string( "nyra/" ) + n], triangleCounts[std::string( "cgal/" ) + n] );
   }
   // The GPS targets ask for the toolbox to take at most half the date library's time.
   row( "GPS week of 10^6 instants / date", "GPSToWeek_Nyra", "GPSToWeek_Date", "(target <= 0.5)" );
   row( "10^6 instants of GPS week / date", "GPSFromWeek_Nyra", "GPSFromWeek_Date", "(target <= 0.5)" );
   return 0;
}
