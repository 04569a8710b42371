/*
 * Caches one FontDataShared record per path and size in a pointer set ordered by the records' own
 * comparison. Each request gets a new Font21 or Font40 wrapper, chosen by the GL context version.
 * Records are created and initialised on first request and deleted only by shutdown, which also
 * runs from a static object's destructor at exit.
 */
#include "ManagerFont.h"

#include "Font.h"
#include "Font21.h"
#include "Font40.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"

namespace Nyra
{

std::set< FontDataShared*, FontSetCompare > ManagerFont::fonts;

namespace
{
// Releases what a program left cached at exit (before the set itself goes).
struct ReleaseFontsAtExit
{
   // Defined after the set in this file, so it is destroyed first and the set still exists when
   // shutdown walks it.
   ~ReleaseFontsAtExit() { ManagerFont::shutdown(); }
} releaseFontsAtExit;
} // namespace

bool FontSetCompare::operator()( const FontDataShared* a, const FontDataShared* b ) const
{
   return *a < *b;
}

Font* ManagerFont::loadFont( const std::string& fontPath, size_t fontSize )
{
   std::string path = fontPath;
   if( path.empty() )
      path = ManagerEnvironmentConfiguration::getSMM() + "fonts/" +
             ManagerEnvironmentConfiguration::getVariableValue( "defaultfont" );
   // A probe record is built to search the set. init runs only when the record is new, so a
   // duplicate costs a construction and a delete but no load.
   auto* record = new FontDataShared( path, fontSize );
   auto [it, inserted] = fonts.insert( record );
   if( inserted )
      record->init();
   else
   {
      delete record;
      record = *it;
   }
   // Checked on every call, so fonts loaded under different contexts can differ in type.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return new Font40( record );
   return new Font21( record );
}

void ManagerFont::init()
{
   // Starting over deletes any records cached earlier.
   shutdown();
}

void ManagerFont::shutdown()
{
   for( FontDataShared* f : fonts )
      delete f;
   fonts.clear();
}

void ManagerFTGLFont::shutdown()
{
}

} // namespace Nyra
