#pragma once
// Callables the immediate-mode panel host calls: draw callbacks run inside the
// host's "Menu" window every frame, resize callbacks get the new window size in
// pixels. Light on purpose: panels include it without the panel library.
#include <functional>

namespace Nyra
{

using WOImGui_Callback_OnDrawImGui = std::function< void() >;
using WOImGui_Callback_OnResizeWindow = std::function< void( int width, int height ) >;

} // namespace Nyra
