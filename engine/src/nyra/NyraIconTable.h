#pragma once
// The icon name table: every icon of the Font Awesome 6 solid font that the panel
// host merges into its default font, as (name, UTF-8 text) in the order of the
// published icon list ("ICON_FA_0" first, "ICON_FA_Z" last). The names are also
// string constants of the generated header IconsFontAwesome6.h, so code prints an
// icon by name: ImGui::Text( ICON_FA_FLOPPY_DISK " Save to File..." ).
#include <string>
#include <tuple>
#include <vector>

namespace Nyra
{

using NyraIconTable = std::vector< std::tuple< const std::string, const std::string > >;

/// The table, built on first use (thread-safe) and kept until the process ends;
/// every call returns the same object.
const NyraIconTable& nyraFontIconsNameToUnicode();

} // namespace Nyra
