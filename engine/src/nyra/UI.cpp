#include "UI.h"

namespace Nyra
{

UI* UI::New()
{
   UI* ui = new UI();
   ui->onCreate();
   return ui;
}

bool UI::handleWOGUIEvent( const SDL_Event& )
{
   return false;
}

} // namespace Nyra
