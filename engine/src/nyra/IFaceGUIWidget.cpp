/*
 * Keeps the static widget registry: each constructor appends itself and sets bit 64, and each
 * destructor removes its own entry.
 */
#include "IFaceGUIWidget.h"

#include <algorithm>

namespace Nyra
{

std::vector< IFaceGUIWidget* > IFaceGUIWidget::IFaceGUIWidgetMemberList;

IFaceGUIWidget::IFaceGUIWidget( WO* woUsingThisInterface ) : IFace( woUsingThisInterface )
{
   IFaceGUIWidgetMemberList.push_back( this );
   setIFaceBitFieldBit( IFACE_BIT );
}

IFaceGUIWidget::~IFaceGUIWidget()
{
   auto& list = IFaceGUIWidgetMemberList;
   // Erases only this entry and keeps the order of the others.
   if( auto it = std::find( list.begin(), list.end(), this ); it != list.end() )
      list.erase( it );
   woUsingThisInterface = nullptr;
}

} // namespace Nyra
