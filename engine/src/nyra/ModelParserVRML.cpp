/*
 * Reads a VRML file as a run of shapes and makes a renderable model from the first one. parse()
 * calls initFromVRML, which opens the file, reads shapes until one fails while growing a bounding
 * box over all of them, then merges every shape's points into a composite vertex and index list.
 * createVertexLists then turns the first shape into interleaved entries and packed index bytes,
 * and buildModel hands those to a render-data generator with a skin and optional normal and
 * specular maps. Every accessor on shapes.front() needs initFromVRML to have succeeded, since it
 * returns false when no shape was read.
 */
#include "ModelParserVRML.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <unordered_map>

#include <fmt/core.h>

#include "GLSLShader.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_string.h"

namespace Nyra
{

ModelParserVRML::ModelParserVRML( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType )
   : ModelParser( fileName, scale, shadingType )
{
}

ModelParserVRML::~ModelParserVRML() = default;

std::vector< Vector >& ModelParserVRML::getOriginalVertexList()
{
   // Valid only after a successful initFromVRML, because front() on an empty shapes list is
   // undefined.
   return shapes.front()->getOriginalVertexList();
}

std::vector< int >& ModelParserVRML::getOriginalIndexList()
{
   return shapes.front()->getOriginalIndexList();
}

ModelDataShared* ModelParserVRML::parse()
{
   try
   {
      if( !initFromVRML( fileName, scale ) )
      {
         fmt::print( "Bad VRML file: {:s}\n", fileName );
         return nullptr;
      }
      createVertexLists();
      ModelDataShared* model = buildModel();
      // These lists are scratch space only; buildModel has already copied them into the generator.
      vertexList.clear();
      indexList.clear();
      return model;
   }
   catch( const std::exception& )
   {
      // Running out of memory while reading: no model; the cache tries the next reader.
      fmt::print( "Non-exception thrown\n" );
      // Any std::exception thrown while reading or building gives no model.
      return nullptr;
   }
}

bool ModelParserVRML::initFromVRML( const std::string& file, const Vector& s )
{
   std::error_code ec;
   std::ifstream in;
   // A directory is never opened, so it is reported as a missing file. The error_code overload
   // keeps filesystem errors from throwing.
   if( !std::filesystem::is_directory( file, ec ) )
      in.open( file, std::ios::in | std::ios::binary );
   if( !in.is_open() )
   {
      fmt::print( "{:s}: ERROR: Can't Find File: {:s}\n", NYRA_FILE_LINE_STR, file );
      return false;
   }
   return initFromVRML( in, file, s );
}

bool ModelParserVRML::initFromVRML( std::istream& in, const std::string& name, const Vector& s )
{
   ModelParserVRMLShape::LineReader lines( in, name );
   readModelFromFile( lines, s );
   if( shapes.empty() )
      return false;
   createCompositeVertexAndIndexLists();
   return true;
}

void ModelParserVRML::readModelFromFile( ModelParserVRMLShape::LineReader& in, const Vector& s )
{
   // The box starts inverted, at +max and -max, so the first point sets both corners. If no point
   // is read, it stays inverted.
   bBoxMin = Vector( std::numeric_limits< float >::max(), std::numeric_limits< float >::max(),
                     std::numeric_limits< float >::max() );
   bBoxMax = bBoxMin * -1.0f;
   for( ;; )
   {
      // The loop ends only when a shape fails to read, and that failed shape is discarded.
      auto shape = std::make_unique< ModelParserVRMLShape >( this, fileName );
      if( !shape->readModelVrml( in, s ) )
         break;
      for( const Vector& p : shape->getOriginalVertexList() )
      {
         bBoxMin = Vector( std::min( bBoxMin.x, p.x ), std::min( bBoxMin.y, p.y ), std::min( bBoxMin.z, p.z ) );
         bBoxMax = Vector( std::max( bBoxMax.x, p.x ), std::max( bBoxMax.y, p.y ), std::max( bBoxMax.z, p.z ) );
      }
      shapes.push_back( std::move( shape ) );
   }
}

namespace
{
// Cells of a grid of 0.001: points equal within 0.001 per component lie in
// the same or a neighbouring cell. Coordinates a cell index cannot hold go
// into one shared cell of their own.
struct Cell
{
   int64_t x, y, z;
   bool operator==( const Cell& c ) const { return x == c.x && y == c.y && z == c.z; }
};
struct CellHash
{
   size_t operator()( const Cell& c ) const noexcept
   {
      const auto u = []( int64_t v ) { return static_cast< uint64_t >( v ); };
      // Each component is multiplied as uint64_t so that wrap-around on overflow is defined; the
      // three products are XORed together.
      return static_cast< size_t >( u( c.x ) * 73856093u ^ u( c.y ) * 19349663u ^ u( c.z ) * 83492791u );
   }
};
constexpr int64_t OUTSIDE = std::numeric_limits< int64_t >::min();
int64_t cellOf( float v )
{
   // A worked example: 0.0025 gives floor(2.5), which is 2, and -0.0005 gives floor(-0.5), which
   // is -1.
   const double c = std::floor( static_cast< double >( v ) / 0.001 );
   // NaN, infinity and cells beyond 1e15 all go to OUTSIDE. The bound keeps the cast within
   // int64_t and keeps c ± 1 from overflowing.
   if( !std::isfinite( c ) || std::fabs( c ) > 1e15 )
      return OUTSIDE;
   return static_cast< int64_t >( c );
}
Cell cellOf( const Vector& p ) { return Cell{ cellOf( p.x ), cellOf( p.y ), cellOf( p.z ) }; }
} // namespace

void ModelParserVRML::createCompositeVertexAndIndexLists()
{
   compositeVertexList.clear();
   compositeIndexList.clear();
   std::unordered_map< Cell, std::vector< int >, CellHash > grid;
   // Gathers, in ascending order, the composite indices in the 27 neighbouring cells (fewer for
   // OUTSIDE axes) whose point compares == to p.
   auto equalPoints = [&]( const Vector& p, std::vector< int >& out ) {
      out.clear();
      const Cell c = cellOf( p );
      // An outside coordinate has no neighbouring cells.
      const int64_t rx = c.x == OUTSIDE ? 0 : 1, ry = c.y == OUTSIDE ? 0 : 1, rz = c.z == OUTSIDE ? 0 : 1;
      for( int64_t dx = -rx; dx <= rx; ++dx )
         for( int64_t dy = -ry; dy <= ry; ++dy )
            for( int64_t dz = -rz; dz <= rz; ++dz )
               if( const auto it = grid.find( Cell{ c.x + dx, c.y + dy, c.z + dz } ); it != grid.end() )
                  for( const int i : it->second )
                     if( compositeVertexList[static_cast< size_t >( i )] == p )
                        out.push_back( i );
      std::sort( out.begin(), out.end() );
   };
   std::vector< int > found;
   for( const auto& shape : shapes )
      for( const Vector& p : shape->getOriginalVertexList() )
      {
         equalPoints( p, found );
         // A point is added only when nothing equal to it is stored yet, so repeated points across
         // shapes share one composite entry.
         if( found.empty() )
         {
            grid[cellOf( p )].push_back( static_cast< int >( compositeVertexList.size() ) );
            compositeVertexList.push_back( p );
         }
      }
   for( const auto& shape : shapes )
      for( const int i : shape->getOriginalIndexList() )
      {
         equalPoints( shape->getOriginalVertexList()[static_cast< size_t >( i )], found );
         // Each original point either matched or was added in the first pass, so every lookup here
         // appends at least one index.
         compositeIndexList.insert( compositeIndexList.end(), found.begin(), found.end() );
      }
   // fixedPoint is the centre of the box over all shapes, not only the first.
   fixedPoint = ( bBoxMin + bBoxMax ) / 2.0f;
}

void ModelParserVRML::createVertexLists()
{
   ModelParserVRMLShape& shape = *shapes.front();
   // recorded holds, per vertex, a corner index, or a negative value when there is none; those
   // vertices keep u = v = 0 from the value-initialised entry. The vertex list is read only after
   // this call.
   const std::vector< int > recorded = shape.replicateVerticesForTextureCorrection();
   const auto& verts = shape.getOriginalVertexList();
   const auto& normals = shape.getNormals();
   vertexList.clear();
   vertexList.reserve( verts.size() );
   for( size_t i = 0; i < verts.size(); ++i )
   {
      VertexListEntry e{};
      if( recorded[i] >= 0 )
      {
         const TextureVertex t = shape.textureVertexOfCorner( static_cast< size_t >( recorded[i] ) );
         e.u = t.x;
         e.v = t.y;
      }
      e.r = e.g = e.b = e.a = 255;
      // Normals are keyed by vertex index, and a vertex without one keeps a zero normal.
      if( const auto n = normals.find( static_cast< int >( i ) ); n != normals.end() )
      {
         e.nx = n->second.x;
         e.ny = n->second.y;
         e.nz = n->second.z;
      }
      e.x = verts[i].x;
      e.y = verts[i].y;
      e.z = verts[i].z;
      vertexList.push_back( e );
   }
   // The index list in the narrowest type the vertex count allows.
   const auto& idx = shape.getOriginalIndexList();
   // A worked example: 255 vertices use 1 byte per index, 300 vertices use 2 bytes, and 70000 use
   // 4. At exactly 65535 vertices the largest index, 65534, still fits in 2 bytes.
   const size_t width = verts.size() < 256 ? 1 : verts.size() > 65535 ? 4 : 2;
   indexList.assign( idx.size() * width, 0 );
   for( size_t k = 0; k < idx.size(); ++k )
   {
      const auto v = static_cast< uint32_t >( idx[k] );
      if( width == 1 )
         indexList[k] = static_cast< uint8_t >( v );
      else if( width == 2 )
      {
         const auto s = static_cast< uint16_t >( v );
         // memcpy writes each index in the host's byte order into the byte vector.
         std::memcpy( &indexList[2 * k], &s, 2 );
      }
      else
         std::memcpy( &indexList[4 * k], &v, 4 );
   }
}

ModelDataShared* ModelParserVRML::buildModel()
{
   ModelParserVRMLShape& shape = *shapes.front();
   auto gen = std::make_unique< ModelMeshRenderDataGenerator >();
   auto& positions = *gen->getVerts();
   std::vector< nyraTexture4f > coords;
   positions.reserve( vertexList.size() );
   coords.reserve( vertexList.size() );
   for( const VertexListEntry& e : vertexList )
   {
      positions.emplace_back( e.x, e.y, e.z );
      coords.emplace_back( e.u, e.v, 0.0f, 0.0f );
   }
   // One coordinate set, bound as GL_TEXTURE_2D, with one entry per vertex.
   gen->getTexCoords()->emplace_back( std::move( coords ), GL_TEXTURE_2D );
   for( const int i : shape.getOriginalIndexList() )
      gen->getIndicies()->push_back( static_cast< uint32_t >( i ) );

   // The texture; one the texture manager cannot find shows as its default texture.
   const std::string& texPath = shape.getTextureNames().front();
   // front() requires the first shape to have at least one texture name.
   const Tex tex = loadTextureOrDefault( texPath, "VRML" );
   ModelMeshSkin skin( tex );
   // AUTO is treated as smooth; every other shading type becomes flat.
   skin.setMeshShadingType( shadingType == mstSMOOTH || shadingType == mstAUTO ? mstSMOOTH : mstFLAT );
   skin.setColor4ub( nyraColor4ub( GLubyte( 255 ), GLubyte( 255 ), GLubyte( 255 ), GLubyte( 255 ) ) );

   // Maps beside a "_COLOR" texture.
   bool bumpMapped = false;
   const std::string texName = tex.getFileName();
   // rfind takes the last "_COLOR". For example, "rock_COLOR.png" gives the base "rock", which
   // then loads "rock_NRM.png" and "rock_SPEC.png".
   if( const size_t p = texName.rfind( "_COLOR" ); p != std::string::npos )
   {
      const std::string base = texName.substr( 0, p );
      const auto nrm = ManagerTex::loadTexAsync( base + "_NRM.png", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
      const auto spec = ManagerTex::loadTexAsync( base + "_SPEC.png", 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
      if( nrm )
      {
         fmt::print( "Normal Map Loaded '{:s}'\n", nrm->getFileName() );
         skin.getMultiTextureSet().push_back( *nrm );
         // Tangents are turned on only by a normal map; a specular map alone does not enable bump
         // mapping.
         gen->useTangents = true;
         bumpMapped = true;
      }
      if( spec )
      {
         fmt::print( "Specularity Map Loaded '{:s}'\n", spec->getFileName() );
         skin.getMultiTextureSet().push_back( *spec );
      }
   }

   // Ownership passes down the chain: the generator moves into the shared data, the mesh holds
   // that shared data, and the model takes the mesh.
   auto* shared = new ModelMeshDataShared( std::move( gen ) );
   auto* mesh = new ModelMesh( std::move( skin ), shared );
   auto* model = new ModelDataShared( std::vector< ModelMesh* >{ mesh } ); // takes the mesh over

   if( bumpMapped )
      // A GL program: made on the main thread before the mesh is first drawn.
      mainThreadTasks.push_back( []( ModelDataShared& m ) {
         if( m.getModelMeshes().empty() )
            return;
         if( GLSLShader* s = ManagerShader::loadShaderCrazyBump() )
            m.getModelMeshes().front()->getSkin().setShader( s );
         else
            fmt::print( "WARNING: {:s}: the bump-mapping shader could not be made; the mesh keeps its default "
                        "shader...\n",
                        NYRA_FILE_LINE_STR );
      } );
   return model;
}

} // namespace Nyra
