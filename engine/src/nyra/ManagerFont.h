#pragma once
// ManagerFont, the font cache, and ManagerFTGLFont, the shut-down hook of the
// 3-D text fonts.
#include <cstddef>
#include <set>
#include <string>

namespace Nyra
{

class Font;
class FontDataShared;

/// Orders cached records by their operator< (size, then path).
struct FontSetCompare
{
   bool operator()( const FontDataShared* a, const FontDataShared* b ) const;
};

// Keeps one shared record per font file and size and hands every caller a
// font object of its own (Font40 on GL 3.2 and newer, Font21 otherwise):
//
//    Font* f = ManagerFont::loadFont( "", 18 );   // <media root>fonts/<"defaultfont">
//    ...
//    delete f;                                    // the record stays cached
//
// Paths are not normalised: two spellings of one file are two records.
// shutdown() deletes every record (and runs at exit for what is left); fonts
// still alive then must not be used.
// Main thread only.
class ManagerFont
{
public:
   ManagerFont() = delete;

   /// A new font object on the cached record of (path, size); an empty path
   /// is the default font of the configuration ("defaultfont").
   static Font* loadFont( const std::string& fontPath, size_t fontSize );
   /// Empties the cache (shutdown()).
   static void init();
   /// Deletes every cached record.
   static void shutdown();
   static const std::set< FontDataShared*, FontSetCompare >& getFonts() { return fonts; }

private:
   static std::set< FontDataShared*, FontSetCompare > fonts;
};

// The fonts of the 3-D text models keep nothing to release: shutdown() does nothing.
class ManagerFTGLFont
{
public:
   ManagerFTGLFont() = delete;
   static void shutdown();
};

} // namespace Nyra
