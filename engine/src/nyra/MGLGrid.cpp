/*
 * Builds a smooth triangle mesh from a rectangular grid of points. The constructor copies the
 * points, colours and scale, and trims every row to the shortest. onCreate runs the define steps
 * in order: vertices, indices, texture coordinates, normals (which need the vertices), then
 * colours. makeVBO then copies these arrays into a render-data generator and installs it as a
 * single mesh. The index list is freed once copied, while the other arrays stay until destruction.
 * render and renderSelection draw only after model data is installed.
 */
#include "MGLGrid.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include "ManagerModelMultiplicity.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraUtil_string.h"

// Index
//   Construction
//   Drawing
//   Define steps
//   Mesh data
//   Array helpers

namespace Nyra
{

// ---- Construction ------------------------------------------------------------------------

MGLGrid::MGLGrid( WO* parentWO ) : MGL( parentWO ) {}

MGLGrid::MGLGrid( WO* parentWO, const std::vector< std::vector< VectorD > >& grid, const VectorD& scale,
                  const std::vector< std::vector< nyraColor4ub > >& colors )
   : MGL( parentWO ), gridPoints( grid ), gridColors( colors ), scale( scale )
{
   numPointRows = gridPoints.size();
   // Rows are trimmed to the shortest one; for example, rows of 4, 3 and 4 points keep 3 each,
   // with a warning. If any row is empty, the grid counts as having no rows.
   numPointsPerRow = numPointRows ? gridPoints[0].size() : 0;
   bool ragged = false;
   for( const auto& row : gridPoints )
   {
      ragged |= row.size() != numPointsPerRow;
      numPointsPerRow = std::min< uint64_t >( numPointsPerRow, row.size() );
   }
   if( ragged )
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": grid rows differ in length; each row keeps its first "
                << numPointsPerRow << " points...\n";
   if( numPointsPerRow == 0 )
      numPointRows = 0;
}

MGLGrid::~MGLGrid()
{
   freeArrays();
   freeIndexList();
   destroyModelData();
}

// ---- Drawing -----------------------------------------------------------------------------

void MGLGrid::render( const Camera& cam )
{
   if( modelData )
      Model::render( cam );
}

void MGLGrid::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( modelData )
      Model::renderSelection( cam, red, green, blue );
}

size_t MGLGrid::getFaceCount()
{
   if( numPointRows < 2 || numPointsPerRow < 2 )
      return 0;
   // Each cell between four neighbouring points makes two triangles; for example, 3 rows of 4 give
   // 2*2*3 = 12.
   return size_t( 2 * ( numPointRows - 1 ) * ( numPointsPerRow - 1 ) );
}

// ---- Define steps ------------------------------------------------------------------------

void MGLGrid::defineVertices()
{
   // With no points, vertexArray stays as it was, and the normals step returns on a null array.
   if( gridPoints.empty() )
      return;
   delete[] vertexArray;
   const uint64_t n = numPointRows * numPointsPerRow;
   vertexArray = new float[3 * n]();
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < numPointsPerRow; ++j )
      {
         const VectorD& p = gridPoints[i][j];
         // Points are stored row-major at index i*numPointsPerRow + j, three floats each.
         float* v = vertexArray + 3 * ( i * numPointsPerRow + j );
         v[0] = float( scale.x * p.x );
         v[1] = float( scale.y * p.y );
         v[2] = float( scale.z * p.z );
      }
   // This counts floats, not points.
   vertexListSize = unsigned( 3 * n );
}

void MGLGrid::defineIndices()
{
   freeIndexList();
   if( numPointRows < 2 || numPointsPerRow < 2 )
      return;
   const uint64_t n = numPointsPerRow;
   // Each cell takes 6 indices; for example, 3 rows of 4 give 36.
   const size_t count = size_t( 6 * ( numPointRows - 1 ) * ( n - 1 ) );
   // The index width is chosen from the count and the largest index, rows*n - 1. On
   // GL_OUT_OF_MEMORY no list is built and the mesh gets no indices.
   const GLenum type = ModelMeshRenderDataGenerator::chooseIndexType( count, numPointRows * n - 1 );
   if( type == GL_OUT_OF_MEMORY )
      return;
   allocateIndexList( type, count );
   size_t k = 0;
   for( uint64_t i = 0; i + 1 < numPointRows; ++i )
      for( uint64_t j = 0; j + 1 < n; ++j )
      {
         const uint32_t a = uint32_t( i * n + j ), b = uint32_t( ( i + 1 ) * n + j );
         // a is point (i, j) and b is the point below it in the next row. The triangles are (a, b,
         // b+1) and (a, b+1, a+1); for example, n = 4 at cell (0, 0) gives 0,4,5 and 0,5,1.
         for( uint32_t v : { a, b, b + 1, a, b + 1, a + 1 } )
            setIndex( k++, v );
      }
}

void MGLGrid::defineTextureCoords()
{
   delete[] texCoordArray;
   texCoordArray = new float[2 * numPointRows * numPointsPerRow]();
   // s runs from 0 in the first column to 1 in the last. t runs from 1 on the first row to 0 on
   // the last; for example, 3 rows give 1, 0.5 and 0. A single row or column gets 0.
   const float lastCol = numPointsPerRow > 1 ? float( numPointsPerRow - 1 ) : 0.0f;
   const float lastRow = numPointRows > 1 ? float( numPointRows - 1 ) : 0.0f;
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < numPointsPerRow; ++j )
      {
         float* t = texCoordArray + 2 * ( i * numPointsPerRow + j );
         t[0] = lastCol > 0 ? float( j ) / lastCol : 0.0f;
         t[1] = lastRow > 0 ? 1.0f - float( i ) / lastRow : 0.0f;
      }
}

void MGLGrid::defineNormals()
{
   if( vertexArray == nullptr )
      return;
   delete[] normalArray;
   const uint64_t n = numPointsPerRow;
   normalArray = new float[3 * numPointRows * n]();
   const auto at = [&]( uint64_t i, uint64_t j ) {
      const float* v = vertexArray + 3 * ( i * n + j );
      return Vector( v[0], v[1], v[2] );
   };
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < n; ++j )
      {
         // Central differences along the row and the column, clamped to one-sided differences at
         // the edges. Their cross product is the normal.
         const Vector alongRow = at( i, std::min( j + 1, n - 1 ) ) - at( i, j > 0 ? j - 1 : 0 );
         const Vector alongCol = at( std::min( i + 1, numPointRows - 1 ), j ) - at( i > 0 ? i - 1 : 0, j );
         Vector nrm = alongRow.crossProduct( alongCol );
         const float len = nrm.length();
         // A degenerate or non-finite normal falls back to +Z.
         nrm = len > 0 && std::isfinite( len ) ? nrm / len : Vector( 0, 0, 1 );
         float* out = normalArray + 3 * ( i * n + j );
         out[0] = nrm.x;
         out[1] = nrm.y;
         out[2] = nrm.z;
      }
}

void MGLGrid::defineColors( const nyraColor4ub* color )
{
   const uint64_t count = numPointRows * numPointsPerRow;
   // Grid colours are used only if there is one colour row per point row and each row is at least
   // numPointsPerRow long. A given single colour overrides them. onCreate passes null, so a
   // mismatch leaves no colour array and the mesh gets no colours.
   const bool gridMatches = gridColors.size() == numPointRows &&
                            std::all_of( gridColors.begin(), gridColors.end(),
                                         [this]( const auto& row ) { return row.size() >= numPointsPerRow; } );
   if( color == nullptr && !( gridMatches && count > 0 ) )
      return;
   delete[] colorArray;
   // No value-initialisation is needed because every entry is written below.
   colorArray = new uint8_t[4 * count];
   for( uint64_t i = 0; i < numPointRows; ++i )
      for( uint64_t j = 0; j < numPointsPerRow; ++j )
      {
         const nyraColor4ub& c = color ? *color : gridColors[i][j];
         uint8_t* out = colorArray + 4 * ( i * numPointsPerRow + j );
         out[0] = c.r;
         out[1] = c.g;
         out[2] = c.b;
         out[3] = c.a;
      }
}

void MGLGrid::onCreate()
{
   defineVertices();
   defineIndices();
   defineTextureCoords();
   defineNormals();
   defineColors( nullptr );
   makeVBO( 0 );
}

// ---- Mesh data ---------------------------------------------------------------------------

void MGLGrid::makeVBO( int )
{
   auto* gen = new ModelMeshRenderDataGenerator();
   const uint64_t count = numPointRows * numPointsPerRow;
   // The indices are widened to 32 bits into the generator, then the list is freed.
   for( unsigned k = 0; k < indexListSize; ++k )
      gen->getIndicies()->push_back( getIndex( k ) );
   freeIndexList();
   gen->setNumColorChannels( GL_RGBA );
   if( vertexArray )
      for( uint64_t m = 0; m < count; ++m )
         gen->getVerts()->emplace_back( vertexArray[3 * m], vertexArray[3 * m + 1], vertexArray[3 * m + 2] );
   if( texCoordArray )
   {
      // One 2D texture-coordinate set, with the last two of its four components at 0.
      gen->getTexCoords()->emplace_back( std::vector< nyraTexture4f >(), GL_TEXTURE_2D );
      auto& set = gen->getTexCoords()->back().first;
      for( uint64_t m = 0; m < count; ++m )
         set.emplace_back( texCoordArray[2 * m], texCoordArray[2 * m + 1], 0.0f, 0.0f );
   }
   if( colorArray )
      for( uint64_t m = 0; m < count; ++m )
         gen->getColors()->push_back( nyraColor4ub( colorArray[4 * m], colorArray[4 * m + 1], colorArray[4 * m + 2],
                                                    colorArray[4 * m + 3] ) );
   ModelMeshSkin skin;
   skin.setMeshShadingType( mstSMOOTH );
   skin.setGLPrimType( GL_TRIANGLES );
   gen->setIndexTopology( GL_TRIANGLES );
   installMesh( gen, std::move( skin ) );
}

void MGLGrid::installMesh( ModelMeshRenderDataGenerator* generator, ModelMeshSkin&& skin )
{
   // Any previous model data is destroyed before the new data is installed. The generator's
   // ownership moves into the unique_ptr.
   destroyModelData();
   auto* meshData = new ModelMeshDataShared( std::unique_ptr< ModelMeshRenderDataGenerator >( generator ) );
   std::vector< ModelMesh* > meshes{ new ModelMesh( std::move( skin ), meshData ) };
   modelData = new ModelDataShared( std::move( meshes ) );
   ManagerModelMultiplicity::sendModelDataSharedServerSide( modelData );
   // Each mesh is pointed back at this model.
   for( ModelMesh* mesh : modelData->getModelMeshes() )
      mesh->setParentModel( this );
}

void MGLGrid::destroyModelData()
{
   ManagerModelMultiplicity::destroyModelSharedData( modelData );
   // Resetting to null makes render and renderSelection skip drawing.
   modelData = nullptr;
}

// ---- Array helpers -----------------------------------------------------------------------

void MGLGrid::allocateIndexList( GLenum type, size_t count )
{
   freeIndexList();
   // For any other type the list stays null and the type and size are left unchanged.
   if( type == GL_UNSIGNED_BYTE )
      indexList = new uint8_t[count]();
   else if( type == GL_UNSIGNED_SHORT )
      indexList = new uint16_t[count]();
   else if( type == GL_UNSIGNED_INT )
      indexList = new uint32_t[count]();
   else
      return;
   VBOIndicesMemoryType = type;
   indexListSize = unsigned( count );
}

void MGLGrid::setIndex( size_t k, uint32_t value )
{
   // Values are truncated to the chosen width, so that type must hold the largest index.
   if( VBOIndicesMemoryType == GL_UNSIGNED_BYTE )
      static_cast< uint8_t* >( indexList )[k] = uint8_t( value );
   else if( VBOIndicesMemoryType == GL_UNSIGNED_SHORT )
      static_cast< uint16_t* >( indexList )[k] = uint16_t( value );
   else if( VBOIndicesMemoryType == GL_UNSIGNED_INT )
      static_cast< uint32_t* >( indexList )[k] = value;
}

uint32_t MGLGrid::getIndex( size_t k ) const
{
   // With no list, or with k out of range, it returns 0.
   if( indexList == nullptr || k >= indexListSize )
      return 0;
   if( VBOIndicesMemoryType == GL_UNSIGNED_BYTE )
      return static_cast< const uint8_t* >( indexList )[k];
   if( VBOIndicesMemoryType == GL_UNSIGNED_SHORT )
      return static_cast< const uint16_t* >( indexList )[k];
   if( VBOIndicesMemoryType == GL_UNSIGNED_INT )
      return static_cast< const uint32_t* >( indexList )[k];
   return 0;
}

void MGLGrid::freeIndexList()
{
   // Deletion uses the element type of the allocation. Deleting null does nothing, so the
   // destructor can call this again after makeVBO has already freed the list.
   if( VBOIndicesMemoryType == GL_UNSIGNED_BYTE )
      delete[] static_cast< uint8_t* >( indexList );
   else if( VBOIndicesMemoryType == GL_UNSIGNED_SHORT )
      delete[] static_cast< uint16_t* >( indexList );
   else if( VBOIndicesMemoryType == GL_UNSIGNED_INT )
      delete[] static_cast< uint32_t* >( indexList );
   indexList = nullptr;
   indexListSize = 0;
}

void MGLGrid::freeArrays()
{
   // delete[] on a null pointer does nothing, so arrays never built pose no problem.
   delete[] vertexArray;
   delete[] colorArray;
   delete[] normalArray;
   delete[] texCoordArray;
   vertexArray = normalArray = texCoordArray = nullptr;
   colorArray = nullptr;
}

} // namespace Nyra
