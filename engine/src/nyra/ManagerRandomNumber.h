#pragma once
// Seeds the C library's generator from the setting "randomnumberseedsource"
// ("SDL_CLOCK" or an unsigned number) and draws numbers between two bounds.

namespace Nyra
{

class ManagerRandomNumber
{
public:
   ManagerRandomNumber() = delete;

   // Chooses and applies the seed; a source that is neither "SDL_CLOCK" nor
   // an unsigned number falls back to the clock with a warning.
   static void init();

   // Uniform draws within the bounds, both included; the bounds may come in
   // either order.
   static int getRandomInt( int minValInclusive, int maxValInclusive );
   static unsigned int getRandomUnsignedInt( unsigned int minValInclusive, unsigned int maxValInclusive );
   // Between the two bounds, in either order.
   static float getRandomFloat( float min, float max );
   static double getRandomDouble( double min, double max );

protected:
   static unsigned int seed;
};

} // namespace Nyra
