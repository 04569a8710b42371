// Matrix operations of the engine side by side with glm on the same data.
//
// Each comparison is a pair of benchmarks registered with NYRA_BENCH_PAIR: the engine's
// operation and glm's, both run over the same batch of inputs. After the usual benchmark
// output a summary prints every pair's time per operation and the ratio engine / glm.
// To add a comparison, write the two functions and one NYRA_BENCH_PAIR line.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "Mat4.h"
#include "NyraUtil_matrix.h"

namespace
{

// ---- Pair registry and summary --------------------------------------------------------

struct BenchPair
{
   std::string name;
   void ( *nyra )( benchmark::State& );
   void ( *glm )( benchmark::State& );
};

std::vector< BenchPair >& benchPairs()
{
   static std::vector< BenchPair > pairs;
   return pairs;
}

#define NYRA_BENCH_PAIR( name, nyraFn, glmFn ) \
   const bool nyraBenchPair_##name = ( benchPairs().push_back( { #name, nyraFn, glmFn } ), true )

// Operations per benchmark iteration: every benchmark walks the whole batch once.
constexpr size_t kBatch = 256;

// Console output as usual; also keeps each benchmark's time per operation in nanoseconds.
class PairReporter : public benchmark::ConsoleReporter
{
public:
   std::map< std::string, double > nsPerOp;

   void ReportRuns( const std::vector< Run >& runs ) override
   {
      for( const auto& run : runs )
         if( run.run_type == Run::RT_Iteration && !run.error_occurred )
            nsPerOp[run.run_name.function_name] =
               run.GetAdjustedCPUTime() * ( 1e9 / benchmark::GetTimeUnitMultiplier( run.time_unit ) ) / kBatch;
      ConsoleReporter::ReportRuns( runs );
   }
};

// ---- Shared input data --------------------------------------------------------------

struct Data
{
   std::vector< Nyra::Mat4 > a, b;
   std::vector< Nyra::Vector > v;
   std::vector< glm::mat4 > ga, gb;
   std::vector< glm::vec3 > gv;
   std::vector< glm::mat3 > ga3;

   Data()
   {
      std::mt19937 rng( 12345 );
      std::uniform_real_distribution< float > value( -2.0f, 2.0f );
      for( size_t i = 0; i < kBatch; ++i )
      {
         Nyra::Mat4 m, n;
         for( size_t k = 0; k < 16; ++k )
         {
            m[k] = value( rng );
            n[k] = value( rng );
         }
         m[0] += 5; // keeps the matrices well conditioned for the inverse
         m[5] += 5;
         m[10] += 5;
         m[15] += 5;
         a.push_back( m );
         b.push_back( n );
         v.emplace_back( value( rng ), value( rng ), value( rng ) );
         ga.push_back( glm::make_mat4( m.data() ) );
         gb.push_back( glm::make_mat4( n.data() ) );
         gv.emplace_back( v.back().x, v.back().y, v.back().z );
         ga3.emplace_back( ga.back() );
      }
   }
};

const Data& data()
{
   static const Data d;
   return d;
}

template< typename Out, typename Op >
void runBatch( benchmark::State& state, Op op )
{
   std::vector< Out > out( kBatch );
   for( auto _ : state )
   {
      for( size_t i = 0; i < kBatch; ++i )
         out[i] = op( i );
      benchmark::DoNotOptimize( out.data() );
      benchmark::ClobberMemory();
   }
   state.SetItemsProcessed( int64_t( state.iterations() ) * int64_t( kBatch ) );
}

// ---- 4x4 product ----------------------------------------------------------------------

void nyraMultiply( benchmark::State& s )
{
   const auto& d = data();
   runBatch< Nyra::Mat4 >( s, [&]( size_t i ) { return d.a[i] * d.b[i]; } );
}
void glmMultiply( benchmark::State& s )
{
   const auto& d = data();
   runBatch< glm::mat4 >( s, [&]( size_t i ) { return d.ga[i] * d.gb[i]; } );
}
NYRA_BENCH_PAIR( Multiply4x4, nyraMultiply, glmMultiply );

// ---- Matrix times point (homogeneous, w = 1) ------------------------------------------

void nyraTimesPoint( benchmark::State& s )
{
   const auto& d = data();
   runBatch< std::pair< Nyra::Vector, float > >(
      s, [&]( size_t i ) { return d.a[i] * std::pair< const Nyra::Vector&, float >( d.v[i], 1.0f ); } );
}
void glmTimesPoint( benchmark::State& s )
{
   const auto& d = data();
   runBatch< glm::vec4 >( s, [&]( size_t i ) { return d.ga[i] * glm::vec4( d.gv[i], 1.0f ); } );
}
NYRA_BENCH_PAIR( MatTimesPoint, nyraTimesPoint, glmTimesPoint );

// ---- Matrix times direction (3x3 block) -----------------------------------------------

void nyraTimesDirection( benchmark::State& s )
{
   const auto& d = data();
   runBatch< Nyra::Vector >( s, [&]( size_t i ) { return d.a[i] * d.v[i]; } );
}
void glmTimesDirection( benchmark::State& s )
{
   const auto& d = data();
   runBatch< glm::vec3 >( s, [&]( size_t i ) { return d.ga3[i] * d.gv[i]; } );
}
NYRA_BENCH_PAIR( MatTimesDirection, nyraTimesDirection, glmTimesDirection );

// ---- General inverse --------------------------------------------------------------------

void nyraInverse( benchmark::State& s )
{
   const auto& d = data();
   runBatch< Nyra::Mat4 >( s, [&]( size_t i ) {
      Nyra::Mat4 r;
      Nyra::nyraGluInvertMatrix( d.a[i].data(), r.data() );
      return r;
   } );
}
void glmInverse( benchmark::State& s )
{
   const auto& d = data();
   runBatch< glm::mat4 >( s, [&]( size_t i ) { return glm::inverse( d.ga[i] ); } );
}
NYRA_BENCH_PAIR( Inverse, nyraInverse, glmInverse );

// ---- Transpose ------------------------------------------------------------------------

void nyraTranspose( benchmark::State& s )
{
   const auto& d = data();
   runBatch< Nyra::Mat4 >( s, [&]( size_t i ) { return d.a[i].transpose4x4(); } );
}
void glmTranspose( benchmark::State& s )
{
   const auto& d = data();
   runBatch< glm::mat4 >( s, [&]( size_t i ) { return glm::transpose( d.ga[i] ); } );
}
NYRA_BENCH_PAIR( Transpose, nyraTranspose, glmTranspose );

} // namespace

int main( int argc, char** argv )
{
   for( const auto& p : benchPairs() )
   {
      benchmark::RegisterBenchmark( ( p.name + "/nyra" ).c_str(), p.nyra )->MinTime( 0.2 );
      benchmark::RegisterBenchmark( ( p.name + "/glm" ).c_str(), p.glm )->MinTime( 0.2 );
   }
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   PairReporter reporter;
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   std::printf( "\n%-22s %12s %12s %10s\n", "operation", "nyra ns/op", "glm ns/op", "nyra/glm" );
   for( const auto& p : benchPairs() )
   {
      const auto n = reporter.nsPerOp.find( p.name + "/nyra" );
      const auto g = reporter.nsPerOp.find( p.name + "/glm" );
      if( n == reporter.nsPerOp.end() || g == reporter.nsPerOp.end() )
         continue; // filtered out
      std::printf( "%-22s %12.2f %12.2f %9.2fx\n", p.name.c_str(), n->second, g->second, n->second / g->second );
   }
   return 0;
}
