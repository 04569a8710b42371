/*
 * A model that draws nothing: New builds it and runs its empty onCreate hook.
 */
#include "MGLNullModel.h"

namespace Nyra
{

MGLNullModel* MGLNullModel::New( WO* parentWO )
{
   MGLNullModel* m = new MGLNullModel( parentWO );
   m->onCreate();
   return m;
}

void MGLNullModel::render( const Camera& )
{
}

void MGLNullModel::onCreate()
{
}

} // namespace Nyra
