#pragma once
#include <GL/glew.h>
#include <cstdint>
#include <string>

namespace Nyra
{

enum GLSLUniformType : uint32_t
{
   utFLOAT = 0,
   utBOOL,
   utINT,
   utVEC2,
   utVEC3,
   utVEC4,
   utBVEC2,
   utBVEC3,
   utBVEC4,
   utIVEC2,
   utIVEC3,
   utIVEC4,
   utMAT2,
   utMAT3,
   utMAT4,
   utIMAGE,
   utSAMPLER1D,
   utSAMPLER2D,
   utSAMPLER3D,
   utSAMPLERCUBE,
   utSAMPLER1DSHADOW,
   utSAMPLER2DSHADOW,
   utMAX_SHADER_UNIFORM_TYPES
};

// One uniform of a program, addressed by the location looked up once at
// construction. Every value change makes the uniform's program current for
// the write and restores the previously current program afterwards.
class GLSLUniform
{
public:
   GLSLUniform( const std::string& name, GLSLUniformType type, GLuint programShaderHandle );
   GLSLUniform( const GLSLUniform& ) = default;
   GLSLUniform& operator=( const GLSLUniform& ) = default;
   virtual ~GLSLUniform() = default;

   /// Float data; integer and boolean types are converted and written with the integer calls.
   virtual void setValues( const float* values );
   virtual void setValues( const int* values );
   /// Texture unit of an image or sampler uniform.
   virtual void setValues( GLuint unit );
   virtual void update() {}
   virtual void updateUniformGLIDfromStringName();
   virtual GLint getUniformHandle() const { return uniformNameGLID; }
   virtual GLSLUniformType getUniformType() const { return type; }
   virtual GLSLUniform* getCopyOfThisInstance();

   const std::string& getName() const { return uniformName; }

   void set( bool v );
   void set( int v );
   void set( int v0, int v1 );
   void set( int v0, int v1, int v2 );
   void set( int v0, int v1, int v2, int v3 );
   void set( float v );
   void set( float v0, float v1 );
   void set( float v0, float v1, float v2 );
   void set( float v0, float v1, float v2, float v3 );

   void bindParentProgramShader();
   void unbindParentProgramShader();

protected:
   /// Runs `write` with this uniform's program current, then restores the previous one.
   template< typename F >
   void withParentProgram( F&& write )
   {
      bindParentProgramShader();
      write();
      unbindParentProgramShader();
   }

   std::string uniformName;
   GLint uniformNameGLID = -1;
   GLuint programShaderHandle = 0;
   GLSLUniformType type = utFLOAT;
   GLuint previousShaderPreserverHandle = 4294967295u;
};

} // namespace Nyra
