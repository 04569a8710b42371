/*
 * A line lattice built on MGLGrid: onCreate turns lengths and spacings into point counts, lays the
 * points on z = 0, pairs neighbours into segment indices and has makeVBO copy the arrays into one
 * GL_LINES mesh, after which the index list and arrays are freed. render turns depth writes off
 * and sets the line width, and renderSelection draws nothing, so the lattice never takes a pick
 * colour.
 */
#include "MGLGridLinesRegular2D.h"
#include <cmath>
#include <iostream>
#include <limits>
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraUtil_string.h"

namespace Nyra
{

MGLGridLinesRegular2D* MGLGridLinesRegular2D::New( WO* parentWO, float lengthX, float deltaX, float lengthY,
                                                   float deltaY, const nyraColor4ub& color )
{
   auto* g = new MGLGridLinesRegular2D( parentWO );
   // The returned model already holds its mesh data, or none when the numbers were refused.
   g->onCreate( lengthX, deltaX, lengthY, deltaY, color );
   return g;
}

MGLGridLinesRegular2D::MGLGridLinesRegular2D( WO* parentWO ) : MGLGrid( parentWO ) {}

MGLGridLinesRegular2D::~MGLGridLinesRegular2D() = default;

void MGLGridLinesRegular2D::setGlLineWidth( float width )
{
   glLineWidth = width;
}

float MGLGridLinesRegular2D::getGlLineWidth()
{
   return glLineWidth;
}

void MGLGridLinesRegular2D::onCreate( float lengthX, float deltaX, float lengthY, float deltaY,
                                      const nyraColor4ub& color )
{
   this->lengthX = lengthX;
   this->deltaX = deltaX;
   this->lengthY = lengthY;
   this->deltaY = deltaY;
   // A count per axis; 0 when the numbers give no lattice (an empty line set).
   const auto count = []( float length, float delta, const char* axis ) -> uint64_t {
      const float n = length / delta + 1.0f;
      // The negated tests also catch NaN, since every comparison with NaN is false; the upper
      // bound keeps the cast to an integer in range.
      if( !( delta > 0 ) || !( length >= 0 ) || !std::isfinite( n ) ||
          n > float( std::numeric_limits< uint32_t >::max() ) )
      {
         std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": grid lines along " << axis << " of length " << length
                   << " and spacing " << delta << " refused; the grid is empty...\n";
         return 0;
      }
      return uint64_t( int64_t( n ) );
   };
   numPointRows = count( lengthX, deltaX, "X" );
   numPointsPerRow = count( lengthY, deltaY, "Y" );
   // Both axes must give points, and the total must fit a 32-bit index, otherwise the whole
   // lattice is emptied.
   if( numPointRows == 0 || numPointsPerRow == 0 ||
       numPointRows * numPointsPerRow > uint64_t( std::numeric_limits< uint32_t >::max() ) )
      numPointRows = numPointsPerRow = 0;
   // The four corners as a 2 x 2 grid, first row at x = lengthX; the lattice points themselves
   // come from the counts and spacings.
   gridPoints = { { VectorD( lengthX, 0, 0 ), VectorD( lengthX, lengthY, 0 ) },
                  { VectorD( 0, 0, 0 ), VectorD( 0, lengthY, 0 ) } };

   defineVertices();
   defineIndices();
   defineTextureCoords();
   defineNormals();
   defineColors( &color );
   makeVBO( 0 );
   // modelData is null or empty when makeVBO found no segments, so this step is skipped then.
   if( modelData && !modelData->getModelMeshes().empty() )
   {
      ModelMesh* mesh = modelData->getModelMeshes()[0];
      mesh->getSkins()[0].setMeshShadingType( mstNONE );
      mesh->getMeshDataShared()->getRenderDataGenerator()->setIndexTopology( GL_LINES );
   }
}

void MGLGridLinesRegular2D::defineVertices()
{
   delete[] vertexArray;
   const uint64_t points = numPointRows * numPointsPerRow;
   // With no points this is a zero-length array, which the loops never touch.
   vertexArray = new float[3 * points];
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < numPointsPerRow; ++j )
      {
         float* v = vertexArray + 3 * ( i * numPointsPerRow + j );
         v[0] = float( i ) * deltaX;
         v[1] = float( j ) * deltaY;
         v[2] = 0;
      }
   // Counts floats, three per point, not points.
   vertexListSize = unsigned( 3 * points );
}

void MGLGridLinesRegular2D::defineIndices()
{
   freeIndexList();
   const uint64_t rows = numPointRows, n = numPointsPerRow;
   if( rows == 0 || n == 0 )
      return;
   // Example: 3 rows of 2 points give 2 x (2 x 2 + 3 x 1) = 14 indices, that is 7 segments.
   const uint64_t count = 2 * ( ( rows - 1 ) * n + rows * ( n - 1 ) );
   if( count == 0 )
      return;
   // The width by the count: the largest index is always below it.
   const GLenum type = count <= 255 ? GL_UNSIGNED_BYTE : count <= 65535 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
   allocateIndexList( type, size_t( count ) );
   size_t k = 0;
   // Segments along X join point (i, j) with (i + 1, j) in the next row.
   for( uint64_t i = 0; i + 1 < rows; ++i )
      for( uint64_t j = 0; j < n; ++j )
      {
         setIndex( k++, uint32_t( i * n + j ) );
         setIndex( k++, uint32_t( ( i + 1 ) * n + j ) );
      }
   // Segments along Y join neighbours within one row, (i, j) with (i, j + 1).
   for( uint64_t i = 0; i < rows; ++i )
      for( uint64_t j = 0; j + 1 < n; ++j )
      {
         setIndex( k++, uint32_t( i * n + j ) );
         setIndex( k++, uint32_t( i * n + j + 1 ) );
      }
}

void MGLGridLinesRegular2D::makeVBO( int )
{
   // No segments: no mesh data, nothing to draw.
   if( indexListSize == 0 )
   {
      freeArrays();
      destroyModelData();
      return;
   }
   auto* gen = new ModelMeshRenderDataGenerator();
   // The indices are copied out before freeIndexList, since getIndex reads the list being freed.
   for( unsigned k = 0; k < indexListSize; ++k )
      gen->getIndicies()->push_back( getIndex( k ) );
   gen->setNumColorChannels( GL_RGBA );
   freeIndexList();
   // One 2D texture unit; each point's two coordinates are padded to four with zeros.
   gen->getTexCoords()->emplace_back( std::vector< nyraTexture4f >(), GL_TEXTURE_2D );
   auto& tex = gen->getTexCoords()->back().first;
   const uint64_t points = numPointRows * numPointsPerRow;
   for( uint64_t m = 0; m < points; ++m )
   {
      tex.emplace_back( texCoordArray[2 * m], texCoordArray[2 * m + 1], 0.0f, 0.0f );
      gen->getVerts()->emplace_back( vertexArray[3 * m], vertexArray[3 * m + 1], vertexArray[3 * m + 2] );
      // Colours are copied only when defineColors filled colorArray, which onCreate always does
      // with its one colour.
      if( colorArray )
         gen->getColors()->push_back( nyraColor4ub( colorArray[4 * m], colorArray[4 * m + 1], colorArray[4 * m + 2],
                                                    colorArray[4 * m + 3] ) );
   }
   // The arrays are freed once copied, so the grid arrays are no longer there after the mesh is
   // built.
   freeArrays();
   ModelMeshSkin skin;
   skin.setMeshShadingType( mstNONE );
   skin.setGLPrimType( GL_LINES );
   // On 3.2+ the vertex colours through the coloured-lines shader (the default one lights them).
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() && ManagerShader::getDefaultIndexedGeometryLinesShader() )
      skin.setShader( ManagerShader::getDefaultIndexedGeometryLinesShader()->getCopyOfThisInstance() );
   gen->setIndexTopology( GL_LINES );
   // installMesh takes over the generator and releases any earlier mesh data.
   installMesh( gen, std::move( skin ) );
}

void MGLGridLinesRegular2D::render( const Camera& cam )
{
   // Set on every frame, so any earlier depth-mask setting on this model has no effect.
   useDepthMask = false;
   ::glLineWidth( glLineWidth );
   MGLGrid::render( cam );
}

void MGLGridLinesRegular2D::renderSelection( const Camera&, GLubyte, GLubyte, GLubyte ) {}

} // namespace Nyra
