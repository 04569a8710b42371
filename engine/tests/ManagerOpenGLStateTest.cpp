#include <gtest/gtest.h>
#include "ManagerOpenGLState.h"

using Nyra::ManagerOpenGLState;

TEST( ManagerOpenGLState, DefaultsBeforeAnyContext )
{
   EXPECT_EQ( ManagerOpenGLState::majorGLVersion, -1 );
   EXPECT_EQ( ManagerOpenGLState::minorGLVersion, -1 );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileVersion32orGreater() );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::vertFOV, 65.0f );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::GL_NEAR_PLANE, 0.1f );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::GL_CLIPPING_PLANE, 1000.0f );
}

TEST( ManagerOpenGLState, VersionTestFollowsTheRecordedNumbers )
{
   // (major above 2 and minor above 1) or major above 3
   struct Case { GLint major, minor; bool expected; };
   const Case cases[] = {
      { 2, 1, false }, { 3, 0, false }, { 3, 1, false }, { 3, 2, true },
      { 3, 3, true },  { 4, 0, true },  { 4, 5, true },  { 2, 9, false },
   };
   for( const auto& c : cases )
   {
      ManagerOpenGLState::majorGLVersion = c.major;
      ManagerOpenGLState::minorGLVersion = c.minor;
      EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion32orGreater(), c.expected )
         << c.major << "." << c.minor;
   }
}
