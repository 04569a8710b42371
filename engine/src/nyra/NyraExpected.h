#pragma once
// Expected< T, E >: a value or the error that stands in its place, with the
// members of C++23's std::expected that the engine uses (has_value,
// operator bool, value, error, *, ->), for C++20 programs. Make an error with
// Unexpected( e ). Engine code throws nothing: value(), * and -> on an error,
// and error() on a value, print an error line and abort.
//
//    Expected< Record, ParseError > r = Record::fromStream( in );
//    if( !r ) std::cout << r.error();
//    else use( *r );
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

namespace Nyra
{

template< typename E >
class Unexpected
{
public:
   explicit Unexpected( E e ) : err( std::move( e ) ) {}
   const E& error() const& noexcept { return err; }
   E& error() & noexcept { return err; }
   E&& error() && noexcept { return std::move( err ); }

private:
   E err;
};

template< typename T, typename E >
class Expected
{
   static_assert( !std::is_same_v< T, E >, "value and error types must differ" );

public:
   using value_type = T;
   using error_type = E;

   Expected( const T& v ) : v( std::in_place_index< 0 >, v ) {}
   Expected( T&& v ) : v( std::in_place_index< 0 >, std::move( v ) ) {}
   Expected( const Unexpected< E >& u ) : v( std::in_place_index< 1 >, u.error() ) {}
   Expected( Unexpected< E >&& u ) : v( std::in_place_index< 1 >, std::move( u ).error() ) {}

   bool has_value() const noexcept { return v.index() == 0; }
   explicit operator bool() const noexcept { return has_value(); }

   T& value() & { return checkedValue(); }
   const T& value() const& { return const_cast< Expected* >( this )->checkedValue(); }
   T&& value() && { return std::move( checkedValue() ); }
   E& error() & { return checkedError(); }
   const E& error() const& { return const_cast< Expected* >( this )->checkedError(); }
   E&& error() && { return std::move( checkedError() ); }

   T& operator*() & { return checkedValue(); }
   const T& operator*() const& { return value(); }
   T&& operator*() && { return std::move( checkedValue() ); }
   T* operator->() { return &checkedValue(); }
   const T* operator->() const { return &value(); }

private:
   T& checkedValue()
   {
      if( !has_value() )
         fail( "value of an Expected that holds an error" );
      return *std::get_if< 0 >( &v );
   }
   E& checkedError()
   {
      if( has_value() )
         fail( "error of an Expected that holds a value" );
      return *std::get_if< 1 >( &v );
   }
   [[noreturn]] static void fail( const char* what )
   {
      std::printf( "ERROR: %s:%d: Asked for the %s...\n", __FILE__, __LINE__, what );
      std::fflush( stdout );
      std::abort();
   }

   std::variant< T, E > v;
};

} // namespace Nyra
