/*
 * Tests the texture manager on real GL windows. Each request is keyed and cached as a shared
 * record, decoded off the main thread, and uploaded to GL only when the main thread calls
 * sendPendingAsyncTexturesToGfxMemory. The helpers poll that hand-over, wait for finished decodes,
 * read the cache count out of ManagerTex::toString and read texels back from GL. The
 * ManagerTexTest fixture gives each test a temporary working directory and writes pattern BMPs
 * under the SDL mutex that the decodes also take. The tests cover cache keys, resampling, row
 * order, failed decodes, shutdown and set-up again, deferred deletes from other threads,
 * concurrency and process-exit behaviour.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "ModelParserAssimp.h"
#include "NyraGLTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Opens a window of the given kind with the repository's media root and
// runs the texture manager's first use, as the engine's start-up does.
#define START_TEXTURES( kind )                                                                              \
   NYRA_REQUIRE_GL_WINDOW( kind, false, { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } ); \
   ManagerTex::init()


// Only ends a hung test with a message before ctest's timeout (300 s): a loaded
// sanitizer run takes far longer than an idle one.
constexpr auto kTimeout = std::chrono::seconds( 240 );

// Waits until n pending decodes have finished, without handing them over.
bool waitForFinished( size_t n )
{
   // The deadline turns a stuck decode into a false return, which the caller's ASSERT reports
   // instead of hanging; polling every millisecond keeps the wait short once the count is reached.
   const auto end = std::chrono::steady_clock::now() + kTimeout;
   while( ManagerTex::getNumFinishedAsyncTextures() < n )
   {
      if( std::chrono::steady_clock::now() > end )
         return false;
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   return true;
}

// Hands over every pending decode, polling as the main loop does; returns
// the total the hand-overs reported.
size_t handOverAll()
{
   // Sums what each hand-over reports, so hand-overs of 2 and then 1 give 3. On timeout it returns
   // the partial sum, which then fails the caller's expected count.
   size_t total = 0;
   const auto end = std::chrono::steady_clock::now() + kTimeout;
   // The loop ends as soon as nothing is pending; a call that finds only running decodes adds 0
   // and the loop polls again.
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      total += ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   return total;
}

size_t cacheSize()
{
   // Parses the number that follows "Num Tex in map: " in the manager's report; stoul stops at the
   // first non-digit after it.
   const std::string s = ManagerTex::toString();
   const std::string tag = "Num Tex in map: ";
   return std::stoul( s.substr( s.find( tag ) + tag.size() ) );
}

// Texels of level 0 of a 2D texture as RGBA bytes, bottom row first.
std::vector<GLubyte> readTexels( GLuint name, int w, int h )
{
   // Four bytes per texel, read with a pack alignment of 1 so rows carry no padding; the alignment
   // is left at 1 afterwards and texture unit binding is reset to 0.
   std::vector<GLubyte> px( static_cast<size_t>( w ) * h * 4 );
   glBindTexture( GL_TEXTURE_2D, name );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glGetTexImage( GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
   glBindTexture( GL_TEXTURE_2D, 0 );
   return px;
}

GLint levelParam( GLuint name, GLenum pname )
{
   // Queries level 0 only and unbinds afterwards, so callers' bindings are not disturbed.
   GLint v = 0;
   glBindTexture( GL_TEXTURE_2D, name );
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, pname, &v );
   glBindTexture( GL_TEXTURE_2D, 0 );
   return v;
}

class ManagerTexTest : public ::testing::Test
{
protected:
   NyraTest::ScopedTempDir dir; // working directory; its parent holds no nyra.conf

   // Writes a pattern image. SDL surface work beside running decodes takes
   // the texture manager's SDL mutex, as engine code does.
   std::string image( const std::string& name, int w, int h )
   {
      // EXPECT rather than ASSERT: the path is returned even when writing fails, and the later
      // load then reports the failure.
      const std::string path = dir.file( name );
      // Held for the whole write, so a pattern image is never written while a running decode is
      // inside SDL.
      std::lock_guard sdl( ManagerTex::getSDLMutex() );
      EXPECT_TRUE( NyraTest::writePatternBMP( path, w, h ) ) << path;
      return path;
   }
};

} // namespace

TEST_F( ManagerTexTest, DefaultAndWhiteTexturesAfterTheFirstUse )
{
   START_TEXTURES( GLContextKind::Core45 );

   // The white texture is uploaded inside init, so it needs no hand-over, is fully initialised and
   // uses nearest filtering without mipmaps.
   const Tex white = ManagerTex::getDefaultWhite2x2Tex();
   EXPECT_EQ( white.getFileName(), "DEFAULT_WHITE_TEXTURE_2X2" );
   ASSERT_NE( white.getGLTex(), 0u ) << "made at once";
   EXPECT_TRUE( white.isTexFullyInitialized() );
   EXPECT_FALSE( white.isMipmapped() );
   EXPECT_EQ( white.getMinFilter(), GL_NEAREST );
   EXPECT_EQ( white.getMagFilter(), GL_NEAREST );
   EXPECT_EQ( readTexels( white.getGLTex(), 2, 2 ), std::vector<GLubyte>( 16, 255 ) );

   // The default texture is decoded like any request: GL name 0 until the
   // first hand-over, then the 512 x 512 placeholder.
   Tex def; // a default-constructed Tex is a copy of it
   // The expected name is the media root followed by "/images/DefaultTexture512.bmp".
   EXPECT_EQ( def.getFileName(), NyraTest::sharedMediaDir() + "/images/DefaultTexture512.bmp" ) << "the media root, then the fixed name";
   EXPECT_EQ( def.getTexDataShared(), ManagerTex::getDefaultTex().getTexDataShared() );
   // Exactly one decode is pending after init: the default texture; the white one was never
   // queued.
   EXPECT_EQ( handOverAll(), 1u );
   ASSERT_NE( def.getGLTex(), 0u );
   EXPECT_EQ( def.getWidthInPixels(), 512u );
   EXPECT_EQ( def.getHeightInPixels(), 512u );
   // Rows go up bottom row first: the green orientation mark in the image's
   // top-left corner lands in the texture's last rows.
   const auto px = readTexels( def.getGLTex(), 512, 512 );
   const auto texel = [&]( int x, int y ) { return &px[( static_cast<size_t>( y ) * 512 + x ) * 4]; };
   // Row 511 - 30 = 481 of the texture is the image's 31st row from the top, inside the mark.
   EXPECT_EQ( texel( 30, 511 - 30 )[1], 200 ) << "mark near the top-left of the image";
   EXPECT_EQ( texel( 30, 30 )[1], 40 ) << "a charcoal cell at the bottom-left, no mark";
   EXPECT_EQ( texel( 0, 0 )[0], 255 ) << "white border";
}

TEST_F( ManagerTexTest, CacheKeys )
{
   START_TEXTURES( GLContextKind::Core45 );
   // Handing over the default texture first means cachedBefore counts it and the final handOverAll
   // counts only this test's decodes.
   handOverAll(); // the default texture
   const size_t cachedBefore = cacheSize();
   const std::string a = image( "a.bmp", 8, 4 );

   // The "same key" case below repeats this request's settings explicitly and must share its
   // record.
   const std::optional<Tex> base = ManagerTex::loadTexAsync( a );
   ASSERT_TRUE( base );
   struct Case
   {
      const char* what;
      std::string path;
      unsigned w, h;
      bool mipmap;
      GLint internalFormat;
      GLenum format, type;
      bool sharesBase;
   };
   // Width, height, mipmapping, internal format and the path as spelled are part of the key; raw
   // format and type are not, and "./a.bmp" and "a.bmp" are distinct keys even though they name
   // the same file as a.
   const Case cases[] = {
      { "same key", a, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, true },
      { "other raw format and type", a, 0, 0, true, GL_RGBA, GL_BGRA, GL_FLOAT, true },
      { "other width", a, 4, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false },
      { "other height", a, 0, 2, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false },
      { "no mipmaps", a, 0, 0, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false },
      { "other internal format", a, 0, 0, true, GL_RGB, GL_RGBA, GL_UNSIGNED_BYTE, false },
      { "same file spelled ./a.bmp", "./a.bmp", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false },
      { "same file spelled a.bmp", "a.bmp", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false },
   };
   // The set removes duplicates; it starts with the base record, so newRecords starts at 1. The
   // six non-sharing cases bring it to 7.
   std::set<TexDataShared*> records{ base->getTexDataShared().get() };
   size_t newRecords = 1;
   for( const Case& c : cases )
   {
      const size_t pendingBefore = ManagerTex::getNumPendingAsyncTextures();
      const auto t = ManagerTex::loadTexAsync( c.path, c.w, c.h, c.mipmap, c.internalFormat, c.format, c.type );
      ASSERT_TRUE( t ) << c.what;
      const bool shares = t->getTexDataShared() == base->getTexDataShared();
      EXPECT_EQ( shares, c.sharesBase ) << c.what;
      // A pending decode is added only when a new record is made; a hit adds nothing.
      EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), pendingBefore + ( c.sharesBase ? 0 : 1 ) )
         << c.what << ": one decode per new key";
      if( records.insert( t->getTexDataShared().get() ).second )
         ++newRecords;
      // The raw format and type are the first request's.
      EXPECT_EQ( t->getTexDataShared()->getGLRawTexelType(), static_cast<GLenum>( c.sharesBase ? GL_UNSIGNED_BYTE : c.type ) );
   }
   // Every new record is also counted by the cache report.
   EXPECT_EQ( cacheSize(), cachedBefore + newRecords );
   EXPECT_EQ( newRecords, 7u );

   // Repeating every request hits the cache: no record, no decode.
   for( const Case& c : cases )
      ManagerTex::loadTexAsync( c.path, c.w, c.h, c.mipmap, c.internalFormat, c.format, c.type );
   EXPECT_EQ( cacheSize(), cachedBefore + newRecords );
   // The repeated requests added nothing, so the hand-over reports exactly the 7 records' decodes.
   EXPECT_EQ( handOverAll(), newRecords );
}

TEST_F( ManagerTexTest, MissingFileYieldsNothingAndWarnsWithTheAbsolutePath )
{
   START_TEXTURES( GLContextKind::Core45 );
   const size_t cached = cacheSize();
   const size_t pending = ManagerTex::getNumPendingAsyncTextures();
   testing::internal::CaptureStdout();
   // Both the cached and the unregistered loader return nullopt for a missing file.
   EXPECT_FALSE( ManagerTex::loadTexAsync( "missing.png" ) );
   EXPECT_FALSE( ManagerTex::loadTexAsync_unregistered( "missing.png" ) );
   const std::string out = testing::internal::GetCapturedStdout();
   // The relative name is reported resolved against the working directory, dir.
   const std::string absolute = dir.file( "missing.png" );
   EXPECT_NE( out.find( "File Not Found while loading " + absolute + ", returning std::nullopt...\n" ), std::string::npos )
      << out;
   // rfind at position 0 checks that the output starts with the warning tag.
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   // A missing file leaves no record in the cache and queues no decode.
   EXPECT_EQ( cacheSize(), cached );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), pending );
}

TEST_F( ManagerTexTest, RequestedSizeResamplesByTheRule )
{
   START_TEXTURES( GLContextKind::Core45 );
   const std::string file = image( "wide.bmp", 1024, 512 );
   struct Case { unsigned reqW, reqH, w, h; bool sameAsFile; };
   // A requested side of 0 keeps the file's side: 256 x 0 gives 256 x 512 and 0 x 128 gives 1024 x
   // 128. The flag is true for 0 x 0 and for exactly 1024 x 512, but false for 0 x 512 even though
   // the result matches the file.
   const Case cases[] = {
      { 0, 0, 1024, 512, true },   { 256, 0, 256, 512, false },   { 0, 128, 1024, 128, false },
      { 1024, 512, 1024, 512, true }, { 0, 512, 1024, 512, false }, { 100, 30, 100, 30, false },
   };
   std::vector<Tex> texs;
   for( const Case& c : cases )
      texs.push_back( *ManagerTex::loadTexAsync( file, c.reqW, c.reqH ) );
   for( const Tex& t : texs )
   {
      EXPECT_EQ( t.getGLTex(), 0u ) << "nothing is uploaded before the hand-over";
      EXPECT_EQ( t.getWidthInPixels(), 0u );
      EXPECT_FALSE( t.isTexFullyInitialized() );
   }
   // Each of the six requests is a distinct key, so 6 decodes plus the default texture give 7.
   EXPECT_EQ( handOverAll(), std::size( cases ) + 1 ); // and the default texture
   for( size_t i = 0; i < texs.size(); ++i )
   {
      const Case& c = cases[i];
      const Tex& t = texs[i];
      SCOPED_TRACE( testing::Message() << "request " << c.reqW << " x " << c.reqH );
      ASSERT_NE( t.getGLTex(), 0u );
      EXPECT_EQ( t.getWidthInPixels(), c.w );
      EXPECT_EQ( t.getHeightInPixels(), c.h );
      EXPECT_EQ( t.getTexDataShared()->isSameDimensionAsFile(), c.sameAsFile );
      // GL's own level-0 size must agree with the size the Tex reports.
      EXPECT_EQ( levelParam( t.getGLTex(), GL_TEXTURE_WIDTH ), static_cast<GLint>( c.w ) );
      EXPECT_EQ( levelParam( t.getGLTex(), GL_TEXTURE_HEIGHT ), static_cast<GLint>( c.h ) );
   }
}

class ManagerTexUpload : public ManagerTexTest, public ::testing::WithParamInterface<GLContextKind>
{
};

TEST_P( ManagerTexUpload, PixelsArriveBottomRowFirstWithMipmapsAsAsked )
{
   START_TEXTURES( GetParam() );
   // Texture row y holds image row h - 1 - y: for example, row 0 receives the image's bottom row
   // 2.
   const int w = 5, h = 3; // rows of 15 bytes in the file
   const std::string file = image( "pattern.bmp", w, h );
   const Tex mip = *ManagerTex::loadTexAsync( file );
   // Turning off mipmaps gives a second key, so the same file is decoded and uploaded twice.
   const Tex flat = *ManagerTex::loadTexAsync( file, 0, 0, false );
   handOverAll();
   for( const Tex* t : { &mip, &flat } )
   {
      ASSERT_TRUE( t->isTexFullyInitialized() );
      const auto px = readTexels( t->getGLTex(), w, h );
      for( int y = 0; y < h; ++y )
         for( int x = 0; x < w; ++x )
         {
            // Alpha is expected to be 255 for every texel.
            const auto want = NyraTest::patternAt( x, h - 1 - y );
            const GLubyte* got = &px[( static_cast<size_t>( y ) * w + x ) * 4];
            ASSERT_EQ( ( std::vector<int>{ got[0], got[1], got[2], got[3] } ),
                       ( std::vector<int>{ want.r, want.g, want.b, 255 } ) )
               << "texel " << x << "," << y;
         }
   }
   glBindTexture( GL_TEXTURE_2D, mip.getGLTex() );
   GLint minFilter = 0, maxLevel = 0;
   glGetTexParameteriv( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter );
   EXPECT_EQ( minFilter, GL_LINEAR_MIPMAP_LINEAR );
   EXPECT_EQ( levelParam( mip.getGLTex(), GL_TEXTURE_WIDTH ), w );
   glBindTexture( GL_TEXTURE_2D, mip.getGLTex() );
   GLint level2Width = 0;
   // The level widths run 5, 2, 1, so a width of 1 at level 2 shows the chain was generated.
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &level2Width );
   EXPECT_EQ( level2Width, 1 ) << "mipmap chain generated";
   glBindTexture( GL_TEXTURE_2D, flat.getGLTex() );
   glGetTexParameteriv( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter );
   glGetTexParameteriv( GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel );
   EXPECT_EQ( minFilter, GL_LINEAR );
   // Without mipmaps the texture uses a plain linear filter and GL may sample only level 0.
   EXPECT_EQ( maxLevel, 0 );
   glBindTexture( GL_TEXTURE_2D, 0 );
   EXPECT_EQ( mip.getMinFilter(), GL_LINEAR ) << "the Tex samples without mipmaps until its holder asks";
   EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

// The upload path must work on a 2.1 compatibility context as well as on 4.5 core.
INSTANTIATE_TEST_SUITE_P( Contexts, ManagerTexUpload,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_F( ManagerTexTest, HandOverTakesOnlyFinishedDecodes )
{
   START_TEXTURES( GLContextKind::Core45 );
   // The default texture is handed over first, so the next call has nothing to take.
   handOverAll(); // the default texture
   EXPECT_EQ( ManagerTex::sendPendingAsyncTexturesToGfxMemory(), 0u ) << "nothing pending";

   std::vector<Tex> done;
   for( const char* name : { "d1.bmp", "d2.bmp", "d3.bmp" } )
      done.push_back( *ManagerTex::loadTexAsync( image( name, 4, 4 ) ) );
   // All three decodes have finished, but none is uploaded yet.
   ASSERT_TRUE( waitForFinished( 3 ) );

   // Decodes block on the SDL mutex while the test holds it: two stay running.
   const std::string running[2] = { image( "r1.bmp", 4, 4 ), image( "r2.bmp", 4, 4 ) };
   std::vector<Tex> held;
   {
      std::lock_guard hold( ManagerTex::getSDLMutex() );
      for( const std::string& file : running )
         held.push_back( *ManagerTex::loadTexAsync( file ) );
      // Only the three finished decodes are taken; the two blocked ones stay pending and are not
      // waited for.
      EXPECT_EQ( ManagerTex::sendPendingAsyncTexturesToGfxMemory(), 3u );
      EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 2u );
      EXPECT_EQ( ManagerTex::sendPendingAsyncTexturesToGfxMemory(), 0u ) << "never waits for a running decode";
   }
   for( const Tex& t : done )
      EXPECT_NE( t.getGLTex(), 0u );
   for( const Tex& t : held )
      EXPECT_EQ( t.getGLTex(), 0u );
   // After the lock is released, the two blocked decodes finish and are handed over.
   EXPECT_EQ( handOverAll(), 2u );
   for( const Tex& t : held )
      EXPECT_NE( t.getGLTex(), 0u );
}

TEST_F( ManagerTexTest, UndecodableFileFailsForGoodWithoutASecondDecode )
{
   START_TEXTURES( GLContextKind::Core45 );
   handOverAll();
   // The bytes are not an image, so the decode fails.
   std::ofstream( dir.file( "broken.png" ) ) << "not an image at all";

   const Tex first = *ManagerTex::loadTexAsync( "broken.png" );
   testing::internal::CaptureStdout();
   // A failed decode is still counted by the hand-over; it reports the failure and uploads
   // nothing.
   EXPECT_EQ( handOverAll(), 1u );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "This future's async work FAILED TO PARSE tex within async thread. Doing nothing on main thread...\n" ),
              std::string::npos )
      << out;
   EXPECT_EQ( first.getGLTex(), 0u );
   EXPECT_FALSE( first.isTexFullyInitialized() );

   const Tex again = *ManagerTex::loadTexAsync( "broken.png" );
   // The failed record stays in the cache, so the repeated request returns it and does not queue a
   // decode.
   EXPECT_EQ( again.getTexDataShared(), first.getTexDataShared() );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 0u ) << "a failed record is not decoded again";
   EXPECT_EQ( again.getGLTex(), 0u );
}

TEST_F( ManagerTexTest, ShutdownEmptiesTheCacheAndAFreshRequestDecodesAgain )
{
   START_TEXTURES( GLContextKind::Core45 );
   const std::string file = image( "s.bmp", 4, 4 );
   const Tex before = *ManagerTex::loadTexAsync( file );
   handOverAll();
   const GLuint name = before.getGLTex();
   ASSERT_NE( name, 0u );

   const GLuint oldDefault = ManagerTex::getDefaultTex().getGLTex();
   ManagerTex::shutdown();
   // The cache's share is dropped, but the Tex still holding the record keeps its GL name alive.
   EXPECT_TRUE( glIsTexture( name ) ) << "a Tex still holds the record";
   // The default textures are deleted with the cache.
   EXPECT_FALSE( glIsTexture( oldDefault ) ) << "the default textures go with the cache";
   // The next use sets the manager up again (a reset's new context): the
   // cache holds only a fresh default texture, handed over like any other.
   EXPECT_EQ( cacheSize(), 1u );
   // The fresh default texture is a new record; it is queued like any request and needs a
   // hand-over.
   const Tex def = ManagerTex::getDefaultTex();
   EXPECT_EQ( handOverAll(), 1u );
   EXPECT_NE( def.getGLTex(), 0u );

   const Tex after = *ManagerTex::loadTexAsync( file );
   // The cache was emptied, so the same file gets a new record and a new decode.
   EXPECT_NE( after.getTexDataShared(), before.getTexDataShared() );
   EXPECT_EQ( handOverAll(), 1u );
   EXPECT_NE( after.getGLTex(), 0u );
}

TEST_F( ManagerTexTest, GLTextureIsDeletedOnceWhenTheLastHolderGoes )
{
   START_TEXTURES( GLContextKind::Core45 );
   const std::string file = image( "r.bmp", 4, 4 );
   std::optional<Tex> a = ManagerTex::loadTexAsync( file );
   // The copy shares a's record: one GL name, two holders.
   std::optional<Tex> b = a;
   handOverAll();
   const GLuint name = a->getGLTex();
   ASSERT_TRUE( glIsTexture( name ) );

   a.reset();
   // Together with resetting a, this leaves b as the only holder.
   ManagerTex::shutdown(); // drops the cache's share
   EXPECT_TRUE( glIsTexture( name ) ) << "one Tex still holds it";
   b.reset();
   // The GL name is deleted exactly when the last holder is released, with no GL error from a
   // double delete.
   EXPECT_FALSE( glIsTexture( name ) );
   EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

TEST_F( ManagerTexTest, ReleaseOnAWorkerThreadDefersTheDeleteToTheHandOver )
{
   START_TEXTURES( GLContextKind::Core45 );
   handOverAll();
   const std::string file = image( "w.bmp", 4, 4 );
   std::optional<Tex> t = ManagerTex::loadTexAsync( file );
   handOverAll();
   const GLuint name = t->getGLTex();
   // Shutdown drops the cache's share, so the copy made next becomes the record's last holder.
   ManagerTex::shutdown();

   // The last holder dies on a thread without the GL context.
   auto last = std::make_unique<Tex>( *t );
   t.reset();
   // The moved pointer is released inside the worker, so the record dies on a thread without the
   // GL context.
   std::thread worker( [held = std::move( last )]() mutable { held.reset(); } );
   worker.join();
   EXPECT_TRUE( glIsTexture( name ) ) << "no GL call off the main thread";
   // The GL name is queued for deletion instead of being deleted.
   EXPECT_EQ( TexDataShared::getNumQueuedGLTextures(), 1u );

   // With no decodes pending, the hand-over reports 0 but still deletes the queued name on the
   // main thread.
   EXPECT_EQ( ManagerTex::sendPendingAsyncTexturesToGfxMemory(), 0u );
   EXPECT_FALSE( glIsTexture( name ) ) << "deleted at the hand-over";
   EXPECT_EQ( TexDataShared::getNumQueuedGLTextures(), 0u );
}

TEST_F( ManagerTexTest, ManyThreadsRequestingOneFileMakeOneRecordOneDecodeOneUpload )
{
   START_TEXTURES( GLContextKind::Core45 );
   handOverAll();
   const size_t cached = cacheSize();
   const std::string file = image( "shared.bmp", 64, 32 );

   // Each thread increments ready and spins until all 16 have arrived, so the requests race for
   // the same key.
   constexpr int kThreads = 16;
   std::atomic<int> ready{ 0 };
   std::vector<std::optional<Tex>> got( kThreads );
   std::vector<std::thread> threads;
   for( int i = 0; i < kThreads; ++i )
      threads.emplace_back( [&, i] {
         ++ready;
         while( ready.load() < kThreads ) // start together
            std::this_thread::yield();
         got[i] = ManagerTex::loadTexAsync( file );
      } );
   for( auto& th : threads )
      th.join();

   // The race yields one new record and one pending decode.
   EXPECT_EQ( cacheSize(), cached + 1 );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 1u );
   for( const auto& t : got )
   {
      ASSERT_TRUE( t );
      EXPECT_EQ( t->getTexDataShared(), got[0]->getTexDataShared() );
   }
   testing::internal::CaptureStdout();
   EXPECT_EQ( handOverAll(), 1u );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_NE( out.find( "Successfully loaded on main thread" ), std::string::npos );
   // If find and rfind return the same position, the success message appears only once, so there
   // was a single upload.
   EXPECT_EQ( out.find( "Successfully loaded on main thread" ), out.rfind( "Successfully loaded on main thread" ) )
      << "one upload";
   EXPECT_NE( got[0]->getGLTex(), 0u );
}

TEST_F( ManagerTexTest, WorkersRequestWhileTheMainThreadHandsOver )
{
   // Model-loading workers request textures (and drop their values) while
   // the main loop keeps handing over; every distinct file is decoded and
   // uploaded exactly once.
   START_TEXTURES( GLContextKind::Core45 );
   handOverAll();
   // Widths run from 8 to 19, so each of the twelve files is a distinct key.
   constexpr int kFiles = 12, kThreads = 6;
   std::vector<std::string> files;
   for( int i = 0; i < kFiles; ++i )
      files.push_back( image( "f" + std::to_string( i ) + ".bmp", 8 + i, 8 ) );

   std::atomic<int> running{ kThreads };
   std::vector<std::thread> threads;
   for( int t = 0; t < kThreads; ++t )
      threads.emplace_back( [&, t] {
         for( int round = 0; round < 3; ++round )
            for( int i = 0; i < kFiles; ++i )
            {
               // Offsetting by t makes threads start on different files. Each Tex, like the white
               // copy, is dropped at the end of its iteration.
               auto tex = ManagerTex::loadTexAsync( files[( i + t ) % kFiles] );
               Tex white = ManagerTex::getDefaultWhite2x2Tex();
               (void)white;
            }
         --running;
      } );
   size_t handedOver = 0;
   // The main thread keeps handing over while workers still request, as a main loop would.
   while( running.load() > 0 )
      handedOver += ManagerTex::sendPendingAsyncTexturesToGfxMemory();
   for( auto& th : threads )
      th.join();
   // Decodes still pending after the workers stop are drained here.
   handedOver += handOverAll();
   // Every file is decoded and uploaded exactly once across all threads and rounds: 12.
   EXPECT_EQ( handedOver, static_cast<size_t>( kFiles ) );
   for( const auto& f : files )
      EXPECT_NE( ManagerTex::loadTexAsync( f )->getGLTex(), 0u ) << f;
}

TEST_F( ManagerTexTest, StbPathUploadsTightlyPackedRowsAndRestoresTheAlignment )
{
   START_TEXTURES( GLContextKind::Core45 );
   const int w = 5, h = 3; // 3 channels: rows of 15 bytes, not a multiple of 4
   const std::string file = image( "rgb.bmp", w, h );
   // The unregistered loader does not put its record in the cache.
   const Tex rgb = *ManagerTex::loadTexAsync_unregistered( file, 0, 0, false, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE );
   EXPECT_EQ( cacheSize(), 1u ) << "only the default texture is cached";
   handOverAll();
   ASSERT_TRUE( rgb.isTexFullyInitialized() );
   EXPECT_EQ( rgb.getTexDataShared()->getGLRawTexelFormat(), static_cast<GLenum>( GL_RGB ) );
   // Read back as RGBA even though the texture is RGB, so each texel is 4 bytes in the buffer.
   const auto px = readTexels( rgb.getGLTex(), w, h );
   for( int y = 0; y < h; ++y )
      for( int x = 0; x < w; ++x )
      {
         const auto want = NyraTest::patternAt( x, h - 1 - y );
         const GLubyte* got = &px[( static_cast<size_t>( y ) * w + x ) * 4];
         ASSERT_EQ( ( std::vector<int>{ got[0], got[1], got[2] } ), ( std::vector<int>{ want.r, want.g, want.b } ) )
            << "texel " << x << "," << y;
      }
   GLint alignment = 0;
   glGetIntegerv( GL_UNPACK_ALIGNMENT, &alignment );
   // After uploading 15-byte rows, the unpack alignment is back to GL's default of 4.
   EXPECT_EQ( alignment, 4 );
}

TEST_F( ManagerTexTest, StbPathWarnsForAnUnknownInternalFormatAndDecodesFourChannels )
{
   START_TEXTURES( GLContextKind::Core45 );
   const std::string file = image( "rgb8.bmp", 4, 2 );
   testing::internal::CaptureStdout();
   // GL_RGB8 is an internal format the decode path does not map to a channel count, so it falls
   // back to four channels.
   const Tex t = *ManagerTex::loadTexAsync_unregistered( file, 0, 0, false, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE );
   handOverAll();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "OpenGL Internal Format was 0X8051 (32849), but using GL_RGBA ( 0X1908 (6408) -- "
                        "numChannels requested is -1 but setting to 4 GL_RGBA\n" ),
              std::string::npos )
      << out;
   // The raw format becomes GL_RGBA while the requested internal format is kept.
   EXPECT_EQ( t.getTexDataShared()->getGLRawTexelFormat(), static_cast<GLenum>( GL_RGBA ) );
   EXPECT_EQ( t.getTexDataShared()->getGLInternalFormat(), GL_RGB8 ) << "kept";
   EXPECT_TRUE( t.isTexFullyInitialized() );
}

TEST_F( ManagerTexTest, DynamicTextureIsMadeAtOnceAndLeftBound )
{
   START_TEXTURES( GLContextKind::Core45 );
   const GLubyte px[4] = { 9, 8, 7, 6 };
   // Uploaded at once, with no decode or hand-over; the name is "DynamicTexture" and the record is
   // not marked fully initialised.
   const Tex t = ManagerTex::loadDynamicTex( GL_TEXTURE_2D, 0, 1, 1, GL_RGBA, 0, GL_RGBA, GL_UNSIGNED_BYTE, px );
   EXPECT_EQ( t.getFileName(), "DynamicTexture" );
   ASSERT_NE( t.getGLTex(), 0u );
   EXPECT_FALSE( t.isTexFullyInitialized() );
   GLint bound = 0;
   glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
   // The texture is left bound to GL_TEXTURE_2D after creation.
   EXPECT_EQ( static_cast<GLuint>( bound ), t.getGLTex() );
   EXPECT_EQ( readTexels( t.getGLTex(), 1, 1 ), std::vector<GLubyte>( px, px + 4 ) );
   // Null data still creates a texture with storage and no contents, and raises no GL error.
   const Tex empty = ManagerTex::loadDynamicTex( GL_TEXTURE_2D, 0, 1, 1, GL_RGBA, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
   EXPECT_NE( empty.getGLTex(), 0u );
   EXPECT_EQ( glGetError(), static_cast<GLenum>( GL_NO_ERROR ) );
}

TEST( ManagerTexConvert, FlipsRowsOfImagesWiderThan16383Pixels )
{
   // 16400 x 3 pixels: rows of 65600 bytes, beyond a 16-bit length.
   const int w = 16400, h = 3;
   // Each row is 16400 x 4 = 65600 bytes; the columns checked include 16383 and 16384, on either
   // side of that limit.
   auto src = NyraTest::makePatternSurface( w, h );
   // The result is a new surface, freed below with SDL_FreeSurface.
   SDL_Surface* out = ManagerTex::convertSDLImageCoordsToOpenGLTexCoords( src.get() );
   ASSERT_NE( out, nullptr );
   for( int y = 0; y < h; ++y )
      for( int x : { 0, 1, 16383, 16384, w - 1 } )
      {
         const auto want = NyraTest::patternAt( x, h - 1 - y );
         const std::uint8_t* got = NyraTest::pixelAt( out, x, y );
         EXPECT_EQ( ( std::vector<int>{ got[0], got[1], got[2], got[3] } ),
                    ( std::vector<int>{ want.r, want.g, want.b, want.a } ) )
            << "pixel " << x << "," << y;
      }
   SDL_FreeSurface( out );
}

TEST_F( ManagerTexTest, MissingDefaultTextureEndsTheProcess )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display: run GL tests under xvfb-run";
   // The media root is the empty temporary directory, so the default texture cannot be found.
   const std::string emptyRoot = dir.file( "" );
   // The child process prints on standard output, which is redirected to standard error where the
   // death test matches its message; it must exit with EXIT_FAILURE.
   EXPECT_EXIT(
      {
         ::dup2( STDERR_FILENO, STDOUT_FILENO ); // the engine reports on standard output
         NyraTest::openGLWindow( GLContextKind::Core45, false, { "{sharedmultimediapath=" + emptyRoot + "}" } );
         ManagerTex::init();
      },
      ::testing::ExitedWithCode( EXIT_FAILURE ), "COULD NOT LOAD DEFAULT TEXTURE at\n.*DefaultTexture512.bmp" );
}

TEST_F( ManagerTexTest, ProcessExitAfterTheContextIsGoneMakesNoGLCalls )
{
   // The engine shuts the window down before the texture manager is
   // destroyed at process exit; that destruction must not touch GL.
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display: run GL tests under xvfb-run";
   const std::string file = image( "exit.bmp", 4, 4 );
   EXPECT_EXIT(
      {
         ::dup2( STDERR_FILENO, STDOUT_FILENO );
         NyraTest::openGLWindow( GLContextKind::Core45, false,
                                 { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
         ManagerTex::init();
         static std::optional<Tex> held = ManagerTex::loadTexAsync( file );
         handOverAll();
         ManagerWindowing::shutdown();
         std::exit( 0 );
      },
      ::testing::ExitedWithCode( 0 ), "ManagerTex::~ManagerTex\\(\\)" );
}

// A program may read a model before the engine starts: the reader runs on a
// worker and is the texture cache's first user. SDL and GL start only on the
// main thread; the worker's textures are records the main thread uploads.
TEST_F( ManagerTexTest, AModelReadOnAWorkerBeforeStartUpLeavesWindowingToTheMainThread )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display: run GL tests under xvfb-run";
   // The media root is set without opening a window, as a program reading a model before start-up
   // would.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
   // The material names a texture that is missing: the reader takes the default one.
   std::ofstream( dir.file( "tri.mtl" ) ) << "newmtl m\nKd 1 1 1\nmap_Kd missing.bmp\n";
   // The material names missing.bmp, so the reader falls back to the default texture.
   std::ofstream( dir.file( "tri.obj" ) ) << "mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n";

   std::vector<Tex> textures;
   // ASSERT inside the lambda only returns from the worker; the size check after join catches a
   // failed parse.
   std::thread worker( [&] {
      ModelDataShared* model = ModelParserAssimp( dir.file( "tri.obj" ), Vector( 1, 1, 1 ), mstSMOOTH ).parse();
      ASSERT_NE( model, nullptr );
      ASSERT_EQ( model->getModelMeshes().size(), 1u );
      textures = model->getModelMeshes()[0]->getSkin().getMultiTextureSet();
      textures.push_back( ManagerTex::getDefaultWhite2x2Tex() );
      // The copied Tex values keep their records after the model is destroyed.
      ManagerModelMultiplicity::destroyModelSharedData( model );
   } );
   worker.join();
   // Using the texture cache on the worker must not start SDL video or create a window.
   EXPECT_EQ( SDL_WasInit( SDL_INIT_VIDEO ), 0u ) << "no SDL video on the worker";
   EXPECT_FALSE( ManagerWindowing::windowExists() );
   ASSERT_EQ( textures.size(), 2u );
   const Tex& def = textures[0];
   const Tex& white = textures[1];
   // Neither record has a GL name yet: no context exists.
   EXPECT_EQ( def.getGLTex(), 0u );
   EXPECT_EQ( white.getGLTex(), 0u );

   // The main thread's start-up uploads the white texture into the worker's
   // record at once, and the hand-over the default texture the worker decoded.
   START_TEXTURES( GLContextKind::Core45 );
   // The main thread's manager reuses the records the worker created, not new ones.
   EXPECT_EQ( def.getTexDataShared(), ManagerTex::getDefaultTex().getTexDataShared() );
   EXPECT_EQ( white.getTexDataShared(), ManagerTex::getDefaultWhite2x2Tex().getTexDataShared() );
   // The white texture is uploaded into the worker's record during init.
   ASSERT_NE( white.getGLTex(), 0u );
   EXPECT_EQ( readTexels( white.getGLTex(), 2, 2 ), std::vector<GLubyte>( 16, 255 ) );
   // The default texture the worker decoded is the only pending upload.
   EXPECT_EQ( handOverAll(), 1u );
   ASSERT_NE( def.getGLTex(), 0u );
   EXPECT_EQ( def.getWidthInPixels(), 512u );
}
