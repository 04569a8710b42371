/*
 * Gives the model cache key its equality, ordering, text form and a std::hash specialisation; all
 * of them read only the file name and the scale, so the instance count has no effect on them.
 */
#include "ModelDataSharedID.h"

namespace Nyra
{

bool ModelDataSharedID::operator==( const ModelDataSharedID& id ) const
{
   return scale == id.scale && fileName == id.fileName;
}

bool ModelDataSharedID::operator<( const ModelDataSharedID& id ) const
{
   // The file name decides first and the scale only breaks ties, so "a.obj" at any scale sorts
   // before "b.obj".
   const int c = fileName.compare( id.fileName );
   if( c != 0 )
      return c < 0;
   return scale < id.scale;
}

std::string ModelDataSharedID::toString() const
{
   return "Filename: '" + fileName + "' Scale: '" + scale.toString() + "'";
}

} // namespace Nyra

size_t std::hash< Nyra::ModelDataSharedID >::operator()( const Nyra::ModelDataSharedID& id ) const noexcept
{
   uint64_t h = 17;
   h = 31 * h + std::hash< std::string >()( id.getFileName() );
   h = 31 * h + std::hash< float >()( id.getScaleFactor().x );
   h = 31 * h + std::hash< float >()( id.getScaleFactor().y );
   h = 31 * h + std::hash< float >()( id.getScaleFactor().z );
   return static_cast< size_t >( h );
}
