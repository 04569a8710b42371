/*
 * Stores one heap block per element, laid out by layoutOf as a component count and an int-or-float
 * flag. addElement appends a new zero-initialised block filled from the caller's data, while
 * setElement overwrites an existing block in place. Types with no layout (bool kinds, samplers)
 * print a message and store nothing. The bool overloads only print a warning, and the Vector
 * overloads act only for atVEC3.
 */
#include "GLSLAttributeArray.h"
#include <iostream>

namespace Nyra
{

namespace
{
// Components of one element and whether they are stored as ints; 0 for types
// that hold no elements.
struct ElementLayout
{
   size_t count = 0;
   bool isInt = false;
};

// E.g. atMAT3 gives 9 floats and atIVEC2 2 ints; atBOOL, the bool vectors and the samplers give a
// count of 0.
ElementLayout layoutOf( GLSLAttributeType type )
{
   switch( type )
   {
   case atFLOAT: return { 1, false };
   case atINT: return { 1, true };
   case atVEC2: return { 2, false };
   case atVEC3: return { 3, false };
   case atVEC4: return { 4, false };
   case atIVEC2: return { 2, true };
   case atIVEC3: return { 3, true };
   case atIVEC4: return { 4, true };
   case atMAT2: return { 4, false };
   case atMAT3: return { 9, false };
   case atMAT4: return { 16, false };
   default: return {};
   }
}

GLSLAttributeArray::Element makeBlock( const ElementLayout& l )
{
   if( l.isInt )
      return GLSLAttributeArray::Element( new int[l.count](), std::default_delete< int[] >() );
   return GLSLAttributeArray::Element( new float[l.count](), std::default_delete< float[] >() );
}

// Copies `data` into `block`, truncating toward zero into int blocks.
template< typename Src >
void fillBlock( void* block, const ElementLayout& l, const Src* data )
{
   // Reads exactly count values from data, so the caller must supply at least that many.
   for( size_t i = 0; i < l.count; ++i )
   {
      // Converting float data into an int block truncates, e.g. 2.7 becomes 2 and -2.7 becomes -2.
      if( l.isInt )
         static_cast< int* >( block )[i] = static_cast< int >( data[i] );
      else
         static_cast< float* >( block )[i] = static_cast< float >( data[i] );
   }
}

template< typename Src >
bool writeElement( GLSLAttributeType type, void* block, const Src* data, const char* unsupportedMsg )
{
   const ElementLayout l = layoutOf( type );
   if( l.count == 0 )
   {
      std::cout << unsupportedMsg;
      return false;
   }
   fillBlock( block, l, data );
   return true;
}

template< typename Src >
void appendElement( std::vector< GLSLAttributeArray::Element >& elements, GLSLAttributeType type, const Src* data,
                    const char* unsupportedMsg )
{
   const ElementLayout l = layoutOf( type );
   if( l.count == 0 )
   {
      std::cout << unsupportedMsg;
      return;
   }
   // A new block is made and filled before it is stored, so an unsupported type leaves the vector
   // unchanged.
   GLSLAttributeArray::Element block = makeBlock( l );
   fillBlock( block.get(), l, data );
   elements.push_back( std::move( block ) );
}

const char* const floatMsg = "Float data types not supported for this attribute type.\n";
const char* const intMsg = "Int data types not supported for this attribute type.\n";
} // namespace

GLSLAttributeArray::GLSLAttributeArray( const std::string& name, GLSLAttributeType type )
   : attributeName( name ), type( type )
{
}

void GLSLAttributeArray::addElement( float* data )
{
   appendElement( elements, type, data, floatMsg );
}

void GLSLAttributeArray::addElement( int* data )
{
   appendElement( elements, type, data, intMsg );
}

void GLSLAttributeArray::addElement( bool* )
{
   std::cout << "Warning, GLSLAttributeArray::addElement unimplemented!\n";
}

void GLSLAttributeArray::addElement( const Vector& v )
{
   // Other types return without a message.
   if( type != atVEC3 )
      return;
   const float xyz[3] = { v.x, v.y, v.z };
   // The float overload only reads the data, through fillBlock.
   addElement( const_cast< float* >( xyz ) );
}

void GLSLAttributeArray::setElement( size_t index, float* data )
{
   // index is not checked here; it must be below the number of elements.
   writeElement( type, elements[index].get(), data, floatMsg );
}

void GLSLAttributeArray::setElement( size_t index, int* data )
{
   writeElement( type, elements[index].get(), data, intMsg );
}

void GLSLAttributeArray::setElement( size_t, bool* )
{
   std::cout << "Warning GLSLAttributeArray::setElement(bool) not implemented yet!\n";
}

void GLSLAttributeArray::setElement( size_t index, const Vector& v )
{
   // Other types return without a message.
   if( type != atVEC3 )
      return;
   float xyz[3] = { v.x, v.y, v.z };
   setElement( index, xyz );
}

} // namespace Nyra
