// Meshes, their shared model data and the box around them, without a GL
// context (skins then hold no shader and no texture). Drawing is tested in
// ModelMeshDataSharedTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cfloat>
#include <memory>
#include "BoundingBox.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshLOD.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Per-mesh data over a generator holding the given vertices and indices.
std::unique_ptr< ModelMeshDataShared > meshData( const std::vector< Vector >& verts,
                                                 const std::vector< uint32_t >& idx )
{
   // The vertices and indices are written through the generator's own list pointers, then
   // ownership of the generator moves into the returned ModelMeshDataShared.
   auto g = std::make_unique< ModelMeshRenderDataGenerator >();
   *g->getVerts() = verts;
   *g->getIndicies() = idx;
   return std::make_unique< ModelMeshDataShared >( std::move( g ) );
}

// Made without a GL context, so the skin holds no shader and no texture, as the file's header
// says.
ModelMeshSkin namedSkin( const std::string& name )
{
   ModelMeshSkin s;
   s.setName( name );
   return s;
}

} // namespace

// A default mesh already holds one skin at index 0, named "a" here. With b and c added there are
// three skins, so stepping past index 2 wraps to 0 and stepping back from 0 wraps to 2.
TEST( ModelMesh, SkinIndexWrapsAndClamps )
{
   ModelMesh m;
   m.getSkins()[0].setName( "a" );
   m.addSkin( namedSkin( "b" ) );
   m.addSkin( namedSkin( "c" ) );
   EXPECT_EQ( m.getSkinIndex(), 0u ) << "adding keeps the active skin";
   m.useSkinAtIndex( 2 );
   m.useNextSkin();
   EXPECT_EQ( m.getSkinIndex(), 0u );
   m.usePreviousSkin();
   EXPECT_EQ( m.getSkinIndex(), 2u );
   EXPECT_EQ( m.getSkin().getName(), "c" );
   // Index 7 is past the last skin, so the call changes nothing and the index stays 2.
   m.useSkinAtIndex( 7 );
   EXPECT_EQ( m.getSkinIndex(), 2u );
   m.useSkinAtIndex( 1 );
   EXPECT_EQ( m.getSkin().getName(), "b" );
}

// The mesh box is the min and max of the generator's vertices, so its centre is (0, 1, 1.5).
TEST( ModelMesh, BoxEnclosesTheGeneratorsVerticesAndGivesTheOffsetFromTheModel )
{
   auto data = meshData( { { -1, 0, 0 }, { 1, 2, 3 }, { 0, 1, 1 } }, { 0, 1, 2 } );
   ModelMesh m( ModelMeshSkin(), data.get() );
   EXPECT_EQ( m.getBoundingBox().getMin(), Vector( -1, 0, 0 ) );
   EXPECT_EQ( m.getBoundingBox().getMax(), Vector( 1, 2, 3 ) );

   testing::internal::CaptureStdout();
   // With no parent set, the offset query prints an error and returns the zero vector.
   EXPECT_EQ( m.getOriginalOffsetFromParentModel(), Vector( 0, 0, 0 ) );
   EXPECT_THAT( testing::internal::GetCapturedStdout(),
                HasSubstr( "ERROR: ModelMesh::setParentModel( Model* parentModel ) has NOT been\n" ) );

   std::unique_ptr< Model > model( Model::New( nullptr ) );
   model->setPosition( Vector( 1, 1, 1 ) );
   model->setDisplayMatrix( Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), PI / 2 ) );
   m.setParentModel( model.get() );
   // The box centre (0, 1, 1.5) minus the model position (1, 1, 1) gives (-1, 0, 0.5).
   EXPECT_EQ( m.getOriginalOffsetFromParentModel(), Vector( -1, 0, 0.5f ) );
   // Turned a quarter about Z: (-1, 0) becomes (0, -1).
   EXPECT_EQ( m.getCurrentOffsetFromParentModel(), Vector( 0, -1, 0.5f ) );
   // The global position is the model position plus the turned offset: (1, 1, 1) + (0, -1, 0.5) =
   // (1, 0, 1.5). The OBB is centred there as well.
   EXPECT_EQ( m.getCurrentPositionGlobal(), Vector( 1, 0, 1.5f ) );
   const NyraGeometryOBB obb = m.getCurrentOBB();
   EXPECT_EQ( obb.centerPos, Vector( 1, 0, 1.5f ) );
}

// A copy points at the same mesh data and carries the skins, the active index, the description and
// the box flag. It gets no parent, and it gets its own duplicate of each LOD, re-pointed at the
// copy, while the original LOD still points at m.
TEST( ModelMesh, CopySharesMeshDataButNotTheParentOrTheLODs )
{
   auto data = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   ModelMesh m( namedSkin( "first" ), data.get() );
   m.addSkin( namedSkin( "second" ) );
   m.useSkinAtIndex( 1 );
   m.setDescription( "wing" );
   m.isRenderingBBox( true );
   auto* lod = new ModelMeshLOD( &m ); // the mesh owns it
   m.addLOD( lod );
   std::unique_ptr< Model > model( Model::New( nullptr ) );
   m.setParentModel( model.get() );

   ModelMesh copy( m );
   EXPECT_EQ( copy.getMeshDataShared(), data.get() );
   EXPECT_EQ( copy.getSkinIndex(), 1u );
   EXPECT_EQ( copy.getSkin().getName(), "second" );
   EXPECT_EQ( copy.getSkins().size(), 2u );
   EXPECT_EQ( copy.getDescription(), "wing" );
   EXPECT_TRUE( copy.isRenderingBBox() );
   EXPECT_EQ( copy.getParentModel(), nullptr );
   EXPECT_EQ( copy.getBoundingBox().getMax(), Vector( 1, 1, 0 ) );
   ASSERT_EQ( copy.getLODs().size(), 1u );
   EXPECT_NE( copy.getLODs()[0], lod ) << "a duplicate, owned by the copy";
   EXPECT_EQ( copy.getLODs()[0]->getModelMesh(), &copy ) << "the duplicate belongs to the copy";
   EXPECT_EQ( lod->getModelMesh(), &m );

   copy = copy; // self-assignment changes nothing
   EXPECT_EQ( copy.getSkins().size(), 2u );
}

// A mesh without LODs refuses to select one and refuses to turn LOD use on.
TEST( ModelMesh, LODSelectionRefusesMissingLevels )
{
   ModelMesh m;
   EXPECT_EQ( m.getCurrentLOD(), nullptr );
   EXPECT_FALSE( m.setCurrentLODIndex( 0 ) );
   EXPECT_FALSE( m.isUsingCurrentLOD( true ) );
   EXPECT_FALSE( m.isUsingCurrentLOD() );
   auto* b = new ModelMeshLOD( &m );
   // addLOD returns the new level's position in the list, in insertion order.
   EXPECT_EQ( m.addLOD( new ModelMeshLOD( &m ) ), 0u );
   EXPECT_EQ( m.addLOD( b ), 1u );
   EXPECT_TRUE( m.setCurrentLODIndex( 1 ) );
   EXPECT_EQ( m.getCurrentLOD(), b );
   EXPECT_TRUE( m.isUsingCurrentLOD( true ) );
   EXPECT_TRUE( m.isUsingCurrentLOD() );
   // The setter's return value tells whether the change was accepted, not the new flag: turning
   // LOD use off returns true, and the getter then reads false.
   EXPECT_TRUE( m.isUsingCurrentLOD( false ) );
   EXPECT_FALSE( m.isUsingCurrentLOD() );
}

TEST( ModelMeshDeathTest, MeshDataWithoutAGeneratorEndsTheProcess )
{
   ModelMeshDataShared noGenerator;
   // EXPECT_DEATH matches against stderr, so dup2 first sends the message the constructor prints
   // to stdout onto stderr in the dying child.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), ModelMesh( ModelMeshSkin(), &noGenerator ) ),
                 "Composite vertex list for Model Mesh:\nFollowing meshes are loaded: \n\n...is nullptrptr" );
}

TEST( ModelDataShared, CompositeListsJoinTheMeshesInOrder )
{
   // b's indices are shifted by a's three vertices, so b's 0 to 3 become composite indices 3 to 6.
   auto a = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   auto b = meshData( { { 0, 0, 5 }, { 1, 0, 5 }, { 0, 1, 5 }, { -2, -2, 5 } }, { 0, 1, 2, 3 } );
   ModelMesh ma( ModelMeshSkin(), a.get() ), mb( ModelMeshSkin(), b.get() );
   const std::vector< ModelMesh* > meshes = { &ma, &mb };
   ModelDataShared mds( meshes );

   EXPECT_THAT( mds.getCompositeIndexList(), ElementsAre( 0, 1, 2, 3, 4, 5, 6 ) );
   EXPECT_EQ( mds.getCompositeVertexList().size(), 7u );
   EXPECT_EQ( mds.getCompositeVertexList()[6], Vector( -2, -2, 5 ) );
   // Composite index 5 is b's local index 5 - 3 = 2, so it maps to (mesh 1, index 2).
   EXPECT_EQ( mds.getMapCompositeIndexToSubMeshIndex().at( 5 ), std::make_pair( 1u, 2u ) );
   // The model box joins both mesh boxes: the min takes b's (-2, -2) and a's z of 0, the max takes
   // a's (1, 1) and b's z of 5.
   EXPECT_EQ( mds.getBoundingBox().getMin(), Vector( -2, -2, 0 ) );
   EXPECT_EQ( mds.getBoundingBox().getMax(), Vector( 1, 1, 5 ) );
   ASSERT_EQ( mds.getModelMeshes().size(), 2u );
   // ModelDataShared builds its own meshes from the ones passed in, but they keep pointing at the
   // same mesh data.
   EXPECT_NE( mds.getModelMeshes()[0], &ma ) << "the caller keeps its own meshes";
   EXPECT_EQ( mds.getModelMeshes()[0]->getMeshDataShared(), a.get() );
}

TEST( ModelDataShared, IndexMapHoldsEachReferencedVertexOnceAndTheFirstMeshWins )
{
   // a leaves vertex 1 out and reaches past its vertices to composite index 3,
   // which is b's vertex 0 as well; c's one index lies far beyond its vertex.
   auto a = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 2, 0, 3, 2, 0, 0 } );
   auto b = meshData( { { 0, 0, 5 }, { 1, 0, 5 } }, { 1, 0, 1 } );
   auto c = meshData( { { 0, 0, 9 } }, { 1000 } );
   ModelMesh ma( ModelMeshSkin(), a.get() ), mb( ModelMeshSkin(), b.get() ), mc( ModelMeshSkin(), c.get() );
   const std::vector< ModelMesh* > meshes = { &ma, &mb, &mc };
   ModelDataShared mds( meshes );

   using Entry = std::pair< const uint32_t, std::pair< uint32_t, uint32_t > >;
   // b is shifted by 3 and c by 5, so b's 1, 0, 1 become 4, 3, 4 and c's 1000 becomes 1005. Key 3
   // is reached first by a as its local 3 and keeps (0, 3) when b reaches it again as (1, 0). a's
   // vertex 1 is never indexed, so key 1 is missing.
   EXPECT_THAT( mds.getMapCompositeIndexToSubMeshIndex(),
                ElementsAre( Entry{ 0, { 0, 0 } }, Entry{ 2, { 0, 2 } }, Entry{ 3, { 0, 3 } }, Entry{ 4, { 1, 1 } },
                             Entry{ 1005, { 2, 1000 } } ) );
   EXPECT_THAT( mds.getCompositeIndexList(), ElementsAre( 2, 0, 3, 2, 0, 0, 4, 3, 4, 1005 ) );
}

TEST( ModelDataShared, CopyHasItsOwnMeshesOverTheSameMeshData )
{
   auto a = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   ModelDataShared master( std::vector< ModelMesh* >{ new ModelMesh( ModelMeshSkin(), a.get() ) } );
   master.setModelDataSharedID( ModelDataSharedID( "models/thing.obj", Vector( 2, 2, 2 ) ) );
   // The copy builds new meshes over the same mesh data and takes the file name and scale from the
   // ID.
   const ModelDataShared copy( master );
   ASSERT_EQ( copy.getModelMeshes().size(), 1u );
   EXPECT_NE( copy.getModelMeshes()[0], master.getModelMeshes()[0] );
   EXPECT_EQ( copy.getModelMeshes()[0]->getMeshDataShared(), a.get() );
   EXPECT_EQ( copy.getFileName(), "models/thing.obj" );
   EXPECT_EQ( copy.getInitialScaleFactor(), Vector( 2, 2, 2 ) );
   EXPECT_EQ( copy.getCompositeIndexList(), master.getCompositeIndexList() );

   ModelMesh* before = master.getModelMeshes()[0];
   // Self-assignment keeps the existing mesh objects instead of rebuilding them.
   master = master;
   EXPECT_EQ( master.getModelMeshes()[0], before ) << "self-assignment changes nothing";
}

TEST( ModelDataShared, ModelWithoutMeshesHasEmptyListsAndAnInvertedBox )
{
   ModelDataShared empty( std::vector< ModelMesh* >{} );
   EXPECT_TRUE( empty.getCompositeVertexList().empty() );
   EXPECT_TRUE( empty.getCompositeIndexList().empty() );
   // An empty model keeps the box's starting values, min at FLT_MAX and max at -FLT_MAX, so any
   // first point grows it to that single point.
   EXPECT_EQ( empty.getBoundingBox().getMin(), Vector( FLT_MAX, FLT_MAX, FLT_MAX ) );
   EXPECT_EQ( empty.getBoundingBox().getMax(), Vector( -FLT_MAX, -FLT_MAX, -FLT_MAX ) );
}

TEST( ModelDataShared, TangentListGathersEachMeshesTangentAttribute )
{
   auto a = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   // Only the attribute named "tangent" of type atVEC3 is gathered. b has no such attribute and
   // adds nothing, so the list holds a's three tangents.
   GLSLAttributeArray tangents( "tangent", atVEC3 );
   for( int i = 0; i < 3; ++i )
      tangents.addElement( Vector( static_cast< float >( i ), 0, 1 ) );
   a->getRenderDataGenerator()->getAttributes()->push_back( tangents );
   auto b = meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } ); // none
   ModelDataShared mds( std::vector< ModelMesh* >{ new ModelMesh( ModelMeshSkin(), a.get() ),
                                                   new ModelMesh( ModelMeshSkin(), b.get() ) } );
   testing::internal::CaptureStdout();
   mds.onAllContainedMeshesHaveBeenSentServerSide();
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ModelDataShared::onAllContainedMeshesHaveBeenSentServerSide()... Populated 3 tangents...\n" );
   EXPECT_THAT( mds.getCompositeTangentList(), ElementsAre( Vector( 0, 0, 1 ), Vector( 1, 0, 1 ), Vector( 2, 0, 1 ) ) );
   // Generating the list again appends the same three tangents a second time, giving six.
   mds.generateCompositeTangentList();
   EXPECT_EQ( mds.getCompositeTangentList().size(), 6u ) << "not cleared first";
}
