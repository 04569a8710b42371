#pragma once
#include <GL/glew.h>
#include <set>
#include <stack>
#include <string>
#include "NyraGLTypes.h"

namespace Nyra
{

enum RENDER_HW_MODE : unsigned char;

// Debug-message ids the callback drops without printing.
extern std::set< unsigned int > idErrorsToIgnore;

// Stand-ins put into GLEW's function table for entry points the driver lacks.
void GLAPIENTRY stubGLActiveTexture( GLenum texture );
void GLAPIENTRY stubGLClientActiveTexture( GLenum texture );
void GLAPIENTRY stubGLGenerateMipmap( GLenum target );
void GLAPIENTRY stubGLDrawRangeElements( GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                         const GLvoid* indices );
void GLAPIENTRY stubGLDispatchCompute( GLuint x, GLuint y, GLuint z );
void GLAPIENTRY stubGLDispatchComputeIndirect( GLintptr indirect );
void GLAPIENTRY stubGLDebugMessageCallback( GLDEBUGPROC callback, const void* userParam );

// The engine's GL debug-message callback: prints each message (unless its id
// is in idErrorsToIgnore) and, when the halt switch is on, waits for ENTER.
void GLAPIENTRY NYRA_GL_DebugMessageCallback( GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                              const GLchar* message, const void* userParam );

// The engine's single record of the current OpenGL context and of the
// fixed-function defaults it wants; prepares a fresh context for drawing.
// Static members only. Every operation runs on the thread owning the context;
// without a current context the GL calls are skipped.
class ManagerOpenGLState
{
public:
   ManagerOpenGLState() = delete;

   static void init();
   static void reInitOpenGLState();
   static void reInitCore();
   static void reInitCompatibility();
   static void preserveState();
   static void setGlobalAmbientLighting( GLfloat r, GLfloat g, GLfloat b, GLfloat a );
   static bool supportsFBO();
   /// The model cache's hardware render mode (vertex arrays or buffer objects).
   static RENDER_HW_MODE getRenderMode();
   static void setUnsupportedFunctionsToStubs();

   static void pushDepthTestStack( bool enable );
   static void popDepthTestStack();
   static void increaseZBias();
   static void decreaseZBias();

   /// Debug output on or off. Switching on installs the callback when the
   /// driver has one and then silences the polling error printer
   /// ("glDebug_DisablePrintOpenGLErrors" = "1"); without a callback the
   /// printer stays on.
   static void setEnableGLDebugCallback( bool enable );
   /// True when NYRA_GL_DebugMessageCallback is installed on the current context.
   static bool isGLDebugCallbackInstalled();

   static void setGLContextInfo( NYRA_GL_CONTEXT_PROFILE profile, int major, int minor );
   static NYRA_GL_CONTEXT_PROFILE getGLContexProfile();
   static int getGLContextMajorVersion();
   static int getGLContextMinorVersion();

   static bool isGLContextProfileVersion32orGreater(); ///< false while the version is -1
   static bool isGLContextProfileVersion40orGreater();
   static bool isGLContextProfileVersion43orGreater();
   static bool isGLContextProfileCore();
   static bool isGLContextProfileES();
   static bool isGLContextProfileCompatibility();

   static bool getHaltOnGLDebugMessageCallbackEvent();

   static std::string toStringCurrentGLContextInfo();
   static std::string toString();

   static GLint majorGLVersion; ///< -1 until a context has been read
   static GLint minorGLVersion; ///< -1 until a context has been read
   static NYRA_GL_CONTEXT_PROFILE glProfile;

   // Switches re-applied by preserveState().
   static bool blend;
   static bool depth_test;
   static bool texture_2d;
   static bool fog;
   static bool globalAmbient;
   static GLenum fog_mode;
   static GLfloat fog_color[4];
   static GLfloat fog_density;
   static GLenum fog_hint;
   static GLfloat fog_start;
   static GLfloat fog_end;
   static GLfloat globalAmbientValues[4];
   static GLfloat defaultGlobalAmbientValues[4];
   static bool color_material;
   static bool enableSpecularityCoefficientPreservation;
   static GLfloat front_material_specularity_coefficient;
   static bool enableSpecularityColorPreservation;
   static GLfloat front_material_specularity_color[4];

   static float vertFOV;           ///< default vertical field of view, degrees
   static float GL_NEAR_PLANE;     ///< default near clipping distance
   static float GL_CLIPPING_PLANE; ///< default far clipping distance
   static bool enableFrustumCulling;
   static bool lightingModeEnabled;
   static bool renderAsSelectionEnabled;

   static std::stack< bool > depthTestStack;
   static int zBiasCounter; ///< polygon-offset units; 0 means polygon offset off

   static bool haltOnGLDebugMessageCallbackEvent;
   /// setEnableGLDebugCallback turned the polling error printer off ("glDebug_DisablePrintOpenGLErrors").
   inline static bool printerSilencedForCallback = false;

private:
   static float aspectRatio();
   static void applyZBias();
};

// The fixed-function projection and model-view matrices pushed for a scope:
// the projection becomes `projection` (the unit square, 0..1 in x and y and
// -1..1 in z, when none is given) and the model-view the identity; both are
// popped at the end of the scope, with the model-view matrix current inside
// and after. For drawings in the widgets' unit square on compatibility contexts.
class ScopedOrthoMatrices
{
public:
   explicit ScopedOrthoMatrices( const float* projection = nullptr );
   ~ScopedOrthoMatrices();
   ScopedOrthoMatrices( const ScopedOrthoMatrices& ) = delete;
   ScopedOrthoMatrices& operator=( const ScopedOrthoMatrices& ) = delete;
};

} // namespace Nyra
