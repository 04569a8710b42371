#pragma once
#include "GLSLAttribute.h"
#include "Vector.h"
#include <memory>
#include <string>
#include <vector>

namespace Nyra
{

// A typed per-vertex value store for extra vertex attributes (tangents, ...).
// Each element is one block of the type's components (floats or ints); copies
// of an array share the same blocks, which live as long as their last holder.
class GLSLAttributeArray
{
public:
   using Element = std::shared_ptr< void >;

   GLSLAttributeArray( const std::string& name, GLSLAttributeType type );
   GLSLAttributeArray( const GLSLAttributeArray& ) = default;
   GLSLAttributeArray& operator=( const GLSLAttributeArray& ) = default;
   virtual ~GLSLAttributeArray() = default;

   void addElement( float* data );
   void addElement( int* data );
   void addElement( bool* data );
   void addElement( const Vector& v );
   /// `index` must be below the number of elements.
   void setElement( size_t index, float* data );
   void setElement( size_t index, int* data );
   void setElement( size_t index, bool* data );
   void setElement( size_t index, const Vector& v );

   const std::string& getName() const { return attributeName; }
   GLSLAttributeType getType() const { return type; }
   std::vector< Element >& getElements() { return elements; }
   const std::vector< Element >& getElements() const { return elements; }

protected:
   std::string attributeName;
   GLSLAttributeType type;
   std::vector< Element > elements;
};

} // namespace Nyra
