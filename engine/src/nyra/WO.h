#pragma once
#include <string>

namespace Nyra
{

// Base of everything that lives in the world. This holds the identity part
// only: a process-wide unique id (the first object gets 1, ids are never
// reused) and a free-text label.
class WO
{
public:
   static WO* New();
   virtual ~WO();
   WO( const WO& ) = delete;
   WO& operator=( const WO& ) = delete;

   virtual void setLabel( const std::string& inLabel );
   const std::string& getLabel() const;
   unsigned int getID() const;

protected:
   WO();
   unsigned int id;
   std::string label;
};

} // namespace Nyra
