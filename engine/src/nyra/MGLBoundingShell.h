#pragma once
#include "MGL.h"

namespace Nyra
{

// A box of a given size about the origin, drawn as its twelve edges with the
// model matrix (display scale included) and picked as a solid of the box
// placed by the pose only (no display scale). Cameras carry one as their model.
class MGLBoundingShell : public MGL
{
public:
   static MGLBoundingShell* New( WO* parentWO, const Vector& lxlylz );
   void render( const Camera& cam ) override;
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;

protected:
   MGLBoundingShell( WO* parentWO, const Vector& lxlylz );
   virtual void onCreate();
};

} // namespace Nyra
