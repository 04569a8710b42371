// The optional shader classes (lit materials, order-independent transparency,
// discard, relief, mip viewer, barrel distortion, point billboards), the
// point-set billboard shader of the shader manager and GLSLBufferObject, on
// real GL contexts (run under xvfb-run).
//
//    Fixtures and helpers
//    Registration of every class
//    Lit-material binds and setters
//    Discard shaders
//    Relief, mip viewer, barrel distortion
//    Point billboards
//    Effects drawn into the back buffer
//    GLSLBufferObject
#include "Camera.h"
#include "CameraStandardEZNav.h"
#include "GLSLBufferObject.h"
#include "GLSLShaderDefaultGL32NormalMapping.h"
#include "GLSLShaderDiscardAlphaRange.h"
#include "GLSLShaderDiscardColorRange.h"
#include "GLSLShaderDiscardColorRangeSetFragDepth.h"
#include "GLSLShaderMipmapLevelViewer.h"
#include "GLSLShaderOVRBarrelDistortion.h"
#include "GLSLShaderOrderIndependentTransparencyGL32.h"
#include "GLSLShaderOrderIndependentTransparencyQuadOverlayGL32.h"
#include "GLSLShaderPerVertexColorGL32.h"
#include "GLSLShaderPointTesselatorBillboard.h"
#include "GLSLShaderPointTesselatorBillboardBoundaryClipped.h"
#include "GLSLShaderProjectiveTextureMapping.h"
#include "GLSLShaderReliefMapping.h"
#include "GLSLUniformBlockT.h"
#include "MGLNullModel.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerShader.h"
#include "ModelMeshSkin.h"
#include "NyraGLTestUtil.h"
#include "NyraGLTypes.h"
#include "NyraShaderTestUtil.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// ---- Fixtures and helpers ------------------------------------------------------------------

const std::string smmArg = NyraTest::sharedMediaArg();

// Camera built with null constructor arguments and an empty update, so any call to update leaves
// the view and projection matrices that a test sets by hand in place.
class TestCamera : public Camera
{
public:
   TestCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

// Starts from a default Mat4, which the tests treat as the identity (UniformBlocks copies one as
// its identity matrix). Writes the offset into elements 12 to 14, the fourth column of the 16
// floats getPtr hands to GL. translation(0.5, 0, 0) shifts x by a quarter of the window's NDC
// width in the lit draw test.
Mat4 translation( float x, float y, float z )
{
   Mat4 m;
   m[12] = x;
   m[13] = y;
   m[14] = z;
   return m;
}

// Same offset as translation, with s on diagonal elements 0, 5 and 10 and element 15 left at 1.
// scaleTranslation(2, 1, 2, 3) scales by 2 and moves by (1, 2, 3), giving a matrix unlike its
// transpose.
Mat4 scaleTranslation( float s, float x, float y, float z )
{
   Mat4 m = translation( x, y, z );
   m[0] = m[5] = m[10] = s;
   return m;
}

/// Orientation whose normal direction (Z axis) is +Y and look direction (X axis) is -Z.
Mat4 upAlongY()
{
   Mat4 m;
   m.setX( Vector( 0, 0, -1 ) );
   m.setY( Vector( 1, 0, 0 ) );
   m.setZ( Vector( 0, 1, 0 ) );
   return m;
}

// A missing or inactive uniform yields -1 and a non-fatal failure that names it; the caller still
// receives -1 and carries on.
GLint location( GLuint prog, const char* name )
{
   const GLint loc = glGetUniformLocation( prog, name );
   EXPECT_NE( loc, -1 ) << name << " is not active";
   return loc;
}

// Reads into 16 floats, room for a mat4, the largest type read here, so the query never writes
// past the buffer whatever the uniform's type. The result is then cut to n, e.g. 3 for a vec3.
std::vector< float > readFloats( GLuint prog, const char* name, size_t n )
{
   std::vector< float > v( 16, 0.0f );
   glGetUniformfv( prog, location( prog, name ), v.data() );
   v.resize( n );
   return v;
}

GLint readInt( GLuint prog, const char* name )
{
   // Starts at -12345, so a read that writes nothing shows up as a value none of the tests expect.
   GLint v = -12345;
   glGetUniformiv( prog, location( prog, name ), &v );
   return v;
}

// Compares element by element within 1e-5. On a size mismatch the ASSERT returns only from this
// helper, so the calling test goes on with its other checks.
void expectFloats( const std::vector< float >& got, const std::vector< float >& want, const std::string& what )
{
   ASSERT_EQ( got.size(), want.size() ) << what;
   for( size_t i = 0; i < want.size(); ++i )
      EXPECT_NEAR( got[i], want[i], 1e-5f ) << what << " element " << i;
}

// Compares all 16 uniform floats in the Mat4's getPtr order, so a matrix must reach GL
// untransposed to pass.
void expectMat( GLuint prog, const char* name, const Mat4& want )
{
   expectFloats( readFloats( prog, name, 16 ), std::vector< float >( want.getPtr(), want.getPtr() + 16 ), name );
}

void expectNoGLError()
{
   // glGetError returns and clears a single flag, so this reports an error raised since the flag
   // was last read.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

/// A camera with given view and projection matrices.
struct ViewSetup
{
   // A TestCamera, so the two matrices set in the constructor stay as given.
   TestCamera cam;
   // Both matrices differ from the identity and from each other, so P * V and V * P can be told
   // apart. With column vectors P * V moves by (0.5, -1, -10.2), while V * P moves by (0.25, -0.5,
   // -5.2).
   Mat4 view = scaleTranslation( 1, 0.25f, -0.5f, -5 );
   Mat4 proj = scaleTranslation( 2, 0, 0, -0.2f );
   ViewSetup()
   {
      // The camera takes raw float pointers. view and proj are initialised before the constructor
      // body runs, so they are complete here.
      cam.setCameraViewMatrix( view.getPtr() );
      cam.setCameraProjectionMatrix( proj.getPtr() );
   }
};

/// A material with one texture whose matrix is not the identity, and distinct colours.
struct SkinSetup
{
   // A Tex built from a null shared pointer, holding no image data; the tests only use its matrix.
   Tex tex{ std::shared_ptr< TexDataShared >( nullptr ) };
   std::unique_ptr< ModelMeshSkin > skin;
   SkinSetup()
   {
      // Scale (2, 3, 1) and position (0.5, 0.25, 0) keep getTexMatrixWithRotScaleAndTrans away
      // from the identity, so an identity TexMat0 after a textured bind fails the check.
      tex.setTexScaleFactor( Vector( 2, 3, 1 ) );
      tex.setTexPosition( Vector( 0.5f, 0.25f, 0 ) );
      // The skin receives a vector holding the Tex. Tests compare TexMat0 against m.tex's own
      // matrix.
      skin = std::make_unique< ModelMeshSkin >( std::vector< Tex >{ tex } );
      // The three colours differ in each of red, green and blue, and diffuse alpha is 0.7. A
      // swapped field, a swapped channel or a dropped alpha therefore shows in the Ka, Kd and Ks
      // reads.
      skin->setAmbient( nyraColor4f( 0.1f, 0.2f, 0.3f, 1.0f ) );
      skin->setDiffuse( nyraColor4f( 0.4f, 0.5f, 0.6f, 0.7f ) );
      skin->setSpecular( nyraColor4f( 0.8f, 0.9f, 1.0f, 1.0f ) );
      skin->setSpecularCoefficient( 64.0f );
   }
};

/// The engine's two uniform blocks: identity view and projection, white ambient light.
struct UniformBlocks
{
   // Block names and binding points come from ManagerShader, so programs linked by the engine find
   // these buffers at their usual bindings.
   GLSLUniformBlockT< GLSLUniformBlockCameraTransforms > cam{ "CameraTransforms",
                                                               ManagerShader::getUniformBlockBindingCameraTransforms() };
   GLSLUniformBlockT< GLSLUniformBlockLightInfo > lights{ "LightInfo", ManagerShader::getUniformBlockBindingLightInfo() };
   UniformBlocks()
   {
      // Copies a default Mat4 into both 16-float arrays of the buffer; nothing reaches GL until
      // sendUniformBlockToGL.
      const Mat4 identity;
      std::copy( identity.getPtr(), identity.getPtr() + 16, cam.getBuffer().View );
      std::copy( identity.getPtr(), identity.getPtr() + 16, cam.getBuffer().Projection );
      cam.sendUniformBlockToGL();
      // Every GlobalAmbient component is 1. The draw tests rely on this when they expect a
      // material's ambient colour at full strength, e.g. ambient red (1, 0, 0) read back above 240
      // in red and below 15 in green.
      for( float& c : lights.getBuffer().GlobalAmbient )
         c = 1.0f;
      lights.sendUniformBlockToGL();
   }
};

/// Vertices of (x, y, z, u, v) at locations 0 and 2; normal (0, 0, 1) and white colour as constants.
class Mesh
{
public:
   // count is the number of whole vertices: the 30 floats of quad give 6, and the 5 floats of a
   // single point give 1.
   explicit Mesh( const std::vector< float >& xyzuv ) : count( static_cast< GLsizei >( xyzuv.size() / 5 ) )
   {
      glGenVertexArrays( 1, &vao );
      glBindVertexArray( vao );
      glGenBuffers( 1, &vbo );
      glBindBuffer( GL_ARRAY_BUFFER, vbo );
      glBufferData( GL_ARRAY_BUFFER, static_cast< GLsizeiptr >( xyzuv.size() * sizeof( float ) ), xyzuv.data(),
                    GL_STATIC_DRAW );
      // Position reads 3 floats at offset 0 and texture coordinates 2 floats at byte offset 12,
      // both with a 20-byte stride. These match fixedLocation's locations 0 and 2.
      glEnableVertexAttribArray( 0 );
      glVertexAttribPointer( 0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof( float ), nullptr );
      glEnableVertexAttribArray( 2 );
      glVertexAttribPointer( 2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof( float ),
                             reinterpret_cast< const void* >( 3 * sizeof( float ) ) );
      // Locations 1, 3 and 4 have no enabled array, so every vertex reads these constants: normal
      // (0, 0, 1), white colour and tangent (1, 0, 0). Current generic attribute values are
      // context state, not part of the VAO, so they hold for every Mesh.
      glVertexAttrib3f( 1, 0, 0, 1 );
      glVertexAttrib4f( 3, 1, 1, 1, 1 );
      glVertexAttrib3f( 4, 1, 0, 0 );
      // Unbinding GL_ARRAY_BUFFER is allowed because glVertexAttribPointer already recorded vbo in
      // the VAO; the VAO itself stays bound.
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
   }
   ~Mesh()
   {
      glDeleteBuffers( 1, &vbo );
      glDeleteVertexArrays( 1, &vao );
   }
   Mesh( const Mesh& ) = delete;
   Mesh& operator=( const Mesh& ) = delete;

   // Rebinds its own VAO on every draw, since another Mesh may have bound a different one, and
   // leaves it bound afterwards.
   void draw( GLenum mode ) const
   {
      glBindVertexArray( vao );
      glDrawArrays( mode, 0, count );
   }

   /// Two triangles over [x0, x1] x [y0, y1] at depth z, texture coordinates 0..1.
   static std::vector< float > quad( float x0, float y0, float x1, float y1, float z )
   {
      // Vertices (x0, y0), (x1, y0), (x1, y1), then (x0, y0), (x1, y1), (x0, y1), both
      // counter-clockwise when x1 > x0 and y1 > y0. u follows x and v follows y, so the left half
      // of quad(-1, -1, 1, 1, z) samples u below 0.5.
      return { x0, y0, z, 0, 0, x1, y0, z, 1, 0, x1, y1, z, 1, 1, x0, y0, z, 0, 0, x1, y1, z, 1, 1, x0, y1, z, 0, 1 };
   }

private:
   GLuint vao = 0;
   GLuint vbo = 0;
   GLsizei count = 0;
};

/// A 2D RGBA texture with nearest filtering; `levels` lists each mip level's texels from level 0.
class Texture
{
public:
   // Binds the new texture on the given unit and leaves it bound there after switching the active
   // unit back to 0. The draw tests depend on that binding, e.g. Texture::white on unit 0 and the
   // green texel on unit 1.
   Texture( int width, int height, const std::vector< std::vector< GLubyte > >& levels, GLuint unit = 0 )
   {
      glGenTextures( 1, &handle );
      glActiveTexture( GL_TEXTURE0 + unit );
      glBindTexture( GL_TEXTURE_2D, handle );
      // Each level's bytes are taken as tightly packed rows of width x height RGBA texels for that
      // level's size.
      glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
      // Level sizes halve and stop at 1: a 4 x 4 texture with three levels uploads 4 x 4, 2 x 2
      // and 1 x 1.
      for( size_t level = 0; level < levels.size(); ++level )
         glTexImage2D( GL_TEXTURE_2D, static_cast< GLint >( level ), GL_RGBA8, std::max( width >> level, 1 ),
                       std::max( height >> level, 1 ), 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].data() );
      // The maximum level is the last uploaded one, so a chain shorter than the full one is still
      // complete; a single level gives 0.
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast< GLint >( levels.size() - 1 ) );
      // Mipmapped nearest filtering is used only with more than one level, so a single level is
      // complete without mipmaps. Nearest sampling keeps each texel's colour exact for the pixel
      // checks.
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                       levels.size() > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
      // Edge clamping stops coordinates at 0 or 1 from wrapping onto the opposite texel of the 2 x
      // 1 textures.
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
      glActiveTexture( GL_TEXTURE0 );
   }
   ~Texture() { glDeleteTextures( 1, &handle ); }
   Texture( const Texture& ) = delete;
   Texture& operator=( const Texture& ) = delete;

   // One opaque white texel bound on unit 0, kept alive by the caller across the draw, for shaders
   // that sample unit 0.
   static std::unique_ptr< Texture > white() { return std::make_unique< Texture >( 1, 1, std::vector< std::vector< GLubyte > >{ { 255, 255, 255, 255 } } ); }

private:
   GLuint handle = 0;
};

using Pixel = NyraTest::Rgba;

/// Clears the back buffer to mid grey, colour and depth, for a draw that is read back before any swap.
void clearBackBuffer()
{
   glDrawBuffer( GL_BACK );
   glReadBuffer( GL_BACK );
   // The viewport matches the 320 x 240 window that pxX and pxY map into; the OIT test narrows it
   // afterwards.
   glViewport( 0, 0, 320, 240 );
   // Blending and culling are off, so a fragment's colour lands unchanged and both windings draw.
   // Depth test state is left to each test.
   glDisable( GL_BLEND );
   glDisable( GL_CULL_FACE );
   // Grey 0.5 reads back as 127 or 128 per channel depending on rounding, both within
   // isBackground's tolerance.
   glClearColor( 0.5f, 0.5f, 0.5f, 1.0f );
   glClearDepth( 1.0 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

bool isBackground( const Pixel& p )
{
   // Within 2 of 128 in red, green and blue; alpha is not looked at.
   return std::abs( p[0] - 128 ) <= 2 && std::abs( p[1] - 128 ) <= 2 && std::abs( p[2] - 128 ) <= 2;
}

std::string toText( const Pixel& p )
{
   return "(" + std::to_string( p[0] ) + ", " + std::to_string( p[1] ) + ", " + std::to_string( p[2] ) + ")";
}

/// Window pixel of a normalised device coordinate in the 320 x 240 test window.
int pxX( float ndc ) { return static_cast< int >( ( ndc + 1.0f ) * 160.0f ); }
// Both map -1..1 onto the window by truncation: pxX(0.5) is 240, pxX(-0.5) is 80, pxY(0) is 120
// and pxY(-0.05) is 114.
int pxY( float ndc ) { return static_cast< int >( ( ndc + 1.0f ) * 120.0f ); }

// Runs its tests on the 3.3 core, 4.5 core and 3.3 compatibility contexts; each instance is named
// by the context's toString.
class FamilyContexts : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, FamilyContexts,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Core45, GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

/// The point billboard shader of the shader manager also serves the legacy 2.1 request.
class BillboardContexts : public ::testing::TestWithParam< GLContextKind >
{
};

// The three contexts of FamilyContexts plus the 2.1 compatibility context.
INSTANTIATE_TEST_SUITE_P( Contexts, BillboardContexts,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Core45, GLContextKind::Compatibility33,
                                             GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// ---- Registration of every class -----------------------------------------------------------

using AttributeList = std::vector< std::pair< const char*, GLSLAttributeType > >;
using UniformList = std::vector< std::pair< const char*, GLSLUniformType > >;

// Order matters: expectRegistration compares each class's registered lists index by index.
const AttributeList standardAttributes = {
   { "VertexPosition", atVEC3 }, { "VertexNormal", atVEC3 }, { "VertexTexCoord", atVEC2 }, { "VertexColor", atVEC4 } };

// The lit-material uniforms in registration order, shared by several rows; litUnits gives the
// units of TexUnit0 and ShadowMap from this list.
const UniformList litMaterialUniforms = {
   { "ModelMat", utMAT4 },      { "NormalMat", utMAT4 },       { "TexMat0", utMAT4 },
   { "MVPMat", utMAT4 },        { "TexUnit0", utSAMPLER2D },    { "Material.Ka", utVEC4 },
   { "Material.Kd", utVEC4 },   { "Material.Ks", utVEC4 },      { "Material.SpecularCoeff", utFLOAT },
   { "ShadowMap", utSAMPLER2DSHADOW } };

template< typename T >
T concat( T a, const T& b )
{
   // The first list is taken by value and appended to as a copy, so the shared lists stay
   // unchanged.
   a.insert( a.end(), b.begin(), b.end() );
   return a;
}

/// Fixed attribute locations of the shader files.
GLuint fixedLocation( const std::string& name )
{
   // Locations match Mesh's arrays and constants: position 0, normal 1, texture coordinates 2,
   // colour 3, and 4 for any other name.
   if( name == "VertexPosition" )
      return 0;
   if( name == "VertexNormal" )
      return 1;
   if( name == "VertexTexCoord" )
      return 2;
   if( name == "VertexColor" )
      return 3;
   return 4; // "VertexTangent", "tangent"
}

// One row per class: how to build it, the attribute and uniform lists it must register in order, a
// self-assignment through the concrete type, and the sampler units to read back.
struct FamilyCase
{
   const char* cls;
   // Receives the address of a Camera pointer; only the two billboard rows pass it on.
   std::function< GLSLShader*( Camera** ) > make;
   AttributeList attributes;
   UniformList uniforms;
   std::function< void( GLSLShader& ) > selfAssign;
   std::vector< std::pair< const char*, GLint > > samplerUnits; ///< units fixed by the sources or the constructor
};

// Casts to the concrete type so T's own assignment operator runs, with source and target the same
// object reached through the alias.
template< typename T >
void assignToItself( GLSLShader& s )
{
   T& t = static_cast< T& >( s );
   T& alias = t;
   t = alias;
}

std::vector< FamilyCase > familyCases()
{
   // TexUnit0 on unit 0 and ShadowMap on unit 7, shared by every lit-material row.
   const std::vector< std::pair< const char*, GLint > > litUnits = { { "TexUnit0", 0 }, { "ShadowMap", 7 } };
   return {
      { "GLSLShaderPerVertexColorGL32", []( Camera** ) -> GLSLShader* { return GLSLShaderPerVertexColorGL32::New(); },
        standardAttributes, litMaterialUniforms, assignToItself< GLSLShaderPerVertexColorGL32 >, litUnits },
      { "GLSLShaderDefaultGL32NormalMapping",
        []( Camera** ) -> GLSLShader* { return GLSLShaderDefaultGL32NormalMapping::New(); },
        concat( standardAttributes, AttributeList{ { "VertexTangent", atVEC3 } } ),
        concat( litMaterialUniforms, UniformList{ { "NormalMap", utSAMPLER2D }, { "SpecularMap", utSAMPLER2D } } ),
        assignToItself< GLSLShaderDefaultGL32NormalMapping >,
        concat( litUnits, { { "NormalMap", 1 }, { "SpecularMap", 2 } } ) },
      { "GLSLShaderProjectiveTextureMapping",
        []( Camera** ) -> GLSLShader* { return GLSLShaderProjectiveTextureMapping::New( "", "" ); }, standardAttributes,
        UniformList{ { "ModelMat", utMAT4 },
                     { "NormalMat", utMAT4 },
                     { "TexMat0", utMAT4 },
                     { "MVPMat", utMAT4 },
                     { "ProjectorMat", utMAT4 },
                     { "TexUnit0", utSAMPLER2D },
                     { "TexUnit1", utSAMPLER2D },
                     { "Material.Ka", utVEC4 },
                     { "Material.Kd", utVEC4 },
                     { "Material.Ks", utVEC4 },
                     { "Material.SpecularCoeff", utFLOAT },
                     { "ShadowMap", utSAMPLER2DSHADOW } },
        assignToItself< GLSLShaderProjectiveTextureMapping >, concat( litUnits, { { "TexUnit1", 1 } } ) },
      { "GLSLShaderOrderIndependentTransparencyGL32",
        []( Camera** ) -> GLSLShader* { return GLSLShaderOrderIndependentTransparencyGL32::New(); }, standardAttributes,
        concat( litMaterialUniforms, UniformList{ { "MaxNodes", utINT }, { "DepthMap", utSAMPLER2D } } ),
        assignToItself< GLSLShaderOrderIndependentTransparencyGL32 >, concat( litUnits, { { "DepthMap", 1 } } ) },
      { "GLSLShaderOrderIndependentTransparencyQuadOverlayGL32",
        []( Camera** ) -> GLSLShader* { return GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New(); },
        standardAttributes,
        concat( litMaterialUniforms, UniformList{ { "MaxNodes", utINT }, { "DepthMap", utSAMPLER2D } } ),
        assignToItself< GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 >,
        concat( litUnits, { { "DepthMap", 1 } } ) },
      { "GLSLShaderDiscardAlphaRange", []( Camera** ) -> GLSLShader* { return GLSLShaderDiscardAlphaRange::New( 0.5f, 0.1f ); },
        {}, UniformList{ { "texture", utSAMPLER2D }, { "alpha", utFLOAT }, { "epsilon", utFLOAT } },
        assignToItself< GLSLShaderDiscardAlphaRange >, { { "texture", 0 } } },
      { "GLSLShaderDiscardColorRange",
        []( Camera** ) -> GLSLShader* { return GLSLShaderDiscardColorRange::New( Vector( 1, 0, 1 ), 0.02f ); }, {},
        UniformList{ { "texture", utSAMPLER2D }, { "color", utVEC3 }, { "epsilon", utFLOAT } },
        assignToItself< GLSLShaderDiscardColorRange >, { { "texture", 0 } } },
      { "GLSLShaderDiscardColorRangeSetFragDepth",
        []( Camera** ) -> GLSLShader* {
           // Arguments are the colour to match, epsilon and fragment depth, the order in which
           // DiscardShadersSendTheirValues reads them back.
           return GLSLShaderDiscardColorRangeSetFragDepth::New( Vector( 1, 1, 1 ), 0.99f, 0.01f );
        },
        standardAttributes,
        concat( litMaterialUniforms,
                UniformList{ { "colorToMatch", utVEC3 }, { "epsilon", utFLOAT }, { "fragDepth", utFLOAT } } ),
        assignToItself< GLSLShaderDiscardColorRangeSetFragDepth >, litUnits },
      { "GLSLShaderReliefMapping",
        []( Camera** ) -> GLSLShader* { return GLSLShaderReliefMapping::New( nullptr, nullptr, nullptr, 1.0f ); },
        AttributeList{ { "tangent", atVEC3 } },
        UniformList{ { "diffuseTexture", utSAMPLER2D },
                     { "normalTexture", utSAMPLER2D },
                     { "specularTexture", utSAMPLER2D },
                     { "lightPosWS", utVEC3 },
                     { "camPosWS", utVEC3 },
                     { "camNormWS", utVEC3 },
                     { "modelPosWS", utVEC3 },
                     { "model", utMAT4 },
                     { "view", utMAT4 },
                     { "proj", utMAT4 },
                     { "depth", utFLOAT },
                     { "discardDepthBelow", utFLOAT },
                     { "scaleFactorOfModel", utFLOAT } },
        assignToItself< GLSLShaderReliefMapping >,
        { { "diffuseTexture", 0 }, { "normalTexture", 1 }, { "specularTexture", 2 } } },
      { "GLSLShaderMipmapLevelViewer",
        []( Camera** ) -> GLSLShader* { return GLSLShaderMipmapLevelViewer::New( nullptr, 2, 512, 256 ); }, {},
        UniformList{ { "texture", utSAMPLER2D }, { "lodLevel", utFLOAT }, { "texSize", utVEC2 } },
        assignToItself< GLSLShaderMipmapLevelViewer >, { { "texture", 0 } } },
      { "GLSLShaderOVRBarrelDistortion", []( Camera** ) -> GLSLShader* { return GLSLShaderOVRBarrelDistortion::New(); },
        {},
        UniformList{ { "tex", utSAMPLER2D },
                     { "scaleIn", utVEC2 },
                     { "scale", utVEC2 },
                     { "hmdWarpParam", utVEC4 },
                     { "screenCenter", utVEC2 },
                     { "lensCenter", utVEC2 } },
        assignToItself< GLSLShaderOVRBarrelDistortion >, { { "tex", 0 } } },
      { "GLSLShaderPointTesselatorBillboardBoundaryClipped",
        []( Camera** cam ) -> GLSLShader* { return GLSLShaderPointTesselatorBillboardBoundaryClipped::New( cam ); }, {},
        UniformList{ { "diffuseTexture", utSAMPLER2D },
                     { "camPos", utVEC3 },
                     { "camNorm", utVEC3 },
                     { "modelPos", utVEC3 },
                     { "modelMat", utMAT4 },
                     { "viewMat", utMAT4 },
                     { "dimXY", utVEC2 },
                     { "clipMax", utVEC3 },
                     { "clipMin", utVEC3 } },
        assignToItself< GLSLShaderPointTesselatorBillboardBoundaryClipped >, { { "diffuseTexture", 0 } } },
      { "GLSLShaderPointTesselatorBillboard",
        []( Camera** cam ) -> GLSLShader* { return ManagerShader::loadShaderPointTesselatorBillboard( cam ); },
        standardAttributes,
        concat( litMaterialUniforms, UniformList{ { "camPos", utVEC3 },
                                                  { "camNorm", utVEC3 },
                                                  { "modelPos", utVEC3 },
                                                  { "dimXY", utVEC2 },
                                                  { "SelectionColor", utVEC4 } } ),
        assignToItself< GLSLShaderPointTesselatorBillboard >, litUnits },
   };
}

// Checks what one instance registered: names and types in the row's order, the locations of active
// attributes, every uniform active, and each fixed sampler unit read back from the program.
void expectRegistration( const FamilyCase& c, const GLSLShader& s )
{
   SCOPED_TRACE( c.cls );
   const auto& attributes = *s.getAttributes();
   // Fatal within this helper only, so a wrong count skips the per-index checks that would run
   // past the shorter list.
   ASSERT_EQ( attributes.size(), c.attributes.size() );
   for( size_t i = 0; i < attributes.size(); ++i )
   {
      EXPECT_EQ( attributes[i]->getName(), c.attributes[i].first ) << "attribute " << i;
      EXPECT_EQ( attributes[i]->getAttributeType(), c.attributes[i].second ) << "attribute " << i;
      // Read as a GLuint, so an attribute without a location reports -1 as 4294967295u.
      const GLuint loc = attributes[i]->getAttributeLocationInShader();
      // Active inputs sit at their fixed locations; an input the stage does not read has none.
      if( loc != 4294967295u )
      {
         EXPECT_EQ( loc, fixedLocation( attributes[i]->getName() ) ) << attributes[i]->getName();
      }
   }
   const auto& uniforms = *s.getUniforms();
   ASSERT_EQ( uniforms.size(), c.uniforms.size() );
   for( size_t i = 0; i < uniforms.size(); ++i )
   {
      EXPECT_EQ( uniforms[i]->getName(), c.uniforms[i].first ) << "uniform " << i;
      EXPECT_EQ( uniforms[i]->getUniformType(), c.uniforms[i].second ) << "uniform " << i;
      // A handle of -1 means the linked program has no active uniform of that name, e.g. one its
      // sources declare but never use.
      EXPECT_NE( uniforms[i]->getUniformHandle(), -1 ) << c.uniforms[i].first << " is not active in the program";
   }
   // Units are read back from the program, so a unit fixed by the shader source counts as well as
   // one the constructor sets.
   for( const auto& [name, unit] : c.samplerUnits )
      EXPECT_EQ( readInt( s.getHandle(), name ), unit ) << name;
}

// Every class on the contexts of the family: its registered attributes and
// uniforms (name, index, type), all active in its program, at the fixed
// attribute locations, with the sampler units fixed; one cached program per
// class; copies alike and independent; assignment to itself a no-op.
TEST_P( FamilyContexts, EveryClassRegistersItsListsOnOneCachedProgram )
{
   // Requests a window of the parameter's context kind, passing the shared media argument from
   // which the shader paths are built.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   TestCamera cam;
   // Factories take a Camera**, so the pointer lives in a variable whose address stays valid
   // through the loop.
   Camera* camPtr = &cam;
   for( const FamilyCase& c : familyCases() )
   {
      SCOPED_TRACE( c.cls );
      // make returns a raw pointer; the unique_ptr takes ownership.
      std::unique_ptr< GLSLShader > s( c.make( &camPtr ) );
      ASSERT_NE( s, nullptr );
      ASSERT_NE( s->getHandle(), 0u );
      expectRegistration( c, *s );

      // Built while s still exists. An equal handle shows the class reuses the linked program
      // instead of linking a new one.
      std::unique_ptr< GLSLShader > second( c.make( &camPtr ) );
      ASSERT_NE( second, nullptr );
      EXPECT_EQ( second->getHandle(), s->getHandle() ) << "a second New builds no new program";

      // typeid of the two references compares their most derived types, so the copy must keep the
      // concrete class.
      std::unique_ptr< GLSLShader > copy( s->getCopyOfThisInstance() );
      const GLSLShader& copied = *copy;
      const GLSLShader& original = *s;
      EXPECT_EQ( typeid( copied ), typeid( original ) );
      EXPECT_EQ( copy->getHandle(), s->getHandle() );
      // The original is destroyed before the copy is checked, so anything the copy needed from the
      // original would be gone by now.
      s.reset();
      expectRegistration( c, *copy );
      // Compares record pointers with second, a separate instance on the same program; an equal
      // pointer would mean two instances share one record.
      for( size_t i = 0; i < copy->getUniforms()->size(); ++i )
         EXPECT_NE( ( *copy->getUniforms() )[i], ( *second->getUniforms() )[i] ) << "copies own their records";

      // Copies the pointer list, so the check after self-assignment shows the very same records
      // remain.
      const std::vector< GLSLUniform* > before = *copy->getUniforms();
      c.selfAssign( *copy );
      EXPECT_EQ( *copy->getUniforms(), before ) << "assignment to itself keeps the records";
      expectRegistration( c, *copy );
   }
   expectNoGLError();
}

// ---- Lit-material binds and setters --------------------------------------------------------

struct LitCase
{
   const char* cls;
   std::function< GLSLShader*() > make;
   GLint maxNodes; ///< "MaxNodes" after the per-mesh bind; 0 when the class has none
};

// The per-mesh bind of every lit-material class: the draw's matrices, the
// camera's projection x view x model, the first texture's matrix and the
// material; identity "TexMat0" for a material without texture; the class's
// "MaxNodes"; "ProjectorMat" untouched.
TEST_P( FamilyContexts, LitMaterialBindSendsTheDrawValues )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   const LitCase cases[] = {
      { "GLSLShaderPerVertexColorGL32", [] { return static_cast< GLSLShader* >( GLSLShaderPerVertexColorGL32::New() ); }, 0 },
      { "GLSLShaderDefaultGL32NormalMapping",
        [] { return static_cast< GLSLShader* >( GLSLShaderDefaultGL32NormalMapping::New() ); }, 0 },
      { "GLSLShaderProjectiveTextureMapping",
        [] { return static_cast< GLSLShader* >( GLSLShaderProjectiveTextureMapping::New( "", "" ) ); }, 0 },
      { "GLSLShaderOrderIndependentTransparencyGL32",
        [] { return static_cast< GLSLShader* >( GLSLShaderOrderIndependentTransparencyGL32::New() ); }, 7200000 },
      { "GLSLShaderOrderIndependentTransparencyQuadOverlayGL32",
        [] { return static_cast< GLSLShader* >( GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New() ); },
        36000000 },
      { "GLSLShaderDiscardColorRangeSetFragDepth",
        [] { return static_cast< GLSLShader* >( GLSLShaderDiscardColorRangeSetFragDepth::New( Vector( 1, 1, 1 ), 0.5f, 0.5f ) ); },
        0 },
   };
   // Non-identity view, projection and texture matrix plus distinct colours, so each sent value
   // can be told apart.
   ViewSetup v;
   SkinSetup m;
   // Three different scale-and-offset matrices, so a swapped or dropped matrix fails its check.
   const Mat4 model = scaleTranslation( 2, 1, 2, 3 );
   const Mat4 normal = scaleTranslation( 0.5f, 0, 0, 0 );
   const Mat4 projector = scaleTranslation( 3, 1, 1, 1 );
   for( const LitCase& c : cases )
   {
      SCOPED_TRACE( c.cls );
      std::unique_ptr< GLSLShader > s( c.make() );
      ASSERT_NE( s, nullptr );
      const GLuint prog = s->getHandle();
      // Only the projective class has a projector matrix. It is set before the bind so the check
      // afterwards shows the bind left it as set.
      if( auto* p = dynamic_cast< GLSLShaderProjectiveTextureMapping* >( s.get() ) )
         p->setProjectorMatrix( projector );
      // MaxNodes is written as 1000 directly through GL, so reading the class value after the bind
      // shows the bind sent it.
      if( c.maxNodes != 0 )
         glProgramUniform1i( prog, location( prog, "MaxNodes" ), 1000 );

      // The per-mesh bind must also make the program current, which GL_CURRENT_PROGRAM confirms.
      s->bind( model, normal, v.cam, *m.skin );
      GLint current = 0;
      glGetIntegerv( GL_CURRENT_PROGRAM, &current );
      EXPECT_EQ( static_cast< GLuint >( current ), prog );
      expectMat( prog, "ModelMat", model );
      expectMat( prog, "NormalMat", normal );
      expectMat( prog, "TexMat0", m.tex.getTexMatrixWithRotScaleAndTrans() );
      // With ViewSetup's matrices and model scaleTranslation(2, 1, 2, 3), MVPMat must equal proj *
      // view * model in that order.
      expectMat( prog, "MVPMat", v.proj * v.view * model );
      expectFloats( readFloats( prog, "Material.Ka", 4 ), { 0.1f, 0.2f, 0.3f, 1.0f }, "Ka" );
      expectFloats( readFloats( prog, "Material.Kd", 4 ), { 0.4f, 0.5f, 0.6f, 0.7f }, "Kd" );
      expectFloats( readFloats( prog, "Material.Ks", 4 ), { 0.8f, 0.9f, 1.0f, 1.0f }, "Ks" );
      expectFloats( readFloats( prog, "Material.SpecularCoeff", 1 ), { 64.0f }, "SpecularCoeff" );
      if( c.maxNodes != 0 )
      {
         EXPECT_EQ( readInt( prog, "MaxNodes" ), c.maxNodes );
      }
      if( dynamic_cast< GLSLShaderProjectiveTextureMapping* >( s.get() ) )
         expectMat( prog, "ProjectorMat", projector );

      // A skin with no Tex. Rebinding with it must reset TexMat0 to the identity rather than keep
      // the previous texture's matrix.
      ModelMeshSkin bare( std::vector< Tex >{} );
      s->bind( model, normal, v.cam, bare );
      expectMat( prog, "TexMat0", Mat4() );
      s->unbind();
   }
   expectNoGLError();
}

// The colour setters of the per-vertex-colour and normal-mapping shaders send
// r, g, b, a; the Vector setters of the projective and transparency shaders
// send (x, y, z, 1); "MaxNodes" set by hand lasts until the next bind.
TEST_P( FamilyContexts, SettersSendTheirValuesAtOnce )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Four distinct matrices, one per setter, so a value sent to another setter's uniform fails a
   // check.
   const Mat4 a = scaleTranslation( 2, 1, 2, 3 ), b = scaleTranslation( 3, 0, 1, 0 ), c = scaleTranslation( 4, 5, 6, 7 ),
              d = scaleTranslation( 5, 0, 0, 1 );

   // Generic so it serves every class with these setters. The reads follow the setters with no
   // bind between them, so each setter must send at once.
   auto checkMatrices = []( auto& s, const Mat4& m0, const Mat4& m1, const Mat4& m2, const Mat4& m3 ) {
      s.setModelMatrix( m0 );
      s.setNormalMatrix( m1 );
      s.setTex0Matrix( m2 );
      s.setMVPMatrix( m3 );
      const GLuint prog = s.getHandle();
      expectMat( prog, "ModelMat", m0 );
      expectMat( prog, "NormalMat", m1 );
      expectMat( prog, "TexMat0", m2 );
      expectMat( prog, "MVPMat", m3 );
      s.setSpecularCoefficient( 12.5f );
      expectFloats( readFloats( prog, "Material.SpecularCoeff", 1 ), { 12.5f }, "SpecularCoeff" );
   };
   // Owns the new instance for the lambda's scope; a failing ASSERT returns from the lambda only.
   auto checkColours = [&]( auto* s ) {
      ASSERT_NE( s, nullptr );
      std::unique_ptr< std::remove_pointer_t< decltype( s ) > > owner( s );
      checkMatrices( *s, a, b, c, d );
      s->setMaterialAmbient( nyraColor4f( 0.1f, 0.2f, 0.3f, 0.4f ) );
      s->setMaterialDiffuse( nyraColor4f( 0.5f, 0.6f, 0.7f, 0.8f ) );
      s->setMaterialSpecular( nyraColor4f( 0.9f, 1.0f, 0.0f, 0.5f ) );
      const GLuint prog = s->getHandle();
      expectFloats( readFloats( prog, "Material.Ka", 4 ), { 0.1f, 0.2f, 0.3f, 0.4f }, "Ka" );
      expectFloats( readFloats( prog, "Material.Kd", 4 ), { 0.5f, 0.6f, 0.7f, 0.8f }, "Kd" );
      expectFloats( readFloats( prog, "Material.Ks", 4 ), { 0.9f, 1.0f, 0.0f, 0.5f }, "Ks" );
   };
   auto checkVectors = [&]( auto* s ) {
      ASSERT_NE( s, nullptr );
      std::unique_ptr< std::remove_pointer_t< decltype( s ) > > owner( s );
      checkMatrices( *s, a, b, c, d );
      // The Vector setters take three components; each material colour is expected back with a
      // fourth component of 1.
      s->setMaterialAmbient( Vector( 0.1f, 0.2f, 0.3f ) );
      s->setMaterialDiffuse( Vector( 0.5f, 0.6f, 0.7f ) );
      s->setMaterialSpecular( Vector( 0.9f, 1.0f, 0.0f ) );
      const GLuint prog = s->getHandle();
      expectFloats( readFloats( prog, "Material.Ka", 4 ), { 0.1f, 0.2f, 0.3f, 1.0f }, "Ka" );
      expectFloats( readFloats( prog, "Material.Kd", 4 ), { 0.5f, 0.6f, 0.7f, 1.0f }, "Kd" );
      expectFloats( readFloats( prog, "Material.Ks", 4 ), { 0.9f, 1.0f, 0.0f, 1.0f }, "Ks" );
   };
   checkColours( GLSLShaderPerVertexColorGL32::New() );
   checkColours( GLSLShaderDefaultGL32NormalMapping::New() );
   checkVectors( GLSLShaderProjectiveTextureMapping::New( "", "" ) );
   checkVectors( GLSLShaderOrderIndependentTransparencyGL32::New() );
   checkVectors( GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New() );

   ViewSetup v;
   SkinSetup m;
   std::unique_ptr< GLSLShaderOrderIndependentTransparencyGL32 > oit( GLSLShaderOrderIndependentTransparencyGL32::New() );
   std::unique_ptr< GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 > overlay(
      GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New() );
   ASSERT_NE( oit, nullptr );
   ASSERT_NE( overlay, nullptr );
   // setMaxNodes sends at once. Afterwards the per-mesh bind replaces 1000 with 7200000, and the
   // overlay's plain bind does the same.
   oit->setMaxNodes( 1000 );
   EXPECT_EQ( readInt( oit->getHandle(), "MaxNodes" ), 1000 );
   oit->bind( Mat4(), Mat4(), v.cam, *m.skin );
   EXPECT_EQ( readInt( oit->getHandle(), "MaxNodes" ), 7200000 );
   overlay->setMaxNodes( 1000 );
   overlay->bind();
   EXPECT_EQ( readInt( overlay->getHandle(), "MaxNodes" ), 7200000 );
   expectNoGLError();
}

// An empty path selects the default file under the shared media root; a given
// path is used as it stands; a file that cannot be read gives no shader.
TEST( GLSLShaderProjectiveTextureMapping, EmptyPathsSelectTheDefaultFiles )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // The default paths are getSMM followed by the shader file names under shaders/.
   const std::string smm = ManagerEnvironmentConfiguration::getSMM();
   std::unique_ptr< GLSLShaderProjectiveTextureMapping > byDefault( GLSLShaderProjectiveTextureMapping::New( "", "" ) );
   ASSERT_NE( byDefault, nullptr );
   EXPECT_EQ( byDefault->getSharedData()->getVertexShaderPath(), smm + "shaders/projectiveTextureMappingGL32.vert" );
   EXPECT_EQ( byDefault->getSharedData()->getFragmentShaderPath(), smm + "shaders/projectiveTextureMappingGL32.frag" );

   // A ./ component names the same file with different text. The class keeps that text verbatim
   // and links a program of its own, as the different handle shows.
   const std::string vert = NyraTest::sharedMediaDir() + "shaders/./projectiveTextureMappingGL32.vert";
   std::unique_ptr< GLSLShaderProjectiveTextureMapping > given( GLSLShaderProjectiveTextureMapping::New( vert, "" ) );
   ASSERT_NE( given, nullptr );
   EXPECT_EQ( given->getSharedData()->getVertexShaderPath(), vert );
   EXPECT_EQ( given->getSharedData()->getFragmentShaderPath(), smm + "shaders/projectiveTextureMappingGL32.frag" );
   EXPECT_NE( given->getHandle(), byDefault->getHandle() ) << "another set of paths, another program";

   // The failed load prints to standard output; capturing it keeps that text out of the test log,
   // and the text is dropped.
   testing::internal::CaptureStdout();
   EXPECT_EQ( GLSLShaderProjectiveTextureMapping::New( smm + "shaders/noSuchFile.vert", "" ), nullptr );
   testing::internal::GetCapturedStdout();
}

// The overlay's plain bind: identity matrices, white material, coefficient
// 100, "MaxNodes" 7,200,000, and "MVPMat" as it was.
TEST_P( FamilyContexts, OverlayPlainBindSendsItsOwnMaterial )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 > s(
      GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New() );
   ASSERT_NE( s, nullptr );
   const GLuint prog = s->getHandle();
   // Model, MVP and diffuse are set to other values before the plain bind. The reads show the bind
   // overwrites ModelMat and the material but not MVPMat.
   const Mat4 mvp = scaleTranslation( 2, 1, 2, 3 );
   s->setModelMatrix( mvp );
   s->setMVPMatrix( mvp );
   s->setMaterialDiffuse( Vector( 0.1f, 0.2f, 0.3f ) );
   s->bind();
   expectMat( prog, "ModelMat", Mat4() );
   expectMat( prog, "NormalMat", Mat4() );
   expectMat( prog, "TexMat0", Mat4() );
   expectMat( prog, "MVPMat", mvp );
   for( const char* name : { "Material.Ka", "Material.Kd", "Material.Ks" } )
      expectFloats( readFloats( prog, name, 4 ), { 1, 1, 1, 1 }, name );
   expectFloats( readFloats( prog, "Material.SpecularCoeff", 1 ), { 100.0f }, "SpecularCoeff" );
   EXPECT_EQ( readInt( prog, "MaxNodes" ), 7200000 );
   expectNoGLError();
}

// ---- Discard shaders -----------------------------------------------------------------------

TEST_P( FamilyContexts, DiscardShadersSendTheirValues )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;

   // Construction alone sends the sampler unit, alpha and epsilon, which are read before any bind.
   std::unique_ptr< GLSLShaderDiscardAlphaRange > alpha( GLSLShaderDiscardAlphaRange::New( 0.5f, 0.1f ) );
   ASSERT_NE( alpha, nullptr );
   const GLuint alphaProg = alpha->getHandle();
   EXPECT_EQ( readInt( alphaProg, "texture" ), 0 );
   expectFloats( readFloats( alphaProg, "alpha", 1 ), { 0.5f }, "alpha" );
   expectFloats( readFloats( alphaProg, "epsilon", 1 ), { 0.1f }, "epsilon" );
   // New values are read only after a bind and unbind, so this shows they are in the program by
   // then, not when they reach it.
   alpha->setAlphaDiscardRange( 0.25f );
   alpha->setEpsilon( 0.05f );
   alpha->bind();
   alpha->unbind();
   expectFloats( readFloats( alphaProg, "alpha", 1 ), { 0.25f }, "alpha after bind" );
   expectFloats( readFloats( alphaProg, "epsilon", 1 ), { 0.05f }, "epsilon after bind" );
   // A copy's setters use its own records and outlive the source.
   std::unique_ptr< GLSLShader > copy( alpha->getCopyOfThisInstance() );
   alpha.reset();
   // The copy writes into alphaProg, the same program, since copies share the program handle.
   static_cast< GLSLShaderDiscardAlphaRange* >( copy.get() )->setEpsilon( 0.125f );
   static_cast< GLSLShaderDiscardAlphaRange* >( copy.get() )->setAlphaDiscardRange( 0.75f );
   expectFloats( readFloats( alphaProg, "epsilon", 1 ), { 0.125f }, "epsilon through the copy" );
   expectFloats( readFloats( alphaProg, "alpha", 1 ), { 0.75f }, "alpha through the copy" );

   std::unique_ptr< GLSLShaderDiscardColorRange > color( GLSLShaderDiscardColorRange::New( Vector( 1, 0, 1 ), 0.02f ) );
   ASSERT_NE( color, nullptr );
   expectFloats( readFloats( color->getHandle(), "color", 3 ), { 1, 0, 1 }, "color" );
   expectFloats( readFloats( color->getHandle(), "epsilon", 1 ), { 0.02f }, "epsilon" );

   // The factory's three arguments are the instance's values; every per-mesh bind sends them again.
   std::unique_ptr< GLSLShaderDiscardColorRangeSetFragDepth > depth(
      GLSLShaderDiscardColorRangeSetFragDepth::New( Vector( 0.25f, 0.5f, 0.75f ), 0.125f, 0.375f ) );
   ASSERT_NE( depth, nullptr );
   const GLuint depthProg = depth->getHandle();
   expectFloats( readFloats( depthProg, "colorToMatch", 3 ), { 0.25f, 0.5f, 0.75f }, "colorToMatch" );
   // Overwrites all three values with 9 through GL, so the copy's bind can only pass by sending
   // the factory values again.
   glProgramUniform3f( depthProg, location( depthProg, "colorToMatch" ), 9, 9, 9 );
   glProgramUniform1f( depthProg, location( depthProg, "epsilon" ), 9 );
   glProgramUniform1f( depthProg, location( depthProg, "fragDepth" ), 9 );
   ViewSetup v;
   SkinSetup m;
   // The copy is made after the overwrite and used after its source is gone, so its values come
   // from the instance, not from the program.
   std::unique_ptr< GLSLShader > depthCopy( depth->getCopyOfThisInstance() );
   depth.reset();
   depthCopy->bind( Mat4(), Mat4(), v.cam, *m.skin );
   expectFloats( readFloats( depthProg, "colorToMatch", 3 ), { 0.25f, 0.5f, 0.75f }, "colorToMatch after bind" );
   expectFloats( readFloats( depthProg, "epsilon", 1 ), { 0.125f }, "epsilon after bind" );
   expectFloats( readFloats( depthProg, "fragDepth", 1 ), { 0.375f }, "fragDepth after bind" );
   expectNoGLError();
}

// ---- Relief, mip viewer, barrel distortion -------------------------------------------------

TEST_P( FamilyContexts, ReliefBindSendsOnlyWithModelCameraAndLight )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Light objects are not part of the engine yet: the reader stands in for them.
   int lightStandIn = 0;
   // The address of an int is passed as the light. The reader only compares the reference's
   // address with light and returns (7, 8, 9), so nothing is read through it.
   auto* light = reinterpret_cast< WOLight* >( &lightStandIn );
   // The class gets a light's position from this static reader, which fixes the value lightPosWS
   // must carry.
   GLSLShaderReliefMapping::setLightPositionReader( [light]( const WOLight& l ) {
      EXPECT_EQ( &l, light );
      return Vector( 7, 8, 9 );
   } );

   std::unique_ptr< GLSLShaderReliefMapping > s( GLSLShaderReliefMapping::New( nullptr, nullptr, nullptr, 2.5f ) );
   ASSERT_NE( s, nullptr );
   const GLuint prog = s->getHandle();
   // The factory's last argument is the model scale; depth and discard-depth-below start at 0.1
   // and 0.9.
   EXPECT_FLOAT_EQ( s->getScaleOfModel(), 2.5f );
   EXPECT_FLOAT_EQ( s->getDepth(), 0.1f );
   EXPECT_FLOAT_EQ( s->getDiscardDepthBelow(), 0.9f );
   // Without a model, camera or light the bind sends nothing, and scaleFactorOfModel still reads
   // the 0 a uniform holds after linking.
   s->bind();
   expectFloats( readFloats( prog, "scaleFactorOfModel", 1 ), { 0.0f }, "nothing sent without model" );

   // The default fly camera, with matrices that its pose does not give.
   CameraStandardEZNav cam( nullptr, nullptr );
   cam.setPosition( Vector( 1, 2, 3 ) );
   cam.setCameraLookAtPoint( Vector( 4, 5, 6 ) );
   // The same non-identity matrix for view and projection, which the camera's position and look-at
   // point cannot produce.
   const Mat4 stale = scaleTranslation( 3, 1, 1, 1 );
   cam.setCameraViewMatrix( stale.getPtr() );
   cam.setCameraProjectionMatrix( stale.getPtr() );
   std::unique_ptr< MGLNullModel > model( MGLNullModel::New( nullptr ) );
   model->setPosition( Vector( 4, 5, 6 ) );
   // upAlongY as the display matrix, so the model uniform is read back as a matrix unlike the
   // identity.
   model->setDisplayMatrix( upAlongY() );
   s->setModel( model.get() );
   s->setCamera( &cam );
   s->setLight( light );
   s->setDepth( 0.2f );
   s->setDiscardDepthBelow( 0.8f );
   s->bind();
   expectFloats( readFloats( prog, "lightPosWS", 3 ), { 7, 8, 9 }, "lightPosWS" );
   expectFloats( readFloats( prog, "camPosWS", 3 ), { 1, 2, 3 }, "camPosWS" );
   // Read from the camera, since the check is only that camNormWS equals it.
   const Vector n = cam.getNormalDirection();
   expectFloats( readFloats( prog, "camNormWS", 3 ), { n.x, n.y, n.z }, "camNormWS" );
   expectFloats( readFloats( prog, "modelPosWS", 3 ), { 4, 5, 6 }, "modelPosWS" );
   expectMat( prog, "model", upAlongY() );
   // The bind brought the camera's matrices up to date with its pose and sent them.
   EXPECT_FALSE( cam.getCameraViewMatrix().isEqual( stale ) );
   EXPECT_FALSE( cam.getCameraProjectionMatrix().isEqual( stale ) );
   expectMat( prog, "view", cam.getCameraViewMatrix() );
   expectMat( prog, "proj", cam.getCameraProjectionMatrix() );
   const Mat4 view = cam.getCameraViewMatrix(), proj = cam.getCameraProjectionMatrix();
   // Recomputing both matrices from the pose gives the same values, which shows the bind sent
   // pose-derived matrices rather than the stale ones.
   cam.updateViewMatrix();
   cam.updateProjectionMatrix();
   EXPECT_TRUE( cam.getCameraViewMatrix().isEqual( view ) );
   EXPECT_TRUE( cam.getCameraProjectionMatrix().isEqual( proj ) );
   expectFloats( readFloats( prog, "depth", 1 ), { 0.2f }, "depth" );
   expectFloats( readFloats( prog, "discardDepthBelow", 1 ), { 0.8f }, "discardDepthBelow" );
   expectFloats( readFloats( prog, "scaleFactorOfModel", 1 ), { 2.5f }, "scaleFactorOfModel" );
   s->unbind();
   expectNoGLError();
}

// Both classes send their fields at bind, and a copy carries the field values its source held when
// copied.
TEST_P( FamilyContexts, MipViewerAndBarrelBindTheirFields )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // After the texture come LOD level 2 and texture size 512 x 256, which the first bind sends.
   std::unique_ptr< GLSLShaderMipmapLevelViewer > viewer( GLSLShaderMipmapLevelViewer::New( nullptr, 2, 512, 256 ) );
   ASSERT_NE( viewer, nullptr );
   EXPECT_NE( viewer->getSharedData()->getFragmentShaderPath().find( "viewMipmapLevel.frag" ), std::string::npos );
   viewer->bind();
   expectFloats( readFloats( viewer->getHandle(), "lodLevel", 1 ), { 2 }, "lodLevel" );
   expectFloats( readFloats( viewer->getHandle(), "texSize", 2 ), { 512, 256 }, "texSize" );
   // Set on the original before copying; the copy's bind sends 3, so a copy takes the current
   // field values.
   viewer->setLODLevel( 3 );
   std::unique_ptr< GLSLShader > viewerCopy( viewer->getCopyOfThisInstance() );
   viewerCopy->bind();
   expectFloats( readFloats( viewer->getHandle(), "lodLevel", 1 ), { 3 }, "lodLevel of the copy" );
   viewerCopy->unbind();

   std::unique_ptr< GLSLShaderOVRBarrelDistortion > barrel( GLSLShaderOVRBarrelDistortion::New() );
   ASSERT_NE( barrel, nullptr );
   // toString prints vectors to three decimals and the warp parameters as given. The expected text
   // fixes the defaults: scaleIn (1, 1), scale (0.5, 0.5), warp (0.5, 0.5, 0.75, 0.75), screen
   // centre (0.5, 0.5) and lens centre (0.25, 0.2).
   EXPECT_EQ( barrel->toString(), "ScaleIn (1.000, 1.000, 0.000)...\n"
                                  "Scale (0.500, 0.500, 0.000)...\n"
                                  "HmdWarpParam 0.5, 0.5, 0.75, 0.75...\n"
                                  "ScreenCenter (0.500, 0.500, 0.000)...\n"
                                  "LensCenter(0.250, 0.200, 0.000)...\n" );
   const GLuint prog = barrel->getHandle();
   barrel->bind();
   expectFloats( readFloats( prog, "scaleIn", 2 ), { 1, 1 }, "scaleIn" );
   expectFloats( readFloats( prog, "scale", 2 ), { 0.5f, 0.5f }, "scale" );
   expectFloats( readFloats( prog, "hmdWarpParam", 4 ), { 0.5f, 0.5f, 0.75f, 0.75f }, "hmdWarpParam" );
   expectFloats( readFloats( prog, "screenCenter", 2 ), { 0.5f, 0.5f }, "screenCenter" );
   expectFloats( readFloats( prog, "lensCenter", 2 ), { 0.25f, 0.2f }, "lensCenter" );
   // New values for all five fields, read back through a copy whose source is destroyed before the
   // copy's bind.
   barrel->setScaleIn( Vector( 2, 3, 0 ) );
   barrel->setScale( Vector( 4, 5, 0 ) );
   barrel->setHmdWarpParam( 1, 0.25f, 0.125f, 0 );
   barrel->setScreenCenter( Vector( 0.75f, 0.5f, 0 ) );
   barrel->setLensCenter( Vector( 0.7f, 0.5f, 0 ) );
   std::unique_ptr< GLSLShader > barrelCopy( barrel->getCopyOfThisInstance() );
   barrel.reset();
   barrelCopy->bind();
   expectFloats( readFloats( prog, "scaleIn", 2 ), { 2, 3 }, "scaleIn" );
   expectFloats( readFloats( prog, "scale", 2 ), { 4, 5 }, "scale" );
   expectFloats( readFloats( prog, "hmdWarpParam", 4 ), { 1, 0.25f, 0.125f, 0 }, "hmdWarpParam" );
   expectFloats( readFloats( prog, "screenCenter", 2 ), { 0.75f, 0.5f }, "screenCenter" );
   expectFloats( readFloats( prog, "lensCenter", 2 ), { 0.7f, 0.5f }, "lensCenter" );
   barrelCopy->unbind();
   expectNoGLError();
}

// ---- Point billboards ----------------------------------------------------------------------

// A null camera pointer or an empty camera function is reported and gives no
// shader; nothing waits on standard input.
TEST( GLSLShaderPointTesselatorBillboard, MissingCameraSourceGivesNullWithoutPrompt )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   testing::internal::CaptureStdout();
   // Four routes to a missing camera: a null Camera** to the class factory and to the manager, an
   // empty std::function, and null to the clipped class. Each must return null.
   EXPECT_EQ( GLSLShaderPointTesselatorBillboard::New( static_cast< Camera** >( nullptr ), nullptr ), nullptr );
   EXPECT_EQ( ManagerShader::loadShaderPointTesselatorBillboard( nullptr ), nullptr );
   EXPECT_EQ( GLSLShaderPointTesselatorBillboard::New( std::function< const Camera&() >(), nullptr ), nullptr );
   EXPECT_EQ( GLSLShaderPointTesselatorBillboardBoundaryClipped::New( nullptr ), nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "ERROR: GLSLShaderPointTesselatorBillboard(...) requires a valid Camera*...\n"
                        "   In passed value was nullptr...\n" ),
              std::string::npos )
      << out;
   EXPECT_NE( out.find( "ERROR: GLSLShaderPointTesselatorBillboard(...) requires a valid getCamFunc() which returns a "
                        "Camera const&...\n   In passed func was nullptr...\n" ),
              std::string::npos )
      << out;
   EXPECT_NE( out.find( "ERROR: GLSLShaderPointTesselatorBillboardBoundaryClipped(...) requires a valid Camera*...\n"
                        "   In passed value was nullptr...\n" ),
              std::string::npos )
      << out;
   // The output is searched for ENTER to show that no prompt text was printed.
   EXPECT_EQ( out.find( "ENTER" ), std::string::npos ) << out;
}

// The per-mesh bind: draw values, "SelectionColor" zero, and the feeding
// camera found through the pointer at every bind (so a camera switch shows);
// nothing of the camera and model without a model or without a camera; the
// plain bind warns. Copies feed the same camera, model and size.
TEST_P( BillboardContexts, PerMeshBindFeedsTheCameraThePointerHolds )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Two cameras at different positions. Only second has upAlongY, so its normal direction is (0,
   // 1, 0) and switching cameras changes camNorm.
   TestCamera first, second;
   first.setPosition( Vector( 1, 2, 3 ) );
   second.setPosition( Vector( -4, -5, -6 ) );
   second.setDisplayMatrix( upAlongY() );
   Camera* current = &first;

   std::unique_ptr< GLSLShaderPointTesselatorBillboard > s( ManagerShader::loadShaderPointTesselatorBillboard( &current ) );
   ASSERT_NE( s, nullptr );
   // Every context except 2.1 takes the GL 3.2 geometry shader file.
   const bool gl32 = GetParam() != GLContextKind::Compatibility21;
   EXPECT_EQ( s->getSharedData()->getGeometryShaderPath(),
              ManagerEnvironmentConfiguration::getSMM() + "/shaders/" +
                 ( gl32 ? "pointSetTesselatorGL32.geom" : "pointSetTesselator.geom" ) );
   // The class factory given the same pointer reuses the program the manager built.
   std::unique_ptr< GLSLShaderPointTesselatorBillboard > other( GLSLShaderPointTesselatorBillboard::New( &current, nullptr ) );
   ASSERT_NE( other, nullptr );
   EXPECT_EQ( other->getHandle(), s->getHandle() );
   const GLuint prog = s->getHandle();

   ViewSetup v;
   SkinSetup m;
   const Mat4 model = scaleTranslation( 2, 1, 2, 3 );
   // SelectionColor is set to ones first, so a zero read after the bind shows the bind sent it.
   glProgramUniform4f( prog, location( prog, "SelectionColor" ), 1, 1, 1, 1 );
   s->setDimXY( 2, 0.5f );
   s->bind( model, Mat4(), v.cam, *m.skin );
   expectMat( prog, "MVPMat", v.proj * v.view * model );
   expectMat( prog, "TexMat0", m.tex.getTexMatrixWithRotScaleAndTrans() );
   expectFloats( readFloats( prog, "Material.Kd", 4 ), { 0.4f, 0.5f, 0.6f, 0.7f }, "Kd" );
   expectFloats( readFloats( prog, "SelectionColor", 4 ), { 0, 0, 0, 0 }, "SelectionColor" );
   // dimXY reads zero although setDimXY ran before the bind, so without a model the size is not
   // sent.
   expectFloats( readFloats( prog, "dimXY", 2 ), { 0, 0 }, "no size without a model" );

   std::unique_ptr< MGLNullModel > points( MGLNullModel::New( nullptr ) );
   points->setPosition( Vector( 7, 8, 9 ) );
   s->setModel( points.get() );
   s->bind( model, Mat4(), v.cam, *m.skin );
   expectFloats( readFloats( prog, "camPos", 3 ), { 1, 2, 3 }, "camPos" );
   const Vector n1 = first.getNormalDirection();
   expectFloats( readFloats( prog, "camNorm", 3 ), { n1.x, n1.y, n1.z }, "camNorm" );
   expectFloats( readFloats( prog, "modelPos", 3 ), { 7, 8, 9 }, "modelPos" );
   expectFloats( readFloats( prog, "dimXY", 2 ), { 2, 0.5f }, "dimXY" );

   // Only the pointer changes. The copy, made afterwards, still finds the camera through it at
   // bind time.
   current = &second;
   std::unique_ptr< GLSLShader > copy( s->getCopyOfThisInstance() );
   copy->bind( model, Mat4(), v.cam, *m.skin );
   expectFloats( readFloats( prog, "camPos", 3 ), { -4, -5, -6 }, "camPos after the switch" );
   expectFloats( readFloats( prog, "camNorm", 3 ), { 0, 1, 0 }, "camNorm after the switch" );
   expectFloats( readFloats( prog, "dimXY", 2 ), { 2, 0.5f }, "dimXY of the copy" );

   // No camera in the pointer: the camera and model values stay, the size is sent.
   current = nullptr;
   s->setDimXY( 3, 4 );
   // The model moves to the origin while the pointer is null. modelPos below stays (7, 8, 9), so
   // that bind sent no model values either.
   points->setPosition( Vector( 0, 0, 0 ) );
   s->bind( model, Mat4(), v.cam, *m.skin );
   expectFloats( readFloats( prog, "camPos", 3 ), { -4, -5, -6 }, "camPos without camera" );
   expectFloats( readFloats( prog, "modelPos", 3 ), { 7, 8, 9 }, "modelPos without camera" );
   expectFloats( readFloats( prog, "dimXY", 2 ), { 3, 4 }, "dimXY without camera" );
   float x = 0, y = 0;
   s->getDimXY( x, y );
   EXPECT_FLOAT_EQ( x, 3 );
   EXPECT_FLOAT_EQ( y, 4 );

   // A camera function instead of the pointer.
   std::unique_ptr< GLSLShaderPointTesselatorBillboard > byFunc(
      GLSLShaderPointTesselatorBillboard::New( [&first]() -> const Camera& { return first; }, points.get() ) );
   // Built from a function and a model, the instance holds no camera pointer, so getCamera is null
   // and the camera comes from the function at bind.
   ASSERT_NE( byFunc, nullptr );
   EXPECT_EQ( byFunc->getCamera(), nullptr );
   byFunc->bind( model, Mat4(), v.cam, *m.skin );
   expectFloats( readFloats( prog, "camPos", 3 ), { 1, 2, 3 }, "camPos through the function" );

   testing::internal::CaptureStdout();
   // The plain bind only warns. The captured text must start with WARNING: and name the per-mesh
   // bind's signature.
   s->bind();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   EXPECT_NE( out.find( ": use parametrized bind method instead of bind() for this class: void "
                        "GLSLShaderPointTesselatorBillboard::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, "
                        "const Camera& cam, const ModelMeshSkin& skin )\n" ),
              std::string::npos )
      << out;
   // unbind leaves no program current.
   s->unbind();
   GLint currentProgram = -1;
   glGetIntegerv( GL_CURRENT_PROGRAM, &currentProgram );
   EXPECT_EQ( currentProgram, 0 );
   expectNoGLError();
}

// The clipped class's plain bind finds the camera through the Camera** each time and sends nothing
// without a model. Its unbind resets depth writes and the blend function.
TEST_P( FamilyContexts, ClippedBillboardsBindFollowsTheCameraAndUnbindRestoresState )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   ViewSetup first;
   TestCamera second;
   first.cam.setPosition( Vector( 1, 2, 3 ) );
   second.setPosition( Vector( -1, -2, -3 ) );
   Camera* current = &first.cam;
   std::unique_ptr< GLSLShaderPointTesselatorBillboardBoundaryClipped > s(
      GLSLShaderPointTesselatorBillboardBoundaryClipped::New( &current ) );
   ASSERT_NE( s, nullptr );
   // getCamera hands back the Camera** given to the factory, not the camera it points to.
   EXPECT_EQ( s->getCamera(), &current );
   const GLuint prog = s->getHandle();

   s->setDimXY( 2, 3 );
   float x = 0, y = 0;
   s->getDimXY( x, y );
   EXPECT_FLOAT_EQ( x, 2 );
   EXPECT_FLOAT_EQ( y, 3 );
   // No model yet, so the plain bind sends nothing and dimXY is still zero.
   s->bind();
   expectFloats( readFloats( prog, "dimXY", 2 ), { 0, 0 }, "nothing without a model" );

   std::unique_ptr< MGLNullModel > points( MGLNullModel::New( nullptr ) );
   points->setPosition( Vector( 4, 5, 6 ) );
   points->setDisplayMatrix( upAlongY() );
   s->setModel( points.get() );
   // Only clipMin is set; clipMax keeps its default (10, 10, 10), which is read below.
   s->setClipMin( Vector( -1, -2, -3 ) );
   s->bind();
   expectFloats( readFloats( prog, "camPos", 3 ), { 1, 2, 3 }, "camPos" );
   expectFloats( readFloats( prog, "modelPos", 3 ), { 4, 5, 6 }, "modelPos" );
   expectMat( prog, "modelMat", upAlongY() );
   // viewMat is the view matrix ViewSetup gave the camera the pointer holds.
   expectMat( prog, "viewMat", first.view );
   expectFloats( readFloats( prog, "dimXY", 2 ), { 2, 3 }, "dimXY" );
   expectFloats( readFloats( prog, "clipMax", 3 ), { 10, 10, 10 }, "clipMax" );
   expectFloats( readFloats( prog, "clipMin", 3 ), { -1, -2, -3 }, "clipMin" );

   current = &second;
   std::unique_ptr< GLSLShader > copy( s->getCopyOfThisInstance() );
   copy->bind();
   expectFloats( readFloats( prog, "camPos", 3 ), { -1, -2, -3 }, "camPos after the switch" );
   current = nullptr;
   // With no camera the box is still sent, and camPos keeps the second camera's position.
   s->setClipMax( Vector( 1, 1, 1 ) );
   s->bind(); // no camera: no dereference, the box still sent
   expectFloats( readFloats( prog, "camPos", 3 ), { -1, -2, -3 }, "camPos without camera" );
   expectFloats( readFloats( prog, "clipMax", 3 ), { 1, 1, 1 }, "clipMax without camera" );

   // Depth writes off and a non-default blend function before unbind, so the checks show unbind
   // turns depth writes on and sets source alpha over one minus source alpha.
   glDepthMask( GL_FALSE );
   glBlendFunc( GL_ONE, GL_ZERO );
   s->unbind();
   GLboolean depthWrites = GL_FALSE;
   glGetBooleanv( GL_DEPTH_WRITEMASK, &depthWrites );
   EXPECT_EQ( depthWrites, GL_TRUE );
   GLint src = 0, dst = 0;
   glGetIntegerv( GL_BLEND_SRC_RGB, &src );
   glGetIntegerv( GL_BLEND_DST_RGB, &dst );
   EXPECT_EQ( src, GL_SRC_ALPHA );
   EXPECT_EQ( dst, GL_ONE_MINUS_SRC_ALPHA );
   expectNoGLError();
}

// ---- Effects drawn into the back buffer ----------------------------------------------------

// Each point becomes a camera-facing quad of "dimXY": the camera at +Z with
// its normal direction along +Y, identity view and projection.
TEST_P( BillboardContexts, PointsBecomeQuadsOfDimXY )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Identity matrices and white global ambient in the engine's blocks, and a white texture on
   // unit 0 for the sampler.
   UniformBlocks blocks;
   auto white = Texture::white();
   TestCamera cam;
   cam.setPosition( Vector( 0, 0, 5 ) );
   cam.setDisplayMatrix( upAlongY() );
   // Identity view and projection, so the single point at the origin maps to the window centre and
   // world sizes equal NDC sizes.
   cam.setCameraViewMatrix( Mat4().getPtr() );
   cam.setCameraProjectionMatrix( Mat4().getPtr() );
   Camera* current = &cam;
   std::unique_ptr< GLSLShaderPointTesselatorBillboard > s( ManagerShader::loadShaderPointTesselatorBillboard( &current ) );
   ASSERT_NE( s, nullptr );
   std::unique_ptr< MGLNullModel > points( MGLNullModel::New( nullptr ) );
   s->setModel( points.get() );
   // The quad's width and height. The checks below sample just inside and just outside half of
   // each.
   s->setDimXY( 1.0f, 0.5f );
   ModelMeshSkin skin( std::vector< Tex >{} );
   // Red ambient and white diffuse. With white global ambient the centre pixel is expected
   // strongly red and nearly without green.
   skin.setAmbient( nyraColor4f( 1.0f, 0.0f, 0.0f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );

   // One vertex, drawn as GL_POINTS, which the shader expands into a quad.
   Mesh mesh( { 0, 0, 0, 0, 0 } );
   clearBackBuffer();
   // Depth test off, so the quad is drawn whatever its depth.
   glDisable( GL_DEPTH_TEST );
   s->bind( Mat4(), Mat4(), cam, skin );
   mesh.draw( GL_POINTS );
   s->unbind();

   // The quad spans x in [-0.5, 0.5] and y in [-0.25, 0.25].
   for( const auto& [x, y] : { std::pair{ -0.45f, 0.0f }, { 0.45f, 0.2f }, { 0.0f, -0.2f } } )
      EXPECT_FALSE( isBackground( pixelAt( pxX( x ), pxY( y ) ) ) ) << "inside at " << x << ", " << y;
   for( const auto& [x, y] : { std::pair{ -0.55f, 0.0f }, { 0.55f, 0.0f }, { 0.0f, 0.3f }, { 0.0f, -0.3f } } )
      EXPECT_TRUE( isBackground( pixelAt( pxX( x ), pxY( y ) ) ) ) << "outside at " << x << ", " << y;
   // The 2.1 context gets a different geometry shader file, so only its coverage is checked, not
   // its colour.
   if( GetParam() != GLContextKind::Compatibility21 )
   {
      const Pixel p = pixelAt( pxX( 0 ), pxY( 0 ) );
      EXPECT_GT( p[0], 240 ) << "ambient red of the material: " << toText( p );
      EXPECT_LT( p[1], 15 ) << toText( p );
   }
   expectNoGLError();
}

// Clipped billboards drawn through the plain bind: a point beyond clipMax leaves no pixels.
TEST_P( FamilyContexts, ClippedBillboardsVanishOutsideTheirBox )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   auto white = Texture::white();
   TestCamera cam;
   cam.setPosition( Vector( 0, 0, 5 ) );
   cam.setDisplayMatrix( upAlongY() );
   cam.setCameraViewMatrix( Mat4().getPtr() );
   Camera* current = &cam;
   std::unique_ptr< GLSLShaderPointTesselatorBillboardBoundaryClipped > s(
      GLSLShaderPointTesselatorBillboardBoundaryClipped::New( &current ) );
   ASSERT_NE( s, nullptr );
   std::unique_ptr< MGLNullModel > points( MGLNullModel::New( nullptr ) );
   s->setModel( points.get() );
   s->setDimXY( 0.4f, 0.4f );
   // clipMax x of 0 puts the point at x = -0.5 inside the box and the one at 0.5 beyond it.
   s->setClipMax( Vector( 0, 10, 10 ) );

   // Two points. With dimXY 0.4 the left one covers x from -0.7 to -0.3, so -0.75 lies outside its
   // quad.
   Mesh mesh( { -0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0 } );
   clearBackBuffer();
   glDisable( GL_DEPTH_TEST );
   s->bind();
   mesh.draw( GL_POINTS );
   s->unbind();
   // The inside sample is expected at full red and green from the white texture.
   const Pixel inside = pixelAt( pxX( -0.5f ), pxY( 0 ) );
   EXPECT_EQ( inside[0], 255 ) << toText( inside );
   EXPECT_EQ( inside[1], 255 ) << toText( inside );
   EXPECT_TRUE( isBackground( pixelAt( pxX( -0.75f ), pxY( 0 ) ) ) ) << "beyond the quad";
   EXPECT_TRUE( isBackground( pixelAt( pxX( 0.5f ), pxY( 0 ) ) ) ) << "the point beyond clipMax";
   expectNoGLError();
}

// A triangle drawn by lit shaders lands where "MVPMat" of the camera puts it.
TEST_P( FamilyContexts, LitShadersDrawWhereTheCameraSees )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   auto white = Texture::white();
   TestCamera cam;
   // The view moves everything by +0.5 in x with identity projection, so the triangle around the
   // origin lands around x = 0.5 and the origin stays background.
   const Mat4 view = translation( 0.5f, 0, 0 );
   cam.setCameraViewMatrix( view.getPtr() );
   cam.setCameraProjectionMatrix( Mat4().getPtr() );
   ModelMeshSkin skin( std::vector< Tex >{} );
   skin.setAmbient( nyraColor4f( 0.0f, 1.0f, 0.0f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   // Triangle (-0.2, -0.2), (0.2, -0.2), (0, 0.2). At y = -0.05 it spans x from -0.125 to 0.125,
   // so after the shift the sample at x = 0.5 lies inside.
   Mesh triangle( { -0.2f, -0.2f, 0, 0, 0, 0.2f, -0.2f, 0, 1, 0, 0, 0.2f, 0, 0.5f, 1 } );

   std::vector< std::unique_ptr< GLSLShader > > shaders;
   shaders.emplace_back( GLSLShaderPerVertexColorGL32::New() );
   shaders.emplace_back( GLSLShaderDefaultGL32NormalMapping::New() );
   shaders.emplace_back( GLSLShaderProjectiveTextureMapping::New( "", "" ) );
   for( auto& s : shaders )
   {
      ASSERT_NE( s, nullptr );
      clearBackBuffer();
      glDisable( GL_DEPTH_TEST );
      s->bind( Mat4(), Mat4(), cam, skin );
      triangle.draw( GL_TRIANGLES );
      s->unbind();
      // pxX(0.5) is 240 and pxY(-0.05) is 114.
      const Pixel seen = pixelAt( pxX( 0.5f ), pxY( -0.05f ) );
      const GLSLShader& shader = *s;
      // The type name only labels a failure message; its text is implementation-defined.
      const char* kind = typeid( shader ).name();
      EXPECT_GT( seen[1], 240 ) << kind << " " << toText( seen );
      EXPECT_LT( seen[0], 15 ) << kind << " " << toText( seen );
      EXPECT_TRUE( isBackground( pixelAt( pxX( 0 ), pxY( -0.05f ) ) ) ) << kind;
      expectNoGLError();
   }
}

// Discard shaders leave the background where the texel matches: a 2 x 1
// texture, magenta and opaque on the left, green and half transparent on the right.
TEST_P( FamilyContexts, DiscardShadersLeaveTheBackgroundWhereTheTexelMatches )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   // Left texel magenta with alpha 255; right texel green with alpha 128, about 0.502.
   Texture texture( 2, 1, { { 255, 0, 255, 255, 0, 255, 0, 128 } } );
   Mesh quad( Mesh::quad( -1, -1, 1, 1, 0 ) );
   // Colour discard at (1, 0, 1) within 0.02 drops the magenta left half. Alpha discard at 0.5
   // within 0.1 drops the right half, whose alpha of about 0.502 lies in range.
   std::unique_ptr< GLSLShaderDiscardColorRange > byColor( GLSLShaderDiscardColorRange::New( Vector( 1, 0, 1 ), 0.02f ) );
   std::unique_ptr< GLSLShaderDiscardAlphaRange > byAlpha( GLSLShaderDiscardAlphaRange::New( 0.5f, 0.1f ) );
   ASSERT_NE( byColor, nullptr );
   ASSERT_NE( byAlpha, nullptr );
   // pxX(-0.5) is 80 and pxX(0.5) is 240, the middle of each texel's half; pxY(0) is 120.
   const int left = pxX( -0.5f ), right = pxX( 0.5f ), mid = pxY( 0 );

   clearBackBuffer();
   glDisable( GL_DEPTH_TEST );
   byColor->bind();
   quad.draw( GL_TRIANGLES );
   EXPECT_TRUE( isBackground( pixelAt( left, mid ) ) ) << toText( pixelAt( left, mid ) );
   EXPECT_EQ( pixelAt( right, mid )[1], 255 );

   clearBackBuffer();
   // The colour shader was left bound; binding the alpha shader replaces it.
   byAlpha->bind();
   quad.draw( GL_TRIANGLES );
   byAlpha->unbind();
   EXPECT_EQ( pixelAt( left, mid )[0], 255 );
   EXPECT_EQ( pixelAt( left, mid )[2], 255 );
   EXPECT_TRUE( isBackground( pixelAt( right, mid ) ) ) << toText( pixelAt( right, mid ) );
   expectNoGLError();
}

// The fragment-depth shader writes its depth: its quad, drawn far away, hides
// a nearer green quad drawn after it, except where its texel matched and it
// discarded.
TEST_P( FamilyContexts, FragmentDepthShaderHidesWhatIsDrawnAfterIt )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   // Unit 0 holds magenta on the left and opaque white on the right; unit 1 holds one green texel.
   Texture texture( 2, 1, { { 255, 0, 255, 255, 255, 255, 255, 255 } } );
   Texture green( 1, 1, { { 0, 255, 0, 255 } }, 1 );
   // Discards magenta within 0.02 and writes depth 0.01 for every fragment it keeps.
   std::unique_ptr< GLSLShaderDiscardColorRangeSetFragDepth > depth(
      GLSLShaderDiscardColorRangeSetFragDepth::New( Vector( 1, 0, 1 ), 0.02f, 0.01f ) );
   std::unique_ptr< GLSLShaderDiscardColorRange > plain( GLSLShaderDiscardColorRange::New( Vector( 1, 0, 1 ), 0.02f ) );
   ASSERT_NE( depth, nullptr );
   ASSERT_NE( plain, nullptr );
   ( *plain->getUniforms() )[0]->setValues( GLuint( 1 ) ); // the green texture
   TestCamera cam;
   cam.setCameraViewMatrix( Mat4().getPtr() );
   cam.setCameraProjectionMatrix( Mat4().getPtr() );
   ModelMeshSkin skin( std::vector< Tex >{} );
   skin.setAmbient( nyraColor4f( 1.0f, 0.0f, 0.0f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   // The far quad at z 0.9 would lie behind the near one at z 0, which lands at window depth 0.5
   // under identity matrices. Its written depth of 0.01 puts it in front instead.
   Mesh far( Mesh::quad( -1, -1, 1, 1, 0.9f ) );
   Mesh near( Mesh::quad( -1, -1, 1, 1, 0.0f ) );

   clearBackBuffer();
   glEnable( GL_DEPTH_TEST );
   // With GL_LESS the near quad's 0.5 fails against 0.01 on the right, and passes against the
   // cleared 1.0 where the far quad discarded.
   glDepthFunc( GL_LESS );
   // The per-mesh bind with red ambient, so the right half the far quad keeps is expected red.
   depth->bind( Mat4(), Mat4(), cam, skin );
   far.draw( GL_TRIANGLES );
   // The plain shader samples the green texel on unit 1, which does not match magenta, so the
   // colour test discards none of the near quad.
   plain->bind();
   near.draw( GL_TRIANGLES );
   plain->unbind();
   glDisable( GL_DEPTH_TEST );
   const Pixel kept = pixelAt( pxX( 0.5f ), pxY( 0 ) );
   EXPECT_GT( kept[0], 240 ) << "the far quad at depth 0.01 stays in front: " << toText( kept );
   EXPECT_LT( kept[1], 15 ) << toText( kept );
   const Pixel discarded = pixelAt( pxX( -0.5f ), pxY( 0 ) );
   EXPECT_EQ( discarded[1], 255 ) << "where its texel matched, the near quad shows: " << toText( discarded );
   EXPECT_EQ( discarded[0], 0 ) << toText( discarded );
   expectNoGLError();
}

// The mip viewer shows the chosen level's colour.
TEST_P( FamilyContexts, MipViewerShowsTheChosenLevel )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   // Builds one level of the given number of opaque texels, all of one colour.
   auto level = []( int texels, GLubyte r, GLubyte g, GLubyte b ) {
      std::vector< GLubyte > v;
      for( int i = 0; i < texels; ++i )
         v.insert( v.end(), { r, g, b, 255 } );
      return v;
   };
   // Level 0 is red at 4 x 4, level 1 green at 2 x 2 and level 2 blue at 1 x 1.
   Texture texture( 4, 4, { level( 16, 255, 0, 0 ), level( 4, 0, 255, 0 ), level( 1, 0, 0, 255 ) } );
   std::unique_ptr< GLSLShaderMipmapLevelViewer > viewer( GLSLShaderMipmapLevelViewer::New( nullptr, 1, 4, 4 ) );
   ASSERT_NE( viewer, nullptr );
   Mesh quad( Mesh::quad( -1, -1, 1, 1, 0 ) );
   // Levels are checked in the order 1, 2, then 0, so a value left over from the previous pass
   // would fail.
   const std::pair< float, Pixel > expected[] = { { 1.0f, { 0, 255, 0, 255 } },
                                                  { 2.0f, { 0, 0, 255, 255 } },
                                                  { 0.0f, { 255, 0, 0, 255 } } };
   for( const auto& [lod, colour] : expected )
   {
      viewer->setLODLevel( lod );
      clearBackBuffer();
      glDisable( GL_DEPTH_TEST );
      viewer->bind();
      quad.draw( GL_TRIANGLES );
      viewer->unbind();
      // Every texel of a level has the same colour, so any point inside the quad shows that
      // level's colour.
      const Pixel p = pixelAt( pxX( 0.3f ), pxY( -0.6f ) );
      EXPECT_EQ( p, colour ) << "level " << lod << ": " << toText( p );
   }
   expectNoGLError();
}

// Order-independent transparency end to end, with the storage a module
// provides: two half-transparent quads drawn near first are blended far first
// over the scene image by the overlay.
TEST( GLSLShaderOrderIndependentTransparency, OverlayBlendsTheListsFarToNear )
{
   // Needs the 4.5 core context for image load/store, atomic counters and shader storage buffers.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   UniformBlocks blocks;
   const GLsizei width = 320, height = 240;
   // Two nodes per window pixel, 153,600 in all, each given 32 bytes of buffer.
   const GLsizeiptr nodeCount = 2 * width * height;

   GLuint heads = 0;
   glGenTextures( 1, &heads );
   glBindTexture( GL_TEXTURE_2D, heads );
   glTexStorage2D( GL_TEXTURE_2D, 1, GL_R32UI, width, height );
   // Every head starts as the value named empty, and the image is bound read-write at image unit
   // 0.
   const GLuint empty = 0xFFFFFFFFu;
   glClearTexImage( heads, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, &empty );
   glBindImageTexture( 0, heads, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32UI );
   glBindTexture( GL_TEXTURE_2D, 0 );
   // An atomic counter buffer at indexed point 0, filled with a count of zero after bind.
   GLSLBufferObject counter( GL_ATOMIC_COUNTER_BUFFER, 0 );
   counter.bind();
   const GLuint zero = 0;
   glBufferData( GL_ATOMIC_COUNTER_BUFFER, sizeof( zero ), &zero, GL_DYNAMIC_DRAW );
   GLSLBufferObject nodes( GL_SHADER_STORAGE_BUFFER, 0 );
   nodes.bind();
   glBufferData( GL_SHADER_STORAGE_BUFFER, nodeCount * 32, nullptr, GL_DYNAMIC_DRAW );
   // A depth map of 1.0 everywhere on unit 1, the DepthMap unit in the registration table.
   std::vector< float > farDepth( static_cast< size_t >( width * height ), 1.0f );
   GLuint depthMap = 0;
   glActiveTexture( GL_TEXTURE1 );
   glGenTextures( 1, &depthMap );
   glBindTexture( GL_TEXTURE_2D, depthMap );
   glTexImage2D( GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, farDepth.data() );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
   glActiveTexture( GL_TEXTURE0 );
   // The white texture on unit 0 is what the overlay blends onto.
   auto white = Texture::white(); // the scene image

   std::unique_ptr< GLSLShaderOrderIndependentTransparencyGL32 > list( GLSLShaderOrderIndependentTransparencyGL32::New() );
   std::unique_ptr< GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 > overlay(
      GLSLShaderOrderIndependentTransparencyQuadOverlayGL32::New() );
   ASSERT_NE( list, nullptr );
   ASSERT_NE( overlay, nullptr );
   TestCamera cam;
   cam.setCameraViewMatrix( Mat4().getPtr() );
   cam.setCameraProjectionMatrix( Mat4().getPtr() );
   // Both materials have white ambient, with red or blue diffuse at alpha 0.5.
   ModelMeshSkin red( std::vector< Tex >{} ), blue( std::vector< Tex >{} );
   red.setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   red.setDiffuse( nyraColor4f( 1.0f, 0.0f, 0.0f, 0.5f ) );
   blue.setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   blue.setDiffuse( nyraColor4f( 0.0f, 0.0f, 1.0f, 0.5f ) );
   // The near quad is drawn first and the far one second, yet the overlay must blend far to near.
   Mesh nearQuad( Mesh::quad( -1, -1, 1, 1, -0.2f ) );
   Mesh farQuad( Mesh::quad( -1, -1, 1, 1, 0.2f ) );
   Mesh screen( Mesh::quad( -1, -1, 1, 1, 0 ) );

   clearBackBuffer();
   glDisable( GL_DEPTH_TEST );
   glViewport( 0, 0, 32, 32 ); // software atomics are slow: a small patch will do
   list->bind( Mat4(), Mat4(), cam, blue );
   // setMaxNodes comes after each bind because the per-mesh bind sends the class's own MaxNodes,
   // as SettersSendTheirValuesAtOnce shows.
   list->setMaxNodes( static_cast< int >( nodeCount ) );
   nearQuad.draw( GL_TRIANGLES );
   list->bind( Mat4(), Mat4(), cam, red );
   list->setMaxNodes( static_cast< int >( nodeCount ) );
   farQuad.draw( GL_TRIANGLES );
   // Makes the fragment writes to storage and image visible to the overlay's reads.
   glMemoryBarrier( GL_SHADER_STORAGE_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT );
   // The plain bind leaves MVPMat as it was, so it is set to the identity first for the
   // full-window quad.
   overlay->setMVPMatrix( Mat4() );
   overlay->bind();
   overlay->setMaxNodes( static_cast< int >( nodeCount ) );
   screen.draw( GL_TRIANGLES );
   overlay->unbind();

   // White, then red at one half, then blue at one half: (0.5, 0.25, 0.75).
   const Pixel p = pixelAt( 20, 12 );
   // White with red at 0.5 gives (1, 0.5, 0.5). Blue at 0.5 over that gives (0.5, 0.25, 0.75), or
   // 128, 64 and 191 out of 255, each within 3. Pixel (20, 12) lies inside the 32 x 32 patch.
   EXPECT_NEAR( p[0], 128, 3 ) << toText( p );
   EXPECT_NEAR( p[1], 64, 3 ) << toText( p );
   EXPECT_NEAR( p[2], 191, 3 ) << toText( p );
   expectNoGLError();
   // Releases both indexed binding points before the texture names are deleted.
   counter.unbind();
   nodes.unbind();
   glDeleteTextures( 1, &heads );
   glDeleteTextures( 1, &depthMap );
}

// ---- GLSLBufferObject ----------------------------------------------------------------------

TEST( GLSLBufferObject, BindsItsIndexedPointAndLeavesOtherBuffersAlone )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { smmArg } );
   // An indexed point other than 0, so a bind to point 0 would be noticed.
   const GLuint point = 3;
   GLint bound = -1;
   GLuint handle = 0;
   GLuint other = 0;
   {
      GLSLBufferObject bo( GL_SHADER_STORAGE_BUFFER, point );
      handle = bo.getBuffer();
      EXPECT_NE( handle, 0u );
      EXPECT_EQ( bo.getTarget(), static_cast< GLenum >( GL_SHADER_STORAGE_BUFFER ) );
      EXPECT_EQ( bo.getBindingLocation(), point );
      glGetIntegeri_v( GL_SHADER_STORAGE_BUFFER_BINDING, point, &bound );
      // Construction creates a name but binds nothing at the point.
      EXPECT_EQ( bound, 0 ) << "construction binds nothing";

      bo.bind();
      glGetIntegeri_v( GL_SHADER_STORAGE_BUFFER_BINDING, point, &bound );
      EXPECT_EQ( static_cast< GLuint >( bound ), handle );
      GLint size = -1;
      // The query succeeds with size 0, so after bind the generic target holds a buffer with no
      // data store.
      glGetBufferParameteriv( GL_SHADER_STORAGE_BUFFER, GL_BUFFER_SIZE, &size );
      EXPECT_EQ( size, 0 ) << "no data store";
      bo.unbind();
      glGetIntegeri_v( GL_SHADER_STORAGE_BUFFER_BINDING, point, &bound );
      EXPECT_EQ( bound, 0 );

      // Another buffer, mapped and bound to the target when the object goes.
      glGenBuffers( 1, &other );
      // A second buffer with a 64-byte store, mapped for writing, is left on the generic target
      // when bo goes out of scope.
      glBindBuffer( GL_SHADER_STORAGE_BUFFER, other );
      glBufferData( GL_SHADER_STORAGE_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW );
      ASSERT_NE( glMapBufferRange( GL_SHADER_STORAGE_BUFFER, 0, 64, GL_MAP_WRITE_BIT ), nullptr );
      expectNoGLError();
   }
   // The destructor deletes its own name and touches neither the generic binding nor the other
   // buffer's mapping.
   EXPECT_EQ( glIsBuffer( handle ), GL_FALSE ) << "the name is freed";
   glGetIntegerv( GL_SHADER_STORAGE_BUFFER_BINDING, &bound );
   EXPECT_EQ( static_cast< GLuint >( bound ), other ) << "the target's binding is kept";
   GLint mapped = GL_FALSE;
   glGetBufferParameteriv( GL_SHADER_STORAGE_BUFFER, GL_BUFFER_MAPPED, &mapped );
   EXPECT_EQ( mapped, GL_TRUE ) << "the other buffer stays mapped";
   expectNoGLError();

   // A mapped buffer of its own is unmapped and freed.
   {
      // Its own buffer gets a store and is mapped, then the generic target is pointed at other, so
      // the destructor cannot reach its mapping through the binding.
      GLSLBufferObject bo( GL_SHADER_STORAGE_BUFFER, point );
      handle = bo.getBuffer();
      bo.bind();
      glBufferData( GL_SHADER_STORAGE_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW );
      ASSERT_NE( glMapBufferRange( GL_SHADER_STORAGE_BUFFER, 0, 64, GL_MAP_WRITE_BIT ), nullptr );
      glBindBuffer( GL_SHADER_STORAGE_BUFFER, other );
   }
   EXPECT_EQ( glIsBuffer( handle ), GL_FALSE );
   glGetIntegerv( GL_SHADER_STORAGE_BUFFER_BINDING, &bound );
   EXPECT_EQ( static_cast< GLuint >( bound ), other );
   expectNoGLError();
   // Cleanup of the other buffer, which is still mapped and bound since the first block.
   glUnmapBuffer( GL_SHADER_STORAGE_BUFFER );
   glDeleteBuffers( 1, &other );
}

} // namespace
