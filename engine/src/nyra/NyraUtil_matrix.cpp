/*
 * Builds column-major 4x4 matrices: look-at views, frames from two directions, perspective and
 * orthographic projections, and point and direction transforms. The functions that touch GL
 * multiply onto the fixed-function stack only on contexts older than 3.2. The
 * NoGLStateModification variants only fill the caller's array. HouseholderReduction and QL form a
 * symmetric eigen-solver: call them in that order and pass the first one's d, e and a to the
 * second.
 */
#include "NyraUtil_matrix.h"
#include <GL/glew.h>
#include <fmt/format.h>
#include <iostream>
#include <sstream>
#include "ManagerOpenGLState.h"
#include "NyraConstants.h"

namespace Nyra
{

void NyraUtilMatrixDetail::warnInvalidPickRegion( const char* location )
{
   std::cout << "WARNING: " << location << " invalid width or height value passed in, producing garbage picking matrix...\n";
}

void nyraComputeViewMatrix( const Vector& eye, const Vector& center, const Vector& up, float* out4x4ViewMatrix )
{
   // f looks from eye to center, s points right and u up; they become the rotation's rows, stored
   // at 0, 4, 8 and so on because the array is column-major.
   Vector f = center - eye;
   f.normalize();
   Vector s = f.crossProduct( up.normalizeMe() );
   s.normalize();
   Vector u = s.crossProduct( f );
   u.normalize();

   float* out = out4x4ViewMatrix;
   out[0] = s.x;
   out[4] = s.y;
   out[8] = s.z;
   out[1] = u.x;
   out[5] = u.y;
   out[9] = u.z;
   out[2] = -f.x;
   out[6] = -f.y;
   out[10] = -f.z;
   out[3] = out[7] = out[11] = 0;
   out[12] = out[13] = out[14] = 0;
   out[15] = 1;

   // With the translation still zero this gives R*eye, and negating it moves eye to the origin.
   // For example, eye (0,0,5), center at the origin and up (0,1,0) give s = (1,0,0), u = (0,1,0)
   // and -f = (0,0,1), so t = (0,0,5) and out[14] = -5.
   const Vector t = transformVectorThrough4x4Matrix( eye, out );
   out[12] = -t.x;
   out[13] = -t.y;
   out[14] = -t.z;
}

void nyraGluLookAt( const Vector& eye, const Vector& center, const Vector& up )
{
   float m[16];
   nyraComputeViewMatrix( eye, center, up, m );
   // glMultMatrixf is part of the fixed-function matrix stack, which 3.2 core profiles remove; on
   // those contexts the matrix is computed and dropped.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      glMultMatrixf( m );
}

void generateMatrixAbsoluteLookGivenUp( Vector x, Vector z, float* m )
{
   x.normalize();
   z.normalize();
   // y = z x x, then z = x x y: x is kept exactly, and z is rebuilt orthogonal to it, giving
   // right-handed columns x, y, z.
   Vector y = z.crossProduct( x );
   y.normalize();
   z = x.crossProduct( y );
   z.normalize();
   make4x4MatrixFrom3Vectors( x, y, z, m );
}

void generateMatrixAbsoluteUpGivenLook( Vector z, Vector x, float* m )
{
   z.normalize();
   x.normalize();
   Vector y = z.crossProduct( x );
   y.normalize();
   x = y.crossProduct( z );
   x.normalize();
   make4x4MatrixFrom3Vectors( x, y, z, m );
}

void make4x4MatrixFrom3Vectors( const Vector& xdir, const Vector& ydir, const Vector& zdir, float* m )
{
   const Vector* cols[3] = { &xdir, &ydir, &zdir };
   for( int c = 0; c < 3; ++c )
   {
      m[4 * c] = cols[c]->x;
      m[4 * c + 1] = cols[c]->y;
      m[4 * c + 2] = cols[c]->z;
      m[4 * c + 3] = 0;
   }
   m[12] = m[13] = m[14] = 0;
   m[15] = 1;
}

void make3x3MatrixFrom3Vectors( const Vector& xdir, const Vector& ydir, const Vector& zdir, float* m )
{
   const Vector* cols[3] = { &xdir, &ydir, &zdir };
   for( int c = 0; c < 3; ++c )
   {
      m[3 * c] = cols[c]->x;
      m[3 * c + 1] = cols[c]->y;
      m[3 * c + 2] = cols[c]->z;
   }
}

void nyraGluPerspectiveNoGLStateModification( float fovyInDegrees, float aspect, float zNear, float zFar, float* m )
{
   // For example, fovy 90 and aspect 2 give t = 1, m[5] = 1 and m[0] = 0.5. Near 1 and far 3 give
   // m[10] = -2 and m[14] = -3, so a point at z = -1 gets depth 2 - 3 = -1 and w = 1 from m[11].
   const float t = std::tan( DEGtoRAD * fovyInDegrees / 2.0f );
   std::fill( m, m + 16, 0.0f );
   m[0] = ( 1.0f / t ) / aspect;
   m[5] = 1.0f / t;
   m[10] = ( zFar + zNear ) / ( zNear - zFar );
   m[14] = 2.0f * zFar * zNear / ( zNear - zFar );
   m[11] = -1.0f;
}

void nyraGluPerspective( float fovyInDegrees, float aspect, float zNear, float zFar )
{
   float m[16];
   nyraGluPerspectiveNoGLStateModification( fovyInDegrees, aspect, zNear, zFar, m );
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      glMultMatrixf( m );
}

void nyraGluOrtho2DNoGLStateModification( float left, float right, float bottom, float top, float near, float far,
                                          float* outProjectionMatrix )
{
   float* m = outProjectionMatrix;
   std::fill( m, m + 16, 0.0f );
   // Maps [left, right] onto [-1, 1]. Left 0 and right 800 give m[0] = 0.0025 and m[12] = -1, so x
   // = 0 becomes -1 and x = 800 becomes 1.
   m[0] = 2.0f / ( right - left );
   m[5] = 2.0f / ( top - bottom );
   m[10] = -2.0f / ( far - near );
   m[12] = -( right + left ) / ( right - left );
   m[13] = -( top + bottom ) / ( top - bottom );
   m[14] = -( far + near ) / ( far - near );
   m[15] = 1.0f;
}

void nyraGluOrtho2D( float left, float right, float bottom, float top )
{
   glOrtho( left, right, bottom, top, -1.0, 1.0 );
}

void transformVector3DThrough4x4Matrix( const float* inVec3D, float* outVec3D, const float* m )
{
   for( int r = 0; r < 3; ++r )
      outVec3D[r] = m[r] * inVec3D[0] + m[4 + r] * inVec3D[1] + m[8 + r] * inVec3D[2];
}

Vector transformVectorThrough4x4Matrix( const Vector& vec, const float* m )
{
   return Vector( m[12] + m[0] * vec.x + m[4] * vec.y + m[8] * vec.z,
                  m[13] + m[1] * vec.x + m[5] * vec.y + m[9] * vec.z,
                  m[14] + m[2] * vec.x + m[6] * vec.y + m[10] * vec.z );
}

// ---- Symmetric eigen-solver ------------------------------------------------------------

void HouseholderReduction( float** a, int n, float* d, float* e )
{
   // Rows are reduced from the last one down. Row i's reflection zeroes a[i][0..l-1], leaving e[i]
   // as its only entry left of the diagonal.
   for( int i = n - 1; i > 0; --i )
   {
      const int l = i - 1;
      float h = 0.0f;
      if( l > 0 )
      {
         // Dividing by the row's absolute sum keeps the squares summed into h from overflowing or
         // underflowing. A zero sum means the row needs no reflection.
         float scale = 0.0f;
         for( int k = 0; k <= l; ++k )
            scale += std::abs( a[i][k] );
         if( scale == 0.0f )
            e[i] = a[i][l];
         else
         {
            for( int k = 0; k <= l; ++k )
            {
               a[i][k] /= scale;
               h += a[i][k] * a[i][k];
            }
            float f = a[i][l];
            // g takes the sign opposite to f, so f - g adds magnitudes instead of cancelling.
            float g = ( f >= 0.0f ) ? -std::sqrt( h ) : std::sqrt( h );
            e[i] = scale * g;
            h -= f * g;
            a[i][l] = f - g;
            f = 0.0f;
            for( int j = 0; j <= l; ++j )
            {
               // u/h is kept in column i, where the second loop rebuilds Q from it. The e[j]
               // become p = A*u/h, and f sums u.p.
               a[j][i] = a[i][j] / h;
               g = 0.0f;
               for( int k = 0; k <= j; ++k )
                  g += a[j][k] * a[i][k];
               for( int k = j + 1; k <= l; ++k )
                  g += a[k][j] * a[i][k];
               e[j] = g / h;
               f += e[j] * a[i][j];
            }
            // With K = u.p / 2h and q = p - K*u, the lower triangle becomes A - q*u' - u*q', the
            // reflected matrix without forming the reflection.
            const float hh = f / ( h + h );
            for( int j = 0; j <= l; ++j )
            {
               f = a[i][j];
               e[j] = g = e[j] - hh * f;
               for( int k = 0; k <= j; ++k )
                  a[j][k] -= ( f * e[k] + g * a[i][k] );
            }
         }
      }
      else
         e[i] = a[i][l];
      // h (|u|^2 / 2 after the reflection) tells the second loop whether row i was reflected; that
      // loop then overwrites d[i] with the diagonal.
      d[i] = h;
   }
   if( n > 0 )
   {
      d[0] = 0.0f;
      e[0] = 0.0f;
   }
   for( int i = 0; i < n; ++i )
   {
      const int l = i - 1;
      if( d[i] != 0.0f )
      {
         for( int j = 0; j <= l; ++j )
         {
            float g = 0.0f;
            for( int k = 0; k <= l; ++k )
               g += a[i][k] * a[k][j];
            for( int k = 0; k <= l; ++k )
               a[k][j] -= g * a[k][i];
         }
      }
      d[i] = a[i][i];
      a[i][i] = 1.0f;
      for( int j = 0; j <= l; ++j )
         a[j][i] = a[i][j] = 0.0f;
   }
}

bool QL( float* d, float* e, int n, float** z )
{
   for( int i = 1; i < n; ++i )
      e[i - 1] = e[i];
   if( n > 0 )
      e[n - 1] = 0.0f;

   for( int l = 0; l < n; ++l )
   {
      int iter = 0;
      int m;
      do
      {
         // e[m] counts as zero when adding it to |d[m]| + |d[m+1]| leaves the float sum unchanged:
         // d = 1, 2 and e = 1e-8 give 3 + 1e-8 == 3. The matrix then splits at m, and m == l means
         // d[l] has converged.
         for( m = l; m < n - 1; ++m )
         {
            const float dd = std::abs( d[m] ) + std::abs( d[m + 1] );
            if( static_cast< float >( std::abs( e[m] ) + dd ) == dd )
               break;
         }
         if( m == l )
            break;
         if( iter++ == 30 )
         {
            // Converges in a few iterations for finite input; NaN never does.
            std::cout << "Too many iterations in tqli" << std::flush;
            return false;
         }
         // The shift is the eigenvalue of the leading 2x2 block nearer d[l]. Adding r with g's
         // sign avoids cancellation, and g becomes d[m] minus that shift.
         float g = ( d[l + 1] - d[l] ) / ( 2.0f * e[l] );
         float r = pythag( g, 1.0f );
         g = d[m] - d[l] + e[l] / ( g + ( g >= 0.0f ? std::abs( r ) : -std::abs( r ) ) );
         float s = 1.0f, c = 1.0f, p = 0.0f;
         bool underflow = false;
         for( int i = m - 1; i >= l; --i )
         {
            const float f = s * e[i];
            const float b = c * e[i];
            e[i + 1] = r = pythag( f, g );
            // A zero r means underflow: the remaining rotations are skipped, d and e are patched,
            // and the loop retries the same l.
            if( r == 0.0f )
            {
               d[i + 1] -= p;
               e[m] = 0.0f;
               underflow = true;
               break;
            }
            s = f / r;
            c = g / r;
            g = d[i + 1] - p;
            r = ( d[i] - g ) * s + 2.0f * c * b;
            p = s * r;
            d[i + 1] = g + p;
            g = c * r - b;
            // Each rotation is also applied to columns i and i+1 of z, so z accumulates the
            // eigenvectors.
            for( int k = 0; k < n; ++k )
            {
               const float zf = z[k][i + 1];
               z[k][i + 1] = s * z[k][i] + c * zf;
               z[k][i] = c * z[k][i] - s * zf;
            }
         }
         if( underflow )
            continue;
         d[l] -= p;
         e[l] = g;
         e[m] = 0.0f;
      } while( true );
   }
   return true;
}

// ---- Dumps ---------------------------------------------------------------------------

namespace
{
// The four rows of a column-major 4x4 matrix with the given row layout.
template< typename T >
std::string columnMajorRows( const T* m, const char* open, const char* sep, const char* close, const char* between,
                             const char* outerOpen, const char* outerClose )
{
   // Row r of a column-major matrix is m[r], m[4+r], m[8+r], m[12+r]. The Matlab layout, for
   // example, gives "[a b c d; e f g h; ...]".
   std::string s = outerOpen;
   for( int r = 0; r < 4; ++r )
   {
      if( r > 0 )
         s += between;
      s += fmt::format( "{}{:.8f}{}{:.8f}{}{:.8f}{}{:.8f}{}", open, m[r], sep, m[4 + r], sep, m[8 + r], sep, m[12 + r],
                        close );
   }
   return s + outerClose;
}
} // namespace

std::string print4x4MatrixColumn( const float* m )
{
   return columnMajorRows( m, "", " ", "\n", "", "", "" );
}

std::string print4x4MatrixColumn( const double* m )
{
   return columnMajorRows( m, "", " ", "\n", "", "", "" );
}

std::string print4x4MatrixColumnWolframAlpha( const double* m )
{
   return columnMajorRows( m, "{", " ", "}", ",", "{", "}" );
}

std::string print4x4MatrixColumnMatlab( const double* m )
{
   return columnMajorRows( m, "", " ", "", "; ", "[", "]" );
}

std::string print4x4MatrixRow( const float* m )
{
   std::string s;
   for( int r = 0; r < 4; ++r )
      s += fmt::format( "{:.8f} {:.8f} {:.8f} {:.8f}\n", m[4 * r], m[4 * r + 1], m[4 * r + 2], m[4 * r + 3] );
   return s;
}

std::string printMxNMatrixRow( const float* matrix, int m, int n )
{
   std::ostringstream s;
   for( int i = 0; i < m; ++i )
   {
      for( int j = 0; j < n; ++j )
         s << matrix[i * n + j] << " ";
      s << "\n";
   }
   return s.str();
}

std::string printMxNMatrixRow( const float** matrix, int m, int n )
{
   std::ostringstream s;
   for( int i = 0; i < m; ++i )
   {
      for( int j = 0; j < n; ++j )
         s << matrix[i][j] << " ";
      s << "\n";
   }
   return s.str();
}

std::string printOpenGLMODELVIEWMatrix()
{
   float m[16];
   glMatrixMode( GL_MODELVIEW );
   glGetFloatv( GL_MODELVIEW_MATRIX, m );
   return print4x4MatrixColumn( m );
}

std::string printOpenGLPROJECTIONMatrix()
{
   float m[16];
   glMatrixMode( GL_PROJECTION );
   glGetFloatv( GL_PROJECTION_MATRIX, m );
   glMatrixMode( GL_MODELVIEW );
   return print4x4MatrixColumn( m );
}

} // namespace Nyra

float pythag( float a, float b )
{
   const float absa = std::abs( a );
   const float absb = std::abs( b );
   // Dividing the smaller by the larger keeps the ratio at most 1: a = 3 and b = 4 give 4 * sqrt(1
   // + 0.5625) = 5. Both zero give 0.
   if( absa > absb )
      return absa * std::sqrt( 1.0f + ( absb / absa ) * ( absb / absa ) );
   if( absb != 0.0f )
      return absb * std::sqrt( 1.0f + ( absa / absb ) * ( absa / absb ) );
   return 0.0f;
}

void __gluMultMatricesf( const float* a, const float* b, float* r )
{
   // r[4i+j] is the sum over k of a[4i+k]*b[4k+j], the row-major product a*b.
   for( int i = 0; i < 4; ++i )
      for( int j = 0; j < 4; ++j )
         r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
}

void __gluMultMatrixVecf( const float* matrix, const float* in, float* out )
{
   for( int i = 0; i < 4; ++i )
      out[i] = in[0] * matrix[i] + in[1] * matrix[4 + i] + in[2] * matrix[8 + i] + in[3] * matrix[12 + i];
}
