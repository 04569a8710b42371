#include "GLView.h"

#include "ManagerGLView.h"
#include "WO.h"
#include "WorldContainer.h"

namespace Nyra
{

GLView::GLView()
{
   ManagerGLView::init( this );
}

GLView::~GLView()
{
   if( worldLst )
   {
      for( size_t i = 0; i < worldLst->size(); ++i )
         delete worldLst->at( i );
      worldLst->clear();
      delete worldLst;
      worldLst = nullptr;
   }
   delete actorLst;
   actorLst = nullptr;
   delete netLst;
   netLst = nullptr;
}

void GLView::onMouseDownSelection( unsigned int, unsigned int, Camera& )
{
}

} // namespace Nyra
