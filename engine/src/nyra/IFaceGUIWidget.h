#pragma once
#include <vector>

#include "IFace.h"

namespace Nyra
{

// Interface mix-in of every widget: marks its world object with the widget
// bit (64) and keeps a registry of the live widget interfaces in
// construction order, IFaceGUIWidgetMemberList. The engine does not read the
// registry; main thread only.
class IFaceGUIWidget : public virtual IFace
{
public:
   /// Appends itself to the registry and sets bit 64 of the interface field.
   explicit IFaceGUIWidget( WO* woUsingThisInterface );
   /// Removes its registry entry and forgets the object that carried it.
   virtual ~IFaceGUIWidget();
   IFaceGUIWidget( const IFaceGUIWidget& ) = delete;
   IFaceGUIWidget& operator=( const IFaceGUIWidget& ) = delete;

   static constexpr uint32_t IFACE_BIT = 64;
   static std::vector< IFaceGUIWidget* > IFaceGUIWidgetMemberList;
};

} // namespace Nyra
