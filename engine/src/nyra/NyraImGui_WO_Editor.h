#pragma once
// NyraImGui_WO_Editor: one panel window that inspects and edits one world
// object at a time, the newer of the last object picked in the 3D view and the
// last one chosen from its list (every world object and the current camera).
// Its sections show the global pose with roll/pitch/yaw sliders, a position
// field and a pose-command field, a matrix read-out and rotation dump, an
// orientation input by quaternion text, the parent relation, the pose of a
// second chosen object in the inspected one's frame, and the object's text
// form with its model's bounding box.
//
// A module keeps one editor by value and draws it from a draw callback of the
// panel host, every frame:
//
//    NyraImGui_WO_Editor editor{ "WO Editor" };
//    gui->subscribe_drawImGuiWidget( [this]() {
//       editor.draw( getLastSelectionQuery(), *getWorldContainer(), getCamera_functor() ); } );
//
// The editor owns no object. It remembers objects by address and id and
// forgets each one as soon as it is no longer in the world list (nor the
// current camera), so deleting an object while the editor shows it is safe.
//
// Pose commands: the field "Mutate Pose Movement" takes "rx", "ry", "rz"
// (turn about the object's x, y, z) and "tx", "ty", "tz" (move along them),
// with a number ("ry-45.3", "tx5") or driven by the mouse cursor while the
// field has focus; a "g" makes the axes the world's; typing "a" keeps the
// result, "c" restores the pose the command began with.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Mat4.h"
#include "SelectionQueryResult.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class WO;
class WorldContainer;

class NyraImGui_WO_Editor
{
public:
   /// An object chosen from the list (or picked), and whether it is the camera that was handed in.
   struct Select_WO_from_container
   {
      WO* selected_wo = nullptr;
      bool isCam = false;
      unsigned int woID = 0; ///< selected_wo's id when chosen: recognises the object while it lives
   };

   /// Memory of the two ways of choosing the inspected object.
   struct BiModal_WO_Selection_State
   {
      Select_WO_from_container old_leftClicked_wo;
      Select_WO_from_container old_popupSel_wo;
      std::chrono::system_clock::time_point popupSel_time{}; ///< time of the last choice from the list
   };

   /// State of the pose-command field; a fresh state is the reset.
   struct Mouse_MutatePose_State
   {
      enum TRANSFORM_STATE : uint32_t
      {
         PENDING = 0,
         CANCELLED = 1,
         APPLIED = 2,
      };

      WO* w = nullptr; ///< the object the command acts on (not owned); set every frame by the editor
      Mat4 orig_pose; ///< the object's model pose when the command began
      Mat4 pending_xform; ///< the transform built so far
      std::string cmd; ///< the command text, bound to the field
      std::optional< VectorT< int > > start_pixel; ///< cursor (x, y, 0) at the last sample
      std::optional< VectorT< int > > delta_pixel; ///< cursor motion between the last two samples (this frame's)
      TRANSFORM_STATE xform_status = PENDING;
   };

   explicit NyraImGui_WO_Editor( const std::string& editor_window_name );
   ~NyraImGui_WO_Editor() = default;

   /// Draws the window; between the panel library's new frame and its render, main thread.
   void draw( const SelectionQueryResult& query, const WorldContainer& wl, std::function< Camera*() > camFunc ) const;

   /// "woID {:d} '{:s}'" with the id and label, or "nullptr".
   static std::string to_string_WOid_label_or_nullptr( const WO* wo );
   /// "XYZ: (x, y, z), YPR(deg): (yaw, pitch, roll)" with that many decimals.
   static std::string to_string_xyz_ypr_deg( const Mat4T< float >& pose, unsigned int decimals );
   static std::string to_string_xyz_ypr_deg( const Mat4T< double >& pose, unsigned int decimals );

   // Sections, drawn by draw() inside the window.
   void draw_global_pose( WO* wo ) const;
   void draw_alternative_pose_input( WO* wo ) const;
   void draw_local_pose( WO* wo ) const;
   void draw_relative_pose( const WO* wo, const WorldContainer& wl, Camera* cam ) const;
   void draw_wo_info( const WO* wo ) const;
   /// A button opening the list of every world object (depth first) and the camera; the entry chosen in this frame.
   Select_WO_from_container draw_Popup_Select_WO_from_container( const WorldContainer& wl, Camera* cam,
                                                                 const std::string& buttonText ) const;
   /// The pose-command field for state->w; true in the frame a command is applied.
   bool draw_Mouse_MutatePose_State( Mouse_MutatePose_State* state, const std::string& label ) const;

private:
   friend struct NyraImGui_WO_EditorProbe; ///< lets tests read and set the private state

   Select_WO_from_container getMostRecentlySelectedWO_either_LeftClicked_or_SelectedFromMenu(
      BiModal_WO_Selection_State& state, const SelectionQueryResult& query, const WorldContainer& wl, Camera* cam,
      const std::string& buttonText ) const;
   /// Forgets every remembered object that left the world (the camera aside).
   void forgetDestroyed( const WorldContainer& wl, Camera* cam ) const;

   SelectionQueryResult query; ///< not read by the panel
   const std::string editor_window_name;
   [[maybe_unused]] bool onLayoutChange = true; ///< not read by the panel
   mutable BiModal_WO_Selection_State recent_selection_state_for_WO;
   mutable Mouse_MutatePose_State mutate_pose_state;
   mutable Select_WO_from_container rel_obj;
   mutable bool expand_Global_Pose_TreeNode = true;
   mutable bool expand_Alternative_Pose_Input_TreeNode = true;
   mutable bool expand_Local_Pose_TreeNode = true;
   mutable bool expand_Relative_Pose_TreeNode = true;
   mutable bool expand_WO_info_TreeNode = true;
   mutable std::string draw_alternative_pose_input__input_buffer =
      "Copy/Paste or Type your desired inputs here...\n";
   mutable std::string draw_alternative_pose_input__result_buffer;
};

} // namespace Nyra
