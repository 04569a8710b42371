#pragma once
// Wave, the shape of the swell a water patch follows.

namespace Nyra
{

// A sine wave over a phase axis: height(phase) = amplitude * sin(2 pi phase /
// wavelength), in the units of the patch's z. The phase is what a water patch
// spreads over its rows and advances with time (MGLWater); velocity travels
// with the wave for callers that want it and is not read by the height.
//
//    Wave w( 100, 4, 0 );   // one crest every 100 phase units, 4 high
//    float z = w.getHeight( 25 );   // 4
class Wave
{
public:
   Wave( float wavelength, float amplitude, float velocity )
      : wavelength( wavelength ), amplitude( amplitude ), velocity( velocity )
   {
   }

   /// The height at a phase; a wavelength of 0 gives a flat wave (0).
   float getHeight( float phase ) const { return getWaveHeight( wavelength, amplitude, velocity, phase ); }
   /// The same for any wave: amplitude * sin(2 pi phase / wavelength), or 0 when wavelength is 0.
   static float getWaveHeight( float wavelength, float amplitude, float velocity, float phase );

   float getWavelength() const { return wavelength; }
   float getAmplitude() const { return amplitude; }
   float getVelocity() const { return velocity; }
   void setWavelength( float w ) { wavelength = w; }
   void setAmplitude( float a ) { amplitude = a; }
   void setVelocity( float v ) { velocity = v; }

   float wavelength = 0;
   float amplitude = 0;
   float velocity = 0; ///< phase units per millisecond; carried, not used by getHeight
};

} // namespace Nyra
