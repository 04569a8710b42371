#pragma once
#include <GL/glew.h>
#include <cstdint>
#include <string>

namespace Nyra
{

class GLSLShader;

enum GLSLAttributeType : uint32_t
{
   atFLOAT = 0,
   atBOOL,
   atINT,
   atVEC2,
   atVEC3,
   atVEC4,
   atBVEC2,
   atBVEC3,
   atBVEC4,
   atIVEC2,
   atIVEC3,
   atIVEC4,
   atMAT2,
   atMAT3,
   atMAT4,
   atSAMPLER1D,
   atSAMPLER2D,
   atSAMPLER3D,
   atSAMPLERCUBE,
   atSAMPLER1DSHADOW,
   atSAMPLER2DSHADOW,
   atMAX_SHADER_ATTRIBUTE_TYPES
};

// One vertex input of a shader instance's program; its location is asked of
// GL once, at construction (4294967295 when the program has no such input).
class GLSLAttribute
{
public:
   GLSLAttribute( const std::string& name, GLSLAttributeType type, GLSLShader* programShader );
   GLSLAttribute( const GLSLAttribute& ) = default;
   GLSLAttribute& operator=( const GLSLAttribute& ) = default;
   virtual ~GLSLAttribute();

   virtual void update() {}
   virtual GLSLAttribute* getCopyOfThisInstance() const;

   const std::string& getName() const { return attributeName; }
   GLSLAttributeType getAttributeType() const { return type; }
   GLuint getAttributeLocationInShader() const { return attributeLocationInShader; }
   void setParent( GLSLShader* shader ) { programShader = shader; }

   /// GL component type for vertex-attribute pointers of this attribute type.
   static GLenum toGLenum( const GLSLAttributeType& type );

protected:
   std::string attributeName;
   GLSLShader* programShader = nullptr;
   GLSLAttributeType type = atFLOAT;
   GLuint attributeLocationInShader = 4294967295u;
   GLSLShader* previousShaderPreserver = nullptr;
};

} // namespace Nyra
