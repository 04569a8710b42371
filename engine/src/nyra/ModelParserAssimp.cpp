/*
 * Imports a model through assimp and turns it into a ModelDataShared. parse() first checks the
 * header counts, then reads the file and drops the lights and cameras that no node names. It then
 * runs validation and post-processing, with a normal step chosen by the shading type. The box
 * centre of all finite positions is computed before processNode walks the node tree depth-first,
 * because every processMesh centres, scales and rotates its vertices against that centre while
 * packing them into interleaved render data. That data is unpacked again into a render-data
 * generator for each mesh. The collected meshes are handed to the new model, which leaves Pimpl's
 * list empty.
 */
#include "ModelParserAssimp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/core.h>

#include "ManagerTex.h"
#include "Mat4.h"
#include "ModelDataShared.h"
#include "ModelHeaderCheck.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderData.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

// The faces' indices in face order, in a new array of T (values narrowed; the
// caller picks a T that holds them).
template< typename T >
void* copyFaceIndices( const aiMesh& mesh, size_t count )
{
   // The caller passes the summed index count of all faces, so the array holds exactly every index
   // written below.
   void* array = ModelMeshRenderData::allocArray( count * sizeof( T ) );
   T* out = static_cast< T* >( array );
   size_t k = 0;
   // Faces and their corners are copied in order, so face f's indices stay contiguous; after
   // triangulation each face adds three.
   for( unsigned int f = 0; f < mesh.mNumFaces; ++f )
      for( unsigned int j = 0; j < mesh.mFaces[f].mNumIndices; ++j )
         out[k++] = static_cast< T >( mesh.mFaces[f].mIndices[j] );
   return array;
}

// True when the node or one below it has the name (null nodes skipped: the
// scene is not validated yet).
bool hasNodeNamed( const aiNode* node, const aiString& name )
{
   // The check for a null node runs before any member access, because this search happens on the
   // raw read before validation.
   if( node == nullptr )
      return false;
   if( node->mName == name )
      return true;
   // A non-null child count with a null child array is skipped rather than dereferenced.
   for( unsigned int i = 0; i < node->mNumChildren; ++i )
      if( node->mChildren != nullptr && hasNodeNamed( node->mChildren[i], name ) )
         return true;
   return false;
}

// Deletes the entries of a scene's light or camera list that no node names,
// keeping the others in order.
template< typename T >
void dropEntriesWithoutNode( const aiNode* root, T**& list, unsigned int& count )
{
   // A scene without the list leaves both the list and its count untouched.
   if( list == nullptr )
      return;
   // The kept entries are compacted to the front of the same array. Entries that are dropped, null
   // or not, are deleted here.
   unsigned int kept = 0;
   for( unsigned int i = 0; i < count; ++i )
   {
      if( list[i] != nullptr && hasNodeNamed( root, list[i]->mName ) )
         list[kept++] = list[i];
      else
         delete list[i];
   }
   count = kept;
   // An empty result frees the array and nulls it, so the scene never holds a non-null list with a
   // count of 0.
   if( kept == 0 )
   {
      delete[] list;
      list = nullptr;
   }
}

void dropLightsAndCamerasWithoutNode( aiScene& scene )
{
   dropEntriesWithoutNode( scene.mRootNode, scene.mLights, scene.mNumLights );
   dropEntriesWithoutNode( scene.mRootNode, scene.mCameras, scene.mNumCameras );
}

} // namespace

// The assimp-facing state, kept out of the header. The meshes list fills during processNode and is
// emptied when the model takes it.
class ModelParserAssimp::Pimpl
{
public:
   Pimpl( const std::string& filename, const Vector& scale, const MESH_SHADING_TYPE& shadingType )
      : filename( filename ), scale( scale ), shadingType( shadingType )
   {
   }

   ModelDataShared* parse();

   Vector compute_aiModelCenterPtAcrossAllMeshes( const aiScene* scene );
   static void updateMinMaxVector( Vector& curMin, Vector& curMax, const Vector& pt );
   ModelDataShared* processScene( const aiScene* scene );
   void processNode( const aiScene* scene, const aiNode* node );
   ModelMesh* processMesh( const aiMesh* mesh, const aiMaterial* material );
   template< typename TVertex >
   bool populateRenderDataFromAIMesh( ModelMeshRenderData& r, const aiMesh& mesh );
   ModelMeshSkin populateSkinFromAIMaterial( ModelMeshRenderData& r, const aiMesh& mesh, const aiMaterial& material );
   template< typename TVertex >
   std::unique_ptr< ModelMeshRenderDataGenerator > createMMRDGeneratorFromMMRD( const ModelMeshRenderData& r,
                                                                                const ModelMeshSkin& skin );

   std::string filename;
   Vector scale;
   MESH_SHADING_TYPE shadingType;
   // This is set by parse() before processScene, and every vertex is centred on it.
   Vector centerPt;
   std::vector< ModelMesh* > meshes;
};

// The base is constructed before impl, so this->fileName and the other members are already
// initialised when Pimpl copies them.
ModelParserAssimp::ModelParserAssimp( const std::string& fileName, const Vector& scale,
                                      const MESH_SHADING_TYPE& shadingType )
   : ModelParser( fileName, scale, shadingType ), impl( new Pimpl( this->fileName, this->scale, this->shadingType ) )
{
}

ModelParserAssimp::~ModelParserAssimp()
{
   // processScene clears the list after handing it over, so the loop only deletes meshes when
   // parse() stopped part-way.
   for( ModelMesh* m : impl->meshes ) // left only when parse() did not finish
      delete m;
   delete impl;
}

ModelDataShared* ModelParserAssimp::parse()
{
   return impl->parse();
}

ModelDataShared* ModelParserAssimp::Pimpl::parse()
{
   // Validation comes first: the later steps take a malformed scene (a null
   // node, an index past the vertices) for granted and crash on it; with it
   // such a file is refused.
   constexpr unsigned int common = aiProcess_ValidateDataStructure | aiProcess_CalcTangentSpace |
                                   aiProcess_Triangulate | aiProcess_PreTransformVertices |
                                   aiProcess_ImproveCacheLocality | aiProcess_FixInfacingNormals |
                                   aiProcess_SortByPType;
   // The importer owns the scene it returns, so the scene is only valid until this function ends;
   // every mesh is built before that.
   Assimp::Importer importer;
   unsigned int steps = 0;
   // Every step set shares the common steps. Smooth and auto add smoothed normals, flat adds
   // per-face normals, and none strips the file's normals.
   switch( shadingType )
   {
   case mstSMOOTH:
   case mstAUTO:
      steps = common | aiProcess_GenSmoothNormals;
      break;
   case mstFLAT:
      steps = common | aiProcess_GenNormals;
      break;
   case mstNONE:
      steps = common | aiProcess_RemoveComponent;
      // The step removes only the components named in this property, here the normals.
      importer.SetPropertyInteger( AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS );
      break;
   default:
   {
      std::ostringstream type;
      type << shadingType;
      fmt::print( "ERROR: {:s}:\n   When loading {:s} the in passed MESH_SHADING_TYPE is {:s}...\n"
                  "   Please set this to a valid value!!! I'm going to abort here and make you think about what "
                  "you did :)\n",
                  NYRA_FILE_LINE_STR, filename, type.str() );
      std::fflush( stdout );
      // The output is flushed first so the message is not lost when abort ends the process without
      // flushing stdio.
      std::abort();
   }
   }

   // Each early exit prints the reason and the file name, then returns null from parse().
   auto refuse = [this]( const std::string& why ) -> ModelDataShared* {
      fmt::print( "ASSIMP Parse ERROR: {:s}: {:s}\nCould not load {:s}\n"
                  "Returning nullptr instead of a valid ModelDataShared, the asset will not be loaded...\n",
                  NYRA_FILE_LINE_STR, why, filename );
      return nullptr;
   };
   // A header whose counts cannot fit in the file would have the importer
   // size its arrays from them for minutes.
   if( const std::string why = findImpossibleModelHeaderCounts( filename ); !why.empty() )
      return refuse( why );
   // Read first, then drop the lights and cameras no node names (some
   // importers make them so, and the engine uses neither), then validate and
   // post-process.
   const aiScene* read = importer.ReadFile( filename, 0 );
   if( !read )
      return refuse( importer.GetErrorString() );
   // The raw scene is edited in place between ReadFile and ApplyPostProcessing, so validation runs
   // on the pruned light and camera lists.
   dropLightsAndCamerasWithoutNode( const_cast< aiScene& >( *read ) );
   // Returns the post-processed scene, or null when a step such as validation refuses it.
   const aiScene* scene = importer.ApplyPostProcessing( steps );
   if( !scene )
      return refuse( importer.GetErrorString() );
   // The centre must be known before processScene, because every vertex packed there is shifted by
   // it.
   centerPt = compute_aiModelCenterPtAcrossAllMeshes( scene );
   return processScene( scene );
}

void ModelParserAssimp::Pimpl::updateMinMaxVector( Vector& curMin, Vector& curMax, const Vector& pt )
{
   curMin = Vector( std::min( curMin.x, pt.x ), std::min( curMin.y, pt.y ), std::min( curMin.z, pt.z ) );
   curMax = Vector( std::max( curMax.x, pt.x ), std::max( curMax.y, pt.y ), std::max( curMax.z, pt.z ) );
}

Vector ModelParserAssimp::Pimpl::compute_aiModelCenterPtAcrossAllMeshes( const aiScene* scene )
{
   // The box starts inverted, so the first point sets both bounds. With no finite position at all,
   // the result is (max + -max) / 2 = 0, the origin.
   const float big = std::numeric_limits< float >::max();
   Vector mn( big, big, big ), mx( -big, -big, -big );
   for( unsigned int m = 0; m < scene->mNumMeshes; ++m )
   {
      const aiMesh* mesh = scene->mMeshes[m];
      // A mesh without positions adds nothing to the box.
      if( !mesh->HasPositions() )
         continue;
      for( unsigned int v = 0; v < mesh->mNumVertices; ++v )
      {
         // A position that is not finite would move every other one; the
         // model cache refuses such a model after the reader.
         const aiVector3D& p = mesh->mVertices[v];
         if( std::isfinite( p.x ) && std::isfinite( p.y ) && std::isfinite( p.z ) )
            updateMinMaxVector( mn, mx, Vector( p.x, p.y, p.z ) );
      }
   }
   // For example, a box from (-2, 0, 4) to (6, 2, 8) gives the centre (2, 1, 6).
   return ( mn + mx ) / 2.0f;
}

ModelDataShared* ModelParserAssimp::Pimpl::processScene( const aiScene* scene )
{
   // A scene without a root node yields a model with no meshes.
   if( scene->mRootNode )
      processNode( scene, scene->mRootNode );
   // The meshes go to the model. clear() leaves the moved-from vector empty, so the destructor
   // does not delete meshes the model now holds.
   auto* model = new ModelDataShared( std::move( meshes ) );
   meshes.clear();
   return model;
}

void ModelParserAssimp::Pimpl::processNode( const aiScene* scene, const aiNode* node )
{
   for( unsigned int i = 0; i < node->mNumMeshes; ++i )
   {
      // Mesh indices are used unchecked here; they rely on the validation step having passed.
      const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
      // A material index past the scene's list gives null, and processMesh then uses an empty
      // material.
      const aiMaterial* material =
         mesh->mMaterialIndex < scene->mNumMaterials ? scene->mMaterials[mesh->mMaterialIndex] : nullptr;
      meshes.push_back( processMesh( mesh, material ) );
   }
   for( unsigned int i = 0; i < node->mNumChildren; ++i )
      processNode( scene, node->mChildren[i] );
}

template< typename TVertex >
bool ModelParserAssimp::Pimpl::populateRenderDataFromAIMesh( ModelMeshRenderData& r, const aiMesh& mesh )
{
   // Indices in the narrowest type that holds the largest of them and the
   // last vertex (the index count says nothing about their values).
   size_t idxCount = 0;
   // The largest value starts at the last vertex index, not 0, so the chosen type can address
   // every vertex. For example, 300 vertices referenced only by indices up to 10 still need 299,
   // which is more than a byte holds.
   uint64_t largest = mesh.mNumVertices > 0 ? mesh.mNumVertices - 1 : 0;
   for( unsigned int f = 0; f < mesh.mNumFaces; ++f )
   {
      const aiFace& face = mesh.mFaces[f];
      idxCount += face.mNumIndices;
      for( unsigned int j = 0; j < face.mNumIndices; ++j )
         largest = std::max< uint64_t >( largest, face.mIndices[j] );
   }
   GLenum idxType = ModelMeshRenderData::narrowestIndexType( largest );
   if( idxType == GL_OUT_OF_MEMORY ) // only the all-ones value itself; assimp's indices are 32 bits
      idxType = GL_UNSIGNED_INT;
   void* idx = nullptr;
   switch( idxType )
   {
      // One byte per index when every value fits in 8 bits, two when they fit in 16, otherwise
      // four.
      case GL_UNSIGNED_BYTE: idx = copyFaceIndices< uint8_t >( mesh, idxCount ); break;
      case GL_UNSIGNED_SHORT: idx = copyFaceIndices< uint16_t >( mesh, idxCount ); break;
      default: idx = copyFaceIndices< uint32_t >( mesh, idxCount ); break;
   }

   // Turned by +pi/2 about X after centring and scaling; y and z factors are
   // exchanged because they apply before the turn.
   const Mat4 rot = Mat4::rotateIdentityMat( Vector( 1, 0, 0 ), 1.5707964f );
   // Because the rotation follows the scaling, the file's y and z axes take the z and y factors.
   // For example, scale (1, 2, 3) becomes s = (1, 3, 2).
   const Vector s( scale.x, scale.z, scale.y );
   const bool hasNormals = mesh.HasNormals();
   const bool hasColors = mesh.HasVertexColors( 0 );
   const unsigned int numUV = mesh.GetNumUVChannels();
   // Raw bytes sized for mNumVertices entries of TVertex, filled one entry at a time by memcpy and
   // then passed to the render data.
   auto* vtx = new uint8_t[sizeof( TVertex ) * mesh.mNumVertices];
   for( unsigned int v = 0; v < mesh.mNumVertices; ++v )
   {
      // Value-initialising the vertex leaves the normal, colour and texture fields at zero when
      // the mesh lacks them.
      TVertex e{};
      const aiVector3D& p = mesh.mVertices[v];
      const Vector pos = rot * ( ( Vector( p.x, p.y, p.z ) - centerPt ) * s );
      e.x = pos.x;
      e.y = pos.y;
      e.z = pos.z;
      if( hasNormals )
      {
         const aiVector3D& n = mesh.mNormals[v];
         // Normals are only rotated, never centred or scaled, so they stay directions.
         const Vector nn = rot * Vector( n.x, n.y, n.z );
         e.nx = nn.x;
         e.ny = nn.y;
         e.nz = nn.z;
      }
      if( hasColors )
      {
         const aiColor4D& c = mesh.mColors[0][v];
         const nyraColor4ub b( c.r, c.g, c.b, c.a );
         e.r = b.r;
         e.g = b.g;
         e.b = b.b;
         e.a = b.a;
      }
      for( unsigned int ch = 0; ch < numUV; ++ch )
      {
         e.u = mesh.mTextureCoords[ch][v].x;
         e.v = mesh.mTextureCoords[ch][v].y;
      }
      // A memcpy into the byte buffer avoids storing a TVertex through a possibly misaligned
      // uint8_t pointer.
      std::memcpy( vtx + sizeof( TVertex ) * v, &e, sizeof( TVertex ) );
   }
   if( mesh.HasTangentsAndBitangents() )
      fmt::print( "Mesh {:s} has tangents, but not using them yet...\n", filename );

   // The render data takes the index and vertex arrays together with their counts, index type,
   // stride and per-field offsets in the interleaved layout.
   r = ModelMeshRenderData( idx, vtx, static_cast< GLsizei >( idxCount ), static_cast< GLsizei >( mesh.mNumVertices ),
                            idxType, static_cast< GLsizei >( sizeof( TVertex ) ), hasColors, GL_RGBA,
                            VERTEX_LIST_VERTEX_OFFSET, VERTEX_LIST_COLOR_OFFSET, VERTEX_LIST_NORMAL_OFFSET,
                            { VERTEX_LIST_TEX_COORD_OFFSET }, {}, {}, {}, nullptr, nullptr, 0, 0, GL_UNSIGNED_BYTE,
                            GL_LINES );
   return true;
}

// Only the material is read; the render data and mesh parameters are unnamed and unused.
ModelMeshSkin ModelParserAssimp::Pimpl::populateSkinFromAIMaterial( ModelMeshRenderData&, const aiMesh&,
                                                                     const aiMaterial& material )
{
   ModelMeshSkin skin;
   // Textures sit beside the model file ("." when its path names no folder).
   const size_t slash = filename.rfind( '/' );
   const std::string dir = slash == std::string::npos ? std::string( "." ) : filename.substr( 0, slash );
   const unsigned int numDiffuse = material.GetTextureCount( aiTextureType_DIFFUSE );
   for( unsigned int i = 0; i < numDiffuse; ++i )
   {
      aiString texPath;
      material.GetTexture( aiTextureType_DIFFUSE, i, &texPath );
      const std::string path = dir + "/" + texPath.C_Str();
      auto& set = skin.getMultiTextureSet();
      // Before the first diffuse texture is appended, the set's first entry, if any, is removed.
      if( i == 0 && !set.empty() )
         set.erase( set.begin() );
      set.push_back( loadTextureOrDefault( path, "ASSIMP" ) );
   }
   // When the key is missing, Get leaves c at black; alpha is always 1.
   auto colour = [&material]( const char* key ) {
      aiColor3D c( 0, 0, 0 );
      material.Get( key, 0, 0, c );
      return nyraColor4f( c.r, c.g, c.b, 1.0f );
   };
   skin.setAmbient( colour( "$clr.ambient" ) );
   skin.setDiffuse( colour( "$clr.diffuse" ) );
   skin.setSpecular( colour( "$clr.specular" ) );
   // This is reset to 1 on failure because Get's effect on the output is not relied on when it
   // does not succeed.
   float shininess = 1.0f;
   if( material.Get( "$mat.shininess", 0, 0, shininess ) != AI_SUCCESS )
      shininess = 1.0f;
   skin.setSpecularCoefficient( shininess );
   return skin;
}

template< typename TVertex >
std::unique_ptr< ModelMeshRenderDataGenerator >
ModelParserAssimp::Pimpl::createMMRDGeneratorFromMMRD( const ModelMeshRenderData& r, const ModelMeshSkin& skin )
{
   // The generator is rebuilt from the packed render data so the mesh can be regenerated later,
   // for example with another shading type.
   auto gen = std::make_unique< ModelMeshRenderDataGenerator >();
   gen->setIndexTopology( GL_TRIANGLES );
   gen->setNumColorChannels( r.getNumColorChannels() );
   const auto* bytes = static_cast< const uint8_t* >( r.getVAVtx() );
   const auto n = static_cast< size_t >( r.getVtxSize() );
   auto& verts = *gen->getVerts();
   auto& colors = *gen->getColors();
   std::vector< nyraTexture4f > coords;
   verts.reserve( n );
   colors.reserve( n );
   coords.reserve( n );
   // One colour per vertex (the vertex colours, or the material's colour),
   // and the texture coordinates, so that render data generated again for
   // another shading type keeps them.
   const nyraColor4ub skinColour( skin.getColor() );
   // Each vertex is copied back out of the interleaved bytes. The loop runs over getVtxSize()
   // entries, the vertex count that was passed in.
   for( size_t v = 0; v < n; ++v )
   {
      TVertex e;
      std::memcpy( &e, bytes + sizeof( TVertex ) * v, sizeof( TVertex ) );
      verts.emplace_back( e.x, e.y, e.z );
      // Vertex colours are used only when the render data records a colour array; otherwise every
      // vertex takes the skin's colour.
      colors.push_back( r.isUsingColorsArray() ? nyraColor4ub( e.r, e.g, e.b, e.a ) : skinColour );
      coords.emplace_back( e.u, e.v, 0.0f, 0.0f );
   }
   // This is always one 2D coordinate set. Vertices without UVs carry (0, 0) from the zeroed
   // entry.
   gen->getTexCoords()->emplace_back( std::move( coords ), GL_TEXTURE_2D );
   auto& indices = *gen->getIndicies();
   const auto count = static_cast< size_t >( r.getIdxSize() );
   indices.reserve( count );
   const auto* idx = static_cast< const uint8_t* >( r.getVAIdx() );
   // Each index is widened back to 32 bits according to the stored index type. The byte offsets 2k
   // and 4k match the strides copyFaceIndices wrote.
   for( size_t k = 0; k < count; ++k )
      switch( r.getIdxMemType() )
      {
      case GL_UNSIGNED_BYTE:
         indices.push_back( idx[k] );
         break;
      case GL_UNSIGNED_SHORT:
      {
         uint16_t s;
         // memcpy reads the 16- or 32-bit value without assuming the buffer is aligned for that
         // type.
         std::memcpy( &s, idx + 2 * k, 2 );
         indices.push_back( s );
         break;
      }
      default:
      {
         uint32_t i;
         std::memcpy( &i, idx + 4 * k, 4 );
         indices.push_back( i );
         break;
      }
      }
   return gen;
}

ModelMesh* ModelParserAssimp::Pimpl::processMesh( const aiMesh* mesh, const aiMaterial* material )
{
   auto renderData = std::make_unique< ModelMeshRenderData >();
   populateRenderDataFromAIMesh< VertexListEntry >( *renderData, *mesh );
   // This shared empty material is used when the mesh's material index is outside the scene's
   // list.
   static const aiMaterial noMaterial;
   ModelMeshSkin skin = populateSkinFromAIMaterial( *renderData, *mesh, material ? *material : noMaterial );
   // The shading type is set on the skin before the shared data is built, because that constructor
   // reads it back from the skin.
   skin.setMeshShadingType( shadingType );
   auto gen = createMMRDGeneratorFromMMRD< VertexListEntry >( *renderData, skin );
   auto* shared =
      new ModelMeshDataShared( std::move( renderData ), skin.getMeshShadingType(), skin.getGLPrimType(), true );
   shared->setRenderDataGenerator( std::move( gen ) );
   // Records whether the file supplied UVs, since the generator always holds a coordinate set.
   shared->setHasSourceTextureCoordinates( mesh->GetNumUVChannels() > 0 );
   auto* m = new ModelMesh( std::move( skin ), shared );
   // The mesh is named after the assimp mesh.
   m->setDescription( mesh->mName.C_Str() );
   return m;
}

} // namespace Nyra
