#pragma once
#include "GLSLShaderDataShared.h"
#include <GL/glew.h>
#include <list>
#include <set>
#include <string>

namespace Nyra
{

class GLSLShader;
class GLSLShaderDefaultGL32;
class GLSLShaderDefaultGL32PerVertexColor;
class GLSLShaderDefaultSelectionGL32;
class GLSLShaderDefaultLoadingScreenGL32;
class GLSLShaderDefaultIndexedGeometryLinesGL32;
class GLSLShaderDefaultBoundingBoxLinesGL32;
class GLSLShaderDefaultOrthoStencilGL32;
class GLSLShaderPointTesselatorBillboard;
class Camera;

struct ShaderSetCompare
{
   bool operator()( const GLSLShaderDataShared* a, const GLSLShaderDataShared* b ) const { return *a < *b; }
};

// Static manager of GLSL programs: builds each program once per run (cached by
// its stage paths), owns the engine's default shader instances on 3.2+
// contexts, tracks the bound program and fixes the attribute locations and
// uniform-block binding points shared with the shader files. Main thread only,
// except getDefaultShaderCopy(), which model-loading workers may call.
class ManagerShader
{
public:
   ManagerShader() = delete;

   static void init();
   static void shutdown();

   static GLSLShaderDataShared* loadShaderDataShared( const std::string& vert, const std::string& frag, std::string geom,
                                                      GLenum inPrim, GLenum outPrim, GLuint maxVerts );
   static GLSLShader* loadShader( const std::string& vert, const std::string& frag, std::string geom, GLenum inPrim,
                                  GLenum outPrim, GLuint maxVerts );
   static GLSLShader* loadComputeShader( const std::string& computeShader );
   static GLSLShader* loadShaderCrazyBump();
   static GLSLShader* loadShaderCrazyBumpParallaxMapping();
   /// A new point-set billboard shader fed by the camera `cam` designates, without a model yet
   /// (the caller owns it); null when it cannot be made.
   static GLSLShaderPointTesselatorBillboard* loadShaderPointTesselatorBillboard( Camera** cam );

   /// A new copy of the default material shader owned by the caller; null when there is none.
   static GLSLShaderDefaultGL32* getDefaultShaderCopy();
   static GLSLShaderDefaultSelectionGL32* getDefaultSelectionShader();
   static GLSLShaderDefaultLoadingScreenGL32* getDefaultLoadingScreenShader();
   static GLSLShaderDefaultIndexedGeometryLinesGL32* getDefaultIndexedGeometryLinesShader();
   static GLSLShaderDefaultBoundingBoxLinesGL32* getDefaultBoundingBoxLinesShader();
   static GLSLShaderDefaultOrthoStencilGL32* getDefaultOrthoStencilShader();

   /// glUseProgram only when `handle` is not already current.
   static void bindShader( GLuint handle );
   static GLuint getCurrentlyBoundShader();

   static bool instantiateOpenGLShader( GLSLShaderDataShared* shader );
   static bool deletePreviouslyLoadedShaderFromCachedSet( GLSLShaderDataShared* shader );
   static void loadGL32DefaultShaders();
   static std::string queryShaderSupport();
   static std::string toString();

   static unsigned int getDefaultAttributeLocationVertexPosition() { return 0; }
   static unsigned int getDefaultAttributeLocationVertexNormal() { return 1; }
   static unsigned int getDefaultAttributeLocationVertexTexCoord() { return 2; }
   static unsigned int getDefaultAttributeLocationVertexColor() { return 3; }
   static unsigned int getDefaultAttributeLocationVertexTangent() { return 4; }
   static GLuint getUniformBlockBindingCameraTransforms() { return 0; }
   static GLuint getUniformBlockBindingLightInfo() { return 1; }

protected:
   static std::set< GLSLShaderDataShared*, ShaderSetCompare > shaders;
   static GLuint currentlyBoundShaderHandle;
   static GLSLShaderDefaultGL32* DEFAULT_SHADER;
   static GLSLShaderDefaultGL32PerVertexColor* DEFAULT_SHADER_PER_VERTEX_COLOR;
   static GLSLShaderDefaultSelectionGL32* DEFAULT_SELECTION_SHADER;
   static GLSLShaderDefaultLoadingScreenGL32* DEFAULT_LOADING_SCREEN;
   static GLSLShaderDefaultIndexedGeometryLinesGL32* DEFAULT_INDEXED_GEOMETRY_LINES;
   static GLSLShaderDefaultBoundingBoxLinesGL32* DEFAULT_BOUNDING_BOX_LINES;
   static GLSLShaderDefaultOrthoStencilGL32* DEFAULT_ORTHO_STENCIL_SHADER;
   static std::list< GLSLShader* > defaultShadersLoadedByManagerAtInit;

private:
   static GLSLShader* loadCrazyBump( const std::string& vertRelPath, const std::string& fragRelPath );
};

} // namespace Nyra
