#include "WO.h"

namespace Nyra
{

namespace
{
unsigned int woIdCounter = 0;
}

WO* WO::New()
{
   return new WO();
}

WO::WO() : id( ++woIdCounter )
{
}

WO::~WO() = default;

void WO::setLabel( const std::string& inLabel )
{
   label = inLabel;
}

const std::string& WO::getLabel() const
{
   return label;
}

unsigned int WO::getID() const
{
   return id;
}

} // namespace Nyra
