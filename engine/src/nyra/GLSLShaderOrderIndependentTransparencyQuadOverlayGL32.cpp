/*
 * Builds the order-independent-transparency overlay program from its vertex and fragment files and
 * registers the OIT inputs on each new instance. The plain bind() sends a full set of default
 * values, so the shader can be bound with no mesh: identity model, normal and texture matrices, a
 * white material with specular coefficient 100, and a node capacity. The per-mesh bind passes the
 * draw's matrices, camera and skin to nyraBindOITMesh with a larger capacity. setMaxNodes sends a
 * capacity at once, but whichever bind runs next overwrites it with its own constant.
 */
#include "GLSLShaderOrderIndependentTransparencyQuadOverlayGL32.h"
#include "GLSLShaderOrderIndependentTransparencyGL32.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
/// Node capacity sent by the plain bind and by every per-mesh bind.
constexpr int oitMaxNodesPlainBind = 7200000;
// The plain capacity is a fifth of the per-mesh one (7,200,000 × 5 = 36,000,000). Each constant
// affects only the bind that sends it.
constexpr int oitMaxNodesMeshBind = 36000000;
} // namespace

GLSLShaderOrderIndependentTransparencyQuadOverlayGL32* GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/oitOverlayGL32.vert", "shaders/oitOverlayGL32.frag" );
   // A null from loadProgram means the program could not be built; in that case no object is made
   // and the caller gets null.
   return data != nullptr ? new GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( data ) : nullptr;
}

GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   // The binds send uniforms by index, so those inputs must be registered here before any bind.
   nyraRegisterOITInputs( *this );
}

// Starts on the same shared program data, then copies the rest through operator=.
GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( const GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& toCopy ) : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::operator=( const GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& toCopy )
{
   // The class has no fields of its own, so only the base part is copied. Assigning an object to
   // itself does nothing.
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::getCopyOfThisInstance()
{
   // Returns a new heap object that shares the program data through the copy constructor.
   return new GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( *this );
}

void GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::bind() const
{
   GLSLShader::bind();
   // A default-constructed Mat4 serves as the identity for all three matrices.
   const Mat4 identity;
   const nyraColor4f white( 1.0f, 1.0f, 1.0f, 1.0f );
   nyraSendUniform( *this, lmuModelMat, identity );
   nyraSendUniform( *this, lmuNormalMat, identity );
   nyraSendUniform( *this, lmuTexMat0, identity );
   nyraSendUniform( *this, lmuKa, white );
   nyraSendUniform( *this, lmuKd, white );
   nyraSendUniform( *this, lmuKs, white );
   nyraSendUniform( *this, lmuSpecularCoeff, 100.0f );
   // The source position is passed along with the capacity to nyraSendOITMaxNodes.
   nyraSendOITMaxNodes( *this, oitMaxNodesPlainBind, NYRA_FILE_LINE_STR );
}

void GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin )
{
   // The whole per-mesh bind is delegated, including the 36,000,000 capacity.
   nyraBindOITMesh( *this, modelMatrix, normalMatrix, cam, skin, oitMaxNodesMeshBind, NYRA_FILE_LINE_STR );
}

// The colour setters take Vector and write starting at lmuKa.
NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 )
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderOrderIndependentTransparencyQuadOverlayGL32, Vector, lmuKa )
void GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::setMaxNodes( int maxNodes ) { nyraSendUniform( *this, oituMaxNodes, maxNodes ); }

} // namespace Nyra
