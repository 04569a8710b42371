/*
 * Tests NyraBimap, a two-way map in which each left key maps to one right value and each right key
 * maps back to its left key, with no duplicates allowed on either side. Most tests start from the
 * three-pair map that filled returns. They then run assignment, copy, clear, update or remove, and
 * check the result with expectConsistent, which compares the getLeft and getRight maps pair by
 * pair. Refused inserts and updates must return false and leave every pair as it was, which the
 * case table in UpdatesAndRemovals checks after each call.
 */
#include "NyraBimap.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

using Bimap = NyraBimap< int, std::string >;

// Both directions hold exactly the same pairs.
template< typename L, typename R >
void expectConsistent( NyraBimap< L, R >& m )
{
   // auto without a reference deduces a value type, so both sides are copied here.
   const auto left = m.getLeft();
   const auto right = m.getRight();
   // ASSERT ends the helper at the first size mismatch, so the pair loop below only runs over
   // sides of equal size.
   ASSERT_EQ( left.size(), right.size() );
   EXPECT_EQ( left.size(), m.size() );
   for( const auto& [l, r] : left )
   {
      // Both sides are the same size and keys are unique on each side, so if every left pair is
      // found mirrored in the right map, the two maps are exact inverses.
      const auto it = right.find( r );
      ASSERT_NE( right.end(), it );
      EXPECT_EQ( l, it->second );
   }
}

// Returns the map {1:one, 2:two, 3:three} by value. Each call builds a fresh map, so no case sees
// another case's edits.
Bimap filled()
{
   Bimap m;
   m.insert( 1, "one" );
   m.insert( 2, "two" );
   m.insert( 3, "three" );
   return m;
}

} // namespace

TEST( NyraBimap, AssignmentAndClear )
{
   Bimap m = filled();
   // Assigning the map to itself through a reference exercises self-assignment, which must keep
   // all three pairs intact and consistent.
   Bimap& self = m;
   m = self;
   EXPECT_EQ( 3u, m.size() );
   expectConsistent( m );

   Bimap copy;
   copy.insert( 9, "nine" );
   // Assigning over a non-empty map must drop its old pair 9:nine rather than merge with it, as
   // the findUsingLeftKey check below confirms.
   copy = m;
   EXPECT_EQ( m.getLeft(), copy.getLeft() );
   EXPECT_EQ( copy.endIteratorLeft(), copy.findUsingLeftKey( 9 ) );
   copy.removeUsingLeftKey( 1 ); // a copy, not shared
   EXPECT_EQ( 3u, m.size() );

   Bimap empty;
   // Assigning an empty map must clear the reverse direction as well, which is why getRight is
   // checked.
   m = empty;
   EXPECT_EQ( 0u, m.size() );
   EXPECT_TRUE( m.getRight().empty() );

   Bimap again = filled();
   again.clear();
   EXPECT_TRUE( again.getLeft().empty() );
   EXPECT_TRUE( again.getRight().empty() );

   // This copy-constructs from a temporary and then copies again into a temporary. Comparing the
   // right sides shows that the copy constructor carries the reverse direction too.
   const Bimap copied( filled() );
   EXPECT_EQ( filled().getRight(), Bimap( copied ).getRight() );
}

TEST( NyraBimap, InsertKeepsBothSidesUnique )
{
   Bimap m = filled();
   // insert refuses a pair when either of its keys is already in use, and keeps the existing pair
   // 1:one.
   EXPECT_FALSE( m.insert( 1, "uno" ) );  // left taken
   EXPECT_FALSE( m.insert( 4, "one" ) );  // right taken
   EXPECT_TRUE( m.insert( 4, "four" ) );
   // findUsingLeftKey gives an iterator whose second is the right value. findUsingRightKey gives
   // one whose second is the left key.
   EXPECT_EQ( "one", m.findUsingLeftKey( 1 )->second );
   EXPECT_EQ( 4, m.findUsingRightKey( "four" )->second );
   // The refused "uno" never reached the right side, so looking it up gives endIteratorRight.
   EXPECT_EQ( m.endIteratorRight(), m.findUsingRightKey( "uno" ) );
   expectConsistent( m );
}

TEST( NyraBimap, UpdatesAndRemovals )
{
   // Each case names a call on a fresh filled() map, the return it expects and the left map it
   // expects afterwards. Updating key 1 to the value "one" it already holds succeeds, while
   // updating it to "two", which key 2 holds, fails and changes nothing.
   struct Case { const char* what; bool ( *op )( Bimap& ); bool result; std::map< int, std::string > left; };
   const Case cases[] = {
      { "update left", []( Bimap& m ) { return m.updateAtLeftKey( 1, "uno" ); }, true,
        { { 1, "uno" }, { 2, "two" }, { 3, "three" } } },
      { "update left to own value", []( Bimap& m ) { return m.updateAtLeftKey( 1, "one" ); }, true,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "update left to a taken right", []( Bimap& m ) { return m.updateAtLeftKey( 1, "two" ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "update absent left", []( Bimap& m ) { return m.updateAtLeftKey( 7, "seven" ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "update right", []( Bimap& m ) { return m.updateAtRightKey( "two", 20 ); }, true,
        { { 1, "one" }, { 20, "two" }, { 3, "three" } } },
      { "update right to a taken left", []( Bimap& m ) { return m.updateAtRightKey( "two", 3 ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "update absent right", []( Bimap& m ) { return m.updateAtRightKey( "x", 8 ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "remove left", []( Bimap& m ) { return m.removeUsingLeftKey( 2 ); }, true,
        { { 1, "one" }, { 3, "three" } } },
      { "remove absent left", []( Bimap& m ) { return m.removeUsingLeftKey( 5 ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
      { "remove right", []( Bimap& m ) { return m.removeUsingRightKey( "three" ); }, true,
        { { 1, "one" }, { 2, "two" } } },
      { "remove absent right", []( Bimap& m ) { return m.removeUsingRightKey( "zero" ); }, false,
        { { 1, "one" }, { 2, "two" }, { 3, "three" } } },
   };
   for( const auto& c : cases )
   {
      // Failures inside this loop body are reported with the case's name attached.
      SCOPED_TRACE( c.what );
      Bimap m = filled();
      EXPECT_EQ( c.result, c.op( m ) );
      EXPECT_EQ( c.left, m.getLeft() );
      expectConsistent( m );
   }
}

TEST( NyraBimap, SameTypeOnBothSides )
{
   // The model data's index alias table: pairs of indices on both sides.
   using Index = std::pair< size_t, size_t >;
   // Both sides use the same Index type, so this checks that left and right lookups stay distinct
   // even when the key types match.
   NyraBimap< Index, Index > alias;
   EXPECT_TRUE( alias.insert( { 0, 1 }, { 1, 0 } ) );
   EXPECT_TRUE( alias.insert( { 1, 0 }, { 0, 1 } ) ); // the same pair reversed is another entry
   // Right key {1,0} was paired with left key {0,1}. The update moves it to left key {5,5}, so
   // {0,1} disappears from the left side while the pair {1,0}:{0,1} stays.
   EXPECT_TRUE( alias.updateAtRightKey( { 1, 0 }, { 5, 5 } ) );
   EXPECT_EQ( alias.endIteratorLeft(), alias.findUsingLeftKey( { 0, 1 } ) );
   EXPECT_EQ( ( Index{ 1, 0 } ), alias.findUsingLeftKey( { 5, 5 } )->second );
   expectConsistent( alias );

   // A heap copy that is then deleted runs both the copy constructor and the destructor on a
   // two-pair map.
   NyraBimap< Index, Index >* owned = new NyraBimap< Index, Index >( alias );
   EXPECT_EQ( 2u, owned->size() );
   delete owned;
}
