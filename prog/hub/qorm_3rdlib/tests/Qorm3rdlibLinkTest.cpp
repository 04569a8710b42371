// The demo programs link the engine's core units and the message transport
// only: no unit of the rendering, world-object or device extensions is pulled
// in (a reference from a core unit to one of them would drag it along).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// The demangled symbol names of the program (empty when nm cannot run).
std::string symbolsOf( const std::string& program )
{
   std::string out;
   FILE* p = ::popen( ( "nm -C '" + program + "' 2>/dev/null" ).c_str(), "r" );
   if( p == nullptr )
      return out;
   char buf[65536];
   size_t n = 0;
   while( ( n = std::fread( buf, 1, sizeof( buf ), p ) ) > 0 )
      out.append( buf, n );
   ::pclose( p );
   return out;
}

// Classes of the extension units that the library holds.
const char* const kExtensionClasses[] = {
   "NetMessengerServerSessionUDP", "SensorDatum", "MGLTrackingRibbon", "WOSSD120AltitudeDigitizer", "WOADSBCom",
   "MMLODBillboard", "GLSLShaderProjectiveTextureMapping", "GLSLShaderOrderIndependentTransparencyQuadOverlayGL32",
   "GLSLShaderDiscardColorRangeSetFragDepth", "GLSLShaderOrderIndependentTransparencyGL32",
   "GLSLShaderDefaultGL32NormalMapping", "NyraLogDataMTiGSensor", "GLSLShaderPerVertexColorGL32", "NetMsgSendData",
   "GLSLShaderReliefMapping", "GLSLShaderPointTesselatorBillboardBoundaryClipped", "GLSLShaderOVRBarrelDistortion",
   "NyraFBORenderTextureToTexture", "NetMsgSendDCM3x3", "GLSLShaderMipmapLevelViewer", "NetMsgSendGLTexture",
   "GLSLShaderDiscardAlphaRange", "GLSLShaderDiscardColorRange", "NetMsgReplyOneFloat", "NetMsgSendDataReply",
   "NetMsgCreateWOReply", "GLSLBufferObject", "NyraADSBComMsg", "NyraFBOTargetBillboardInfo",
   "NyraSerialPort", "MGLGrid" };

} // namespace

TEST( DemoPrograms, LinkNoExtensionUnit )
{
   if( NYRA_UNITY_LIBRARY )
      GTEST_SKIP() << "a unity-built library links its units sixteen at a time";
   for( const char* program : { QORM_3RDLIB, QORM_3RDLIB_WORLD } )
   {
      const std::string symbols = symbolsOf( program );
      if( symbols.empty() )
         GTEST_SKIP() << "nm gave nothing for " << program;
      ASSERT_NE( symbols.find( "Nyra::GLView::" ), std::string::npos ) << program << ": the engine is linked";
      for( const char* cls : kExtensionClasses )
         EXPECT_EQ( symbols.find( std::string( "Nyra::" ) + cls + "::" ), std::string::npos ) << program << ": " << cls;
   }
}
