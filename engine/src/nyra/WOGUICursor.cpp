/*
 * Makes a blinking cursor for a label. New refuses a null label, the constructor appends the
 * cursor to the label's children, and onCreate builds the bar model from the label. Each update
 * adds the time step and toggles visibility once the sum passes the threshold.
 */
#include "WOGUICursor.h"

#include <fmt/core.h>

#include "MGLGUICursor.h"
#include "ManagerSDLTime.h"
#include "NyraUtil_string.h"
#include "WOGUILabel.h"

namespace Nyra
{

WOGUICursor* WOGUICursor::New( WOGUILabel* label )
{
   if( label == nullptr )
   {
      fmt::print( "ERROR: {:s}: a cursor needs a text label; no cursor made...\n", NYRA_FILE_LINE_STR );
      return nullptr;
   }
   auto* c = new WOGUICursor( label );
   c->onCreate( label );
   return c;
}

WOGUICursor::WOGUICursor( WOGUILabel* label ) : WOGUI( label )
{
   internalTimer = 0;
   threshold = 500;
   label->getChildren().push_back( this );
}

WOGUICursor::~WOGUICursor() = default;

void WOGUICursor::onCreate( WOGUILabel* label )
{
   model = MGLGUICursor::New( this, label );
}

void WOGUICursor::onUpdateWO()
{
   internalTimer += ManagerSDLTime::getTimeSinceLastMainLoopIteration();
   if( internalTimer > threshold )
   {
      // With threshold 500 and 16 ms steps, 31 updates give 496 (no toggle) and the 32nd gives
      // 512, which toggles.
      isVisible = !isVisible;
      internalTimer = 0; // the excess is dropped
   }
}

} // namespace Nyra
