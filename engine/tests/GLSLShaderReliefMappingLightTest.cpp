// The relief-mapping shader reads a light world object's own position when no
// other reader was set (the light unit itself knows nothing of the shader).
#include <gtest/gtest.h>

#include <memory>

#include <GL/glew.h>

#include "CameraStandardEZNav.h"
#include "GLSLShaderReliefMapping.h"
#include "MGLNullModel.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "WOLight.h"

using namespace Nyra;

// The light gets a distinct non-zero position and the shader is built with null arguments. Only
// the light is wired in, so a uniform read of (7, 8, 9) can only have come from the light object.
// A default or zero value would fail the check.
TEST( GLSLShaderReliefMappingLight, BindSendsTheLightsPosition )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   std::unique_ptr< WOLight > light( WOLight::New( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ), nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ),
                                                   nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ), nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) ) );
   light->setPosition( Vector( 7, 8, 9 ) );
   std::unique_ptr< GLSLShaderReliefMapping > s( GLSLShaderReliefMapping::New( nullptr, nullptr, nullptr, 1.0f ) );
   ASSERT_NE( s, nullptr );
   CameraStandardEZNav cam( nullptr, nullptr );
   std::unique_ptr< MGLNullModel > model( MGLNullModel::New( nullptr ) );
   s->setModel( model.get() );
   s->setCamera( &cam );
   s->setLight( light.get() );
   // The uniform is read back after bind(), the call expected to send the light's position to the
   // program.
   s->bind();
   float got[3] = { 0, 0, 0 };
   const GLint loc = glGetUniformLocation( s->getHandle(), "lightPosWS" );
   // -1 means the linked program has no active uniform of that name, and the read below could not
   // return anything meaningful.
   ASSERT_NE( loc, -1 );
   glGetUniformfv( s->getHandle(), loc, got );
   EXPECT_EQ( Vector( got[0], got[1], got[2] ), Vector( 7, 8, 9 ) );
}
