#pragma once
// NetMessengerMessageQueueT: a first-in first-out queue with a lock taken by
// spinning, the hand-over between the network thread and the main thread.
// Use getQueue() only between lock() and unlock() (or under another
// serialisation that excludes every other user). The lock is held only while
// pointers move, so a contended caller yields its time slice instead of
// sleeping in the operating system.
#include <queue>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread_only.hpp>

namespace Nyra
{

class NetMsg;

template< typename T >
class NetMessengerMessageQueueT
{
public:
   NetMessengerMessageQueueT() = default;
   ~NetMessengerMessageQueueT() = default;
   NetMessengerMessageQueueT( const NetMessengerMessageQueueT& ) = delete;
   NetMessengerMessageQueueT& operator=( const NetMessengerMessageQueueT& ) = delete;

   // Retries briefly before each yield: the holder only moves pointers, and
   // on a busy machine a yield may give the time slice away for long.
   void lock()
   {
      for( ;; )
      {
         for( int spin = 0; spin < 64; ++spin )
            if( mutex.try_lock() )
               return;
         boost::this_thread::yield();
      }
   }
   void unlock() { mutex.unlock(); }
   std::queue< T >& getQueue() { return msgQueue; }

private:
   boost::mutex mutex;
   std::queue< T > msgQueue;
};

// The receive queue: raw messages, owned by the queue until drained.
using NetMessengerMessageQueue = NetMessengerMessageQueueT< NetMsg* >;

} // namespace Nyra
