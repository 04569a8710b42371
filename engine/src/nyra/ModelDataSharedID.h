#pragma once
// The model cache key: a model file path (every '\' turned into '/') and the
// scale it was requested with, plus the number of live copies of the cached
// model. The count takes no part in equality, order or hash, and can change
// on a key that sits in an ordered map.
#include <cstdint>
#include <functional>
#include <string>

#include "Vector.h"

namespace Nyra
{

class ModelDataSharedID
{
public:
   ModelDataSharedID() = default;
   ModelDataSharedID( const std::string& fileName, const Vector& scale ) : fileName( fileName ), scale( scale ) {}
   ModelDataSharedID( const ModelDataSharedID& ) = default;
   ModelDataSharedID& operator=( const ModelDataSharedID& ) = default;

   /// Scales equal within 0.001 per component and file names equal byte for byte.
   bool operator==( const ModelDataSharedID& id ) const;
   bool operator!=( const ModelDataSharedID& id ) const { return !( *this == id ); }
   /// File names byte for byte, then the scales by the vector order.
   bool operator<( const ModelDataSharedID& id ) const;

   /// "Filename: '<file>' Scale: '(x, y, z)'".
   std::string toString() const;

   const std::string& getFileName() const { return fileName; }
   const Vector& getScaleFactor() const { return scale; }
   uint32_t getInstanceCount() const { return instanceCount; }
   void incrementInstanceCount() const { ++instanceCount; }
   /// Counts one copy fewer; never below 0.
   void decrementInstanceCount() const
   {
      if( instanceCount > 0 )
         --instanceCount;
   }

private:
   std::string fileName;
   Vector scale;
   mutable uint32_t instanceCount = 0;
};

} // namespace Nyra

template<>
struct std::hash< Nyra::ModelDataSharedID >
{
   /// h = 17, then h = 31 h + hash of the file name and of each scale component.
   size_t operator()( const Nyra::ModelDataSharedID& id ) const noexcept;
};
