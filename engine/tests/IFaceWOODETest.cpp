// The physics-body mix-in: the registry of live instances in construction
// order, removal of each instance on its own whatever the order, an instance
// already missing from the registry, and the interface bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "IFaceGUIWidget.h"
#include "IFaceWOODE.h"
#include "WO.h"

using namespace Nyra;

namespace
{

// A physics body whose callbacks do nothing.
class BodyWO : public WO, public IFaceWOODE
{
public:
   // The mix-in is handed its own object, which getWO must return below; each construction appends
   // the instance to the shared registry.
   BodyWO() : WO(), IFaceWOODE( this ) { onCreate(); }
   void ODEinitializeInODE() override {}
   void ODEdestroyInODE() override {}
   void ODEupdateForcesAndJoints() override {}
   void ODEupdateToNewPositionOrientation() override {}
};

// Returns a copy of the registry, so each comparison sees the list as it was at the call.
std::vector< IFaceWOODE* > listed()
{
   return *IFaceWOODE::getIFaceWOODEMemberList();
}

} // namespace

TEST( IFaceWOODE, EachInstanceIsListedInConstructionOrderAndMarked )
{
   // The getter returns the address of the static list itself, and the list must start empty, so
   // no body may be left alive by an earlier test.
   EXPECT_EQ( IFaceWOODE::getIFaceWOODEMemberList(), &IFaceWOODE::IFaceWOODEMemberList );
   EXPECT_TRUE( listed().empty() );
   auto* a = new BodyWO();
   auto* b = new BodyWO();
   auto* c = new BodyWO();
   EXPECT_EQ( listed(), ( std::vector< IFaceWOODE* >{ a, b, c } ) );
   for( BodyWO* body : { a, b, c } )
   {
      EXPECT_EQ( body->getWO(), body ) << "the interface belongs to its object";
      EXPECT_TRUE( body->isSetIFaceBitFieldBit( IFaceWOODE::IFACE_BIT ) );
      // The whole bit field is compared, so any interface bit besides the physics one would fail
      // here.
      EXPECT_EQ( body->getIFacesUsedBitField(), 16u ) << "no other interface bit";
      EXPECT_FALSE( body->isSetIFaceBitFieldBit( IFaceGUIWidget::IFACE_BIT ) );
      EXPECT_FALSE( body->ODEUserInvokesODECallbacksManuallyOnThisInstance );
   }
   // A plain WO neither carries the bit nor joins the registry.
   WO* plain = WO::New();
   EXPECT_FALSE( plain->isSetIFaceBitFieldBit( IFaceWOODE::IFACE_BIT ) );
   EXPECT_EQ( listed().size(), 3u ) << "a plain object is not listed";
   delete plain;
   delete a;
   delete b;
   delete c;
   EXPECT_TRUE( listed().empty() );
}

TEST( IFaceWOODE, InstancesLeaveTheListIndependentlyInAnyOrder )
{
   // All six orders of deleting three bodies; after each delete the registry must equal the
   // survivors in construction order.
   const std::array< std::array< int, 3 >, 6 > orders = {
      { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } } };
   for( const auto& order : orders )
   {
      std::vector< BodyWO* > bodies = { new BodyWO(), new BodyWO(), new BodyWO() };
      std::vector< IFaceWOODE* > remaining( bodies.begin(), bodies.end() );
      for( int k : order )
      {
         // The expected list drops the same body, keeping the order of the rest, before the
         // delete.
         remaining.erase( std::find( remaining.begin(), remaining.end(), bodies[k] ) );
         delete bodies[k];
         EXPECT_EQ( listed(), remaining ) << "order " << order[0] << order[1] << order[2] << ", after " << k;
      }
   }
}

TEST( IFaceWOODE, DestroyingAnInstanceMissingFromTheListLeavesItUnchanged )
{
   auto* a = new BodyWO();
   auto* b = new BodyWO();
   auto* c = new BodyWO();
   auto& list = *IFaceWOODE::getIFaceWOODEMemberList();
   // b is taken out by hand first, so its destructor finds nothing to remove; a and c must stay,
   // still in order.
   list.erase( std::find( list.begin(), list.end(), static_cast< IFaceWOODE* >( b ) ) );
   delete b;
   EXPECT_EQ( listed(), ( std::vector< IFaceWOODE* >{ a, c } ) );
   delete c;
   delete a;
   EXPECT_TRUE( listed().empty() );
}
