/*
 * Reads an OBJ file through ModelParserOBJData and turns each parsed per-material mesh into a
 * ModelMesh. Each mesh gets a generator holding its vertices, indices, optional texture
 * coordinates and a map back to file vertex numbers, plus a skin built from its material. Two
 * static seam helpers duplicate vertices on texture-wrap seams of a finished generator's first
 * coordinate set.
 */
#include "ModelParserOBJ.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"

namespace Nyra
{

ModelParserOBJ::ModelParserOBJ( const std::string& fileName, const Vector& scale, const MESH_SHADING_TYPE& shadingType )
   : ModelParser( fileName, scale, shadingType )
{
}

ModelParserOBJ::~ModelParserOBJ() = default;

// A missing file prints a message and leaves the material table unchanged; otherwise its materials
// are added to the table.
void ModelParserOBJ::parseMaterialLib( const std::string& filename )
{
   std::string contents;
   if( !ModelParserOBJData::readWholeFile( filename, contents ) )
   {
      fmt::print( "No such material library as {:s}\n", filename );
      return;
   }
   ModelParserOBJData::parseMaterialLib( contents, materials );
}

ModelDataShared* ModelParserOBJ::parse()
{
   // Auto is resolved to smooth once, so every mesh's skin receives a concrete type.
   if( shadingType == mstAUTO )
      shadingType = mstSMOOTH;
   // The folder keeps its trailing separator, or is empty when there is none, so appending a
   // map_Kd name gives a usable path.
   const std::string directory = ModelParserOBJData::directoryOf( fileName );
   ModelParserOBJData data( fileName, directory, scale );
   if( !data.parseFile( fileName ) )
   {
      fmt::print( "No such .OBJ as {:s} returning NULL.\n", fileName );
      return nullptr;
   }
   materials = data.getMaterials();

   std::vector< ModelMesh* > meshes;
   uint32_t meshNumber = 0;
   // The meshes are taken by reference and their lists moved into the generators, so data's copies
   // are left empty.
   for( auto& m : data.getMeshes() )
   {
      auto gen = std::make_unique< ModelMeshRenderDataGenerator >();
      auto& origIdx = *gen->getVertIdxToOrigVertIdxMap();
      // Local vertex i maps to (mesh number, 1-based file vertex). Keys arrive in ascending order,
      // so the end hint makes each insert constant time.
      for( uint32_t i = 0; i < m.fileVertex.size(); ++i )
         origIdx.emplace_hint( origIdx.end(), i, std::make_pair( meshNumber, m.fileVertex[i] ) );
      *gen->getVerts() = std::move( m.verts );
      *gen->getIndicies() = std::move( m.indicies );

      const Material& mat = m.material;
      // Only materials with a diffuse map keep texture coordinates; the data builds them only for
      // those.
      const bool textured = !mat.map_Kd.empty();
      if( textured )
         gen->getTexCoords()->emplace_back( std::move( m.texCoords ), GL_TEXTURE_2D );

      // Alpha comes from the red transmission channel, which a "d" statement sets on all three
      // channels.
      const nyraColor4f ambient( mat.Kar, mat.Kag, mat.Kab, mat.Tfr );
      nyraColor4f diffuse( mat.Kdr, mat.Kdg, mat.Kdb, mat.Tfr );
      const nyraColor4f specular( mat.Ksr, mat.Ksg, mat.Ksb, mat.Tfr );

      ModelMeshSkin skin;
      if( textured )
      {
         // A texture the manager cannot find shows as its default texture.
         const Tex t = loadTextureOrDefault( directory + mat.map_Kd, "OBJ" );
         // The diffuse colour becomes white so the texture is not tinted by Kd.
         diffuse.r = diffuse.g = diffuse.b = 1.0f;
         auto& set = skin.getMultiTextureSet();
         // The texture fills slot 0, whether or not the new skin already has an entry there.
         if( set.empty() )
            set.push_back( t );
         else
            set[0] = t;
      }
      skin.setAmbient( ambient );
      skin.setDiffuse( diffuse );
      skin.setSpecular( specular );
      skin.isUsingColorMaterial( false );
      skin.setMeshShadingType( shadingType );

      auto* shared = new ModelMeshDataShared( std::move( gen ) );
      meshes.push_back( new ModelMesh( std::move( skin ), shared ) );
      ++meshNumber;
   }
   // Meshes follow the order of their materials' names.
   return new ModelDataShared( std::move( meshes ) ); // takes the meshes over
}

namespace
{
// A coordinate within EPS of the seam marks a corner; TAU, the midpoint, marks a triangle that
// reaches the far side.
constexpr float EPS = 0.001f;
constexpr float TAU = 0.5f;

// Two passes over the triangles; in each, a triangle that needs it has its
// last matching corner replaced by a copy of its vertex with new coordinates.
template< typename Match, typename Needs, typename Replace >
void repairSeams( ModelMeshRenderDataGenerator* data, Match isSeamCorner, Needs spansFar, Replace newCoord )
{
   // Only the first coordinate set is repaired; without one, nothing changes.
   auto& sets = *data->getTexCoords();
   if( sets.empty() )
      return;
   auto& coords = sets.front().first;
   auto& verts = *data->getVerts();
   auto& idx = *data->getIndicies();
   for( int pass = 0; pass < 2; ++pass )
      for( size_t t = 0; t + 2 < idx.size(); t += 3 )
      {
         int last = -1;
         bool far = false;
         for( int c = 0; c < 3; ++c )
         {
            const uint32_t v = idx[t + static_cast< size_t >( c )];
            // Corners that index past the vertex or coordinate list are ignored rather than read.
            if( v >= coords.size() || v >= verts.size() )
               continue;
            if( isSeamCorner( coords[v] ) )
               last = c;
            if( spansFar( coords[v] ) )
               far = true;
         }
         // A triangle changes only when a seam corner and a far corner are both present; only the
         // last seam corner in index order is rewritten.
         if( last < 0 || !far )
            continue;
         const uint32_t v = idx[t + static_cast< size_t >( last )];
         const nyraTexture4f c = newCoord( coords[v] );
         // The position is copied before push_back, because growing verts could invalidate a
         // reference into it.
         const Vector p = verts[v];
         verts.push_back( p );
         coords.push_back( c );
         // The new copy is appended at the end, so existing indices stay valid; the second pass
         // also sees the copies.
         idx[t + static_cast< size_t >( last )] = static_cast< uint32_t >( verts.size() - 1 );
      }
}
} // namespace

// For example, a triangle with u values 0.0005, 0.9 and 0.8: corner 0 is near 0 and the others
// exceed 0.5, so corner 0 gets a new vertex at the same position with u = 1 and v = |v|.
void ModelParserOBJ::duplicateVerticesWithUTextureCoordinatesNear0InFacesNear1( ModelMeshRenderDataGenerator* data )
{
   repairSeams(
      data, []( const nyraTexture4f& c ) { return std::fabs( c.u ) < EPS; },
      []( const nyraTexture4f& c ) { return std::fabs( c.u ) > TAU; },
      []( const nyraTexture4f& c ) { return nyraTexture4f( 1.0f, std::fabs( c.v ), 0.0f, 0.0f ); } );
}

// The same repair in v. A corner with v within 0.001 of 1, in a triangle where some corner has |v|
// below 0.5, gets a copy with v = 0 and u = |u|.
void ModelParserOBJ::duplicateVerticesWithVTextureCoordinatesNear0InFacesNear1( ModelMeshRenderDataGenerator* data )
{
   repairSeams(
      data, []( const nyraTexture4f& c ) { return std::fabs( c.v - 1.0f ) < EPS; },
      []( const nyraTexture4f& c ) { return std::fabs( c.v ) < TAU; },
      []( const nyraTexture4f& c ) { return nyraTexture4f( std::fabs( c.u ), 0.0f, 0.0f, 0.0f ); } );
}

} // namespace Nyra
