/*
 * Makes and draws simple shapes from a kind and a list of floats. build checks the parameters for
 * the kind, makes one IndexedGeometry and sets the bounding box from the sizes. Refused parameters
 * print an error and leave geometry null, and then render and renderSelection draw nothing. Line
 * sets go through buildLines, which stores the geometry in both lines and geometry so that drawing
 * can tell them apart. Each draw picks its path by context: on 3.2 and later a shader (the skin's,
 * the default selection shader or the default lines shader), otherwise the fixed-function pipeline
 * with the model matrix pushed on the modelview stack.
 */
#include "MGLPrimitiveShape.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "IndexedGeometryCylinder.h"
#include "IndexedGeometryLines.h"
#include "IndexedGeometryRectangularPrism.h"
#include "IndexedGeometrySphere.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

// Index
//   Construction
//   Parameters of the kinds
//   Drawing

namespace Nyra
{

namespace
{

// The upper limit for slices and stacks, kept as a float so it compares directly with the float
// parameters.
constexpr float kPrimitiveShapeMaxCount = 1024;

// Parameter i, or `fallback` when the list is shorter.
float primitiveShapeParam( const std::vector< float >& params, size_t i, float fallback )
{
   // For example, a cylinder given {2, 1} gets top 2, bottom 1 and the defaults for length, slices
   // and stacks.
   return i < params.size() ? params[i] : fallback;
}

bool primitiveShapeSizeOk( float v )
{
   // NaN and infinities are refused as well as negatives, while zero is allowed.
   return std::isfinite( v ) && v >= 0;
}

bool primitiveShapeCountOk( float v, float least )
{
   // Only whole numbers from least up to 1024 pass. For example, slices of 2.5, of 2 with least 3,
   // or of 2000 are refused, while 32 passes.
   return std::isfinite( v ) && v >= least && v <= kPrimitiveShapeMaxCount && v == std::floor( v );
}

const char* primitiveShapeName( PRIMITIVE_SHAPE_TYPE t )
{
   switch( t )
   {
      case psCUBE: return "psCUBE";
      case psCYLINDER: return "psCYLINDER";
      case psSPHERE: return "psSPHERE";
      case psRECTANGULAR_PRISM: return "psRECTANGULAR_PRISM";
      case psLINES: return "psLINES";
      default: return "an unknown kind";
   }
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

MGLPrimitiveShape::MGLPrimitiveShape( WO* parentWO ) : MGL( parentWO )
{
   // The model has one default skin from the start, so the getSkin(0) calls in the draw paths
   // always find a skin.
   addSkin( ModelMeshSkin(), 0 );
}

MGLPrimitiveShape::~MGLPrimitiveShape()
{
   delete geometry;
}

MGLPrimitiveShape* MGLPrimitiveShape::New( WO* parentWO, PRIMITIVE_SHAPE_TYPE type, std::vector< float > params )
{
   auto* m = new MGLPrimitiveShape( parentWO );
   m->build( type, params );
   return m;
}

MGLPrimitiveShape* MGLPrimitiveShape::New( WO* parentWO, const std::vector< Vector >& points,
                                           const std::vector< nyraColor4ub >& colors )
{
   auto* m = new MGLPrimitiveShape( parentWO );
   // shapeType is set here because this path skips build, where it would otherwise be set.
   m->shapeType = psLINES;
   m->buildLines( points, colors );
   return m;
}

void MGLPrimitiveShape::buildLines( const std::vector< Vector >& points, const std::vector< nyraColor4ub >& colors )
{
   // The same pointer goes in both fields: geometry gates drawing and is what the destructor
   // deletes, while lines selects the line path.
   lines = IndexedGeometryLines::New( points, colors );
   geometry = lines;
   if( points.empty() )
      return;
   BoundingBox& box = getBoundingBox();
   // The box starts with zero size at the first point, and updateBBox then widens it over all the
   // points. An empty list returns before this and leaves the box as it was.
   box.setlxlylz( Vector( 0, 0, 0 ), points.front() );
   box.updateBBox( points );
}

// ---- Parameters of the kinds ---------------------------------------------------------------

void MGLPrimitiveShape::build( PRIMITIVE_SHAPE_TYPE type, const std::vector< float >& params )
{
   shapeType = type;
   const auto p = [&params]( size_t i, float fallback ) { return primitiveShapeParam( params, i, fallback ); };
   const auto refuse = [type]( const char* what ) {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": MGLPrimitiveShape " << primitiveShapeName( type ) << ": "
                << what << "; the shape has no geometry...\n";
   };
   switch( type )
   {
      case psCUBE:
      case psRECTANGULAR_PRISM:
      {
         // A cube uses its one edge (default 1) on all three axes, so {2} gives 2 x 2 x 2, whereas
         // a prism given {2} gives 2 x 1 x 1.
         const Vector size = type == psCUBE ? Vector( p( 0, 1 ), p( 0, 1 ), p( 0, 1 ) )
                                            : Vector( p( 0, 1 ), p( 1, 1 ), p( 2, 1 ) );
         if( !primitiveShapeSizeOk( size.x ) || !primitiveShapeSizeOk( size.y ) || !primitiveShapeSizeOk( size.z ) )
            return refuse( "sizes must be finite and not negative" );
         geometry = IndexedGeometryRectangularPrism::New( size, true, false );
         setBoundingBox( size );
         return;
      }
      case psCYLINDER:
      {
         const float top = p( 0, 1 ), bottom = p( 1, 1 ), length = p( 2, 1 ), slices = p( 3, 32 ), stacks = p( 4, 1 );
         if( !primitiveShapeSizeOk( top ) || !primitiveShapeSizeOk( bottom ) || !primitiveShapeSizeOk( length ) )
            return refuse( "radii and length must be finite and not negative" );
         if( !primitiveShapeCountOk( slices, 3 ) || !primitiveShapeCountOk( stacks, 1 ) )
            return refuse( "slices must be a whole number from 3 and stacks from 1, both at most 1024" );
         geometry = IndexedGeometryCylinder::New( top, bottom, length, static_cast< GLuint >( slices ),
                                                  static_cast< GLuint >( stacks ), true, false );
         // The wider radius sets the box's x and y: for example, radii 1 and 3 with length 4 give
         // a 6 x 6 x 4 box.
         const float r = std::max( top, bottom );
         setBoundingBox( Vector( 2 * r, 2 * r, length ) );
         return;
      }
      case psSPHERE:
      {
         const float radius = p( 0, 1 ), slices = p( 1, 16 ), stacks = p( 2, 32 );
         if( !primitiveShapeSizeOk( radius ) )
            return refuse( "the radius must be finite and not negative" );
         if( !primitiveShapeCountOk( slices, 2 ) || !primitiveShapeCountOk( stacks, 2 ) )
            return refuse( "slices and stacks must be whole numbers from 2 to 1024" );
         geometry = IndexedGeometrySphere::New( radius, static_cast< unsigned int >( slices ),
                                                static_cast< unsigned int >( stacks ), true, false );
         setBoundingBox( Vector( 2 * radius, 2 * radius, 2 * radius ) );
         return;
      }
      case psLINES:
      {
         // A trailing partial triple is refused rather than dropped, so 7 floats fail and 6 give
         // two points. An empty list passes and yields a line geometry with no points.
         if( params.size() % 3 != 0 )
            return refuse( "the parameters must be x, y, z triples" );
         std::vector< Vector > points;
         for( size_t i = 0; i + 2 < params.size(); i += 3 )
            points.emplace_back( params[i], params[i + 1], params[i + 2] );
         buildLines( points, std::vector< nyraColor4ub >( points.size(), nyraColor4ub( 255, 255, 255, 255 ) ) );
         return;
      }
      default: return refuse( "no such kind" );
   }
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLPrimitiveShape::drawGeometry( const Model& model, const Camera& cam, IndexedGeometry& geom,
                                      const ModelMeshSkin& skin, bool textured, const GLubyte* pick )
{
   const Mat4 m = model.getModelMatrix();
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // Picking on 3.2 and later uses the selection shader with the full projection-view-model
      // matrix and the pick colour; the skin is not bound.
      if( pick != nullptr )
      {
         GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
         if( shader == nullptr )
            return; // no selection program: nothing could give the pick colour
         shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * m, pick[0], pick[1], pick[2] );
         geom.renderSelection( pick[0], pick[1], pick[2] );
         shader->unbind();
         return;
      }
      // Normals are transformed by the view matrix times the upper 3x3 part of the model matrix.
      const Mat4 normal = cam.getCameraViewMatrix() * m.getUpperLeft3x3AsMat4();
      const ModelMeshSkin::ShaderParams params( m, normal, cam );
      skin.bind( &params );
      geom.render();
      skin.unbind();
      return;
   }
   // In the fixed-function path the model matrix goes on top of the current modelview and is
   // popped at the end on both branches.
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( m.getPtr() );
   if( pick != nullptr )
   {
      // Texturing is switched off so the pick shows only its flat colour.
      glDisable( GL_TEXTURE_2D );
      geom.renderSelection( pick[0], pick[1], pick[2] );
   }
   else
   {
      skin.bind( nullptr );
      // Every caller in this file passes false here, so this path draws untextured in the skin's
      // colour.
      if( textured )
         glEnable( GL_TEXTURE_2D );
      else
         glDisable( GL_TEXTURE_2D );
      // The skin's colour becomes the current colour after the bind, just before the geometry is
      // drawn.
      const nyraColor4f& c = skin.getColor();
      glColor4f( c.r, c.g, c.b, c.a );
      geom.render();
      skin.unbind();
   }
   glPopMatrix();
}

void MGLPrimitiveShape::drawLines( const Camera& cam, const GLubyte* pick )
{
   const Mat4 m = getModelMatrix();
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      if( pick != nullptr )
      {
         // Picking lines on 3.2 and later reuses drawGeometry's selection branch, with the lines
         // as the geometry.
         drawGeometry( *this, cam, *lines, getSkin( 0 ), false, pick );
         return;
      }
      // Without a lines shader nothing is drawn.
      GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
      if( shader == nullptr )
         return;
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * m );
      lines->render();
      shader->unbind();
      return;
   }
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( m.getPtr() );
   glDisable( GL_TEXTURE_2D );
   // Texturing and lighting are switched off so the lines show the colours they were built with.
   glDisable( GL_LIGHTING );
   if( pick != nullptr )
      lines->renderSelection( pick[0], pick[1], pick[2] );
   else
      lines->render();
   glPopMatrix();
}

void MGLPrimitiveShape::render( const Camera& cam )
{
   if( geometry == nullptr )
      return;
   // lines is tested first because geometry is also set for line shapes.
   if( lines != nullptr )
      drawLines( cam, nullptr );
   else
      drawGeometry( *this, cam, *geometry, getSkin( 0 ), false, nullptr );
   if( renderBBox )
      getBoundingBox().render( cam, getModelMatrix() );
}

void MGLPrimitiveShape::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( geometry == nullptr )
      return;
   // The colour is packed for the shared draw routines, where a non-null pick is what selects the
   // selection branch.
   const GLubyte pick[3] = { red, green, blue };
   if( lines != nullptr )
      drawLines( cam, pick );
   else
      drawGeometry( *this, cam, *geometry, getSkin( 0 ), false, pick );
}

} // namespace Nyra
