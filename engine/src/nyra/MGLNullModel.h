#pragma once
#include "MGL.h"

namespace Nyra
{

// The model of a world object that has nothing to draw. It is still picked as
// its 1 x 1 x 1 box about the object's position.
class MGLNullModel : public MGL
{
public:
   static MGLNullModel* New( WO* parentWO );
   /// Draws nothing.
   void render( const Camera& cam ) override;

protected:
   explicit MGLNullModel( WO* parentWO ) : MGL( parentWO ) {}
   virtual void onCreate();
};

} // namespace Nyra
