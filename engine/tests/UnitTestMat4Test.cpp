// The matrix self-check: its whole output against a checked-in text (source
// locations masked, so the checkout's path and line numbers do not matter),
// and the results it must report for a correct Mat4.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "NyraTestUtil.h"
#include "UnitTestMat4.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// What mainMat4() printed and returned.
std::string runSelfCheck( int* result )
{
   testing::internal::CaptureStdout();
   *result = Nyra::mainMat4();
   return testing::internal::GetCapturedStdout();
}

// Every source location, "<dir>/UnitTestMat4.cpp:<line>" with a relative or
// absolute folder, becomes "<loc>", with the dots glued before it (a relative
// folder starts with dots too, so they cannot be told apart).
std::string maskLocations( const std::string& text )
{
   static const std::regex location( R"(\.*/([^\s"/]+/)*UnitTestMat4\.cpp:[0-9]+)" );
   return std::regex_replace( text, location, "<loc>" );
}

} // namespace

// NYRA_WRITE_GOLDEN=1 writes the text anew into the working directory.
TEST( UnitTestMat4, WholeOutputMatchesTheCheckedInText )
{
   int result = -1;
   const std::string out = maskLocations( runSelfCheck( &result ) );
   if( std::getenv( "NYRA_WRITE_GOLDEN" ) )
      std::ofstream( "UnitTestMat4_golden.txt", std::ios::binary ) << out;
   std::string goldenPath = NyraTest::dataDir();
   goldenPath += "UnitTestMat4_golden.txt"; // operator+ on the temporary draws a false -Warray-bounds from g++ 12
   std::ifstream in( goldenPath, std::ios::binary );
   ASSERT_TRUE( in.good() );
   std::ostringstream golden;
   golden << in.rdbuf();
   EXPECT_EQ( out, golden.str() );
   EXPECT_EQ( result, 0 );
}

TEST( UnitTestMat4, ACorrectMatrixPassesEveryCheck )
{
   int result = -1;
   const std::string out = runSelfCheck( &result );
   EXPECT_EQ( result, 0 );
   EXPECT_THAT( out, Not( HasSubstr( "FAILED" ) ) );
   for( const char* line : {
           "PASSED: Vector String constructor ",
           "PASSED Matrix Rotation and Multiplication!!!! r == truth == rc ",
           "PASSED: Vector transformed by Mat4 matches rotated V TRUTH!",
           "PASSED: All rotations and multiplications accumulate to the same result!",
           "PASSED!!! Mat4 math for trans, rot, scale matches glm...",
           "PASSED: Transpose worked properly and matched glm...",
           "PASSED: static Mat4T<T> fromString(",
           "Does Truth matrix equal r matrix: 1\n",
           // the copy before and after 0.01 is added to its last element
           "c == b is 1, c != b is 0...\n",
           "c == b is 0, c != b is 1...\n",
           // the last element differs by slightly more than 0.01
           "Each element of c is within 0.1 of b! ==== 1\n",
           "Each element of c is within 0.01 of b! ==== 0\n",
           "Each element of c is within 0.02 of b! ==== 1\n",
           "Each element of c is within 0.001 of b! ==== 0\n",
           "Each element is valid in c 1\nC has invalid NaN now:\n",
           "Each element is valid in c 0\n",
           "Final Result for Mat4 is 0\n",
        } )
      EXPECT_THAT( out, HasSubstr( line ) );
   EXPECT_EQ( out.rfind( "Beginning Tests:\n", 0 ), 0u );
}
