#include "WOImGuiAbstract.h"

namespace Nyra
{

WOImGuiAbstract::WOImGuiAbstract() : WOGUI( nullptr )
{
}

void WOImGuiAbstract::render( const Camera& )
{
}

void WOImGuiAbstract::onResizeWindow( int, int )
{
}

} // namespace Nyra
