/*
 * Implements the MGL base: each box and geometry getter prefers the shared model data whenever
 * getModelDataShared() returns one, and otherwise falls back to the model's own box, composite
 * lists and skin list. The skin cycling calls always act on the own skin list and its skinIndex,
 * and they ignore the mesh index. With no skins, those calls warn through warnNoSkins and return,
 * while getSkin without shared data aborts. Selection draws the bounding box as a solid in the
 * pick colour. It uses the selection shader on a 3.2+ context and the fixed-function model-view
 * stack otherwise.
 */
#include "MGL.h"

#include <cstdlib>
#include <iostream>

#include <fmt/core.h>

#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ModelDataShared.h"
#include "NyraUtil_string.h"
#include "Tex.h"
#include "WO.h"

namespace Nyra
{

namespace
{
// Prints the warning and returns. A null owner prints an empty label and id 0, so callers can pass
// parentWO without checking it.
void warnNoSkins( const char* location, const char* method, const WO* owner )
{
   fmt::print( "WARNING: {:s}: MGL::{:s}() called on a model without skins... This is occuring with\n"
               "   WO: {:s}, {:d}. Ignoring call...\n",
               location, method, owner ? owner->getLabel() : std::string(), owner ? owner->getID() : 0u );
}
} // namespace

MGL::MGL( WO* parentWO ) : Model( parentWO )
{
   // The model starts as a 1 x 1 x 1 box about the origin. The fixed point is computed after the
   // box is set so that it sees this box.
   setBoundingBox( Vector( 1, 1, 1 ) );
   calculateFixedPointFromBBox();
   skinIndex = 0;
   skins.clear();
}

MGL::~MGL() = default;

void MGL::setBoundingBox( const Vector& lxlylz )
{
   // Writes through getBoundingBox, so when shared data exists it is the shared box that is
   // resized, not mglBBox. Example: (2, 4, 6) gives a 2 x 4 x 6 box centred at the origin.
   getBoundingBox().setlxlylz( lxlylz, Vector( 0, 0, 0 ) );
}

BoundingBox& MGL::getBoundingBox()
{
   // The same rule is used by the const overload and both composite list getters: shared data wins
   // whenever it exists.
   if( ModelDataShared* data = getModelDataShared() )
      return data->getBoundingBox();
   return mglBBox;
}

const BoundingBox& MGL::getBoundingBox() const
{
   if( const ModelDataShared* data = getModelDataShared() )
      return data->getBoundingBox();
   return mglBBox;
}

const std::vector< Vector >& MGL::getCompositeVertexList() const
{
   if( const ModelDataShared* data = getModelDataShared() )
      return data->getCompositeVertexList();
   return compositeVertexList;
}

const std::vector< unsigned int >& MGL::getCompositeIndexList() const
{
   if( const ModelDataShared* data = getModelDataShared() )
      return data->getCompositeIndexList();
   return compositeIndexList;
}

bool MGL::isInViewingFrustum( const NyraGeometryFrustum& )
{
   // Never culled; the frustum argument is ignored.
   return true;
}

void MGL::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   const bool shaders = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   GLSLShaderDefaultSelectionGL32* shader = shaders ? ManagerShader::getDefaultSelectionShader() : nullptr;
   // On a 3.2+ context that has no selection shader, neither branch runs, so the box is drawn with
   // no transform bound.
   if( shader )
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * getModelMatrix(), red, green,
                    blue );
   else if( !shaders )
   {
      // The projection and view are already on the fixed-function stacks: only the model is added.
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( getModelMatrix().getPtr() );
   }
   // Draws only when the box type offers renderSelection(cam, r, g, b). The bind or push above is
   // still paired with the unbind or pop below.
   renderBoxSelectionSolid( getBoundingBox(), cam, red, green, blue );
   if( shader )
      shader->unbind();
   else if( !shaders )
      glPopMatrix();
}

// ---- Skins -------------------------------------------------------------------------------

ModelMeshSkin& MGL::getSkin( size_t modelMeshIdx )
{
   // With shared data, Model's per-mesh skin is returned and the own list is never consulted.
   if( getModelDataShared() )
      return Model::getSkin( modelMeshIdx );
   if( skins.empty() )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": MGL::getSkin() called on a model without skins... "
                << "This is occuring with\n"
                << "   WO: " << ( parentWO ? parentWO->getLabel() : std::string() ) << ", "
                << ( parentWO ? parentWO->getID() : 0u ) << ". Halting Execution now...\n"
                << std::flush;
      // Aborts because no reference to a missing element can be returned.
      std::abort();
   }
   // The mesh index is ignored here; this returns the current skin, which is not necessarily skin
   // 0.
   return skins[skinIndex];
}

std::vector< ModelMeshSkin >& MGL::getSkins( size_t modelMeshIdx )
{
   if( getModelDataShared() )
      return Model::getSkins( modelMeshIdx );
   return skins;
}

void MGL::addSkin( ModelMeshSkin&& skinToOwn, size_t )
{
   // Appends without looking at shared data and leaves skinIndex unchanged. The first skin added
   // becomes current only because the index starts at 0.
   skins.push_back( std::move( skinToOwn ) );
}

void MGL::addSkin( const std::string& pathToTexture, size_t modelMeshIdx )
{
   addSkin( ModelMeshSkin( loadSkinTexture( pathToTexture ) ), modelMeshIdx );
}

void MGL::addSkin( Tex tex, size_t modelMeshIdx )
{
   addSkin( ModelMeshSkin( tex ), modelMeshIdx );
}

void MGL::useNextSkin( size_t )
{
   if( skins.empty() )
      return warnNoSkins( NYRA_FILE_LINE_STR, "useNextSkin", parentWO );
   // Wraps to the front: with 3 skins, index 2 becomes (2 + 1) % 3 = 0.
   skinIndex = ( skinIndex + 1 ) % skins.size();
}

void MGL::usePreviousSkin( size_t )
{
   if( skins.empty() )
      return warnNoSkins( NYRA_FILE_LINE_STR, "usePreviousSkin", parentWO );
   // Wraps to the back: with 3 skins, index 0 becomes 2.
   skinIndex = skinIndex == 0 ? skins.size() - 1 : skinIndex - 1;
}

void MGL::useSkinAtIndex( size_t index, size_t )
{
   if( skins.empty() )
      return warnNoSkins( NYRA_FILE_LINE_STR, "useSkinAtIndex", parentWO );
   // Out-of-range requests clamp to the last skin: index 7 with 3 skins selects 2.
   skinIndex = index < skins.size() ? index : skins.size() - 1;
}

size_t MGL::getSkinIndex( size_t )
{
   return skinIndex;
}

} // namespace Nyra
