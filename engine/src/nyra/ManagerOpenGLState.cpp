/*
 * Keeps the engine's OpenGL context state. reInitOpenGLState() reads the context version and
 * profile from SDL, puts stubs in place of missing GL entry points, then applies the core or
 * compatibility start-up state, which includes installing or removing the debug message callback.
 * Stubbing must come before either profile path, because the debug setup tells a real callback
 * entry from the stub by comparing pointers. preserveState() re-applies the cached static flags;
 * its fixed-function parts run only on a compatibility profile. A depth-test stack, a z-bias
 * counter and a scoped ortho-matrix guard change state around drawing, and toString() reports the
 * driver's strings and limits.
 */
#include "ManagerOpenGLState.h"
#include <SDL.h>
#include <fmt/format.h>
#include <iostream>
#include <sstream>
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerWindowing.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// Tag of every GL error drain of this unit.
constexpr int drainTag = -859603558;

// True when glDispatchCompute was the driver's own entry (not missing, not the
// stand-in) when the stand-ins were last installed.
bool dispatchComputeIsDriverEntry = false;

// Turns a null glGetString() result into readable text, so the report can always be streamed.
std::string glStringOrNull( const GLubyte* s )
{
   return s ? reinterpret_cast< const char* >( s ) : "glGetString() returned NULL";
}

// Builds the label for an enum value that no switch case matches. For example, v = 4660 with
// prefix "GL_DEBUG_TYPE_" and word "Error" gives "Unknown GL_DEBUG_TYPE_ Error '4660 (0x1234)'".
std::string namedEnum( GLenum v, const char* kindPrefix, const char* kindWord )
{
   return fmt::format( "Unknown {:s} {:s} '{:d} (0x{:x})'", kindPrefix, kindWord, v, v );
}

} // namespace

// The debug callback drops messages whose id is in this set before it builds any text.
std::set< unsigned int > idErrorsToIgnore = { 102, 2000, 131076, 131169, 131184, 131185, 131204, 131222 };

// Stays -1 until the context attributes are read; toString() treats any major version of 1 or
// lower as having no usable state to query.
GLint ManagerOpenGLState::majorGLVersion = -1;
GLint ManagerOpenGLState::minorGLVersion = -1;
NYRA_GL_CONTEXT_PROFILE ManagerOpenGLState::glProfile = UNINITIALIZED;

bool ManagerOpenGLState::blend = true;
bool ManagerOpenGLState::depth_test = true;
bool ManagerOpenGLState::texture_2d = false;
bool ManagerOpenGLState::fog = false;
bool ManagerOpenGLState::globalAmbient = false;
// The fog settings below are sent to GL only while fog is true, and only on a compatibility
// profile.
GLenum ManagerOpenGLState::fog_mode = GL_LINEAR;
GLfloat ManagerOpenGLState::fog_color[4] = { 0.5f, 0.5f, 0.5f, 0.9f };
GLfloat ManagerOpenGLState::fog_density = 0.05f;
GLenum ManagerOpenGLState::fog_hint = GL_NICEST;
GLfloat ManagerOpenGLState::fog_start = 5.0f;
GLfloat ManagerOpenGLState::fog_end = 905.0f;
GLfloat ManagerOpenGLState::globalAmbientValues[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
// Ambient light sent whenever globalAmbient is false, so turning it off restores this value
// instead of leaving the last custom one.
GLfloat ManagerOpenGLState::defaultGlobalAmbientValues[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
bool ManagerOpenGLState::color_material = true;
bool ManagerOpenGLState::enableSpecularityCoefficientPreservation = false;
GLfloat ManagerOpenGLState::front_material_specularity_coefficient = 0.0f;
bool ManagerOpenGLState::enableSpecularityColorPreservation = false;
GLfloat ManagerOpenGLState::front_material_specularity_color[4] = { 0.0f, 0.0f, 0.0f, 1.0f };

float ManagerOpenGLState::vertFOV = 65.0f;
float ManagerOpenGLState::GL_NEAR_PLANE = 0.1f;
float ManagerOpenGLState::GL_CLIPPING_PLANE = 1000.0f;
bool ManagerOpenGLState::enableFrustumCulling = true;
bool ManagerOpenGLState::lightingModeEnabled = false;
bool ManagerOpenGLState::renderAsSelectionEnabled = false;

// One entry per pushDepthTestStack() call. The top entry decides the depth test after a pop.
std::stack< bool > ManagerOpenGLState::depthTestStack;
int ManagerOpenGLState::zBiasCounter = 0;
// Replaced from configuration each time the debug callback is enabled.
bool ManagerOpenGLState::haltOnGLDebugMessageCallbackEvent = true;

void GLAPIENTRY stubGLActiveTexture( GLenum )
{
}

void GLAPIENTRY stubGLClientActiveTexture( GLenum )
{
}

void GLAPIENTRY stubGLGenerateMipmap( GLenum )
{
   std::cout << "stub glGenerateMipmap... Update your driver to OpenGL 3.0...\n";
}

// Drops the index range hint and issues the same draw through glDrawElements, so callers can use
// the range form on drivers that lack it.
void GLAPIENTRY stubGLDrawRangeElements( GLenum mode, GLuint, GLuint, GLsizei count, GLenum type,
                                         const GLvoid* indices )
{
   glDrawElements( mode, count, type, indices );
}

void GLAPIENTRY stubGLDispatchCompute( GLuint x, GLuint y, GLuint z )
{
   std::cout << "stub glDispatchCompute( " << x << ", " << y << ", " << z << "\n";
}

void GLAPIENTRY stubGLDispatchComputeIndirect( GLintptr indirect )
{
   std::cout << " stubGLDispatchComputeIndirect " << indirect << "\n";
}

void GLAPIENTRY stubGLDebugMessageCallback( GLDEBUGPROC, const void* )
{
   std::cout << " stubGLDebugMessageCallback substituted\n";
}

// Debug output is enabled as synchronous, so this runs on the thread that made the failing GL
// call, before that call returns.
void GLAPIENTRY NYRA_GL_DebugMessageCallback( GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei,
                                              const GLchar* message, const void* )
{
   if( idErrorsToIgnore.contains( id ) )
      return;

   std::string typeName;
   switch( type )
   {
      case GL_DEBUG_TYPE_ERROR: typeName = "ERROR"; break;
      case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: typeName = "DEPRECATED_BEHAVIOR"; break;
      case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: typeName = "UNDEFINED_BEHAVIOR"; break;
      case GL_DEBUG_TYPE_PORTABILITY: typeName = "PORTABILITY"; break;
      case GL_DEBUG_TYPE_PERFORMANCE: typeName = "PERFORMANCE"; break;
      case GL_DEBUG_TYPE_OTHER: typeName = "OTHER"; break;
      case GL_DEBUG_TYPE_MARKER: typeName = "MARKER"; break;
      case GL_DEBUG_TYPE_PUSH_GROUP: typeName = "PUSH GROUP"; break;
      case GL_DEBUG_TYPE_POP_GROUP: typeName = "POP GROUP"; break;
      default: typeName = namedEnum( type, "GL_DEBUG_TYPE_", "Error" ); break;
   }

   std::string severityName;
   switch( severity )
   {
      case GL_DEBUG_SEVERITY_HIGH: severityName = "HIGH"; break;
      case GL_DEBUG_SEVERITY_MEDIUM: severityName = "MEDIUM"; break;
      case GL_DEBUG_SEVERITY_LOW: severityName = "LOW"; break;
      case GL_DEBUG_SEVERITY_NOTIFICATION: severityName = "NOTIFICATION:"; break;
      default: severityName = namedEnum( severity, "GL_DEBUG_SEVERITY_", "Level" ); break;
   }

   std::string sourceName;
   switch( source )
   {
      case GL_DEBUG_SOURCE_API: sourceName = "API"; break;
      case GL_DEBUG_SOURCE_WINDOW_SYSTEM: sourceName = "WINDOW_SYSTEM"; break;
      case GL_DEBUG_SOURCE_SHADER_COMPILER: sourceName = "SHADER_COMPILER"; break;
      case GL_DEBUG_SOURCE_THIRD_PARTY: sourceName = "THIRD PARTY"; break;
      case GL_DEBUG_SOURCE_APPLICATION: sourceName = "APPLICATION"; break;
      case GL_DEBUG_SOURCE_OTHER: sourceName = "OTHER"; break;
      default: sourceName = namedEnum( source, "GL_DEBUG_SOURCE_", "Origin" ); break;
   }

   std::string text = "---------------------OpenGL Debug Callback Event Info------------\n";
   text += "GL_DEBUG_SEVERITY_: " + severityName + "\n";
   text += "GL_DEBUG_TYPE_    : " + typeName + "\n";
   text += "GL_DEBUG_SOURCE_  : " + sourceName + "\n";
   text += "\n";
   text += "id: " + std::to_string( id ) + "\n";
   text += "MESSAGE:\n";
   text += message ? message : "";
   text += "\n-----------------------------------\n";
   // cout is flushed before fmt::print writes to stdout, so earlier text buffered in cout appears
   // above the block rather than interleaved with it.
   std::cout << std::flush;
   fmt::print( "{:s}", text );
   std::fflush( stdout );

   // When halting is on, this blocks the GL-calling thread on stdin for each reported message
   // until ENTER is read.
   if( ManagerOpenGLState::getHaltOnGLDebugMessageCallbackEvent() )
   {
      fmt::print( "Press ENTER to continue... {:s}...\n", NYRA_FILE_LINE_STR );
      std::fflush( stdout );
      std::cin.get();
   }
}

void ManagerOpenGLState::init()
{
   if( ManagerWindowing::getWindowWidth() == 0 || ManagerWindowing::getWindowHeight() == 0 )
      std::cout << "ERROR: ManagerOpenGLState: Window Width or Window Height is 0...\n"
                << "The aspect ratio may divide by zero...\n";
   reInitOpenGLState();
}

// Falls back to 16:9 when either dimension is zero, so the projection setup never divides by zero.
// For example, 1280x720 gives 1280/720 ≈ 1.778.
float ManagerOpenGLState::aspectRatio()
{
   const int w = ManagerWindowing::getWindowWidth();
   const int h = ManagerWindowing::getWindowHeight();
   if( w == 0 || h == 0 )
      return 16.0f / 9.0f;
   return static_cast< float >( w ) / static_cast< float >( h );
}

void ManagerOpenGLState::reInitOpenGLState()
{
   int mask = 0;
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_MAJOR_VERSION, &majorGLVersion );
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_MINOR_VERSION, &minorGLVersion );
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_PROFILE_MASK, &mask );

   // A core mask counts as CORE only from version 3.2 up. A 3.1 core context therefore takes the
   // last branch: it gets the warning and is treated as COMPATIBILITY.
   if( mask == SDL_GL_CONTEXT_PROFILE_COMPATIBILITY )
      glProfile = COMPATIBILITY;
   else if( mask == SDL_GL_CONTEXT_PROFILE_CORE && isGLContextProfileVersion32orGreater() )
      glProfile = CORE;
   else if( mask == SDL_GL_CONTEXT_PROFILE_ES )
      glProfile = ES;
   else
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << " ManagerOpenGLState::reInitOpenGLState() has been called but\n"
                << "SDL Reports the created GL Context is invalid (ie, not COMPATIBILITY, CORE, or ES)...\n"
                << "Press ENTER to continue...\n";
      glProfile = COMPATIBILITY;
   }

   // Errors are drained before and after stubbing, so errors left by earlier calls are reported
   // apart from any caused by the pointer checks.
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   setUnsupportedFunctionsToStubs();
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   std::cout << "Unsupported functions stubified.\n";

   // Only CORE takes the path without matrix-mode calls; ES and COMPATIBILITY both take the
   // compatibility setup.
   if( glProfile == CORE )
      reInitCore();
   else
      reInitCompatibility();

   std::cout << toString() << "\n";
}

void ManagerOpenGLState::reInitCore()
{
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   setEnableGLDebugCallback( ManagerEnvironmentConfiguration::isGLDebugMessageCallbackEnabled() );
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   // The debug callback setting is applied even without a current context (it then only updates
   // the polling-printer flag); the GL state calls below need one.
   if( !nyraHasCurrentGLContext() )
      return;
   glEnable( GL_DEPTH_TEST );
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   nyraGluPerspective( vertFOV, aspectRatio(), GL_NEAR_PLANE, GL_CLIPPING_PLANE );
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   glClearColor( 0.195489f, 0.345865f, 0.68421f, 1.0f );
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
}

void ManagerOpenGLState::reInitCompatibility()
{
   setEnableGLDebugCallback( ManagerEnvironmentConfiguration::isGLDebugMessageCallbackEnabled() );
   if( !nyraHasCurrentGLContext() )
      return;
   glEnable( GL_DEPTH_TEST );
   // The perspective is loaded into a reset projection matrix. Switching back to MODELVIEW
   // afterwards makes later transforms land on the model-view stack.
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   nyraGluPerspective( vertFOV, aspectRatio(), GL_NEAR_PLANE, GL_CLIPPING_PLANE );
   glClearColor( 0.195489f, 0.345865f, 0.68421f, 1.0f );
   glMatrixMode( GL_MODELVIEW );
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   glColorMaterial( GL_FRONT, GL_AMBIENT_AND_DIFFUSE );
}

// Re-applies the cached flags, for example after other code has changed GL state. On CORE and ES
// profiles only blend and depth test are touched, because the rest is fixed-function state.
void ManagerOpenGLState::preserveState()
{
   if( !nyraHasCurrentGLContext() )
      return;
   blend ? glEnable( GL_BLEND ) : glDisable( GL_BLEND );
   depth_test ? glEnable( GL_DEPTH_TEST ) : glDisable( GL_DEPTH_TEST );

   if( glProfile != COMPATIBILITY )
      return;

   // GL_TEXTURE_3D is disabled only when the 3D texture entry point was loaded.
   if( glTexImage3D )
      glDisable( GL_TEXTURE_3D );
   texture_2d ? glEnable( GL_TEXTURE_2D ) : glDisable( GL_TEXTURE_2D );
   glLightModelfv( GL_LIGHT_MODEL_AMBIENT, globalAmbient ? globalAmbientValues : defaultGlobalAmbientValues );

   if( fog )
   {
      glEnable( GL_FOG );
      glFogi( GL_FOG_MODE, static_cast< GLint >( fog_mode ) );
      glFogfv( GL_FOG_COLOR, fog_color );
      glFogf( GL_FOG_DENSITY, fog_density );
      glHint( GL_FOG_HINT, fog_hint );
      glFogf( GL_FOG_START, fog_start );
      glFogf( GL_FOG_END, fog_end );
   }
   else
      glDisable( GL_FOG );

   // Lighting is turned on when any light exists or a custom global ambient is active. Otherwise
   // color material is forced off along with lighting, whatever color_material holds.
   if( ManagerLight::getNumLightsTotal() > 0 || globalAmbient )
   {
      glEnable( GL_LIGHTING );
      color_material ? glEnable( GL_COLOR_MATERIAL ) : glDisable( GL_COLOR_MATERIAL );
   }
   else
   {
      glDisable( GL_LIGHTING );
      glDisable( GL_COLOR_MATERIAL );
   }

   // Shininess and specular colour are re-sent only when their preservation flags are set;
   // otherwise the current GL material values stay.
   if( enableSpecularityCoefficientPreservation )
      glMaterialf( GL_FRONT, GL_SHININESS, front_material_specularity_coefficient );
   if( enableSpecularityColorPreservation )
      glMaterialfv( GL_FRONT, GL_SPECULAR, front_material_specularity_color );
}

// Only stores the values. They reach GL on the next preserveState() call, and only while
// globalAmbient is true.
void ManagerOpenGLState::setGlobalAmbientLighting( GLfloat r, GLfloat g, GLfloat b, GLfloat a )
{
   globalAmbientValues[0] = r;
   globalAmbientValues[1] = g;
   globalAmbientValues[2] = b;
   globalAmbientValues[3] = a;
}

bool ManagerOpenGLState::supportsFBO()
{
   // Reports whether the loader found the EXT framebuffer status entry point; no GL call is made.
   return glCheckFramebufferStatusEXT != nullptr;
}

RENDER_HW_MODE ManagerOpenGLState::getRenderMode()
{
   // Forwards to the model cache, whose init() sets the mode from the GL entry points that are
   // present.
   return ManagerModelMultiplicity::getRenderMode();
}

// Replaces each missing entry point with a local stub, so later calls through these pointers never
// jump to null. Most replacements are announced on stdout.
void ManagerOpenGLState::setUnsupportedFunctionsToStubs()
{
   if( !nyraHasCurrentGLContext() )
      return;

   // The debug callback stub is installed silently. setEnableGLDebugCallback() and
   // isGLDebugCallbackInstalled() check for it by address.
   if( !glDebugMessageCallback )
      glDebugMessageCallback = stubGLDebugMessageCallback;

   if( !glActiveTexture )
   {
      glActiveTexture = stubGLActiveTexture;
      std::cout << "GL WARNING: glActiveTexture is not supported on this hardware...\n"
                << "   glActiveTexture stubified...\n";
   }
   if( !glClientActiveTexture )
   {
      glClientActiveTexture = stubGLClientActiveTexture;
      std::cout << "GL WARNING: glClientActiveTexture is not supported on this hardware...\n"
                << "   glClientActiveTexture stubified...\n";
   }
   if( !glDrawRangeElements )
   {
      glDrawRangeElements = stubGLDrawRangeElements;
      std::cout << "glDrawRangeElements is using stubGLDrawRangeElements as Range is not supported on your "
                   "hardware...\n";
   }
   if( !glGenerateMipmap )
   {
      glGenerateMipmap = stubGLGenerateMipmap;
      std::cout << "GL WARNING: glGenerateMipmap is not supported on this hardware...\n"
                << "glGenerateMipmap is using stubGLGenerateMipmap as glGenerateMipmap requires OpenGL 3.0, which is "
                   "not currently supported on your hardware...\n";
   }
   dispatchComputeIsDriverEntry = glDispatchCompute && glDispatchCompute != stubGLDispatchCompute;
   if( !glDispatchCompute )
   {
      glDispatchCompute = stubGLDispatchCompute;
      std::cout << "GL WARNING: glDispatchCompute - OpenGL 4.3 Compute Shaders are not supported on this "
                   "hardware/driver... \n";
   }
   if( !glDispatchComputeIndirect )
   {
      glDispatchComputeIndirect = stubGLDispatchComputeIndirect;
      std::cout << "GL WARNING: OpenGL 4.3 Compute Shaders are not supported on this hardware/driver... \n";
   }

   // Dispatch compute support is reported only together with framebuffer renderbuffer support.
   if( glFramebufferRenderbuffer )
   {
      std::cout << "glFramebufferRenderbuffer is SUPPORTED...\n";
      if( dispatchComputeIsDriverEntry )
         std::cout << "glDispatchCompute is SUPPORTED...\n";
   }
   else
      std::cout << "GL WARNING: OpenGL 3.0 glFramebufferRenderbuffer not supported on this hardware/driver, may need "
                   "to use extension... \n";
}

// The flag is pushed even without a context, so later pops stay paired with pushes.
void ManagerOpenGLState::pushDepthTestStack( bool enable )
{
   depthTestStack.push( enable );
   if( !nyraHasCurrentGLContext() )
      return;
   enable ? glEnable( GL_DEPTH_TEST ) : glDisable( GL_DEPTH_TEST );
}

void ManagerOpenGLState::popDepthTestStack()
{
   if( depthTestStack.empty() )
   {
      std::cout << "Error: Depth Test Stack empty, not popping.\n";
      return;
   }
   depthTestStack.pop();
   if( !nyraHasCurrentGLContext() )
      return;
   // After the pop, the new top decides the depth test. An emptied stack turns depth testing on,
   // the default that reInitCore() and reInitCompatibility() set.
   if( !depthTestStack.empty() && !depthTestStack.top() )
      glDisable( GL_DEPTH_TEST );
   else
      glEnable( GL_DEPTH_TEST );
}

// A counter of zero turns polygon offset off. Any other value enables it with factor 1 and units
// equal to the counter; for example, two increases give glPolygonOffset(1, 2).
void ManagerOpenGLState::applyZBias()
{
   if( !nyraHasCurrentGLContext() )
      return;
   if( zBiasCounter == 0 )
      glDisable( GL_POLYGON_OFFSET_FILL );
   else
   {
      glEnable( GL_POLYGON_OFFSET_FILL );
      glPolygonOffset( 1.0f, static_cast< GLfloat >( zBiasCounter ) );
   }
}

void ManagerOpenGLState::increaseZBias()
{
   ++zBiasCounter;
   std::cout << "Z Bias Counter now " << zBiasCounter << "\n";
   applyZBias();
}

void ManagerOpenGLState::decreaseZBias()
{
   // The counter can go below zero. A negative value is non-zero, so applyZBias() enables the
   // offset with negative units.
   --zBiasCounter;
   applyZBias();
}

void ManagerOpenGLState::setEnableGLDebugCallback( bool enable )
{
   // Counts as a usable callback only with a current context and a real driver entry, not the
   // local stub.
   const bool hasCallback = nyraHasCurrentGLContext() && glDebugMessageCallback &&
                            glDebugMessageCallback != stubGLDebugMessageCallback;
   if( enable )
   {
      // The halt flag is read from configuration even when no callback can be installed; the value
      // is dereferenced without a check.
      haltOnGLDebugMessageCallbackEvent = *toBool(
         ManagerEnvironmentConfiguration::getVariableValue( "glDebugMessageCallbackIsEnabled_HaltOnEachMessage" ) );
      if( hasCallback )
      {
         // Synchronous output makes the driver call NYRA_GL_DebugMessageCallback inside the
         // offending GL call. The control call, with every filter set to GL_DONT_CARE, enables
         // messages of all sources, types and severities.
         glEnable( GL_DEBUG_OUTPUT_SYNCHRONOUS );
         glDebugMessageCallback( NYRA_GL_DebugMessageCallback, nullptr );
         if( glDebugMessageControl )
            glDebugMessageControl( GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE );
      }
      // The polling printer falls silent only when messages really arrive
      // through the callback; otherwise it stays the only error report.
      if( isGLDebugCallbackInstalled() )
      {
         ManagerEnvironmentConfiguration::registerVariable( "glDebug_DisablePrintOpenGLErrors", "1" );
         printerSilencedForCallback = true;
         return;
      }
   }
   else if( hasCallback )
      glDisable( GL_DEBUG_OUTPUT );
   // Silenced for an earlier context's callback: this one reports by polling again.
   if( printerSilencedForCallback )
      ManagerEnvironmentConfiguration::registerVariable( "glDebug_DisablePrintOpenGLErrors", "0" );
   // The flag records whether this class set the printer variable, so it is reset to "0" only when
   // this class had set it to "1".
   printerSilencedForCallback = false;
}

bool ManagerOpenGLState::isGLDebugCallbackInstalled()
{
   // Reads back the callback pointer the driver currently holds and compares it with this unit's
   // function. This proves installation instead of assuming that glDebugMessageCallback took
   // effect.
   if( !nyraHasCurrentGLContext() || !glDebugMessageCallback || glDebugMessageCallback == stubGLDebugMessageCallback )
      return false;
   void* installed = nullptr;
   glGetPointerv( GL_DEBUG_CALLBACK_FUNCTION, &installed );
   return installed == reinterpret_cast< void* >( &NYRA_GL_DebugMessageCallback );
}

// Only records the values; the context itself is unchanged. A CORE request below 3.2 is stored as
// COMPATIBILITY; for example, (CORE, 3, 1) leaves glProfile == COMPATIBILITY.
void ManagerOpenGLState::setGLContextInfo( NYRA_GL_CONTEXT_PROFILE profile, int major, int minor )
{
   majorGLVersion = major;
   minorGLVersion = minor;
   if( profile == CORE && !isGLContextProfileVersion32orGreater() )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << "\n"
                << "   Cannot set OpenGL Context Profile to CORE unless OpenGL is Version 3.2 or greater.\n"
                << "   Setting profile to COMPATIBILITY for earlier versions..."
                << "   NOTE: The OpenGL Context is created ONCE at startup using the variables in the\n"
                << "   Nyra.conf file, setting this after creation will have no effect unless the context is "
                   "recreated...\n";
      glProfile = COMPATIBILITY;
   }
   else
      glProfile = profile;
}

NYRA_GL_CONTEXT_PROFILE ManagerOpenGLState::getGLContexProfile()
{
   return glProfile;
}

int ManagerOpenGLState::getGLContextMajorVersion()
{
   return majorGLVersion;
}

int ManagerOpenGLState::getGLContextMinorVersion()
{
   return minorGLVersion;
}

bool ManagerOpenGLState::isGLContextProfileVersion32orGreater()
{
   // For example, 3.2 passes through the first clause, 3.1 fails both clauses, and 4.0 passes
   // through the second.
   return ( majorGLVersion > 2 && minorGLVersion > 1 ) || majorGLVersion > 3;
}

bool ManagerOpenGLState::isGLContextProfileVersion40orGreater()
{
   return majorGLVersion > 3;
}

bool ManagerOpenGLState::isGLContextProfileVersion43orGreater()
{
   // For example, 4.3 passes through the first clause, 4.2 fails both clauses, and 5.0 passes
   // through the second.
   return ( majorGLVersion > 3 && minorGLVersion > 2 ) || majorGLVersion > 4;
}

bool ManagerOpenGLState::isGLContextProfileCore()
{
   return glProfile == CORE;
}

bool ManagerOpenGLState::isGLContextProfileES()
{
   return glProfile == ES;
}

bool ManagerOpenGLState::isGLContextProfileCompatibility()
{
   return glProfile == COMPATIBILITY;
}

bool ManagerOpenGLState::getHaltOnGLDebugMessageCallbackEvent()
{
   return haltOnGLDebugMessageCallbackEvent;
}

std::string ManagerOpenGLState::toStringCurrentGLContextInfo()
{
   std::stringstream ss;
   ss << "Current OpenGL Context Information:\n"
      << "   Current Context GL Version    : " << majorGLVersion << "." << minorGLVersion << "\n"
      << "   Current OpenGL Context Profile: " << glProfile << "\n";
   return ss.str();
}

std::string ManagerOpenGLState::toString()
{
   // This also covers the uninitialized value -1, which means reInitOpenGLState() has not read the
   // version yet.
   if( majorGLVersion <= 1 )
      return "GL Major Version is 1, ignoring state query to avoid glew null pointers...\n";

   std::stringstream ss;
   ss << "ManagerOpenGLState::toString():\n" << toStringCurrentGLContextInfo();

   const bool hasContext = nyraHasCurrentGLContext();
   std::cout << "Graphics driver supports glGetString()...\n";
   // Each string query drains GL errors right away, and a missing context or null result becomes
   // readable text instead of a null pointer.
   auto query = [hasContext]( GLenum name ) {
      const GLubyte* s = hasContext ? glGetString( name ) : nullptr;
      printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
      return glStringOrNull( s );
   };
   const std::string vendor = query( GL_VENDOR );
   const std::string renderer = query( GL_RENDERER );
   const std::string version = query( GL_VERSION );
   const std::string langVersion = query( GL_SHADING_LANGUAGE_VERSION );
   ss << "OpenGL VENDOR '" << vendor << "'...\n"
      << "OpenGL RENDERER '" << renderer << "'...\n"
      << "OpenGL VERSION '" << version << "'...\n"
      << "OpenGL SHADING LANG VERSION '" << langVersion << "'...\n";

   // The numbered shading language versions are listed only on 4.3 or newer, and only when the
   // indexed string entry point was loaded.
   if( hasContext && isGLContextProfileVersion43orGreater() && glGetStringi )
   {
      GLint numLangVersions = 0;
      glGetIntegerv( GL_NUM_SHADING_LANGUAGE_VERSIONS, &numLangVersions );
      printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
      for( GLint i = 0; i < numLangVersions; ++i )
         ss << "OpenGL SHADER LANG VERSION [" << i << "] '"
            << glStringOrNull( glGetStringi( GL_SHADING_LANGUAGE_VERSION, static_cast< GLuint >( i ) ) ) << "'...\n";
      printOpenGLErrors( drainTag, nullptr, NYRA_FILE_LINE_STR );
   }

   GLint maxTexSize = 0;
   // Without a context the reported size stays 0.
   if( hasContext )
      glGetIntegerv( GL_MAX_TEXTURE_SIZE, &maxTexSize );
   ss << "ManagerOpenGLState GL_MAX_TEXTURE_SIZE is " << maxTexSize << "...\n";
   return ss.str();
}

// Saves both the projection and model-view matrices, then draws in either the given projection or
// a unit orthographic box (x and y from 0 to 1, z from -1 to 1). Model-view starts as identity and
// is left as the current mode.
ScopedOrthoMatrices::ScopedOrthoMatrices( const float* projection )
{
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   if( projection != nullptr )
      glMultMatrixf( projection );
   else
      glOrtho( 0, 1, 0, 1, -1, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
}

// Pops the projection and then the model-view matrix, restoring both matrices saved by the
// constructor and leaving MODELVIEW current.
ScopedOrthoMatrices::~ScopedOrthoMatrices()
{
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

} // namespace Nyra
