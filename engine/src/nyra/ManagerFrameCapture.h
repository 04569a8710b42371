#pragma once
// One captured frame in memory and its image files.
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Nyra
{

class Tex;

/// One captured image: `height` rows of `width` x `Bpp` bytes, the top row
/// first, no gap between rows. Window and texture captures hold 3 bytes a
/// pixel in the order blue, green, red; the image metrics read their buffers
/// as red, green, blue, which leaves their results unchanged when both
/// captures hold the same order. The capture frees its pixels when it owns
/// them (the default). Not copyable.
class NyraFrameCapture
{
public:
   NyraFrameCapture() = default;
   virtual ~NyraFrameCapture();
   NyraFrameCapture( const NyraFrameCapture& ) = delete;
   NyraFrameCapture& operator=( const NyraFrameCapture& ) = delete;

   /// Takes the pointer without copying (owning it when takesOwnershipOfPixelData;
   /// an owned block must come from new char[]),
   /// freeing the block held before when owned; flipVertical reverses the rows in place.
   void setFrameData( unsigned int width, unsigned int height, unsigned int Bpp, char* pixelData,
                      const std::string& fileName, bool flipVertical, bool takesOwnershipOfPixelData );
   /// Swaps row j with row height - 1 - j.
   void flipFrameDataVertically();

   /// Writes the frame as PNG when the name ends in "png" (any case), else as BMP.
   /// The bytes are blue, green, red, or red, green, blue with transposeBGRtoRGB.
   /// False when the frame holds no pixel data or the file cannot be written.
   bool toFile( const std::string& fileName, bool transposeBGRtoRGB ) const;
   /// toFile to the capture's own file name; false when it is empty.
   bool toFile( bool transposeBGRtoRGB ) const;
   /// Reads a BMP file: size and bytes per pixel of the image, its rows copied
   /// without padding. False (the capture unchanged) when it cannot be loaded.
   /// The file name member stays.
   bool fromFile( const std::string& fileName );
   std::string toString() const;

   const std::string& getFileName() const { return fileName; }
   void setFileName( const std::string& name ) { fileName = name; }
   char* getPixelData() const { return pixelData; }
   void setOwnsPixelData( bool owns ) { ownsPixelData = owns; }
   bool getOwnsPixelData() const { return ownsPixelData; }
   unsigned int getWidth() const { return width; }
   unsigned int getHeight() const { return height; }
   unsigned int getBytesPerPixel() const { return Bpp; }
   size_t getSizeInBytes() const { return static_cast< size_t >( width ) * height * Bpp; }

   // Image metrics of NyraUtilitiesImageComparisonMetrics with this capture as the
   // first image; -1 when other is null.
   float calculateRMSLuminanceDifference( NyraFrameCapture* other, bool dynamicOnly,
                                          const std::vector< std::vector< bool > >& grid );
   float calculateWeightedMipmapDifference( NyraFrameCapture* other, bool dynamicOnly,
                                            const std::vector< std::vector< bool > >& grid );
   float calculateCIELABDeltaEpsilon( NyraFrameCapture* other, bool dynamicOnly,
                                      const std::vector< std::vector< bool > >& grid );
   /// analysis: path of the hue-angle log.
   float calculateHueAngleMetric( NyraFrameCapture* other, bool dynamicOnly,
                                  const std::vector< std::vector< bool > >& grid, std::string analysis );
   float calculateSpatialHueAngleMetric( NyraFrameCapture* other, bool dynamicOnly,
                                         const std::vector< std::vector< bool > >& grid );

protected:
   bool ownsPixelData = true;
   char* pixelData = nullptr;
   unsigned int width = 0;
   unsigned int height = 0;
   unsigned int Bpp = 3; ///< bytes per pixel
   std::string fileName;
};

// The frame captures of the process: a buffer of captures, their files and
// 360-degree panoramas. captureFrame() reads the window's front buffer (a
// capture taken between frames); the renderer's one-shot captures read the
// frame just drawn from the back buffer, after the flush and before the swap.
// Captures read rows of exactly width x 3 bytes (pack alignment 1, no pack
// buffer, row length or skips; the pack state is restored after). Without a
// window nothing touches GL: captures are empty and their writes fail. The
// pixel blocks of erased captures are kept for the next capture of the same
// size (fresh pages are slow to touch). Main thread only, with the GL context
// current. The manager start-up and shut-down call init() and shutdown(), a
// window resize onWindowResize().
class ManagerFrameCapture
{
public:
   /// The colour buffer a window capture reads.
   enum class ReadBuffer
   {
      Front,
      Back
   };

   ManagerFrameCapture() = delete;

   static void init();
   /// Clears the buffer and frees the kept pixel blocks.
   static void shutdown();
   static void onWindowResize() {}

   /// The window's colour buffer as a new capture (3 bytes a pixel, blue,
   /// green, red, top row first); empty without a window.
   static std::unique_ptr< NyraFrameCapture > captureFrame( ReadBuffer from = ReadBuffer::Front );
   /// Level 0 of the texture as a new capture (3 bytes a pixel, blue, green,
   /// red, top row first), read as bytes whatever its texel type; empty when
   /// the frame buffer object is incomplete or without a window.
   static std::unique_ptr< NyraFrameCapture > captureTexture( const Tex& tex );
   /// Appends captureFrame() to the buffer; returns its index.
   static unsigned int captureFrameToBuffer( ReadBuffer from = ReadBuffer::Front );
   /// Appends captureTexture( tex ) named fileName; returns its index.
   static unsigned int captureTextureToBuffer( const Tex& tex, const std::string& fileName );
   /// Captures into the buffer and writes the file (an empty name takes the
   /// next free numbered name); removes the capture again when asked, and
   /// then sets a given index to the largest unsigned value. (written, name).
   static std::tuple< bool, std::string > captureFrameToFile( const std::string& fileName,
                                                              bool removeFromBufferAfterWritingToDisk,
                                                              unsigned int* outBufferIndex,
                                                              ReadBuffer from = ReadBuffer::Front );
   /// Writes captureTexture( tex ); an empty name is "./<year> <month> <hh.mm.ss>.png"
   /// of the local time. The write's result.
   static bool captureTextureToFile( const Tex& tex, const std::string& fileName );

   /// The capture at index i, or null.
   static NyraFrameCapture* getFrameFromBufferAtIndex( size_t i );
   /// Erases the capture at index i; false when there is none.
   static bool clearBufferAtIndex( size_t i );
   static size_t getNumFramesInBuffer() { return buffer.size(); }
   static void clearBuffer();
   /// Writes every capture in index order, to its own name or else to the next
   /// free numbered name; erases them all afterwards when asked. The count of
   /// files written.
   static unsigned int writeAllBufferedFramesToFile( bool removeFromBufferAfterWritingToDisk );
   /// Writes the capture at index i; false when there is none or the write fails.
   static bool writeFrameAtIndexToFile( size_t i, const std::string& fileName,
                                        bool removeFromBufferAfterWritingToDisk );
   /// "00000.bmp", "00001.bmp", ...: the first that does not exist in the working directory.
   static std::string getNextCandidateFrameCaptureFileName();

   /// Turns the camera through 360 degrees one pixel's angle at a time,
   /// capturing each frame to a numbered file, and assembles the centre
   /// column of each into "panorama.bmp" (right to left). A capture that
   /// cannot be read back is skipped with a warning.
   static void capturePanorama();
   /// Captures the turn of capturePanorama into the buffer and times the
   /// weighted mipmap metric of each; writes and returns the mean
   /// milliseconds per capture ("performance.txt").
   static unsigned int performancePanorama();

private:
   /// Erases the entry, keeping its pixel block for reuse.
   static void eraseEntry( size_t i );
   /// A block of n bytes: a kept one of that size, else a new one.
   static char* takeBlock( size_t n );

   inline static std::vector< std::unique_ptr< NyraFrameCapture > > buffer;
   /// Pixel blocks of erased captures, with their sizes.
   inline static std::vector< std::pair< std::unique_ptr< char[] >, size_t > > spareBlocks;
};

} // namespace Nyra
