/*
 * Creates a quad world object through five New overloads, each running the matching onCreate to
 * build an MGLQuad; only the plane overload also records an initial plane, stored with a unit
 * normal. The size and scale methods reach the model's quad primitive through quad() and do
 * nothing when it is null. resetToPlane rebuilds a plane from the stored normal and displacement
 * and passes it to setToPlane.
 */
#include "WOQuad.h"
#include <cmath>
#include "MGLQuad.h"
#include "NyraGeometryPlane.h"

namespace Nyra
{

WOQuad* WOQuad::New( const std::string& texture, float height, float width )
{
   WOQuad* wo = new WOQuad();
   wo->onCreate( texture, height, width );
   return wo;
}

WOQuad* WOQuad::New( QuadOrientation orientation, const std::string& texture, float xDim, float yDim )
{
   WOQuad* wo = new WOQuad();
   wo->onCreate( orientation, texture, xDim, yDim );
   return wo;
}

WOQuad* WOQuad::New( QuadOrientation orientation, const Tex& texture, float xDim, float yDim )
{
   WOQuad* wo = new WOQuad();
   wo->onCreate( orientation, texture, xDim, yDim );
   return wo;
}

WOQuad* WOQuad::New( const NyraGeometryPlane& plane, float lengthX, float lengthY )
{
   WOQuad* wo = new WOQuad();
   wo->onCreate( plane, lengthX, lengthY );
   return wo;
}

WOQuad* WOQuad::New( QuadOrientation orientation, float xDim, float yDim, const Vector& color, bool useTexCoords,
                     bool useNormals, bool useColors )
{
   WOQuad* wo = new WOQuad();
   wo->onCreate( orientation, xDim, yDim, color, useTexCoords, useNormals, useColors );
   return wo;
}

void WOQuad::onCreate( const std::string& texture, float height, float width )
{
   model = new MGLQuad( this, texture, height, width );
}

void WOQuad::onCreate( QuadOrientation orientation, const std::string& texture, float xDim, float yDim )
{
   // This overload fixes white as the colour, turns texture coordinates and normals on, and leaves
   // per-vertex colours off.
   model = new MGLQuad( this, orientation, texture, xDim, yDim, Vector( 1, 1, 1 ), true, true, false );
}

void WOQuad::onCreate( QuadOrientation orientation, const Tex& texture, float xDim, float yDim )
{
   model = new MGLQuad( this, orientation, texture, xDim, yDim );
}

void WOQuad::onCreate( const NyraGeometryPlane& plane, float lengthX, float lengthY )
{
   model = new MGLQuad( this, plane, lengthX, lengthY );
   // Kept as the same plane with a unit normal: the displacement is scaled with it.
   const float len = plane.getNormal().magnitude();
   // A near-zero or non-finite normal, or a non-finite displacement, leaves the initial plane at
   // its default z = 0.
   if( std::isfinite( len ) && len >= 1e-6f && std::isfinite( plane.getDisplacement() ) )
   {
      initialPlaneNormal = plane.getNormal() / len;
      initialPlaneDisplacement = plane.getDisplacement() / len;
   }
}

void WOQuad::onCreate( QuadOrientation orientation, float xDim, float yDim, const Vector& color, bool useTexCoords,
                       bool useNormals, bool useColors )
{
   model = new MGLQuad( this, orientation, xDim, yDim, color, useTexCoords, useNormals, useColors );
}

MGLQuad* WOQuad::getQuadModel()
{
   // Null when there is no model or the model is not an MGLQuad.
   return dynamic_cast< MGLQuad* >( getModel() );
}

IndexedGeometryQuad* WOQuad::quad()
{
   MGLQuad* m = getQuadModel();
   return m ? m->getQuad() : nullptr;
}

void WOQuad::setToPlane( const NyraGeometryPlane& plane )
{
   if( MGLQuad* m = getQuadModel() )
      m->setToPlane( plane );
}

void WOQuad::resetToPlane()
{
   setToPlane( NyraGeometryPlane( initialPlaneNormal.x, initialPlaneNormal.y, initialPlaneNormal.z,
                                  initialPlaneDisplacement ) );
}

void WOQuad::setScaleOfBothSizeAndTexture( const Vector& scale )
{
   if( IndexedGeometryQuad* q = quad() )
      q->setScaleOfBothSizeAndTexture( scale );
}

void WOQuad::incrementScaleOfBothSizeAndTexture( const Vector& increment )
{
   if( IndexedGeometryQuad* q = quad() )
   {
      // Both scales grow by the same increment. For example, a size scale of (2, 2, 1) plus (1, 1,
      // 0) gives (3, 3, 1).
      q->setScaleOfSize( q->getSizeScale() + increment );
      q->setScaleOfTexture( q->getTextureScale() + increment );
   }
}

void WOQuad::setNewSize( float height, float width )
{
   if( IndexedGeometryQuad* q = quad() )
      q->setXYDim( Vector( width, height, 0 ) );
}

void WOQuad::setSizeScale( float scale )
{
   if( IndexedGeometryQuad* q = quad() )
      q->setScaleOfSize( Vector( scale, scale, 1 ) );
}

} // namespace Nyra
