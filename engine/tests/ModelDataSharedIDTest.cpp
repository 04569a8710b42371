// The model cache key: equality, order and hash ignore the copy count.
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "ModelDataSharedID.h"

using namespace Nyra;

TEST( ModelDataSharedID, ConstructionAndCopiesCarryTheCount )
{
   const ModelDataSharedID def;
   EXPECT_EQ( def.getFileName(), "" );
   EXPECT_EQ( def.getScaleFactor(), Vector( 0, 0, 0 ) );
   EXPECT_EQ( def.getInstanceCount(), 0u );

   const ModelDataSharedID id( "m/a.obj", Vector( 1, 2, 3 ) );
   id.incrementInstanceCount();
   id.incrementInstanceCount();
   const ModelDataSharedID copy = id;
   EXPECT_EQ( copy.getInstanceCount(), 2u );
   ModelDataSharedID assigned;
   assigned = id;
   EXPECT_EQ( assigned.getInstanceCount(), 2u );
   copy.decrementInstanceCount();
   copy.decrementInstanceCount();
   copy.decrementInstanceCount();
   EXPECT_EQ( copy.getInstanceCount(), 0u ); // never below zero
   EXPECT_EQ( id.toString(), "Filename: 'm/a.obj' Scale: '(1.000, 2.000, 3.000)'" );
}

TEST( ModelDataSharedID, EqualityOrderAndHash )
{
   const ModelDataSharedID a( "a.obj", Vector( 1, 1, 1 ) );
   ModelDataSharedID counted( "a.obj", Vector( 1, 1, 1 ) );
   counted.incrementInstanceCount();
   EXPECT_EQ( a, counted );
   EXPECT_FALSE( a < counted || counted < a );
   EXPECT_EQ( std::hash< ModelDataSharedID >()( a ), std::hash< ModelDataSharedID >()( counted ) );

   EXPECT_EQ( a, ModelDataSharedID( "a.obj", Vector( 1.0005f, 1, 1 ) ) ); // scales within 0.001
   EXPECT_NE( a, ModelDataSharedID( "a.obj", Vector( 1.002f, 1, 1 ) ) );
   EXPECT_NE( a, ModelDataSharedID( "A.obj", Vector( 1, 1, 1 ) ) );       // names byte for byte

   // Names decide first, then the scales by the vector order (shorter first).
   EXPECT_TRUE( ModelDataSharedID( "a.obj", Vector( 9, 9, 9 ) ) < ModelDataSharedID( "b.obj", Vector( 1, 1, 1 ) ) );
   EXPECT_TRUE( a < ModelDataSharedID( "a.obj", Vector( 2, 2, 2 ) ) );
   EXPECT_FALSE( ModelDataSharedID( "a.obj", Vector( 2, 2, 2 ) ) < a );

   // The hash combination is fixed: 17, then 31 h + each part.
   uint64_t h = 17;
   h = 31 * h + std::hash< std::string >()( "a.obj" );
   for( int i = 0; i < 3; ++i )
      h = 31 * h + std::hash< float >()( 1.0f );
   EXPECT_EQ( std::hash< ModelDataSharedID >()( a ), static_cast< size_t >( h ) );

   // As map keys: the count can change on a stored key.
   std::map< ModelDataSharedID, int > m;
   m[a] = 1;
   m.begin()->first.incrementInstanceCount();
   EXPECT_EQ( m.find( ModelDataSharedID( "a.obj", Vector( 1, 1, 1 ) ) )->first.getInstanceCount(), 1u );
   std::unordered_multimap< ModelDataSharedID, int > mm;
   mm.emplace( a, 1 );
   mm.emplace( counted, 2 );
   EXPECT_EQ( mm.count( a ), 2u );
}
