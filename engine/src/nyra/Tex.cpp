/*
 * Tex pairs shared texture data with per-use sampling state and a texture-space transform: wrap
 * and filter modes, a matrix, a translation and a scale, each switched on by its own flag. bind
 * takes one of two paths. The core-profile path only binds and sets sampler parameters. The
 * compatibility path also enables the target, sets the texture environment and pushes the
 * transform onto the GL texture matrix stack. unbind must take the same path so that the push is
 * popped. Setters store values and raise flags. The rotation methods fold a rotation about
 * fixedPoint into the matrix.
 */
#include "Tex.h"

#include <iostream>
#include <sstream>

#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "NyraConstants.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

// This shares the manager's default texture data and copies all of its settings.
Tex::Tex() { *this = ManagerTex::getDefaultTex(); }

Tex::Tex( std::shared_ptr<TexDataShared> texData ) : tds( std::move( texData ) ) {}

void Tex::resetTexProperties()
{
   // A Tex built from the data alone has the initial settings. Copying it over *this resets every
   // transform, flag and mode while keeping the data.
   Tex defaults( tds );
   *this = defaults;
}

std::string Tex::getFileName() const
{
   if( tds == nullptr )
      return "ERROR: Tex::getFileName... This Tex's texData is nullptr!!!\n";
   return tds->getFileName();
}

// With no data these return 0 or false, so binding such a Tex binds texture 0.
GLuint Tex::getGLTex() const { return tds ? tds->getGLTexture() : 0; }
unsigned int Tex::getWidthInPixels() const { return tds ? tds->getWidthInPixels() : 0; }
unsigned int Tex::getHeightInPixels() const { return tds ? tds->getHeightInPixels() : 0; }
bool Tex::isTexFullyInitialized() const { return tds && tds->isTexFullyInitialized(); }
bool Tex::isMipmapped() const { return tds && tds->isMipmapped(); }

std::string Tex::toString() const
{
   std::stringstream ss;
   ss << "Tex Info...\n"
      << "   Rotation Matrix: Not Printed\n"
      << "   Tex Translation: Not Printed\n"
      << "   Use rot mat, use trans vec, OGL Flags: Not Printed\n"
      << "   Tex Data Shared Info is:\n"
      << "   " << ( tds ? tds->toString() : std::string( "(no texture record)\n" ) ) << "\n";
   return ss.str();
}

std::ostream& operator<<( std::ostream& out, const Tex& tex ) { return out << tex.toString(); }

void Tex::bind() const
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      bindGL32();
   else
      bindCompatibility();
}

void Tex::unbind() const
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      unbindGL32();
   else
      unbindCompatibility();
}

void Tex::bindGL32() const
{
   // Falls back to GL_TEXTURE_2D when there is no data.
   const GLenum target = tds ? tds->getTextureDimensionality() : GL_TEXTURE_2D;
   glBindTexture( target, getGLTex() );
   // A buffer texture has no wrap or filter state, so it is only bound.
   if( target == GL_TEXTURE_BUFFER )
      return;
   glTexParameteri( target, GL_TEXTURE_WRAP_S, wrapS );
   glTexParameteri( target, GL_TEXTURE_WRAP_T, wrapT );
   glTexParameteri( target, GL_TEXTURE_MIN_FILTER, minFilter );
   glTexParameteri( target, GL_TEXTURE_MAG_FILTER, magFilter );
}

// The core path pushes no GL state, so there is nothing to undo.
void Tex::unbindGL32() const {}

void Tex::bindCompatibility() const
{
   const GLenum target = tds ? tds->getTextureDimensionality() : GL_TEXTURE_2D;
   // Errors already pending are reported here, so the check after the bind reflects the bind
   // itself.
   printOpenGLErrors( 4199, nullptr, NYRA_FILE_LINE_STR );
   glBindTexture( target, getGLTex() );
   if( printOpenGLErrors( 4200, nullptr, NYRA_FILE_LINE_STR ) > 0 )
      std::cout << "An error.\n" << toString() << "\n";
   if( target != GL_TEXTURE_BUFFER )
   {
      if( !ManagerOpenGLState::lightingModeEnabled )
         glEnable( target );
      printOpenGLErrors( 4201, nullptr, NYRA_FILE_LINE_STR );
      // Sets how the texture colour combines with the incoming fragment colour.
      glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode );
      glTexParameteri( target, GL_TEXTURE_WRAP_S, wrapS );
      glTexParameteri( target, GL_TEXTURE_WRAP_T, wrapT );
      glTexParameteri( target, GL_TEXTURE_MIN_FILTER, minFilter );
      glTexParameteri( target, GL_TEXTURE_MAG_FILTER, magFilter );
      printOpenGLErrors( 4202, nullptr, NYRA_FILE_LINE_STR );
   }
   if( usesTexMatrixStack() )
   {
      // GL applies the calls in reverse order to coordinates: texMat first, then the scale, then
      // the translation. The mode is returned to GL_MODELVIEW afterwards.
      glMatrixMode( GL_TEXTURE );
      glPushMatrix();
      glLoadIdentity();
      if( UseTexTrans )
         glTranslatef( texTrans.x, texTrans.y, texTrans.z );
      if( UseTexScale )
         glScalef( texScale.x, texScale.y, texScale.z );
      if( UseTexMat )
         glMultMatrixf( texMat.getPtr() );
      glMatrixMode( GL_MODELVIEW );
   }
   printOpenGLErrors( 4203, nullptr, NYRA_FILE_LINE_STR );
}

void Tex::unbindCompatibility() const
{
   const GLenum target = tds ? tds->getTextureDimensionality() : GL_TEXTURE_2D;
   // usesTexMatrixStack must give the same answer here as at bind time. Otherwise the texture
   // stack is popped once too often, or left pushed.
   if( target != GL_TEXTURE_BUFFER )
      glDisable( target );
   if( usesTexMatrixStack() )
   {
      glMatrixMode( GL_TEXTURE );
      glPopMatrix();
      glMatrixMode( GL_MODELVIEW );
   }
}

Mat4 Tex::getTexMatrixWithRotScaleAndTrans() const
{
   Mat4 m = texMat.scale( texScale );
   // The position is the translation multiplied by the scale.
   m.setPosition( texTrans * texScale );
   return m;
}

void Tex::setTexMatrix( const float* m4x4ColMajorTexMatrix )
{
   texMat.set( m4x4ColMajorTexMatrix );
   UseTexMat = true;
}

void Tex::setTexMatrix( const Mat4& texMatrix )
{
   texMat = texMatrix;
   UseTexMat = true;
}

void Tex::translateTex( const Vector& displacement )
{
   // Adds to the translation, whereas setTexPosition replaces it.
   texTrans += displacement;
   UseTexTrans = true;
}

void Tex::setTexPosition( const Vector& position )
{
   texTrans = position;
   UseTexTrans = true;
}

void Tex::setTexScaleFactor( const Vector& scaleFactor )
{
   texScale = scaleFactor;
   UseTexScale = true;
}

void Tex::scaleTex( const Vector& deltaScaleToAddToCurrentScaleFactor )
{
   // Adds to the scale. For example, (1, 1, 1) plus (1, 0, 0) gives (2, 1, 1).
   texScale += deltaScaleToAddToCurrentScaleFactor;
   UseTexScale = true;
}

void Tex::setTexRepeatsInX( float numRepeats )
{
   // Only x changes; y and z keep their earlier values.
   texScale.x = numRepeats;
   UseTexScale = true;
}

void Tex::setTexRepeatsInY( float numRepeats )
{
   texScale.y = numRepeats;
   UseTexScale = true;
}

void Tex::setTexRepeatsInZ( float numRepeats )
{
   texScale.z = numRepeats;
   UseTexScale = true;
}

void Tex::setTexRepeats( float numRepeats ) { setTexScaleFactor( Vector( numRepeats, numRepeats, numRepeats ) ); }

namespace
{

// The mode, after a warning when it is none of the usual wrap modes.
GLint checkedWrapMode( GLint mode, const char* axis )
{
   switch( mode )
   {
      case GL_REPEAT:
      case GL_CLAMP_TO_BORDER:
      case GL_CLAMP_TO_EDGE:
      case GL_MIRRORED_REPEAT:
      case GL_MIRROR_CLAMP_TO_EDGE:
         break;
      default:
         // The mode is stored anyway; only a warning is printed.
         std::cout << "Warning, setWrap" << axis << " to value other than GL_CLAMP_TO_EDGE or GL_REPEAT...\n";
   }
   return mode;
}

} // namespace

void Tex::setWrapS( GLint glWrapParam ) { wrapS = checkedWrapMode( glWrapParam, "S" ); }
void Tex::setWrapT( GLint glWrapParam ) { wrapT = checkedWrapMode( glWrapParam, "T" ); }

Vector Tex::transformVecThroughCurrentTexMatrix( const Vector& vec ) const { return texMat * vec; } // 3x3 part

Vector Tex::transformVecThroughCurrentTexMatrixAddingCurrentPosition( const Vector& vec ) const
{
   return transformVecThroughCurrentTexMatrix( vec ) + texTrans;
}

Vector Tex::transformVecThroughCurrentTexMatrixSubtractingCurrentPosition( const Vector& vec ) const
{
   return transformVecThroughCurrentTexMatrix( vec ) - texTrans;
}

Vector Tex::transformVecThroughInverseOfCurrentTexMatrix( const Vector& vec ) const
{
   // The transpose equals the inverse only when the 3x3 block is a pure rotation, with no scale.
   return texMat.transposeUpperLeft3x3() * vec;
}

Vector Tex::transformVecThroughInverseOfCurrentTexMatrixAddingCurrentPosition( const Vector& vec ) const
{
   return transformVecThroughInverseOfCurrentTexMatrix( vec ) + texTrans;
}

Vector Tex::transformVecThroughInverseOfCurrentTexMatrixSubtractingCurrentPosition( const Vector& vec ) const
{
   return transformVecThroughInverseOfCurrentTexMatrix( vec ) - texTrans;
}

void Tex::rotateAboutGlobalX( float a ) { rotateAboutGlobalAribitraryAxis( Vector::x_axis(), a ); }
void Tex::rotateAboutGlobalY( float a ) { rotateAboutGlobalAribitraryAxis( Vector::y_axis(), a ); }
void Tex::rotateAboutGlobalZ( float a ) { rotateAboutGlobalAribitraryAxis( Vector::z_axis(), a ); }
// The relative axes are the current matrix's own X, Y and Z columns.
void Tex::rotateAboutRelX( float a ) { rotateAboutGlobalAribitraryAxis( texMat.getX(), a ); }
void Tex::rotateAboutRelY( float a ) { rotateAboutGlobalAribitraryAxis( texMat.getY(), a ); }
void Tex::rotateAboutRelZ( float a ) { rotateAboutGlobalAribitraryAxis( texMat.getZ(), a ); }

void Tex::rotateAboutRelAribitraryAxis( const Vector& axisOfRot, float radianDistance )
{
   // The relative axis is carried into global axes through the current matrix before rotating.
   rotateAboutGlobalAribitraryAxis( transformVecThroughCurrentTexMatrix( axisOfRot ), radianDistance );
}

void Tex::rotateAboutGlobalAribitraryAxis( const Vector& axisOfRot, float radianDistance )
{
   UseTexMat = true;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // Rotates about fixedPoint as T(p)·R·T(-p) after the existing matrix. For example, with
      // texMat at identity, p = (0.5, 0.5, 0) and a rotation of π about z, r's position is p − R·p
      // = (1, 1, 0).
      const Mat4 r = texMat * Mat4::translateIdentityMat( fixedPoint ) *
                     Mat4::rotateIdentityMat( axisOfRot, radianDistance ) * Mat4::translateIdentityMat( -fixedPoint );
      texMat = r;
      // The matrix keeps only its 3x3 part, and the translation moves into texTrans.
      texMat[12] = texMat[13] = texMat[14] = 0;
      texMat[15] = 1;
      texTrans += r.getPosition();
      return;
   }
   // GL's texture stack serves as a calculator here: push, build the product, read it back, pop.
   // The product is T(p)·R·T(-p)·texMat, and its translation stays in texMat. This path needs a
   // current context.
   glMatrixMode( GL_TEXTURE );
   glPushMatrix();
   glLoadIdentity();
   glTranslatef( fixedPoint.x, fixedPoint.y, fixedPoint.z );
   // glRotatef takes degrees.
   glRotatef( radianDistance * RADtoDEG, axisOfRot.x, axisOfRot.y, axisOfRot.z );
   glTranslatef( -fixedPoint.x, -fixedPoint.y, -fixedPoint.z );
   glMultMatrixf( texMat.getPtr() );
   // Reads the 16 column-major values of the product back into texMat before the pop restores the
   // stack.
   glGetFloatv( GL_TEXTURE_MATRIX, texMat.getPtr() );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
}

} // namespace Nyra
