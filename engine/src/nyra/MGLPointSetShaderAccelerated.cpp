/*
 * Builds a fixed point set or triangle list as a model. New constructs the object and calls one of
 * the onCreate overloads, which pack points, indices and per-point colours into a render-data
 * generator and pass it to create. create wraps the generator in shared mesh data, picks the
 * billboard shader for points, and fills one skin with the primitive type, shading, render type,
 * colour and particle texture. It may split that single mesh into spatial pieces, then builds the
 * model's ModelDataShared from the list and gives the data's meshes their render data. The
 * destructor hands that data to ManagerModelMultiplicity.
 */
#include "MGLPointSetShaderAccelerated.h"
#include <iostream>
#include "GLSLShaderPointTesselatorBillboard.h"
#include "GLView.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerGLView.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "MeshSplitter.h"
#include "MeshSplitterFilterOctet.h"
#include "MeshSplitterFilterQuadXYPoints.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "NyraUtil_string.h"

// Index
//   Construction
//   Building the mesh
//   Splitting

namespace Nyra
{

namespace
{

// A generator over the points and indices with one colour per point.
std::unique_ptr< ModelMeshRenderDataGenerator > generatorOf( const std::vector< Vector >& points,
                                                             const std::vector< GLuint >& indices,
                                                             std::vector< nyraColor4ub >&& colours )
{
   // The generator copies the points and indices, while the colours are moved in because the
   // caller built them for this call alone.
   auto g = std::make_unique< ModelMeshRenderDataGenerator >();
   *g->getVerts() = points;
   *g->getColors() = std::move( colours );
   *g->getIndicies() = indices;
   // Four colour channels, to match the RGBA colours stored per point.
   g->setNumColorChannels( GL_RGBA );
   return g;
}

// The particle sprite, or the default texture when it does not load.
Tex particleTexture()
{
   // The path is the media root from the environment configuration; an empty optional means the
   // load failed.
   std::optional< Tex > t = ManagerTex::loadTexAsync( ManagerEnvironmentConfiguration::getSMM() + "/images/particle.bmp",
                                                      0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   return t ? *t : ManagerTex::getDefaultTex();
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

MGLPointSetShaderAccelerated::MGLPointSetShaderAccelerated( WO* parent, int pointSplitPasses )
   : MGL( parent ), pointSplitPasses( pointSplitPasses )
{
}

MGLPointSetShaderAccelerated* MGLPointSetShaderAccelerated::New( WO* parent, const std::vector< Vector >& points,
                                                                 const std::vector< GLuint >& indices,
                                                                 GLuint glPrimType, bool split, int pointSplitPasses,
                                                                 nyraColor4ub colour )
{
   auto* m = new MGLPointSetShaderAccelerated( parent, pointSplitPasses );
   m->onCreate( points, indices, glPrimType, split, colour );
   return m;
}

MGLPointSetShaderAccelerated* MGLPointSetShaderAccelerated::New( WO* parent, const std::vector< Vector >& points,
                                                                 const std::vector< GLuint >& indices,
                                                                 const std::vector< nyraColor4ub >& colours,
                                                                 GLuint glPrimType, bool split, int pointSplitPasses )
{
   auto* m = new MGLPointSetShaderAccelerated( parent, pointSplitPasses );
   m->onCreate( points, indices, colours, glPrimType, split );
   return m;
}

MGLPointSetShaderAccelerated* MGLPointSetShaderAccelerated::New( WO*, ModelDataShared*, bool, int )
{
   std::cout << "MGLPointSetShaderAccelerated* MGLPointSetShaderAccelerated::New( WO* parentWO, ModelDataShared* "
                "perInstanceVAModelData )\n"
             << "is not supported; no model is made...\n";
   return nullptr;
}

MGLPointSetShaderAccelerated::~MGLPointSetShaderAccelerated()
{
   // The data goes to ManagerModelMultiplicity rather than being deleted directly, and the member
   // is cleared so nothing keeps the destroyed pointer.
   ManagerModelMultiplicity::destroyModelSharedData( modelData );
   modelData = nullptr;
}

void MGLPointSetShaderAccelerated::render( const Camera& cam )
{
   // Model's version is called directly, which skips any override of render in MGL in between.
   Model::render( cam );
}

bool MGLPointSetShaderAccelerated::isInViewingFrustum( const NyraGeometryFrustum& frustum )
{
   return Model::isInViewingFrustum( frustum );
}

// ---- Building the mesh -------------------------------------------------------------------

void MGLPointSetShaderAccelerated::onCreate( ModelDataShared*, bool )
{
}

void MGLPointSetShaderAccelerated::onCreate( const std::vector< Vector >& points, const std::vector< GLuint >& indices,
                                             GLuint glPrimType, bool split, nyraColor4ub colour )
{
   // One copy of the colour per point, so the colour array is as long as the vertex array.
   create( generatorOf( points, indices, std::vector< nyraColor4ub >( points.size(), colour ) ), glPrimType, split );
}

void MGLPointSetShaderAccelerated::onCreate( const std::vector< Vector >& points, const std::vector< GLuint >& indices,
                                             const std::vector< nyraColor4ub >& colours, GLuint glPrimType,
                                             bool split )
{
   // At most one colour per point is kept. For example, 5 colours for 3 points keep the first 3
   // and drop the rest.
   std::vector< nyraColor4ub > perPoint( colours.begin(),
                                         colours.begin() + std::ptrdiff_t( std::min( colours.size(), points.size() ) ) );
   if( perPoint.size() < points.size() )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": MGLPointSetShaderAccelerated got " << colours.size()
                << " colours for " << points.size() << " points; the rest are opaque white...\n";
      // For example, 2 colours for 5 points print the warning and then append 3 opaque white
      // entries.
      perPoint.resize( points.size(), nyraColor4ub( 255, 255, 255, 255 ) );
   }
   create( generatorOf( points, indices, std::move( perPoint ) ), glPrimType, split );
}

void MGLPointSetShaderAccelerated::create( std::unique_ptr< ModelMeshRenderDataGenerator > generator,
                                           GLenum glPrimType, bool split )
{
   // From here the shared mesh data holds the generator.
   auto* meshData = new ModelMeshDataShared( std::move( generator ) );

   GLSLShader* shader = nullptr;
   // Only points get a shader; every other primitive type keeps a skin with no shader.
   if( glPrimType == GL_POINTS )
   {
      GLView* view = ManagerGLView::peekGLView();
      GLSLShaderPointTesselatorBillboard* billboard =
         ManagerShader::loadShaderPointTesselatorBillboard( view ? view->getCameraPtrPtr() : nullptr );
      if( billboard )
         billboard->setModel( this );
      shader = billboard;
   }
   ModelMeshSkin skin = shader ? ModelMeshSkin( shader ) : ModelMeshSkin();
   skin.setGLPrimType( glPrimType );
   if( glPrimType == GL_POINTS )
   {
      skin.setMeshShadingType( mstNONE );
      skin.setMeshRenderType( mrtVBO );
      // Points get no shading, VBO rendering and a magenta skin colour; triangles below get flat
      // shading and an olive one. Any other type keeps the skin's defaults.
      skin.setColorf( 1, 0, 1, 1 );
   }
   else if( glPrimType == GL_TRIANGLES )
   {
      skin.setMeshShadingType( mstFLAT );
      skin.setMeshRenderType( mrtVBO );
      skin.setColori( 127, 126, 0, 255 );
   }
   // The particle texture always ends up in slot 0, replacing whatever the skin already held
   // there.
   std::vector< Tex >& textures = skin.getMultiTextureSet();
   if( textures.empty() )
      textures.push_back( particleTexture() );
   else
      textures[0] = particleTexture();

   // These are read before the skin is moved into the mesh, because the moved-from skin is not
   // used again.
   const MESH_SHADING_TYPE shading = skin.getMeshShadingType();
   const MESH_RENDER_TYPE renderType = skin.getMeshRenderType();
   std::vector< ModelMesh* > meshes{ new ModelMesh( std::move( skin ), meshData ) };
   meshes.front()->setParentModel( this );
   if( split )
      splitMyMeshes( meshes, glPrimType );

   // The list's meshes are deleted once ModelDataShared is built from them. Only the data's own
   // meshes are then given render data and this model as parent.
   modelData = new ModelDataShared( meshes );
   for( ModelMesh* m : meshes )
      delete m;
   for( ModelMesh* m : modelData->getModelMeshes() )
   {
      // This uses the shading and render type read before the move, for example mstNONE and mrtVBO
      // for points.
      m->getMeshDataShared()->generateRenderData( shading, renderType, glPrimType );
      m->setParentModel( this );
   }
}

// ---- Splitting ---------------------------------------------------------------------------

void MGLPointSetShaderAccelerated::splitMyMeshes( std::vector< ModelMesh* >& meshes, GLenum glPrimType )
{
   // Points are split pointSplitPasses times, so 0 leaves one mesh, and triangles are split once.
   // Any other type prints a message and returns with the list untouched.
   int passes = 0;
   if( glPrimType == GL_POINTS )
      passes = pointSplitPasses;
   else if( glPrimType == GL_TRIANGLES )
      passes = 1;
   else
   {
      std::cout << "No known filter for this primType\n";
      return;
   }
   // Each pass splits every mesh produced by the previous pass, so the passes compound.
   for( int pass = 0; pass < passes; ++pass )
   {
      std::vector< ModelMesh* > pieces;
      for( ModelMesh* mesh : meshes )
      {
         MeshSplitter splitter;
         std::vector< ModelMesh* > p;
         if( glPrimType == GL_POINTS )
         {
            MeshSplitterFilterQuadXYPoints filter;
            p = splitter.splitMesh( mesh, &filter, 1 );
         }
         else
         {
            MeshSplitterFilterOctet filter;
            p = splitter.splitMesh( mesh, &filter, 1 );
         }
         pieces.insert( pieces.end(), p.begin(), p.end() );
      }
      // The pieces are parented to this model before their source meshes are deleted.
      for( ModelMesh* piece : pieces )
         piece->setParentModel( this );
      for( ModelMesh* mesh : meshes )
      {
         // Each old mesh is deleted together with its shared data, leaving only the pieces in the
         // list for the next pass.
         delete mesh->getMeshDataShared();
         delete mesh;
      }
      meshes.clear();
      std::cout << "Temp size: " << pieces.size() << "\n";
      for( size_t i = 0; i < pieces.size(); ++i )
      {
         std::cout << "Temp: " << i << " " << static_cast< const void* >( pieces[i]->getParentModel() ) << "\n";
         meshes.push_back( pieces[i] );
      }
   }
}

void MGLPointSetShaderAccelerated::splitMyMeshes( ModelDataShared* data )
{
   // The data is split in 2 passes. A null result means nothing came of it, and the model keeps
   // its current data.
   ModelDataShared* pieces = MeshSplitter().splitMesh( data, 2 );
   if( pieces == nullptr )
      return;
   if( data != modelData )
   {
      // Only this model's own data is replaced by its pieces.
      ManagerModelMultiplicity::destroyModelSharedData( pieces );
      return;
   }
   // Render data is generated from each piece's own skin, because these meshes never went through
   // create.
   for( ModelMesh* m : pieces->getModelMeshes() )
   {
      const ModelMeshSkin& skin = m->getSkin();
      m->getMeshDataShared()->generateRenderData( skin.getMeshShadingType(), skin.getMeshRenderType(),
                                                  skin.getGLPrimType() );
      m->setParentModel( this );
   }
   // The old data is destroyed only after the pieces are ready, so modelData never points at
   // destroyed data.
   ManagerModelMultiplicity::destroyModelSharedData( modelData );
   modelData = pieces;
}

} // namespace Nyra
