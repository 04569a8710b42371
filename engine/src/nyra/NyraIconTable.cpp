/*
 * Builds the icon table once from the included list of name and text pairs.
 */
#include "NyraIconTable.h"

#include "IconsFontAwesome6.h"

namespace Nyra
{

const NyraIconTable& nyraFontIconsNameToUnicode()
{
   static const NyraIconTable ary{
#include "NyraIconTable.inc"
   };
   return ary;
}

} // namespace Nyra
