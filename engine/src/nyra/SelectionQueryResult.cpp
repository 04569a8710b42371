/*
 * Builds pick results and formats them as a multi-line report. Both constructors stamp the
 * wall-clock time at construction, and copies keep that stamp. The report prints its coordinate
 * block only when a coordinate is present. The object block sits inside the coordinate block, so
 * an object with no coordinate prints nothing. The mesh block depends only on the mesh pointer.
 */
#include "SelectionQueryResult.h"

#include <sstream>

#include <fmt/chrono.h>
#include <fmt/core.h>

#include "Model.h"
#include "ModelMesh.h"
#include "NyraCoordinateTransforms.h"
#include "WO.h"

namespace Nyra
{

SelectionQueryResult::SelectionQueryResult() : timeCreated( std::chrono::system_clock::now() )
{
}

SelectionQueryResult::SelectionQueryResult( WO* wo, ModelMesh* lastSelectedMesh, int lastSelectedMeshIdx,
                                            unsigned int x_pix, unsigned int y_pix, const Vector& coord )
   : wo( wo ), modelMesh( lastSelectedMesh ), modelMeshIdx( lastSelectedMeshIdx ), x( x_pix ), y( y_pix ),
     coord( coord ), timeCreated( std::chrono::system_clock::now() )
{
}

std::string SelectionQueryResult::toString() const
{
   std::ostringstream s;
   if( coord )
   {
      // fmt/chrono formats the system_clock time point directly, as a date and a time of day.
      s << "--- Selection Query Result performed at " << fmt::format( "{}", timeCreated ) << "---\n";
      s << "   Mouse Down at pixel: (" << x << "," << y << ")\n";
      s << "   User selected World coord: " << coord->toString( 5 ) << "\n";
      if( wo )
      {
         // The pose is fetched once and then serves for the matrix dump, the global position and
         // the roll, pitch and yaw.
         const Mat4 pose = wo->getPose();
         s << "   User selected Local Coord: "
           << wo->getModel()->transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( *coord )
                 .toString( 5 )
           << "\n";
         // This is the picked point relative to the object's position, still in world axes, with
         // no rotation applied.
         s << "   user_selected_pt_worldFrm - WO_pos_worldFrm = " << ( *coord - wo->getPosition() ).toString( 5 )
           << "\n";
         s << "***Selected WO " << wo->getID() << ", '" << wo->getLabel() << "'\n";
         s << "   DCM (upper 3x3, column major XYZ axes, right handed) + Global_Position (last column) "
              "(world_Frm):\n"
           << pose.toStringWithVecMagnitudes( 5 );
         s << "^^^Global Position: " << pose.getPosition().toString( 5 ) << "\n";
         s << "   Roll_deg (+x_axis ccw), Pitch_deg (+y_axis cw), Yaw_deg (+z_axis ccw)\n"
           << "   RPY: " << NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw< float >( pose ).toString( 5 )
           << "\n";
      }
   }
   // This block is independent of the coordinate block, so a mesh can be reported even when no
   // coordinate was recorded.
   if( modelMesh )
   {
      s << "   Selected WO::Model::ModelDataShared::meshes[ " << modelMeshIdx << " ].\n";
      s << "   Selected Mesh position local frame: " << modelMesh->getOriginalOffsetFromParentModel().toString( 5 )
        << "\n";
   }
   // An empty result gives only this terminator line.
   s << "---\n";
   return s.str();
}

} // namespace Nyra
