#pragma once
#include <cstdint>

namespace Nyra
{

class WO;

// Mix-in base shared by a world object and the interface mix-ins of its
// subclasses (WO derives from it virtually, so they all share one part).
// Each mix-in sets its bit in the field: 16 marks a physics body, 64 a
// widget. Ask with isSetIFaceBitFieldBit( bits ).
class IFace
{
public:
   /// woUsingThisInterface is the object that carries the interface.
   explicit IFace( WO* woUsingThisInterface = nullptr );
   virtual ~IFace();

   WO* getWO() { return woUsingThisInterface; }
   uint32_t getIFacesUsedBitField() const { return IFacesUsedBitField; }
   /// Replaces the whole field.
   void setIFaceUsedBitField( uint32_t bitField ) { IFacesUsedBitField = bitField; }
   /// ORs the given bits into the field.
   void setIFaceBitFieldBit( uint32_t IFaceBitField_Type ) { IFacesUsedBitField |= IFaceBitField_Type; }
   /// True when any of the given bits is set.
   bool isSetIFaceBitFieldBit( uint32_t IFaceBitField_Type ) const
   {
      return ( IFacesUsedBitField & IFaceBitField_Type ) != 0;
   }

protected:
   WO* woUsingThisInterface = nullptr; ///< not owned
   uint32_t IFacesUsedBitField = 0;
};

} // namespace Nyra
