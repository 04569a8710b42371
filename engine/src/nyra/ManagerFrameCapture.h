#pragma once
// One captured frame in memory and its image files.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Nyra
{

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
   /// False when the frame holds no pixel data.
   bool toFile( const std::string& fileName, bool transposeBGRtoRGB ) const;
   /// toFile to the capture's own file name; false when it is empty.
   bool toFile( bool transposeBGRtoRGB ) const;

   const std::string& getFileName() const { return fileName; }
   void setFileName( const std::string& name ) { fileName = name; }
   char* getPixelData() const { return pixelData; }
   void setOwnsPixelData( bool owns ) { ownsPixelData = owns; }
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

// The frame captures of the process: a buffer of captures and their files.
// Least form: the window capture, the buffer and the capture to a file that
// the renderer's one-shot capture flags use. A capture reads the back buffer:
// the renderer takes it after drawing and before the swap. Main thread only,
// with the GL context current. The manager start-up and shut-down call init()
// and shutdown(), a window resize onWindowResize().
class ManagerFrameCapture
{
public:
   ManagerFrameCapture() = delete;

   static void init() {}
   static void shutdown() {}
   static void onWindowResize() {}

   /// The window's back buffer as a new capture (3 bytes a pixel, blue, green,
   /// red, top row first).
   static std::unique_ptr< NyraFrameCapture > captureFrame();
   /// Appends captureFrame() to the buffer; returns its index.
   static unsigned int captureFrameToBuffer();
   /// Captures into the buffer and writes the file (an empty name takes the
   /// next free numbered name); removes the capture again when asked, and
   /// then sets a given index to the largest unsigned value. (written, name).
   static std::tuple< bool, std::string > captureFrameToFile( const std::string& fileName,
                                                              bool removeFromBufferAfterWritingToDisk,
                                                              unsigned int* outBufferIndex );
   /// The capture at index i, or null.
   static NyraFrameCapture* getFrameFromBufferAtIndex( size_t i );
   static size_t getNumFramesInBuffer() { return buffer.size(); }
   static void clearBuffer() { buffer.clear(); }
   /// "00000.bmp", "00001.bmp", ...: the first that does not exist in the working directory.
   static std::string getNextCandidateFrameCaptureFileName();

private:
   inline static std::vector< std::unique_ptr< NyraFrameCapture > > buffer;
};

} // namespace Nyra
