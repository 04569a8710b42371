// Procedural primitives: exact vertex, index, normal, texture-coordinate and
// colour arrays, windings and argument refusals. No GL context: the arrays
// are built on the CPU and no GL object is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdint>
#include <memory>
#include <sstream>
#include "IndexedGeometryAxes.h"
#include "IndexedGeometryQuad.h"
#include "IndexedGeometryRectangularPrism.h"
#include "IndexedGeometrySphere.h"
#include "IndexedGeometrySphereTriStrip.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace
{

// Vertex i is floats 3i to 3i+2 of the flat position array, so i must stay below getVertexCount().
Vector vertexOf( const IndexedGeometry& g, size_t i )
{
   const GLfloat* v = g.getVertices() + 3 * i;
   return Vector( v[0], v[1], v[2] );
}

std::vector< Vector > verticesOf( const IndexedGeometry& g )
{
   std::vector< Vector > out;
   for( GLsizei i = 0; i < g.getVertexCount(); ++i )
      out.push_back( vertexOf( g, i ) );
   return out;
}

// Each index is widened to unsigned int by reading the index array at the width that
// getIndexMemoryType() reports; any type other than byte or short is read as 32-bit.
std::vector< unsigned int > indicesOf( const IndexedGeometry& g )
{
   std::vector< unsigned int > out;
   for( GLsizei i = 0; i < g.getIndexCount(); ++i )
      switch( g.getIndexMemoryType() )
      {
         case GL_UNSIGNED_BYTE: out.push_back( static_cast< const uint8_t* >( g.getIndices() )[i] ); break;
         case GL_UNSIGNED_SHORT: out.push_back( static_cast< const uint16_t* >( g.getIndices() )[i] ); break;
         default: out.push_back( static_cast< const uint32_t* >( g.getIndices() )[i] ); break;
      }
   return out;
}

// Copies n floats from a, so n must not run past the end of the array it points into.
std::vector< float > floats( const GLfloat* a, size_t n )
{
   return std::vector< float >( a, a + n );
}

// The triangles of a list or a strip (every second strip triangle reversed),
// as vertex-index triples; triangles without area are dropped.
std::vector< std::array< unsigned int, 3 > > trianglesWithArea( const IndexedGeometry& g )
{
   const auto idx = indicesOf( g );
   std::vector< std::array< unsigned int, 3 > > tris;
   // Triangles whose cross product is shorter than 1e-6 have no area and are skipped. This drops
   // the strip's repeated-index joins (such as 9, 9, 5) and the quads that collapse at a sphere's
   // poles.
   auto add = [&]( unsigned int a, unsigned int b, unsigned int c ) {
      const Vector n = ( vertexOf( g, b ) - vertexOf( g, a ) ).crossProduct( vertexOf( g, c ) - vertexOf( g, a ) );
      if( n.magnitude() > 1e-6f )
         tris.push_back( { a, b, c } );
   };
   // In a strip, each odd triangle has its first two indices swapped so that all triangles keep
   // the same winding as the first one.
   if( g.getGLPrimType() == GL_TRIANGLE_STRIP )
   {
      // Writing the test as i + 2 < size avoids unsigned underflow when the index list is empty or
      // shorter than three.
      for( size_t i = 0; i + 2 < idx.size(); ++i )
         if( i % 2 == 0 )
            add( idx[i], idx[i + 1], idx[i + 2] );
         else
            add( idx[i + 1], idx[i], idx[i + 2] );
   }
   else
      for( size_t i = 0; i + 2 < idx.size(); i += 3 )
         add( idx[i], idx[i + 1], idx[i + 2] );
   return tris;
}

// Every triangle with area of a closed shape around the origin faces outwards.
void expectWoundOutwards( const IndexedGeometry& g )
{
   const auto tris = trianglesWithArea( g );
   // Without this check, a shape with no triangles would pass the loop below vacuously.
   EXPECT_FALSE( tris.empty() );
   for( const auto& t : tris )
   {
      const Vector a = vertexOf( g, t[0] ), b = vertexOf( g, t[1] ), c = vertexOf( g, t[2] );
      const Vector n = ( b - a ).crossProduct( c - a );
      // A positive dot product between the normal and the triangle's centroid means the normal
      // points away from the origin. This only holds for shapes that enclose the origin.
      EXPECT_GT( n.dotProduct( ( a + b + c ) / 3.0f ), 0.0f ) << t[0] << " " << t[1] << " " << t[2];
   }
}

void expectNear( const Vector& a, const Vector& b )
{
   // Each component is compared with an absolute tolerance of 1e-6. On failure both vectors are
   // printed with 7 decimals.
   EXPECT_NEAR( a.x, b.x, 1e-6f ) << a.toString( 7 ) << " vs " << b.toString( 7 );
   EXPECT_NEAR( a.y, b.y, 1e-6f ) << a.toString( 7 ) << " vs " << b.toString( 7 );
   EXPECT_NEAR( a.z, b.z, 1e-6f ) << a.toString( 7 ) << " vs " << b.toString( 7 );
}

} // namespace

TEST( IndexedGeometryQuad, SizeColourAndScales )
{
   // Full sizes 2 x 4 with colour (1, 0.5, 0). The arguments used here leave the normals null but
   // keep colours and texture coordinates.
   std::unique_ptr< IndexedGeometryQuad > q(
      IndexedGeometryQuad::New( qoXY, 2, 4, Vector( 1, 0.5f, 0 ), true, false, true ) );
   ASSERT_TRUE( q );
   // The half extents are 1 and 2, and the corners run bottom-left, top-left, top-right,
   // bottom-right.
   EXPECT_THAT( verticesOf( *q ), ElementsAre( Vector( -1, -2, 0 ), Vector( -1, 2, 0 ), Vector( 1, 2, 0 ),
                                               Vector( 1, -2, 0 ) ) );
   // The colour 0.5 becomes 127, since 0.5 * 255 = 127.5 and the fraction is dropped. Each of the
   // four vertices repeats the same RGBA bytes.
   EXPECT_THAT( std::vector< GLubyte >( q->getColors(), q->getColors() + 16 ),
                ElementsAreArray( { 255, 127, 0, 255, 255, 127, 0, 255, 255, 127, 0, 255, 255, 127, 0, 255 } ) );
   // getXYDim reports half extents, so a full size of (2, 4) reads back as (1, 2).
   EXPECT_EQ( q->getXYDim(), Vector( 1, 2, 0 ) );
   EXPECT_THAT( floats( q->getTextureCoords(), 8 ), ElementsAre( 0, 0, 0, 1, 1, 1, 1, 0 ) );
   EXPECT_EQ( q->getNormals(), nullptr );
   EXPECT_EQ( q->getIndexMemoryType(), static_cast< GLenum >( GL_UNSIGNED_SHORT ) );
   // Two triangles share the diagonal 0 to 2. Four vertices fit in the short index type.
   EXPECT_THAT( indicesOf( *q ), ElementsAre( 2, 1, 0, 0, 3, 2 ) );

   // The size scale multiplies the half extents: (1 * 2, 2 * 3) gives corners at (+-2, +-6).
   q->setScaleOfSize( Vector( 2, 3, 1 ) );
   EXPECT_THAT( verticesOf( *q ), ElementsAre( Vector( -2, -6, 0 ), Vector( -2, 6, 0 ), Vector( 2, 6, 0 ),
                                               Vector( 2, -6, 0 ) ) );
   q->setScaleOfTexture( Vector( 2, 2, 1 ) );
   // The texture scale stretches coordinates about 0.5. For example, 0.5 + (0 - 0.5) * 2 = -0.5
   // and 0.5 + (1 - 0.5) * 2 = 1.5.
   EXPECT_THAT( floats( q->getTextureCoords(), 8 ), ElementsAre( -0.5f, -0.5f, -0.5f, 1.5f, 1.5f, 1.5f, 1.5f, -0.5f ) );
   q->resize( 4, 2 ); // full sizes, still scaled by (2, 3)
   // resize(4, 2) takes full sizes, giving half extents (2, 1). With the size scale (2, 3) still
   // applied, vertex 2 lands at (4, 3).
   EXPECT_EQ( q->getXYDim(), Vector( 2, 1, 0 ) );
   EXPECT_EQ( vertexOf( *q, 2 ), Vector( 4, 3, 0 ) );
   q->setScaleOfBothSizeAndTexture( Vector( 1, 1, 1 ) );
   // Unlike getXYDim, setXYDim takes full sizes: (6, 8) puts vertex 0 at (-3, -4). With the scale
   // back at 1, the texture coordinates return to the 0 to 1 range.
   q->setXYDim( Vector( 6, 8, 0 ) );
   EXPECT_EQ( vertexOf( *q, 0 ), Vector( -3, -4, 0 ) );
   EXPECT_THAT( floats( q->getTextureCoords(), 8 ), ElementsAre( 0, 0, 0, 1, 1, 1, 1, 0 ) );
}

TEST( IndexedGeometryQuad, EachOrientationLiesInItsPlaneAndFacesItsNormal )
{
   struct Case
   {
      QuadOrientation o;
      Vector v0, v2;
      Vector normal; // the side from which both triangles run counter-clockwise
   };
   // The XZ quad's triangles face -Y, while the XY and YZ quads face their positive axes.
   const Case cases[] = {
      { qoXY, Vector( -1, -2, 0 ), Vector( 1, 2, 0 ), Vector( 0, 0, 1 ) },
      { qoXZ, Vector( -1, 0, -2 ), Vector( 1, 0, 2 ), Vector( 0, -1, 0 ) },
      { qoYZ, Vector( 0, -1, -2 ), Vector( 0, 1, 2 ), Vector( 1, 0, 0 ) },
   };
   for( const Case& c : cases )
   {
      // Tags every failure inside the loop with the orientation's number.
      SCOPED_TRACE( static_cast< int >( c.o ) );
      std::unique_ptr< IndexedGeometryQuad > q( IndexedGeometryQuad::New( c.o, 2, 4, Vector(), false, true, false ) );
      ASSERT_TRUE( q );
      EXPECT_EQ( vertexOf( *q, 0 ), c.v0 );
      EXPECT_EQ( vertexOf( *q, 2 ), c.v2 );
      for( const auto& t : trianglesWithArea( *q ) )
      {
         const Vector n = ( vertexOf( *q, t[1] ) - vertexOf( *q, t[0] ) )
                             .crossProduct( vertexOf( *q, t[2] ) - vertexOf( *q, t[0] ) );
         // Both triangles must run counter-clockwise when viewed from the side that c.normal
         // points to.
         EXPECT_GT( n.dotProduct( c.normal ), 0 );
      }
      // The stored normal is the plane's positive axis.
      const Vector axisNormal( std::fabs( c.normal.x ), std::fabs( c.normal.y ), std::fabs( c.normal.z ) );
      // All four stored normals equal the positive axis, even for XZ, whose triangles face -Y.
      for( int i = 0; i < 4; ++i )
         EXPECT_EQ( Vector( q->getNormals()[3 * i], q->getNormals()[3 * i + 1], q->getNormals()[3 * i + 2] ),
                    axisNormal );
   }
}

TEST( IndexedGeometryQuad, OrientationOutsideThePlanesIsRefused )
{
   // Cast 2 prints as qoYZ, so 3 and 9 lie past the last plane. New refuses them and returns null.
   for( int o : { 3, 9 } )
   {
      // The refusal message goes to standard output, so it is captured here to be checked.
      testing::internal::CaptureStdout();
      EXPECT_EQ( IndexedGeometryQuad::New( static_cast< QuadOrientation >( o ), 1, 1, Vector(), true, true, true ),
                 nullptr );
      EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "no quad made" ) );
   }
}

TEST( IndexedGeometryQuad, OrientationTextForm )
{
   std::ostringstream s;
   // The cast of 2 printing qoYZ ties the enum's numeric values to its names.
   s << qoXY << "|" << qoXZ << "|" << static_cast< QuadOrientation >( 2 ) << "|" << qoMAX_TYPES;
   EXPECT_EQ( s.str(), "QuadOrientation::qoXY|QuadOrientation::qoXZ|QuadOrientation::qoYZ|QuadOrientation::qoMAX_TYPES" );
   std::ostringstream bad;
   // 'A' matches no enumerator. The text then begins with an error naming the character and ends
   // with a newline.
   bad << static_cast< QuadOrientation >( 'A' );
   EXPECT_THAT( bad.str(), testing::StartsWith( "QuadOrientation::  ERROR type not found for A, " ) );
   EXPECT_THAT( bad.str(), testing::EndsWith( "\n" ) );
}

TEST( IndexedGeometrySphere, SmallestSphereHasOneNonEmptyQuad )
{
   // A 2 x 2 grid of 4 vertices from the south pole (0, -2, 0) to the north pole (0, 2, 0). It
   // yields a single quad of 6 indices, stored as unsigned int even though the count is small.
   std::unique_ptr< IndexedGeometrySphere > s( IndexedGeometrySphere::New( 2, 2, 2, false, false ) );
   ASSERT_TRUE( s );
   EXPECT_EQ( s->getVertexCount(), 4 );
   EXPECT_EQ( s->getIndexMemoryType(), static_cast< GLenum >( GL_UNSIGNED_INT ) );
   EXPECT_THAT( indicesOf( *s ), ElementsAre( 2, 3, 1, 2, 1, 0 ) );
   expectNear( vertexOf( *s, 0 ), Vector( 0, -2, 0 ) );
   expectNear( vertexOf( *s, 3 ), Vector( 0, 2, 0 ) );
}

TEST( IndexedGeometrySphere, RingsRunFromSouthToNorthAroundY )
{
   // Radius 1 on a 3 x 3 grid gives 9 vertices and 30 indices, that is 5 quads of 6.
   std::unique_ptr< IndexedGeometrySphere > s( IndexedGeometrySphere::New( 1, 3, 3, true, true ) );
   ASSERT_TRUE( s );
   EXPECT_EQ( s->getVertexCount(), 9 );
   EXPECT_EQ( s->getIndexCount(), 30 );
   EXPECT_EQ( s->getGLPrimType(), static_cast< GLenum >( GL_TRIANGLES ) );
   expectNear( vertexOf( *s, 0 ), Vector( 0, -1, 0 ) );
   // The middle ring lies on the equator around Y. Vertex 5 repeats vertex 3 to close the seam.
   expectNear( vertexOf( *s, 3 ), Vector( 1, 0, 0 ) );
   expectNear( vertexOf( *s, 4 ), Vector( -1, 0, 0 ) );
   expectNear( vertexOf( *s, 5 ), Vector( 1, 0, 0 ) );
   expectNear( vertexOf( *s, 8 ), Vector( 0, 1, 0 ) );
   // Five quads; the last one (ring 1, last column) is cut off.
   EXPECT_THAT( indicesOf( *s ), ElementsAreArray( { 3, 4, 1, 3, 1, 0, 4, 5, 2, 4, 2, 1, 5, 6, 3, 5, 3, 2,
                                                     6, 7, 4, 6, 4, 3, 7, 8, 5, 7, 5, 4 } ) );
   // These are the texture coordinates of vertices 3 to 5. The u value falls from 0 to -1 around
   // the ring while v stays at 0.5 on the equator.
   EXPECT_THAT( floats( s->getTextureCoords() + 6, 6 ), ElementsAre( 0, 0.5f, -0.5f, 0.5f, -1, 0.5f ) );
   // On a unit sphere the normals equal the positions.
   EXPECT_THAT( floats( s->getNormals(), 27 ), ElementsAreArray( floats( s->getVertices(), 27 ) ) ) << "unit radius";
   // Spheres return empty composite lists, whereas the quad, prism and axes abort on the same
   // calls.
   EXPECT_TRUE( s->getCompositeVertexList().empty() );
   EXPECT_TRUE( s->getCompositeIndexList().empty() );
}

TEST( IndexedGeometrySphere, LargerSphereIsWoundOutwardsWithPositionsOnItsRadius )
{
   std::unique_ptr< IndexedGeometrySphere > s( IndexedGeometrySphere::New( 3, 10, 10, true, false ) );
   ASSERT_TRUE( s );
   // 534 indices make 89 quads, which is 100 - 10 - 1. This follows the same count as the 3 x 3
   // sphere's 5 quads (9 - 3 - 1).
   EXPECT_EQ( s->getIndexCount(), 10 * ( 60 - 6 ) - 6 );
   for( GLsizei i = 0; i < s->getVertexCount(); ++i )
      EXPECT_NEAR( vertexOf( *s, i ).magnitude(), 3.0f, 1e-5f );
   expectWoundOutwards( *s );
}

TEST( IndexedGeometrySphereTriStrip, RowsRunFromNorthToSouthAroundZ )
{
   // 4 columns plus a seam column give 5 vertices per row, and 2 bands give 3 rows, for 15
   // vertices. Row 0 is the north pole (0, 0, 1) repeated, and row 2 the south pole.
   std::unique_ptr< IndexedGeometrySphereTriStrip > s( IndexedGeometrySphereTriStrip::New( 1, 4, 2, true, true ) );
   ASSERT_TRUE( s );
   EXPECT_EQ( s->getVertexCount(), 15 );
   EXPECT_EQ( s->getGLPrimType(), static_cast< GLenum >( GL_TRIANGLE_STRIP ) );
   for( int c = 0; c < 5; ++c )
   {
      EXPECT_EQ( vertexOf( *s, c ), Vector( 0, 0, 1 ) );
      EXPECT_EQ( vertexOf( *s, 10 + c ), Vector( 0, 0, -1 ) );
   }
   // The equator row starts at -X, passes through -Y, +X and +Y, and closes back at -X.
   const Vector middle[5] = { { -1, 0, 0 }, { 0, -1, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 } };
   for( int c = 0; c < 5; ++c )
      expectNear( vertexOf( *s, 5 + c ), middle[c] );
   // The strip zigzags between rows 0 and 1, then between rows 1 and 2. The repeated 9, 5 forms
   // area-less triangles that join the two bands into one strip.
   EXPECT_THAT( indicesOf( *s ),
                ElementsAre( 0, 5, 1, 6, 2, 7, 3, 8, 4, 9, 9, 5, 5, 10, 6, 11, 7, 12, 8, 13, 9, 14 ) );
   // These are vertex 6's coordinates: u is 1/4 around the row and v is 0.5 at the equator.
   EXPECT_THAT( floats( s->getTextureCoords() + 2 * 6, 2 ), ElementsAre( 0.25f, 0.5f ) );
   // Floats 15 to 17 hold the normal of vertex 5, the first equator vertex.
   expectNear( Vector( s->getNormals()[15], s->getNormals()[16], s->getNormals()[17] ), Vector( -1, 0, 0 ) );
   EXPECT_TRUE( s->getCompositeVertexList().empty() );
   expectWoundOutwards( *s );
}

TEST( IndexedGeometrySphereTriStrip, FinerStripIsWoundOutwards )
{
   std::unique_ptr< IndexedGeometrySphereTriStrip > s( IndexedGeometrySphereTriStrip::New( 2, 12, 7, false, false ) );
   ASSERT_TRUE( s );
   // For 12 columns and 7 bands this gives 194 indices. It follows the 4-column, 2-band strip,
   // whose 22 indices are 2 * (6 * 2 - 1).
   EXPECT_EQ( s->getIndexCount(), 2 * ( 14 * 7 - 1 ) );
   expectWoundOutwards( *s );
}

TEST( IndexedGeometrySpheres, TooFewRingsOrColumnsAreRefused )
{
   // Spheres need at least 2 rings and 2 columns, as the accepted 2 x 2 case shows. Strips are
   // refused only when a count is zero.
   const std::pair< unsigned, unsigned > sphereArgs[] = { { 1, 3 }, { 3, 1 }, { 0, 0 } };
   for( const auto& [a, b] : sphereArgs )
   {
      testing::internal::CaptureStdout();
      EXPECT_EQ( IndexedGeometrySphere::New( 1, a, b, true, true ), nullptr ) << a << " " << b;
      EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "no sphere made" ) );
   }
   const std::pair< unsigned, unsigned > stripArgs[] = { { 0, 3 }, { 3, 0 } };
   for( const auto& [a, b] : stripArgs )
   {
      testing::internal::CaptureStdout();
      EXPECT_EQ( IndexedGeometrySphereTriStrip::New( 1, a, b, true, true ), nullptr ) << a << " " << b;
      EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "no sphere made" ) );
   }
}

TEST( IndexedGeometryRectangularPrism, FacesOfFourVerticesWithFlatNormals )
{
   std::unique_ptr< IndexedGeometryRectangularPrism > p(
      IndexedGeometryRectangularPrism::New( Vector( 2, 4, 6 ), true, true ) );
   ASSERT_TRUE( p );
   // The prism is built from full sizes (2, 4, 6), and getSize reports the half extents (1, 2, 3).
   EXPECT_EQ( p->getSize(), Vector( 1, 2, 3 ) );
   // Each of the 6 faces has its own 4 vertices, so that every face can carry its flat normal.
   EXPECT_EQ( p->getVertexCount(), 24 );
   EXPECT_THAT( verticesOf( *p ),
                ElementsAreArray( { Vector( 1, -2, -3 ), Vector( 1, 2, -3 ), Vector( 1, -2, 3 ), Vector( 1, 2, 3 ),
                                    Vector( -1, 2, -3 ), Vector( -1, -2, -3 ), Vector( -1, 2, 3 ), Vector( -1, -2, 3 ),
                                    Vector( 1, 2, -3 ), Vector( -1, 2, -3 ), Vector( 1, 2, 3 ), Vector( -1, 2, 3 ),
                                    Vector( -1, -2, -3 ), Vector( 1, -2, -3 ), Vector( -1, -2, 3 ), Vector( 1, -2, 3 ),
                                    Vector( -1, 2, 3 ), Vector( -1, -2, 3 ), Vector( 1, 2, 3 ), Vector( 1, -2, 3 ),
                                    Vector( 1, 2, -3 ), Vector( 1, -2, -3 ), Vector( -1, 2, -3 ), Vector( -1, -2, -3 ) } ) );
   // With 24 vertices the indices fit the byte type.
   EXPECT_EQ( p->getIndexMemoryType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
   const auto idx = indicesOf( *p );
   ASSERT_EQ( idx.size(), 36u );
   // Every face repeats the pattern base, base+1, base+2, base+2, base+1, base+3. The last face
   // uses base 20.
   EXPECT_THAT( std::vector< unsigned >( idx.begin(), idx.begin() + 6 ), ElementsAre( 0, 1, 2, 2, 1, 3 ) );
   EXPECT_THAT( std::vector< unsigned >( idx.begin() + 30, idx.end() ), ElementsAre( 20, 21, 22, 22, 21, 23 ) );
   expectWoundOutwards( *p );
   const Vector faceNormal[6] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
   for( int v = 0; v < 24; ++v )
   {
      const GLfloat* n = p->getNormals() + 3 * v;
      // v / 4 selects the face, in the order +X, -X, +Y, -Y, +Z, -Z.
      EXPECT_EQ( Vector( n[0], n[1], n[2] ), faceNormal[v / 4] ) << v;
      // Each face's vertices lie on its side of the box.
      EXPECT_GT( vertexOf( *p, v ).dotProduct( faceNormal[v / 4] ), 0 ) << v;
   }
   // With 2 floats per vertex, floats 40 to 47 belong to vertices 20 to 23, the -Z face.
   EXPECT_THAT( floats( p->getTextureCoords() + 40, 8 ), ElementsAre( 0, 0, 1, 0, 0, 1, 1, 1 ) );
}

TEST( IndexedGeometryAxes, ThreeColouredSegmentsFromTheOrigin )
{
   std::unique_ptr< IndexedGeometryAxes > a( IndexedGeometryAxes::New( 10 ) );
   ASSERT_TRUE( a );
   EXPECT_EQ( a->getGLPrimType(), static_cast< GLenum >( GL_LINES ) );
   // Vertices 0 to 2 are the axis tips and 3 to 5 the origin. Each line pairs an origin copy with
   // its tip, and both ends are coloured red, green or blue.
   EXPECT_THAT( verticesOf( *a ), ElementsAre( Vector( 10, 0, 0 ), Vector( 0, 10, 0 ), Vector( 0, 0, 10 ), Vector(),
                                               Vector(), Vector() ) );
   EXPECT_THAT( indicesOf( *a ), ElementsAre( 3, 0, 4, 1, 5, 2 ) );
   EXPECT_THAT( std::vector< GLubyte >( a->getColors(), a->getColors() + 24 ),
                ElementsAreArray( { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                    255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255 } ) );
   EXPECT_EQ( a->getNormals(), nullptr );
   // The Vector form sets a separate length per axis, so the Z tip lands at (0, 0, 3).
   std::unique_ptr< IndexedGeometryAxes > b( IndexedGeometryAxes::New( Vector( 1, 2, 3 ) ) );
   EXPECT_EQ( vertexOf( *b, 2 ), Vector( 0, 0, 3 ) );
}

TEST( IndexedGeometry, NoGLObjectsWithoutAModernContextAndUpdatesDoNothing )
{
   std::unique_ptr< IndexedGeometryQuad > q( IndexedGeometryQuad::New( qoXY, 2, 2, Vector(), true, true, true ) );
   // Without a GL context no vertex array or buffer is made, so every name stays 0.
   EXPECT_EQ( q->getVAO(), 0u );
   EXPECT_EQ( q->getVertexBuffer() + q->getIndexBuffer() + q->getColorBuffer() + q->getNormalBuffer() +
                 q->getTextureBuffer(),
              0u );
   q->updateVertexBuffer(); // would need GL if a buffer existed
   q->updateColorBuffer();
   // This only changes the stored primitive type; the index count stays at 6.
   q->setGLPrimType( GL_POINTS );
   EXPECT_EQ( q->getGLPrimType(), static_cast< GLenum >( GL_POINTS ) );
   EXPECT_EQ( q->getIndexCount(), 6 );
}

TEST( IndexedGeometryDeathTest, CompositeListsOfShapesWithoutThemAbort )
{
   std::unique_ptr< IndexedGeometryQuad > q( IndexedGeometryQuad::New( qoXY, 1, 1, Vector(), false, false, false ) );
   std::unique_ptr< IndexedGeometryRectangularPrism > p(
      IndexedGeometryRectangularPrism::New( Vector( 1, 1, 1 ), false, false ) );
   std::unique_ptr< IndexedGeometryAxes > a( IndexedGeometryAxes::New( 1 ) );
   // The death child redirects its stdout onto stderr, because EXPECT_DEATH matches its pattern
   // against stderr while the message is printed to stdout.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), q->getCompositeVertexList() ),
                 "getCompositeVertexList\\(...\\) is being called on base IndexedGeometry class" );
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), p->getCompositeIndexList() ),
                 "getCompositeIndexList\\(...\\) is being called on base IndexedGeometry class" );
   // The message also carries a source location of the form IndexedGeometry.cpp followed by a line
   // number.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), a->getCompositeVertexList() ),
                 "ERROR: .*IndexedGeometry\\.cpp:[0-9]+: getCompositeVertexList" );
}
