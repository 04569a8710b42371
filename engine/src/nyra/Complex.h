#pragma once
// Double-precision complex value used by the Fourier transforms and the
// spatial-frequency image metrics.
#include <string>

namespace Nyra
{

class Complex
{
public:
   double real;
   double img;

   Complex() : real( 0 ), img( 0 ) {}
   Complex( double real, double img ) : real( real ), img( img ) {}
   /// The unit root e^(-2 pi i root): the twiddle factor of an N-point transform for root = k / N.
   explicit Complex( double root ) { setRoot( root ); }

   void setRealImg( double real, double img )
   {
      this->real = real;
      this->img = img;
   }
   /// Sets this value to the unit root for `root`, as the constructor does.
   void setRoot( double root );

   Complex operator*( const Complex& x ) const
   {
      return Complex( real * x.real - img * x.img, real * x.img + img * x.real );
   }
   Complex operator/( double x ) const { return Complex( real / x, img / x ); }
   Complex operator+( const Complex& x ) const { return Complex( real + x.real, img + x.img ); }
   Complex operator-( const Complex& x ) const { return Complex( real - x.real, img - x.img ); }

   /// real - img i; this value is not changed.
   Complex conjugate() { return Complex( real, -img ); }
   double magnitude();
   /// Angle of the value in radians, atan2(img, real).
   double phase();

   /// "<real> + <img>i", each with six decimals: 1 - 2i is "1.000000 + -2.000000i".
   std::string toString() const;
};

} // namespace Nyra
