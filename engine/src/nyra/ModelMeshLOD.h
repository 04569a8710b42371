#pragma once

namespace Nyra
{

// A level of detail of a mesh. The mesh keeps pointers to them and, when it
// is copied, asks each for a duplicate; it deletes none of them.
class ModelMeshLOD
{
public:
   ModelMeshLOD() = default;
   ModelMeshLOD( const ModelMeshLOD& ) = default;
   ModelMeshLOD& operator=( const ModelMeshLOD& ) = default;
   virtual ~ModelMeshLOD() = default;

   /// A new duplicate, owned by the caller.
   virtual ModelMeshLOD* cloneMe() const { return new ModelMeshLOD( *this ); }
};

} // namespace Nyra
