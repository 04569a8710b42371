/*
 * Wraps one vertex input of a shader's program: the name, the declared type and the location asked
 * of GL once, at construction.
 */
#include "GLSLAttribute.h"
#include "GLSLShader.h"

namespace Nyra
{

GLSLAttribute::GLSLAttribute( const std::string& name, GLSLAttributeType type, GLSLShader* programShader )
   : attributeName( name ), programShader( programShader ), type( type )
{
   // A missing input gives -1, stored as 4294967295.
   attributeLocationInShader = static_cast< GLuint >( glGetAttribLocation( programShader->getHandle(), name.c_str() ) );
}

GLSLAttribute::~GLSLAttribute()
{
   programShader = nullptr;
}

GLSLAttribute* GLSLAttribute::getCopyOfThisInstance() const
{
   // The copy points at the same programShader.
   return new GLSLAttribute( *this );
}

GLenum GLSLAttribute::toGLenum( const GLSLAttributeType& type )
{
   switch( type )
   {
   case atBOOL:
   case atBVEC2:
   case atBVEC3:
   case atBVEC4: return GL_BOOL;
   case atINT:
   case atIVEC2:
   case atIVEC3:
   case atIVEC4: return GL_INT;
   case atFLOAT:
   case atVEC2:
   case atVEC3:
   case atVEC4:
   case atMAT2:
   case atMAT3:
   case atMAT4: return GL_FLOAT;
   // Sampler types and any other value give GL_INVALID_ENUM.
   default: return GL_INVALID_ENUM;
   }
}

} // namespace Nyra
