#pragma once
// Fixture of the way-point tests: a windowless test module (its camera and
// view) and plain objects the test places by hand, deleted after the test.
#include <gtest/gtest.h>

#include <vector>

#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "Vector.h"
#include "WO.h"

namespace NyraTest
{

class WayPointModuleFixture : public ::testing::Test
{
protected:
   void SetUp() override
   {
      module = quietly( [] { return TestModule::New( { "{createwindow=0}" } ); } );
      ASSERT_NE( module->getCamera(), nullptr );
   }
   void TearDown() override
   {
      for( Nyra::WO* wo : owned )
         delete wo;
      quietly( [&] { delete module; } );
   }
   /// A plain object at `at`, deleted after the test.
   Nyra::WO* object( const Nyra::Vector& at )
   {
      Nyra::WO* wo = Nyra::WO::New();
      wo->setPosition( at );
      owned.push_back( wo );
      return wo;
   }

   TestModule* module = nullptr;
   std::vector< Nyra::WO* > owned;
};

} // namespace NyraTest
