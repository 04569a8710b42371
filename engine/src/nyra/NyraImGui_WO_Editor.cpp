// World-object editor panel and its pose commands.
//
// Index
//   helpers            colours, texts, the world's live objects, the rotation dump
//   frame              draw, choosing the inspected object, the object list
//   sections           global pose, alternative inputs, local, relative, info
//   pose commands      the field, its callback, the transforms built from a command
#include "NyraImGui_WO_Editor.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

#include <Eigen/Geometry>
#include <fmt/core.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "AxisAngle.h"
#include "Camera.h"
#include "MGL.h"
#include "Model.h"
#include "NyraConstants.h"
#include "NyraCoordinateTransforms.h"
#include "NyraImGui.h"
#include "NyraNumeric.h"
#include "Quat.h"
#include "WO.h"
#include "WorldContainer.h"

namespace Nyra
{

namespace
{

// ---- helpers ---------------------------------------------------------------

const ImVec4 ORIGIN_COLOR{ 74.0f / 255.0f, 195.0f / 255.0f, 1.0f, 1.0f }; ///< the inspected object
// The yellow marks the second object, the one whose pose the Relative Pose section expresses in
// the inspected object's frame; the blue above marks the inspected object itself.
const ImVec4 REL_WO_COLOR{ 1.0f, 214.0f / 255.0f, 28.0f / 255.0f, 1.0f }; ///< the second object

const char* const kLoading = "Model data is loading...";

// Callers pass a non-null object; the static to_string_WOid_label_or_nullptr is the variant that
// accepts null.
std::string woText( const WO* wo )
{
   return fmt::format( "woID {:d} '{:s}'", wo->getID(), wo->getLabel() );
}

// Every object of the world list and its descendants, depth first.
std::vector< WO* > liveObjects( const WorldContainer& wl )
{
   // Rebuilt on each call, so a pointer found here is live only for the current frame.
   return for_each_wo< WO* >( []( WO* w ) { return w; }, wl );
}

// The object is in the world with the id it had when it was remembered.
bool isLive( const std::vector< WO* >& live, const WO* wo, unsigned int id )
{
   // Both the address and the remembered id must match, so a different object that now sits at the
   // same address with another id does not count as live.
   return std::any_of( live.begin(), live.end(), [&]( const WO* w ) { return w == wo && w->getID() == id; } );
}

// A model whose pose can be read and written; null with none.
Model* poseModel( WO* wo )
{
   Model* m = wo->getModel();
   // A model still waiting for its data gives null, so pose sections never read or write a
   // half-loaded model.
   return m && !m->isAwaitingModelData() ? m : nullptr;
}

// The text of the model's bounding box, or the loading line while the model has no data to bound.
std::string boundingBoxText( const WO* wo )
{
   const Model* m = wo->getModel();
   // An MGL model counts as boundable even without shared model data; any other model without it
   // shows the loading line.
   if( m == nullptr || ( m->getModelDataShared() == nullptr && dynamic_cast< const MGL* >( m ) == nullptr ) )
      return kLoading;
   return m->getBoundingBox().toString();
}

template< typename T >
std::string xyzYprDeg( const Mat4T< T >& pose, unsigned int decimals )
{
   // The vector holds roll in x, pitch in y and yaw in z; the format below prints them reversed to
   // match the "YPR" label.
   const VectorD rpy =
      NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( pose.getUpperLeft3x3AsMat4() );
   // Each angle uses a nested precision, so with decimals 2 a yaw of 12.3456 prints as 12.35.
   return fmt::format( "XYZ: {:s}, YPR(deg): ({:.{}f}, {:.{}f}, {:.{}f})",
                       pose.getPosition().toString( static_cast< int >( decimals ) ), rpy.z, decimals, rpy.y,
                       decimals, rpy.x, decimals );
}

// The rotation forms of a pose's 3x3, one per line.
std::string getOutput( const Mat4& M )
{
   // The same rotation goes through several conversions (quaternion, axis-angle, rotation matrix
   // and back), so the lines can be compared to check that the conversions agree.
   const QuatT< float > q = M.toQuat_fromRotationMat();
   const AxisAngle aa = q.toAxisAngle();
   return fmt::format( "Skew Symmetric Matrix:\n{:s}\np->q      : {:s}\nq->aa     : {:s}\nq->DCM->aa: {:s}\n"
                       "aa->q     : {:s}\nq->dcm    :\n{:s}\nq->axis   : {:s},{:.5f}deg\n",
                       M.toSkewSymmetricMat_fromRotationMat().toString( 5 ), q.toString( 5 ), aa.toString( 5 ),
                       q.toRotationMatrix().toAxisAngle_fromRotationMat().toString( 5 ),
                       QuatT< float >( aa ).toString( 5 ), q.toRotationMatrix().toString( 5 ),
                       q.getAxisOfRotation().toString(), q.getAngleOfRotationRads() * RADtoDEG );
}

// The current window's size and position on standard output.
[[maybe_unused]] void printWindowSizePos( const std::string& label )
{
   const ImVec2 sz = ImGui::GetWindowSize(), pos = ImGui::GetWindowPos();
   std::cout << "Size:" << label << ": win sz is " << sz.x << ", " << sz.y << ", width=" << ImGui::GetWindowWidth()
             << " height=" << ImGui::GetWindowHeight() << "\n"
             << "pos x=" << pos.x << "pos y=" << pos.y << "\n";
}

// A section: a tree node whose open state mirrors `open`; true while open (pop it after the content).
bool section( const std::string& label, bool& open )
{
   // ImGuiCond_Always forces the stored flag onto the node every frame, so the member flag is the
   // one source of the open state, even when the label text changes.
   ImGui::SetNextItemOpen( open, ImGuiCond_Always );
   // TreeNode returns the state after the user's click, which is written back for the next frame.
   open = ImGui::TreeNode( label.c_str() );
   return open;
}

} // namespace

// ---- frame --------------------------------------------------------------------

NyraImGui_WO_Editor::NyraImGui_WO_Editor( const std::string& editor_window_name )
   : editor_window_name( editor_window_name )
{
}

std::string NyraImGui_WO_Editor::to_string_WOid_label_or_nullptr( const WO* wo )
{
   // Null prints as the literal "nullptr" instead of being dereferenced.
   return wo ? woText( wo ) : "nullptr";
}

std::string NyraImGui_WO_Editor::to_string_xyz_ypr_deg( const Mat4T< float >& pose, unsigned int decimals )
{
   // Both overloads share the one template, so float and double poses format identically.
   return xyzYprDeg( pose, decimals );
}

std::string NyraImGui_WO_Editor::to_string_xyz_ypr_deg( const Mat4T< double >& pose, unsigned int decimals )
{
   return xyzYprDeg( pose, decimals );
}

// Runs each frame before any remembered pointer is read, dropping selections whose objects left
// the world.
void NyraImGui_WO_Editor::forgetDestroyed( const WorldContainer& wl, Camera* cam ) const
{
   const std::vector< WO* > live = liveObjects( wl );
   const auto forget = [&]( Select_WO_from_container& s )
   {
      // Camera selections are exempt because the camera is not in the world list; they are
      // re-pointed to the current camera wherever they are read.
      if( s.selected_wo && !s.isCam && !isLive( live, s.selected_wo, s.woID ) )
         s = Select_WO_from_container();
   };
   forget( recent_selection_state_for_WO.old_leftClicked_wo );
   forget( recent_selection_state_for_WO.old_popupSel_wo );
   forget( rel_obj );
   WO* target = mutate_pose_state.w;
   // The pose command's target is checked by address only, and the camera is always kept.
   if( target && target != cam && std::find( live.begin(), live.end(), target ) == live.end() )
      mutate_pose_state = Mouse_MutatePose_State();
}

void NyraImGui_WO_Editor::draw( const SelectionQueryResult& query, const WorldContainer& wl,
                                std::function< Camera*() > camFunc ) const
{
   // An empty camFunc means no camera: camera entries are left out of the lists and camera
   // selections resolve to null.
   Camera* cam = camFunc ? camFunc() : nullptr;
   // When Begin returns false the window is collapsed or hidden, but ImGui still requires the
   // matching End.
   if( !ImGui::Begin( editor_window_name.c_str() ) )
   {
      ImGui::End();
      return;
   }
   forgetDestroyed( wl, cam );
   NyraImGui::draw_ToolTip( "LEFT-CRTL Click WO or select from list:" );
   ImGui::SameLine();
   // Draws the "Inspect WO" button and resolves which of the click and the list choice is current.
   const Select_WO_from_container sel = getMostRecentlySelectedWO_either_LeftClicked_or_SelectedFromMenu(
      recent_selection_state_for_WO, query, wl, cam, "Inspect WO" );
   WO* wo = sel.selected_wo;
   if( wo == nullptr )
   {
      ImGui::Text( "WO Viewer - No WO Selected, use LEFT-CRTL Click to select WO." );
      ImGui::End();
      return;
   }
   ImGui::SameLine();
   ImGui::Text( "Watching -> " );
   ImGui::SameLine();
   // The id is cast to int to match %d.
   ImGui::TextColored( ORIGIN_COLOR, "woID %d '%s'", static_cast< int >( wo->getID() ), wo->getLabel().c_str() );

   // TreePop is called only when a node is open, pairing each successful TreeNode.
   if( section( "Global Pose", expand_Global_Pose_TreeNode ) )
   {
      draw_global_pose( wo );
      ImGui::TreePop();
   }
   if( section( "Alternative Pose Inputs", expand_Alternative_Pose_Input_TreeNode ) )
   {
      draw_alternative_pose_input( wo );
      ImGui::TreePop();
   }
   if( section( "Local Pose (Relative to Parent WO)", expand_Local_Pose_TreeNode ) )
   {
      draw_local_pose( wo );
      ImGui::TreePop();
   }
   // The label embeds the inspected object's id, so the node's ImGui id changes with the
   // selection; its open state carries over because section forces it from the flag.
   if( section( fmt::format( "Relative Pose (Expressed in frame of woID {:d} '{:s}')", wo->getID(), wo->getLabel() ),
                expand_Relative_Pose_TreeNode ) )
   {
      draw_relative_pose( wo, wl, cam );
      ImGui::TreePop();
   }
   if( section( fmt::format( "WO Info: woID {:d} '{:s}'", wo->getID(), wo->getLabel() ), expand_WO_info_TreeNode ) )
   {
      draw_wo_info( wo );
      ImGui::TreePop();
   }
   ImGui::End();
}

NyraImGui_WO_Editor::Select_WO_from_container
NyraImGui_WO_Editor::getMostRecentlySelectedWO_either_LeftClicked_or_SelectedFromMenu(
   BiModal_WO_Selection_State& state, const SelectionQueryResult& query, const WorldContainer& wl, Camera* cam,
   const std::string& buttonText ) const
{
   // An empty result means the list was not used this frame.
   const Select_WO_from_container chosen = draw_Popup_Select_WO_from_container( wl, cam, buttonText );
   if( chosen.selected_wo )
   {
      state.old_popupSel_wo = chosen;
      // The time stamp lets a later click override this list choice, and this choice override
      // earlier clicks.
      state.popupSel_time = std::chrono::system_clock::now();
   }
   // A camera choice follows whatever camera the callback returns this frame.
   if( state.old_popupSel_wo.isCam )
      state.old_popupSel_wo.selected_wo = cam;

   // A pick newer than the list choice wins, while its object lives.
   const WO* picked = query.getLastSelectedWO();
   // The click is used only if it happened after the last list choice.
   if( picked && query.getTimeOfSelection() > state.popupSel_time )
   {
      // The clicked pointer is used only if it is the camera or still one of the world's objects,
      // so a pick of a removed object is never dereferenced.
      WO* live = nullptr;
      if( picked == cam )
         live = cam;
      else
         for( WO* w : liveObjects( wl ) )
            if( w == picked )
               live = w;
      if( live )
      {
         // The id is remembered so that forgetDestroyed can later check the object against the
         // world.
         state.old_leftClicked_wo = { live, live == cam, live->getID() };
         return state.old_leftClicked_wo;
      }
   }
   // Falls back to the list choice, which may be empty and then shows the "No WO Selected" line.
   return state.old_popupSel_wo;
}

NyraImGui_WO_Editor::Select_WO_from_container
NyraImGui_WO_Editor::draw_Popup_Select_WO_from_container( const WorldContainer& wl, Camera* cam,
                                                          const std::string& buttonText ) const
{
   Select_WO_from_container result;
   if( ImGui::Button( buttonText.c_str() ) )
      ImGui::OpenPopup( "select_wo_popup" );
   if( ImGui::BeginPopup( "select_wo_popup" ) )
   {
      // The list is built only while the popup is open, from the objects of this frame.
      std::vector< std::pair< std::string, WO* > > entries = for_each_wo< std::pair< std::string, WO* > >(
         []( WO* w ) { return std::make_pair( woText( w ), w ); }, wl );
      // The camera is listed last and is recognised by comparing addresses with cam.
      if( cam )
         entries.emplace_back( woText( cam ), cam );
      ImGui::Text( "WOs" );
      ImGui::Separator();
      for( size_t i = 0; i < entries.size(); ++i )
      {
         // Pushing the index keeps two entries with the same text from sharing an ImGui id.
         ImGui::PushID( static_cast< int >( i ) );
         if( ImGui::Selectable( entries[i].first.c_str() ) )
         {
            std::cout << "Returning ptr to " << entries[i].first << std::flush;
            // The id is stored with the pointer so the selection can be checked for liveness
            // later.
            result = { entries[i].second, entries[i].second == cam, entries[i].second->getID() };
         }
         ImGui::PopID();
      }
      ImGui::EndPopup();
   }
   return result;
}

// ---- sections ------------------------------------------------------------------

void NyraImGui_WO_Editor::draw_global_pose( WO* wo ) const
{
   Model* model = poseModel( wo );
   if( model == nullptr )
   {
      ImGui::TextUnformatted( kLoading );
      return;
   }
   // The display matrix is edited through the compass widget and written back only when the widget
   // reports a change.
   Mat4 dcm = model->getDisplayMatrix();
   if( NyraImGui::draw_DCM_as_RPY_compass_heading( dcm, "", 0.001f ) )
      model->setDisplayMatrix( dcm );
   Vector pos = model->getPosition();
   if( NyraImGui::draw_Vector_XYZ_input( pos, "Global XYZ", 5, "val:" ) )
      model->setPosition( pos );

   // A command pending on another object ends when the inspected object changes.
   if( mutate_pose_state.w != nullptr && mutate_pose_state.w != wo )
      mutate_pose_state = Mouse_MutatePose_State();
   mutate_pose_state.w = wo;
   // A true return means the command was applied; the state is then re-created so the next command
   // starts fresh.
   if( draw_Mouse_MutatePose_State( &mutate_pose_state, "Mutate Pose Movement" ) )
   {
      std::cout << "Mouse_MutatePose_State is over and re-created...\n";
      mutate_pose_state = Mouse_MutatePose_State();
   }

   // The pose is read after this frame's edits, so the matrix and the rotation read-outs show the
   // new values.
   const Mat4 pose = wo->getPose();
   NyraImGui::draw_Mat4_Colored( pose, 7, NyraImGui::X_COLOR, NyraImGui::Y_COLOR, NyraImGui::Z_COLOR );
   NyraImGui::draw_Rotation_Info_from_Mat4( pose, 7, NyraImGui::X_COLOR, NyraImGui::Y_COLOR, NyraImGui::Z_COLOR );
   std::string output = getOutput( pose ); // rebuilt every frame: edits are discarded
   ImGui::InputTextMultiline( "Output", &output, ImVec2( 0.0f, 200.0f ) );
}

void NyraImGui_WO_Editor::draw_alternative_pose_input( WO* wo ) const
{
   // The buffers are members, so the typed text and the last result persist across frames and
   // collapses.
   std::string& input = draw_alternative_pose_input__input_buffer;
   std::string& result = draw_alternative_pose_input__result_buffer;
   ImGui::Text( "Input a Quaternion, AxisAngle, Rodrigues Rotation Vector, 3x3 DCM, or 3x3 Skew" );
   ImGui::Text( "To set selected WO's orientation using the numerical inputs, select the " );
   ImGui::Text( "corresponding asQuat, asAxisAngle, etc..." );
   ImGui::InputTextMultiline( "Input", &input );

   // The asQuat click is stored and handled after the button row, so that all the buttons stay on
   // one line; of the five buttons, only asQuat changes the object, and the others just print the
   // request.
   const bool asQuat = ImGui::Button( "asQuat" );
   ImGui::SameLine();
   if( ImGui::Button( "asAxisAngle" ) )
      std::cout << fmt::format( "Converting {:s} to an AxisAngle", input ) << std::flush;
   ImGui::SameLine();
   if( ImGui::Button( "asRodrigues" ) )
      std::cout << fmt::format( "Converting {:s} to an Rodrigues", input ) << std::flush;
   ImGui::SameLine();
   if( ImGui::Button( "as 3x3 DCM" ) )
      std::cout << fmt::format( "Converting {:s} to a 3x3 DCM", input ) << std::flush;
   ImGui::SameLine();
   if( ImGui::Button( "as 3x3 Skew" ) )
      std::cout << fmt::format( "Converting {:s} to a 3x3 Skew", input ) << std::flush;

   if( asQuat )
   {
      std::cout << fmt::format( "Converting {:s} to a Quat", input ) << std::flush;
      const std::optional< QuatT< double > > parsed = QuatT< double >::fromString_opt( input );
      if( !parsed )
         result = "Could not find 4 floating point values in the input.\n";
      else if( const double len = parsed->magnitude(); !( len > 0.0 ) || !std::isfinite( len ) )
         result = "The quaternion has no length (or is not finite), so it gives no orientation.\n";
      else if( wo->getModel() == nullptr )
         result = fmt::format( "{:s}\n", kLoading );
      else
      {
         const QuatT< double >& p = *parsed;
         // Eigen's constructor takes the scalar part first, so p.a is passed as w; the Eigen
         // result is only printed next to the engine's own, as a cross-check.
         Eigen::Quaterniond eq( p.a, p.b, p.c, p.d );
         eq.normalize();
         const Eigen::Matrix3d E = eq.toRotationMatrix();
         const QuatT< double > n = p.normalize();
         std::cout << fmt::format( "\neigen is {:s}\nNyrf is {:s}\n", QuatT< double >( eq.w(), eq.x(), eq.y(), eq.z() ).toString( 5 ),
                                   n.toString( 5 ) );
         Mat4D eigenDcm;
         for( int r = 0; r < 3; ++r )
            for( int c = 0; c < 3; ++c )
               eigenDcm[static_cast< size_t >( c * 4 + r )] = E( r, c );
         std::cout << fmt::format( "\n\neigen is\n{:s}\nNyrf is\n{:s}\n", eigenDcm.toString( 5 ),
                                   n.toRotationMatrix().toString( 5 ) )
                   << std::flush;
         result = fmt::format( "The parsed input created this quaternion:\n{:s}\n", n.toString( 5 ) );
         // The normalised quaternion sets the orientation, so a non-unit input such as "2 0 0 0"
         // gives the identity rotation.
         wo->setDisplayMatrix( n.toRotationMatrix().toMatS() );
      }
   }
   ImGui::InputTextMultiline( "Result", &result );
}

void NyraImGui_WO_Editor::draw_local_pose( WO* wo ) const
{
   // A root object has no parent frame to express a local pose in.
   if( wo->getParentWorldObject() == nullptr )
   {
      ImGui::Text( "Parent is nullptr, use Relative Pose" );
      return;
   }
   ImGui::Text( "Relative to parent origin: " );
   ImGui::Text( "Local Current Orientation" );
   ImGui::Text( "Not implemented yet, just crtl click on parent and choose child in rel pose list or vice versa..." );
}

void NyraImGui_WO_Editor::draw_relative_pose( const WO* wo, const WorldContainer& wl, Camera* cam ) const
{
   ImGui::Text( "Choose WO to view rel pose: " );
   ImGui::SameLine();
   const Select_WO_from_container chosen = draw_Popup_Select_WO_from_container( wl, cam, "View Rel Pose of" );
   // The chosen second object persists across frames until another one is picked or it leaves the
   // world.
   if( chosen.selected_wo )
      rel_obj = chosen;
   if( rel_obj.isCam )
      rel_obj.selected_wo = cam;
   const WO* S = rel_obj.selected_wo;

   ImGui::Text( "Current Rel origin : " );
   ImGui::SameLine();
   ImGui::TextColored( ORIGIN_COLOR, "%s", to_string_WOid_label_or_nullptr( wo ).c_str() );
   ImGui::Text( "Viewing Rel Pose of: " );
   ImGui::SameLine();
   ImGui::TextColored( REL_WO_COLOR, "%s", to_string_WOid_label_or_nullptr( S ).c_str() );
   if( S == nullptr )
      return;
   // Both objects need a model before their poses are read.
   if( wo->getModel() == nullptr || S->getModel() == nullptr )
   {
      ImGui::TextUnformatted( kLoading );
      return;
   }

   using namespace NyraImGui;
   const Mat4 P = wo->getPose();
   ImGui::TextColored( ORIGIN_COLOR, "Rel Orgn (world_frm): " );
   ImGui::SameLine();
   draw_Pose_as_XYZ_RPY_w_mag_Colored( P, 3, X_COLOR, Y_COLOR, Z_COLOR, Z_COLOR, Y_COLOR, X_COLOR, W_COLOR );
   ImGui::NewLine();

   // S's pose in the inspected object's frame.
   const Mat4 Pt = P.getUpperLeft3x3AsMat4().transposeUpperLeft3x3();
   Mat4 R = Pt * S->getDisplayMatrix();
   // Example: if the inspected object is at (1,0,0) and rotated 90 degrees about z, and S is at
   // (1,1,0), the offset is (0,1,0), and Pt turns it into (1,0,0), so S lies on the inspected
   // object's +x.
   R.setPosition( Pt * ( S->getPosition() - P.getPosition() ) );

   ImGui::TextColored( REL_WO_COLOR, "Rel Pose  : " );
   ImGui::SameLine();
   draw_Pose_as_XYZ_RPY_w_mag_Colored( R, 3, X_COLOR, Y_COLOR, Z_COLOR, Z_COLOR, Y_COLOR, X_COLOR, W_COLOR );
   ImGui::NewLine();
   draw_Mat4_Colored( R, 7, X_COLOR, Y_COLOR, Z_COLOR );

   ImGui::Text( "Expressing" );
   ImGui::SameLine();
   ImGui::TextColored( REL_WO_COLOR, "(%s)'s pose", to_string_WOid_label_or_nullptr( S ).c_str() );
   ImGui::SameLine();
   ImGui::Text( "in" );
   ImGui::SameLine();
   ImGui::TextColored( ORIGIN_COLOR, "(%s)'s coordinate frame", to_string_WOid_label_or_nullptr( wo ).c_str() );
}

void NyraImGui_WO_Editor::draw_wo_info( const WO* wo ) const
{
   const std::string text = fmt::format( "-----\n{:s}\n-----\n{:s}\n-----\n", wo->toString( 0 ), boundingBoxText( wo ) );
   // The end pointer makes ImGui print the text as is, with no format parsing, so a '%' in a label
   // is not treated as a format.
   ImGui::TextUnformatted( text.c_str(), text.c_str() + text.size() );
}

// ---- pose commands ------------------------------------------------------------------

namespace
{

using MutateState = NyraImGui_WO_Editor::Mouse_MutatePose_State;

const std::vector< std::string >& core_cmds()
{
   // These are matched as substrings, so "grz", "ry-45.3" and "tx5" all count as commands.
   static const std::vector< std::string > cmds = { "rx", "ry", "rz", "tx", "ty", "tz" };
   return cmds;
}

bool has( const std::string& s, const char* part ) { return s.find( part ) != std::string::npos; }

const char* const kHint = "Rotate/Translate locally or globally.\nExamples:\n"
                          "   End transform by pressing 'a' to apply or 'c' to cancel\n"
                          "   rz -- move cursor to rotate about rel +z.\n"
                          "   ry-45.3 -- rotate about rel +y by -45.3 deg\n"
                          "   rx1.7 -- rotate about rel +x 1.7 deg\n"
                          "   grz -- rotate about global +z axis using cursor\n"
                          "   tx -- translate along rel +x using cursor\n"
                          "   tx5 -- translate along rel +x by 5 units\n"
                          "   gtx5 -- translate along global +x by 5 units\n";

void show_xform_popup_hint() { NyraImGui::draw_PopupText( kHint ); }

// Runs every frame while the field is edited, on the current text: "a" applies
// (after a first sample), "c" cancels; either empties the field.
int validateInputFunc( ImGuiInputTextCallbackData* data )
{
   // UserData is the state passed to InputText in draw_Mouse_MutatePose_State.
   auto* s = static_cast< MutateState* >( data->UserData );
   if( data->BufTextLen <= 0 )
      return 1;
   const char last = data->Buf[data->BufTextLen - 1];
   // Applying requires a started command, meaning a start pixel was recorded; an 'a' typed before
   // that only empties the field.
   if( last == 'a' && s->start_pixel )
   {
      std::cout << "Appyling transformation command...\n";
      s->xform_status = MutateState::APPLIED;
   }
   if( last == 'c' && s->start_pixel )
   {
      // Only a begun command has a pose to go back to.
      std::cout << "Cancelling transformation command...\n";
      // The pose is restored from the one recorded at the first sample, which undoes every live
      // change made by the command.
      if( s->w )
         s->w->setPose( s->orig_pose );
      s->xform_status = MutateState::CANCELLED;
   }
   if( last == 'a' || last == 'c' )
   {
      // Emptying the field also ends sampling, because the text no longer holds a command.
      data->DeleteChars( 0, data->BufTextLen );
      std::cout << "ImGuiInputTextCallbackData emptied and reset...\n" << std::flush;
   }
   return 1;
}

Mat4 build_pose_transform_using_scalar( const MutateState& s, float amount )
{
   Mat4 m;
   // Rotations take the number as degrees and translations as units; a command holding both kinds
   // uses the same number for each.
   const float rad = amount * DEGtoRAD;
   // The checks are tried in the order z, y, x, so a command holding several rotation axes uses
   // only the first one that matches in that order.
   if( has( s.cmd, "rz" ) )
      m = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), rad );
   else if( has( s.cmd, "ry" ) )
      m = Mat4::rotateIdentityMat( Vector( 0, 1, 0 ), rad );
   else if( has( s.cmd, "rx" ) )
      m = Mat4::rotateIdentityMat( Vector( 1, 0, 0 ), rad );
   if( has( s.cmd, "tx" ) )
      m.setPosition( Vector( amount, 0, 0 ) );
   else if( has( s.cmd, "ty" ) )
      m.setPosition( Vector( 0, amount, 0 ) );
   else if( has( s.cmd, "tz" ) )
      m.setPosition( Vector( 0, 0, amount ) );
   // Unlike the cursor path, the result does not accumulate: the same absolute transform is
   // rebuilt on each sampled frame.
   return m.orthogonalize_3x3();
}

Mat4 build_pose_transform_using_cursor_motion( const MutateState& s )
{
   // Without a delta the motion counts as zero.
   const int dx = s.delta_pixel ? s.delta_pixel->x : 0;
   const int dy = s.delta_pixel ? s.delta_pixel->y : 0;
   Mat4 step;
   // Rotation about z and rotation about x follow the horizontal motion; rotation about y follows
   // the vertical motion.
   if( has( s.cmd, "rz" ) )
      step = rotation_from_cursor_motion_delta_about_zy< float >( dx, 0 );
   else if( has( s.cmd, "ry" ) )
      step = rotation_from_cursor_motion_delta_about_zy< float >( 0, dy );
   else if( has( s.cmd, "rx" ) )
      step = rotation_from_cursor_motion_delta_about_x< float >( dx );
   // The step's position is cleared, so a rotation step adds no translation.
   step.setPosition( Vector( 0, 0, 0 ) );
   if( has( s.cmd, "tx" ) )
      step.setPosition( translation_from_cursor_motion< float >( dx, 0 ) );
   else if( has( s.cmd, "ty" ) )
      step.setPosition( translation_from_cursor_motion< float >( 0, dx ) );
   else if( has( s.cmd, "tz" ) )
      step.setPosition( Vector( 0, 0, translation_from_cursor_motion< float >( dx, 0 ).x ) );
   // Each frame's step is multiplied onto the accumulated transform, so the motion builds up
   // relative to the pose recorded at the start.
   return ( step * s.pending_xform ).orthogonalize_3x3();
}

Mat4 build_pose_transform( const MutateState& s )
{
   // Any number in the command selects the fixed amount; without one the cursor drives the
   // transform.
   if( const std::optional< float > amount = find_first_float< float >( s.cmd ) )
      return build_pose_transform_using_scalar( s, *amount );
   return build_pose_transform_using_cursor_motion( s );
}

} // namespace

bool NyraImGui_WO_Editor::draw_Mouse_MutatePose_State( Mouse_MutatePose_State* state, const std::string& label ) const
{
   Mouse_MutatePose_State& s = *state;
   // CallbackAlways runs validateInputFunc on every frame the field is active, which is where 'a'
   // and 'c' are caught.
   ImGui::InputText( label.c_str(), &s.cmd, ImGuiInputTextFlags_CallbackAlways, validateInputFunc, state );
   const bool focused = ImGui::IsItemActive();
   if( ImGui::IsItemHovered() )
      show_xform_popup_hint();

   // Sampling: the cursor while the field has focus and holds a command; the motion
   // counts for this frame only.
   bool sampled = false;
   // Sampling needs the field active, a target object, a valid mouse position and a core command
   // in the text.
   if( focused && s.w && ImGui::IsMousePosValid() &&
       std::any_of( core_cmds().begin(), core_cmds().end(), [&]( const std::string& c ) { return has( s.cmd, c.c_str() ); } ) )
   {
      const ImVec2 mouse = ImGui::GetIO().MousePos;
      const VectorT< int > px( static_cast< int >( mouse.x ), static_cast< int >( mouse.y ), 0 );
      // The first sample only records the original pose (the model's pose when the object has one)
      // and the start pixel, so no transform is applied on that frame.
      if( !s.start_pixel )
      {
         const Model* model = s.w->getModel();
         s.orig_pose = model ? model->getPose() : s.w->getPose();
         s.start_pixel = px;
      }
      else
      {
         // The delta is measured from the previous frame's position; for example, a move from
         // (100,50) to (104,50) gives (4,0).
         s.delta_pixel = px - *s.start_pixel;
         s.start_pixel = px;
         sampled = true;
      }
   }
   if( !sampled )
      s.delta_pixel.reset();

   // The pose changes were already made live, so applying just keeps them and resets the state,
   // and cancelling has already restored the pose.
   switch( s.xform_status )
   {
      case Mouse_MutatePose_State::APPLIED:
         s = Mouse_MutatePose_State();
         return true;
      case Mouse_MutatePose_State::CANCELLED:
         s = Mouse_MutatePose_State();
         return false;
      case Mouse_MutatePose_State::PENDING:
         break;
   }
   // A fixed-amount command also waits for a sampled frame here before it takes effect.
   if( !s.delta_pixel || s.w == nullptr )
      return false;
   s.pending_xform = build_pose_transform( s );
   if( has( s.cmd, "g" ) )
   {
      // About world axes through the object's origin, along world axes.
      s.w->setPose( s.pending_xform * s.orig_pose );
      s.w->setPosition( s.orig_pose.getPosition() + s.pending_xform.getPosition() );
   }
   else
      s.w->setPose( s.orig_pose * s.pending_xform );
   return false;
}

} // namespace Nyra
