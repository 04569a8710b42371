#pragma once
#include <memory>
#include <ostream>
#include <string>

#include <GL/glew.h>

#include "Mat4.h"
#include "TexDataShared.h"
#include "Vector.h"

namespace Nyra
{

// A texture value as a material uses it: a shared GL texture record plus its
// own texture-coordinate transform and sampling state. Copies share the
// record and copy the rest, so two materials can show one GL texture with
// different tiling or filtering. The sampling state is applied to the
// texture object on every bind. Not synchronised; binding and the
// fixed-function rotation path call OpenGL and run on the main thread.
class Tex
{
public:
   // A copy of the texture manager's default texture; the first one made
   // runs the texture manager's first use if nothing has run it yet.
   Tex();
   // Default state on the given record, which may be null.
   explicit Tex( std::shared_ptr<TexDataShared> texData );
   Tex( const Tex& tex ) = default;
   Tex& operator=( const Tex& tex ) = default;
   Tex( Tex&& tex ) noexcept = default; ///< leaves tex without a record
   Tex& operator=( Tex&& tex ) noexcept = default;
   ~Tex() = default;

   // Every field but the record back to its default.
   void resetTexProperties();

   std::shared_ptr<TexDataShared> getTexDataShared() const { return tds; }
   // The record's file name, or an error text when there is no record.
   std::string getFileName() const;
   GLuint getGLTex() const; ///< 0 without a record
   unsigned int getWidthInPixels() const;  ///< 0 without a record
   unsigned int getHeightInPixels() const; ///< 0 without a record
   bool isTexFullyInitialized() const;     ///< false without a record
   bool isMipmapped() const;               ///< false without a record

   std::string toString() const;

   // Binds on the active texture unit: the 3.2+ path sets the sampling state
   // (the shaders take the texture matrix as a uniform); the fixed-function
   // path also sets the environment mode and pushes the texture matrix, which
   // unbind pops again (keep the use flags unchanged in between).
   void bind() const;
   void unbind() const;
   void bindGL32() const;
   void bindCompatibility() const;
   void unbindGL32() const;
   void unbindCompatibility() const;

   const Mat4& getTexMatrix() const { return texMat; }
   // texMat with its axis columns scaled by texScale and its position set to
   // texTrans * texScale; the use flags play no part.
   Mat4 getTexMatrixWithRotScaleAndTrans() const;
   void setTexMatrix( const float* m4x4ColMajorTexMatrix );
   void setTexMatrix( const Mat4& texMatrix );
   bool isUsingTexMatrix() const { return UseTexMat; }
   void isUsingTexMatrix( bool useTexMatrix ) { UseTexMat = useTexMatrix; }

   void translateTex( const Vector& displacement );
   void setTexPosition( const Vector& position );
   const Vector& getTexPosition() const { return texTrans; }
   void setTexScaleFactor( const Vector& scaleFactor );
   const Vector& getTexScaleFactor() const { return texScale; }
   void scaleTex( const Vector& deltaScaleToAddToCurrentScaleFactor );
   void setTexRepeatsInX( float numRepeats );
   void setTexRepeatsInY( float numRepeats );
   void setTexRepeatsInZ( float numRepeats );
   void setTexRepeats( float numRepeats );
   void setTexRotationPoint( const Vector& rotationPoint ) { fixedPoint = rotationPoint; }
   const Vector& getTexRotationPoint() const { return fixedPoint; }

   // Any value is stored; values other than the usual wrap modes warn.
   void setWrapS( GLint glWrapParam );
   void setWrapT( GLint glWrapParam );
   void setMinFilter( GLenum minFilter ) { this->minFilter = static_cast<GLint>( minFilter ); }
   void setMagFilter( GLenum magFilter ) { this->magFilter = static_cast<GLint>( magFilter ); }
   void setEnvMode( GLenum envMode ) { this->envMode = static_cast<GLint>( envMode ); }
   GLint getWrapS() const { return wrapS; }
   GLint getWrapT() const { return wrapT; }
   GLint getMinFilter() const { return minFilter; }
   GLint getMagFilter() const { return magFilter; }
   GLint getEnvMode() const { return envMode; }

   // Through the upper-left 3x3 of texMat, or its transpose (the inverse
   // while it is a pure rotation), optionally plus or minus texTrans.
   Vector transformVecThroughCurrentTexMatrix( const Vector& vec ) const;
   Vector transformVecThroughCurrentTexMatrixAddingCurrentPosition( const Vector& vec ) const;
   Vector transformVecThroughCurrentTexMatrixSubtractingCurrentPosition( const Vector& vec ) const;
   Vector transformVecThroughInverseOfCurrentTexMatrix( const Vector& vec ) const;
   Vector transformVecThroughInverseOfCurrentTexMatrixAddingCurrentPosition( const Vector& vec ) const;
   Vector transformVecThroughInverseOfCurrentTexMatrixSubtractingCurrentPosition( const Vector& vec ) const;

   // Rotations of the texture matrix about fixedPoint, angles in radians.
   // On 3.2+ contexts the axis must be of unit length (the matrix rotation
   // aborts otherwise) and the new rotation applies on the right, its
   // translation going into texTrans; older contexts use the GL texture
   // matrix stack, applying it on the left inside texMat.
   void rotateAboutGlobalX( float deltaRadianAngle );
   void rotateAboutGlobalY( float deltaRadianAngle );
   void rotateAboutGlobalZ( float deltaRadianAngle );
   void rotateAboutRelX( float deltaRadianAngle );
   void rotateAboutRelY( float deltaRadianAngle );
   void rotateAboutRelZ( float deltaRadianAngle );
   void rotateAboutRelAribitraryAxis( const Vector& axisOfRot, float radianDistance );
   void rotateAboutGlobalAribitraryAxis( const Vector& axisOfRot, float radianDistance );

private:
   bool usesTexMatrixStack() const { return UseTexMat || UseTexTrans || UseTexScale; }

   std::shared_ptr<TexDataShared> tds;
   Mat4 texMat;
   Vector texTrans{ 0, 0, 0 };
   Vector texScale{ 1, 1, 1 };
   Vector fixedPoint{ 0.5f, 0.5f, 0.5f };
   bool UseTexMat = false;
   bool UseTexTrans = false;
   bool UseTexScale = false;
   GLint envMode = GL_MODULATE;
   GLint wrapS = GL_REPEAT;
   GLint wrapT = GL_REPEAT;
   GLint magFilter = GL_LINEAR;
   GLint minFilter = GL_LINEAR;
};

std::ostream& operator<<( std::ostream& out, const Tex& tex );

} // namespace Nyra
