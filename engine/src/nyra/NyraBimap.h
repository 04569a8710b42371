#pragma once
// Two-way map: every pair (l, r) is held once keyed by its left value and once
// keyed by its right value, so either side can be looked up. Left values are
// unique and right values are unique; the two maps always hold the same pairs.
#include <cstddef>
#include <map>

namespace Nyra
{

template< typename L, typename R >
class NyraBimap
{
public:
   NyraBimap() = default;
   NyraBimap( const NyraBimap& ) = default;
   virtual ~NyraBimap()
   {
      left.clear();
      right.clear();
   }

   NyraBimap& operator=( const NyraBimap& m )
   {
      if( this == &m )
         return *this;
      clear();
      left = m.left;
      right = m.right;
      return *this;
   }

   void clear()
   {
      left.clear();
      right.clear();
   }

   /// Number of pairs.
   size_t size() { return left.size(); }

   /// Adds (l, r); false, changing nothing, when l or r is already present.
   bool insert( const L& l, const R& r )
   {
      if( left.count( l ) != 0 || right.count( r ) != 0 )
         return false;
      left.emplace( l, r );
      right.emplace( r, l );
      return true;
   }

   /// Pairs the present left value l with r instead of its old right value; false,
   /// changing nothing, when l is absent or r already belongs to another left value.
   bool updateAtLeftKey( const L& l, const R& r ) { return update( left, right, l, r ); }

   /// Pairs the present right value r with l instead of its old left value; false,
   /// changing nothing, when r is absent or l already belongs to another right value.
   bool updateAtRightKey( const R& r, const L& l ) { return update( right, left, r, l ); }

   /// Removes the pair with left value l; false when there is none.
   bool removeUsingLeftKey( const L& l ) { return remove( left, right, l ); }

   /// Removes the pair with right value r; false when there is none.
   bool removeUsingRightKey( const R& r ) { return remove( right, left, r ); }

   typename std::map< L, R >::iterator findUsingLeftKey( const L& l ) { return left.find( l ); }
   typename std::map< R, L >::iterator findUsingRightKey( const R& r ) { return right.find( r ); }
   typename std::map< L, R >::iterator endIteratorLeft() { return left.end(); }
   typename std::map< R, L >::iterator endIteratorRight() { return right.end(); }

   std::map< L, R > getLeft() { return left; }
   std::map< R, L > getRight() { return right; }

protected:
   std::map< L, R > left;
   std::map< R, L > right;

private:
   // `from` is keyed by k; `to` is the reverse map.
   template< typename K, typename V >
   static bool update( std::map< K, V >& from, std::map< V, K >& to, const K& k, const V& v )
   {
      const auto it = from.find( k );
      if( it == from.end() )
         return false;
      const auto owner = to.find( v );
      if( owner != to.end() )
         return !( owner->second < k ) && !( k < owner->second ); // already paired with k
      to.erase( it->second );
      it->second = v;
      to.emplace( v, k );
      return true;
   }

   template< typename K, typename V >
   static bool remove( std::map< K, V >& from, std::map< V, K >& to, const K& k )
   {
      const auto it = from.find( k );
      if( it == from.end() )
         return false;
      to.erase( it->second );
      from.erase( it );
      return true;
   }
};

} // namespace Nyra
