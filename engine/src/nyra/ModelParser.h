#pragma once
// Base of the model-file readers: a reader is made with a file path, a scale
// and a shading type, parse() is called once and the caller owns the model
// it returns (null when the file cannot be read).
//
// Readers run on model-loading workers and make no GL object there; work a
// parsed model still needs on the GL thread (a shader program, for example)
// is left as main-thread tasks that the model cache runs before the upload.
#include <functional>
#include <string>
#include <vector>

#include "NyraGLTypes.h"
#include "Tex.h"
#include "Vector.h"

namespace Nyra
{

class ModelDataShared;

class ModelParser
{
public:
   /// Work on a parsed model that belongs on the GL thread.
   using MainThreadTask = std::function< void( ModelDataShared& ) >;

   ModelParser( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType );
   virtual ~ModelParser();
   ModelParser( const ModelParser& ) = delete;
   ModelParser& operator=( const ModelParser& ) = delete;

   /// A new model that the caller owns, or null when the file cannot be read.
   virtual ModelDataShared* parse() = 0;

   std::string getModelFileName() const { return fileName; }

   /// The main-thread tasks parse() left for the model it returned (in
   /// order); the list is emptied.
   std::vector< MainThreadTask > takeMainThreadTasks();

protected:
   /// The texture at path (mipmapped RGBA); when the texture manager cannot
   /// find it, a warning naming the reader and the texture manager's default
   /// texture.
   static Tex loadTextureOrDefault( const std::string& path, const std::string& readerName );

   std::string fileName;
   Vector scale;
   MESH_SHADING_TYPE shadingType;
   std::vector< MainThreadTask > mainThreadTasks;
};

} // namespace Nyra
