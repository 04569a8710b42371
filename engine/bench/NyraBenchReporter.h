#pragma once
// Console output as usual, and each finished benchmark's time per iteration in
// milliseconds, for the ratios a benchmark program prints at its end.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace NyraBench
{

class MsReporter : public benchmark::ConsoleReporter
{
public:
   enum class Clock { Real, CPU };
   enum class Key { FunctionName, BenchmarkName };

   MsReporter( Clock clock = Clock::Real, Key key = Key::FunctionName ) : clock( clock ), key( key ) {}

   /// Milliseconds per iteration by function name ("BM_X") or full name ("BM_X/1024").
   std::map< std::string, double > ms;

   void ReportRuns( const std::vector< Run >& runs ) override
   {
      for( const auto& run : runs )
         if( run.run_type == Run::RT_Iteration && !run.error_occurred )
         {
            const double t = clock == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            ms[key == Key::FunctionName ? run.run_name.function_name : run.benchmark_name()] =
               t * ( 1e3 / benchmark::GetTimeUnitMultiplier( run.time_unit ) );
         }
      ConsoleReporter::ReportRuns( runs );
   }

private:
   Clock clock;
   Key key;
};

} // namespace NyraBench
