#pragma once
// The ordered child list of one world object. The list does not own its
// entries (the object that owns the list does); inserting a child makes the
// owner its parent. Bound to its owner once, by the WO constructor.
// Insertions below a top-level object of the application object's world
// list, and every erasure, are reported to that world list's hooks.
#include <cstddef>
#include <vector>

namespace Nyra
{

class WO;

class WorldObjectChildContainer
{
public:
   using container = std::vector< WO* >;
   using iterator = container::iterator;
   using const_iterator = container::const_iterator;

   WorldObjectChildContainer() = default;
   /// Binds the owner: the parent of every child inserted from now on.
   void setParentWO( WO* wo ) { parentWO = wo; }
   WO* getParentWO() const { return parentWO; }

   /// Sets the child's parent to the owner and appends it; a null child is
   /// refused with an error line. A list without owner ends the process.
   void push_back( WO* child );
   /// Erases the first entry equal to wo; false when absent.
   bool eraseViaWOptr( WO* wo );
   /// Erases the entry at index (the object is neither deleted nor told; the
   /// world list's hook is); prints an error and returns false when index is
   /// out of range.
   bool eraseViaWOIndex( size_t index );

   // Plain vector access, without notifications.
   size_t size() const { return list.size(); }
   size_t max_size() const { return list.max_size(); }
   size_t capacity() const { return list.capacity(); }
   bool empty() const { return list.empty(); }
   void reserve( size_t n ) { list.reserve( n ); }
   /// Growing fills with null entries, which every walk of WO skips.
   void resize( size_t newSize ) { list.resize( newSize ); }
   void pop_back() { list.pop_back(); }
   void clear() { list.clear(); }
   WO* at( size_t i ) const { return list.at( i ); }
   WO*& at( size_t i ) { return list.at( i ); }
   WO* operator[]( size_t i ) const { return list[i]; }
   WO*& operator[]( size_t i ) { return list[i]; }
   /// Iterator to entry i (asserts i < size()).
   iterator at_iter( size_t i );
   iterator begin() { return list.begin(); }
   iterator end() { return list.end(); }
   const_iterator begin() const { return list.begin(); }
   const_iterator end() const { return list.end(); }
   container& getContainerRef() { return list; }
   const container& getContainerRef() const { return list; }

private:
   container list;
   WO* parentWO = nullptr;
};

} // namespace Nyra
