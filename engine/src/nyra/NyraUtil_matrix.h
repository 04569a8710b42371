#pragma once
// Free functions on raw 4x4 matrices (16 values, OpenGL column-major order: m[4*c + r] is
// row r of column c), the GLU-style view, projection, picking, inversion and unprojection
// helpers, and small linear-algebra solvers with matrix text dumps.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "Mat4.h"
#include "NyraUtil_string.h" // NYRA_FILE_LINE_STR
#include "Vector.h"

/// sqrt(a*a + b*b) without overflow of the squares.
float pythag( float a, float b );
/// r = B*A in column-major terms (a acts first).
void __gluMultMatricesf( const float* a, const float* b, float* r );
/// out = M*in, column-major.
void __gluMultMatrixVecf( const float* matrix, const float* in, float* out );

namespace Nyra
{

// ---- View and frame builders (float) ------------------------------------------------

/// Look-at view matrix, all 16 entries written.
void nyraComputeViewMatrix( const Vector& eye, const Vector& center, const Vector& up, float* out4x4ViewMatrix );
/// The look-at matrix multiplied onto the current GL matrix, on contexts older than 3.2 only.
void nyraGluLookAt( const Vector& eye, const Vector& center, const Vector& up );
/// Frame whose X is the look direction x and whose Z is the up direction z made orthogonal.
void generateMatrixAbsoluteLookGivenUp( Vector x, Vector z, float* m );
/// Frame that keeps the up direction z and makes the look direction x orthogonal to it.
void generateMatrixAbsoluteUpGivenLook( Vector z, Vector x, float* m );
/// Columns xdir, ydir, zdir taken as they are; no translation.
void make4x4MatrixFrom3Vectors( const Vector& xdir, const Vector& ydir, const Vector& zdir, float* m );
/// Nine column-major values: xdir, ydir, zdir.
void make3x3MatrixFrom3Vectors( const Vector& xdir, const Vector& ydir, const Vector& zdir, float* m );

// ---- Projections ---------------------------------------------------------------------

void nyraGluPerspectiveNoGLStateModification( float fovyInDegrees, float aspect, float zNear, float zFar, float* m );
/// The perspective matrix multiplied onto the current GL matrix, on contexts older than 3.2 only.
void nyraGluPerspective( float fovyInDegrees, float aspect, float zNear, float zFar );
void nyraGluOrtho2DNoGLStateModification( float left, float right, float bottom, float top, float near, float far,
                                          float* outProjectionMatrix );
/// glOrtho( left, right, bottom, top, -1, 1 ) on the current GL matrix.
void nyraGluOrtho2D( float left, float right, float bottom, float top );

/// Picking matrix for the region of width x height pixels centred on (x, y) of the viewport
/// (x, y, width, height); warns on a non-positive width or height.
template< typename T >
Mat4T< T > nyraGluPickMatrix( T x, T y, T width, T height, int* viewport );

// ---- Inversion and unprojection ------------------------------------------------------

/// Gauss-Jordan inverse with row exchanges; false for a singular matrix. inverse may be src.
template< typename T >
bool nyraGluInvertMatrix( const T* src, T* inverse );

/// Window coordinates to object space; false when proj*modelView is singular or w is 0.
template< typename T >
bool nyraGluUnProject( T winx, T winy, T winz, const T* modelViewMatrix, const T* projMatrix, const int* viewport,
                       T* objSpaceX, T* objSpaceY, T* objSpaceZ );

// ---- Raw arithmetic ------------------------------------------------------------------

/// result = A*B with a the second argument and b the first: b acts first. result must be
/// a third array.
template< typename T >
void multiply4x4Matrix( const T* b, const T* a, T* result );
/// a becomes B*A (b acts after a).
template< typename T >
void multiply4x4Matrix( T* a, const T* b );
/// out = A*v for a 4-vector; out must not be v.
template< typename T >
void multiply4x4MatrixBy4x1Vector( const T* a, const T* v, T* out );
/// outVec4D = M*inVec4D; the arrays must differ.
template< typename T >
void transformVector4DThrough4x4Matrix( const T* inVec4D, T* outVec4D, const T* m );
/// The 3x3 block applied to a 3-vector, no translation; the arrays must differ.
void transformVector3DThrough4x4Matrix( const float* inVec3D, float* outVec3D, const float* m );
/// The point vec transformed with w = 1, no division.
Vector transformVectorThrough4x4Matrix( const Vector& vec, const float* m );
/// outMatrix = transpose of inMatrix; the arrays may be the same.
template< typename T >
void transpose4x4Matrix( const T* inMatrix, T* outMatrix );
template< typename T >
void nyraSetIdentityMatrix( T* matrix );

// ---- Linear-algebra solvers ------------------------------------------------------------

/// Solves lhs*X = rhs (nrows x nrows, nrows x ncolsrhs, row-pointer arrays) with partial
/// pivoting. True and X in rhs; false, rhs unchanged, when lhs is singular. lhs is only read.
template< typename T >
bool gaussianJordanElimination( T** lhs, T** rhs, int nrows, int ncolsrhs );
template< typename T >
void gaussianJordanEliminationSwapRows( T** arr, int row0, int row1 );

/// Householder reduction of the symmetric n x n matrix a to tridiagonal form: d gets the
/// diagonal, e the sub-diagonal (e[i] couples rows i-1 and i, e[0] = 0), a the orthogonal Q.
void HouseholderReduction( float** a, int n, float* d, float* e );
/// QL with implicit shifts on the tridiagonal (d, e) left by HouseholderReduction: the
/// eigenvalues into d, the eigenvectors into the columns of z (pass the a from
/// HouseholderReduction for those of the original matrix). Gives up, after printing
/// "Too many iterations in tqli", when an eigenvalue takes more than 30 iterations (a NaN in
/// the input never converges); returns false then.
bool QL( float* d, float* e, int n, float** z );

// ---- Matrix dumps (text only, nothing is printed) -------------------------------------

/// Four lines, one per matrix row, 8 decimals.
std::string print4x4MatrixColumn( const float* m );
std::string print4x4MatrixColumn( const double* m );
/// {{r0},{r1},{r2},{r3}} with the rows' values separated by blanks.
std::string print4x4MatrixColumnWolframAlpha( const double* m );
/// [r0; r1; r2; r3].
std::string print4x4MatrixColumnMatlab( const double* m );
/// Four lines of the array in memory order.
std::string print4x4MatrixRow( const float* m );
/// m lines of n values from a packed row-major array.
std::string printMxNMatrixRow( const float* matrix, int m, int n );
/// m lines of n values from an array of row pointers.
std::string printMxNMatrixRow( const float** matrix, int m, int n );
/// The current GL model-view matrix as print4x4MatrixColumn; leaves GL_MODELVIEW current.
std::string printOpenGLMODELVIEWMatrix();
/// The current GL projection matrix as print4x4MatrixColumn; leaves GL_MODELVIEW current.
std::string printOpenGLPROJECTIONMatrix();

// ======================================================================================
// Template bodies

namespace NyraUtilMatrixDetail
{
/// Prints the picking matrix's warning on a non-positive width or height.
void warnInvalidPickRegion( const char* location );
} // namespace NyraUtilMatrixDetail

template< typename T >
Mat4T< T > nyraGluPickMatrix( T x, T y, T width, T height, int* viewport )
{
   if( width <= 0 || height <= 0 )
      NyraUtilMatrixDetail::warnInvalidPickRegion( NYRA_FILE_LINE_STR );
   const VectorT< T > trans( ( T( viewport[2] ) - T( 2 ) * ( x - T( viewport[0] ) ) ) / width,
                             ( T( viewport[3] ) - T( 2 ) * ( y - T( viewport[1] ) ) ) / height, T( 0 ) );
   const VectorT< T > scale( T( viewport[2] ) / width, T( viewport[3] ) / height, T( 1 ) );
   return Mat4T< T >::translateIdentityMat( trans ) * Mat4T< T >::scaleIdentityMat( scale );
}

namespace NyraUtilMatrixDetail
{
// Gauss-Jordan inversion on rows that hold the work copy (elements 0..3) beside the
// inverse (elements 4..7). Each candidate pivot is compared with the diagonal entry, not
// with the best candidate so far, so the last row that beats it wins.
template< typename T >
bool invertRowsScalar( const T* src, T* inverse )
{
   T row[4][8];
   for( int i = 0; i < 4; ++i )
      for( int j = 0; j < 4; ++j )
      {
         row[i][j] = src[4 * i + j];
         row[i][4 + j] = ( i == j ) ? T( 1 ) : T( 0 );
      }
   bool invertible = true;
   for( int i = 0; i < 4; ++i )
   {
      int swap = i;
      for( int j = i + 1; j < 4; ++j )
         if( std::abs( row[j][i] ) > std::abs( row[i][i] ) )
            swap = j;
      if( swap != i )
         std::swap( row[i], row[swap] );
      const T p = row[i][i];
      if( p == T( 0 ) )
      {
         invertible = false; // the inverse is left partly reduced
         break;
      }
      for( int k = 0; k < 8; ++k )
         row[i][k] /= p;
      for( int j = 0; j < 4; ++j )
         if( j != i )
         {
            const T f = row[j][i];
            for( int k = 0; k < 8; ++k )
               row[j][k] -= f * row[i][k];
         }
   }
   for( int i = 0; i < 4; ++i )
      for( int j = 0; j < 4; ++j )
         inverse[4 * i + j] = row[i][4 + j];
   return invertible;
}

// The same arithmetic with each half row (work copy, inverse) as one vector of four. The
// loops unroll completely, so the rows stay in registers: the pivot row is chosen and
// exchanged with masks instead of branches, which general data would mispredict.
template< typename T >
bool invertRowsVector( const T* src, T* inverse )
{
   using V = typename Mat4Impl::Lanes< T >::V4;
   using M = typename Mat4Impl::Lanes< T >::M4;
   V work[4];
   V inv[4];
#pragma GCC unroll 4
   for( int i = 0; i < 4; ++i )
   {
      std::memcpy( &work[i], src + 4 * i, sizeof( V ) );
      inv[i] = V{};
      inv[i][i] = T( 1 );
   }
   bool invertible = true;
#pragma GCC unroll 4
   for( int i = 0; i < 4; ++i )
   {
      int swap = i;
      const T diagonal = std::abs( work[i][i] );
#pragma GCC unroll 4
      for( int j = i + 1; j < 4; ++j )
         swap = std::abs( work[j][i] ) > diagonal ? j : swap;
#pragma GCC unroll 4
      for( int j = i + 1; j < 4; ++j )
      {
         const M take = M{} - int32_t( swap == j );
         const V wi = work[i], wj = work[j], vi = inv[i], vj = inv[j];
         work[i] = take ? wj : wi;
         work[j] = take ? wi : wj;
         inv[i] = take ? vj : vi;
         inv[j] = take ? vi : vj;
      }
      const T p = work[i][i];
      if( p == T( 0 ) )
      {
         invertible = false; // the inverse is left partly reduced
         break;
      }
      work[i] /= p;
      inv[i] /= p;
#pragma GCC unroll 4
      for( int j = 0; j < 4; ++j )
         if( j != i )
         {
            const T f = work[j][i];
            work[j] -= f * work[i];
            inv[j] -= f * inv[i];
         }
   }
#pragma GCC unroll 4
   for( int i = 0; i < 4; ++i )
      std::memcpy( inverse + 4 * i, &inv[i], sizeof( V ) );
   return invertible;
}
} // namespace NyraUtilMatrixDetail

template< typename T >
bool nyraGluInvertMatrix( const T* src, T* inverse )
{
   // The layout does not matter, since the inverse of the transpose is the transpose of
   // the inverse.
   if constexpr( Mat4Impl::Lanes< T >::simd )
      return NyraUtilMatrixDetail::invertRowsVector( src, inverse );
   else
      return NyraUtilMatrixDetail::invertRowsScalar( src, inverse );
}

template< typename T >
bool nyraGluUnProject( T winx, T winy, T winz, const T* modelViewMatrix, const T* projMatrix, const int* viewport,
                       T* objSpaceX, T* objSpaceY, T* objSpaceZ )
{
   Mat4T< T > m = Mat4T< T >( projMatrix ) * Mat4T< T >( modelViewMatrix );
   if( !nyraGluInvertMatrix( m.data(), m.data() ) )
      return false;

   T in[4] = { winx, winy, winz, T( 1 ) };
   in[0] = ( in[0] - T( viewport[0] ) ) / T( viewport[2] );
   in[1] = ( in[1] - T( viewport[1] ) ) / T( viewport[3] );
   for( int i = 0; i < 3; ++i )
      in[i] = in[i] * T( 2 ) - T( 1 );

   T out[4];
   transformVector4DThrough4x4Matrix( in, out, m.data() );
   if( out[3] == T( 0 ) )
      return false;
   *objSpaceX = out[0] / out[3];
   *objSpaceY = out[1] / out[3];
   *objSpaceZ = out[2] / out[3];
   return true;
}

template< typename T >
void multiply4x4Matrix( const T* b, const T* a, T* result )
{
   for( int c = 0; c < 4; ++c )
   {
      const T b0 = b[4 * c], b1 = b[4 * c + 1], b2 = b[4 * c + 2], b3 = b[4 * c + 3];
      for( int r = 0; r < 4; ++r )
         result[4 * c + r] = a[r] * b0 + a[4 + r] * b1 + a[8 + r] * b2 + a[12 + r] * b3;
   }
}

template< typename T >
void multiply4x4Matrix( T* a, const T* b )
{
   T tmp[16];
   multiply4x4Matrix( a, b, tmp );
   std::copy( tmp, tmp + 16, a );
}

template< typename T >
void multiply4x4MatrixBy4x1Vector( const T* a, const T* v, T* out )
{
   for( int r = 0; r < 4; ++r )
      out[r] = a[r] * v[0] + a[4 + r] * v[1] + a[8 + r] * v[2] + a[12 + r] * v[3];
}

template< typename T >
void transformVector4DThrough4x4Matrix( const T* inVec4D, T* outVec4D, const T* m )
{
   multiply4x4MatrixBy4x1Vector( m, inVec4D, outVec4D );
}

template< typename T >
void transpose4x4Matrix( const T* inMatrix, T* outMatrix )
{
   T tmp[16];
   for( int i = 0; i < 4; ++i )
      for( int j = 0; j < 4; ++j )
         tmp[4 * i + j] = inMatrix[4 * j + i];
   std::copy( tmp, tmp + 16, outMatrix );
}

template< typename T >
void nyraSetIdentityMatrix( T* matrix )
{
   for( int i = 0; i < 16; ++i )
      matrix[i] = ( i % 5 == 0 ) ? T( 1 ) : T( 0 );
}

template< typename T >
void gaussianJordanEliminationSwapRows( T** arr, int row0, int row1 )
{
   std::swap( arr[row0], arr[row1] );
}

template< typename T >
bool gaussianJordanElimination( T** lhs, T** rhs, int nrows, int ncolsrhs )
{
   if( nrows < 0 || ncolsrhs < 0 )
      return false;
   const size_t n = static_cast< size_t >( nrows );
   const size_t cols = n + static_cast< size_t >( ncolsrhs );
   std::vector< T > storage( n * cols );
   std::vector< T* > work( n );
   for( size_t r = 0; r < n; ++r )
   {
      work[r] = storage.data() + r * cols;
      std::copy( lhs[r], lhs[r] + n, work[r] );
      std::copy( rhs[r], rhs[r] + ncolsrhs, work[r] + n );
   }

   for( size_t p = 0; p < n; ++p )
   {
      // Partial pivoting: the row with the largest entry in column p becomes the pivot row,
      // so only a singular matrix leaves a zero pivot.
      size_t best = p;
      for( size_t r = p + 1; r < n; ++r )
         if( std::abs( work[r][p] ) > std::abs( work[best][p] ) )
            best = r;
      if( work[best][p] == T( 0 ) )
         return false;
      if( best != p )
         gaussianJordanEliminationSwapRows( work.data(), static_cast< int >( p ), static_cast< int >( best ) );

      const T pivot = work[p][p];
      for( size_t c = 0; c < cols; ++c )
         work[p][c] /= pivot;
      for( size_t r = p + 1; r < n; ++r )
      {
         const T f = work[r][p];
         for( size_t c = 0; c < cols; ++c )
            work[r][c] -= f * work[p][c];
      }
   }
   for( size_t p = n; p-- > 0; )
      for( size_t r = 0; r < p; ++r )
      {
         const T f = work[r][p];
         for( size_t c = 0; c < cols; ++c )
            work[r][c] -= f * work[p][c];
      }

   for( size_t r = 0; r < n; ++r )
      std::copy( work[r] + n, work[r] + cols, rhs[r] );
   return true;
}

} // namespace Nyra
