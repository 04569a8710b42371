// The world-object editor panel and its pose commands, in a windowless test
// module with a few code-built objects, drawn on a headless Dear ImGui context.
#include "NyraImGui_WO_Editor.h"
#include "NyraImGuiTestUtil.h"
#include "NyraTestModule.h"
#include "SceneTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Camera.h"
#include "Model.h"
#include "NyraConstants.h"
#include "Quat.h"
#include "WO.h"
#include "WorldContainer.h"

namespace Nyra
{
// Reads and sets the editor's private state.
struct NyraImGui_WO_EditorProbe
{
   using E = NyraImGui_WO_Editor;
   // The accessors hand back writable references through a const editor, so tests can seed or
   // inspect the selection memory, the chosen relative object and the pose-command state between
   // frames.
   static E::BiModal_WO_Selection_State& memory( const E& e ) { return e.recent_selection_state_for_WO; }
   static E::Select_WO_from_container& rel( const E& e ) { return e.rel_obj; }
   static E::Mouse_MutatePose_State& pose( const E& e ) { return e.mutate_pose_state; }
   static std::string& input( const E& e ) { return e.draw_alternative_pose_input__input_buffer; }
   static std::string& result( const E& e ) { return e.draw_alternative_pose_input__result_buffer; }
   // True only when all five section tree nodes (global pose, alternative input, local pose,
   // relative pose, info) are set to expand.
   static bool allOpen( const E& e )
   {
      return e.expand_Global_Pose_TreeNode && e.expand_Alternative_Pose_Input_TreeNode && e.expand_Local_Pose_TreeNode &&
             e.expand_Relative_Pose_TreeNode && e.expand_WO_info_TreeNode;
   }
   // Calls the editor's selection resolver with the popup label "Inspect WO", the same text the
   // tests click to open the object list, so list choices and picks are compared as in a drawn
   // frame.
   static E::Select_WO_from_container recent( const E& e, E::BiModal_WO_Selection_State& s,
                                              const SelectionQueryResult& q, const WorldContainer& wl, Camera* cam )
   {
      return e.getMostRecentlySelectedWO_either_LeftClicked_or_SelectedFromMenu( s, q, wl, cam, "Inspect WO" );
   }
};
} // namespace Nyra

using namespace Nyra;
using NyraTest::DrawnText;
using NyraTest::HeadlessImGui;
using NyraTest::TestModule;
using Probe = NyraImGui_WO_EditorProbe;
using State = NyraImGui_WO_Editor::Mouse_MutatePose_State;

namespace
{

// Builds a one-triangle object with the corners (0,0,0), (1,0,0) and (0,1,0), then labels it and
// moves it to pos, so every test object has model data.
WO* object( const std::string& label, const Vector& pos = Vector() )
{
   WO* wo = NyraTest::triangleWO( { Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ) }, { 0, 1, 2 } );
   wo->setLabel( label );
   wo->setPosition( pos );
   return wo;
}

// An object without a model.
class ModellessWO : public WO
{
public:
   ModellessWO() { setLabel( "modelless" ); }
};

// Gives "nullptr" for a null object, else "woID <id> '<label>'"; tests search drawn text for it to
// find list entries and headers.
std::string idText( const WO* wo ) { return NyraImGui_WO_Editor::to_string_WOid_label_or_nullptr( wo ); }

// A point inside the last drawn s (pop-ups are drawn over the windows, after them).
ImVec2 lastWhere( const DrawnText& t, const std::string& s )
{
   // rfind picks the last occurrence, which is the pop-up's copy when the same text also appears
   // in the window underneath.
   const size_t at = t.text.rfind( s );
   // The +2/+4 offset lands inside the first glyph; a missing string gives a point far off screen,
   // so a click there hits nothing.
   return at == std::string::npos ? ImVec2( -1000, -1000 ) : ImVec2( t.pos[at].x + 2, t.pos[at].y + 4 );
}

bool near( const Mat4& a, const Mat4& b, float eps = 1e-4f )
{
   // Compares all 16 entries one by one; a single entry off by more than eps fails the match.
   for( size_t i = 0; i < 16; ++i )
      if( std::fabs( a[i] - b[i] ) > eps )
         return false;
   return true;
}

::testing::AssertionResult poseIs( const WO* wo, const Mat4& expected, float eps = 1e-4f )
{
   const Mat4 p = wo->getPose();
   if( near( p, expected, eps ) )
      return ::testing::AssertionSuccess();
   // On failure both matrices are printed with five decimals, so the message shows which entries
   // differ.
   return ::testing::AssertionFailure() << "pose\n" << p.toString( 5 ) << "\nexpected\n" << expected.toString( 5 );
}

Mat4 turned( const Vector& axis, float deg, const Vector& pos = Vector() )
{
   // The angle is given in degrees and converted to radians; the position is set after the
   // rotation, so it is not turned with it.
   Mat4 m = Mat4::rotateIdentityMat( axis, deg * DEGtoRAD );
   m.setPosition( pos );
   return m;
}

// A windowless module whose world holds "alpha", "beta" with the child "child", and "gamma".
class EditorTest : public ::testing::Test
{
protected:
   // Each test gets a fresh module with no window; alpha sits at (1,2,3), beta at (-4,0,0), child
   // and gamma at the origin.
   void SetUp() override
   {
      // The tall display lets the 3900-pixel editor window fit, so no section is clipped when all
      // are expanded.
      ImGui::GetIO().DisplaySize = ImVec2( 1400, 4000 ); // room for every section open
      // Start-up output of the module is captured and dropped, keeping test output and later
      // stdout checks clean.
      testing::internal::CaptureStdout();
      m = TestModule::New( { "{createwindow=0}" }, 0,
                           [this]( TestModule& t )
                           {
                              alpha = object( "alpha", Vector( 1, 2, 3 ) );
                              beta = object( "beta", Vector( -4, 0, 0 ) );
                              child = object( "child" );
                              gamma = object( "gamma" );
                              // child is only attached to beta, not pushed into the world
                              // container; the list still reaches it by walking beta's children.
                              beta->getChildren().push_back( child );
                              for( WO* w : { alpha, beta, gamma } )
                                 t.getWorldContainer()->push_back( w );
                           } );
      testing::internal::GetCapturedStdout();
   }
   void TearDown() override
   {
      // Output printed while the module is deleted is captured and dropped as well.
      testing::internal::CaptureStdout();
      delete m;
      testing::internal::GetCapturedStdout();
   }

   Camera* cam() { return m->getCamera(); }

   /// One frame of the editor in a 900 x 3900 window at the top left; what the frame drew.
   DrawnText frame( const SelectionQueryResult& q = SelectionQueryResult(),
                    std::function< Camera*() > camFunc = nullptr )
   {
      // Without a camera functor the module's own is used, so the camera entry in the list follows
      // the module's camera.
      if( !camFunc )
         camFunc = m->getCamera_functor();
      gui.frame(
         [&]()
         {
            // The window is pinned at the top left with a fixed size, so positions found in one
            // frame are valid for clicks in the next.
            ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
            ImGui::SetNextWindowSize( ImVec2( 900, 3900 ) );
            editor.draw( q, *m->getWorldContainer(), camFunc );
         } );
      return DrawnText();
   }

   /// Hover, press and release at p, drawing the editor each frame; what the last frame drew.
   DrawnText click( ImVec2 p, const SelectionQueryResult& q = SelectionQueryResult() )
   {
      // ImGui needs a hover frame before the press and a release frame after it to register a
      // click on the item under p.
      for( bool down : { false, true, false } )
      {
         gui.mouse( p, down );
         frame( q );
      }
      // Moving the mouse off screen afterwards ends the hover, so the returned frame shows the
      // state after the click.
      gui.mouse( ImVec2( -1, -1 ), false );
      return frame( q );
   }

   /// Opens the list of the button `button` and clicks the entry holding `entry`.
   DrawnText choose( const std::string& button, const std::string& entry,
                     const SelectionQueryResult& q = SelectionQueryResult() )
   {
      // A first frame locates the button; its list then opens on the click, and the entry is
      // clicked at its last drawn position, inside the pop-up.
      const DrawnText before = frame( q );
      const DrawnText open = click( before.where( button ), q );
      return click( lastWhere( open, entry ), q );
   }

   // The module is created in SetUp and deleted in TearDown; the four object pointers point into
   // the world it built.
   TestModule* m = nullptr;
   WO *alpha = nullptr, *beta = nullptr, *child = nullptr, *gamma = nullptr;
   // The fixture's headless context, which PoseField also draws into.
   HeadlessImGui gui;
   NyraImGui_WO_Editor editor{ "WO Editor" };
};

} // namespace

// ---- selection memory ----------------------------------------------------------------------

TEST_F( EditorTest, FreshEditorShowsNoObjectWithEverySectionOpen )
{
   EXPECT_TRUE( Probe::allOpen( editor ) );
   // A fresh editor starts with a prompt in the alternative-input buffer and an empty result
   // buffer.
   EXPECT_EQ( Probe::input( editor ), "Copy/Paste or Type your desired inputs here...\n" );
   EXPECT_EQ( Probe::result( editor ), "" );
   const DrawnText t = frame();
   EXPECT_TRUE( t.has( "WO Viewer - No WO Selected, use LEFT-CRTL Click to select WO." ) ) << t.text;
   EXPECT_TRUE( t.has( "Inspect WO" ) );
   EXPECT_EQ( idText( nullptr ), "nullptr" );
   EXPECT_EQ( idText( alpha ), "woID " + std::to_string( alpha->getID() ) + " 'alpha'" );
   // A pose turned 10 degrees about y at (1,2,3); the float and double formatters must give the
   // same text.
   const Mat4 pose = turned( Vector( 0, 1, 0 ), 10, Vector( 1, 2, 3 ) );
   const std::string f = NyraImGui_WO_Editor::to_string_xyz_ypr_deg( pose, 2 );
   EXPECT_EQ( f, NyraImGui_WO_Editor::to_string_xyz_ypr_deg( pose.toMatD(), 2 ) );
   EXPECT_EQ( f.rfind( "XYZ: (1.00, 2.00, 3.00), YPR(deg): (", 0 ), 0u ) << f;
   EXPECT_NE( f.find( "10.00, 0.00)" ), std::string::npos ) << f; // yaw, pitch, roll
}

TEST_F( EditorTest, ListChoiceAndPicksByTime )
{
   // The list names every object depth first, then the camera; a choice shows it.
   const DrawnText before = frame();
   // Clicking the button opens the list of selectable objects.
   const DrawnText list = click( before.where( "Inspect WO" ) );
   for( const WO* w : { alpha, beta, child, gamma, static_cast< WO* >( cam() ) } )
      EXPECT_TRUE( list.has( idText( w ) ) ) << idText( w ) << " in\n" << list.text;
   // Depth-first order puts beta's child before gamma, and the camera comes after every world
   // object.
   EXPECT_LT( list.text.find( idText( child ) ), list.text.find( idText( gamma ) ) );
   EXPECT_LT( list.text.find( idText( gamma ) ), list.text.find( idText( cam() ) ) );
   // Choosing an entry prints "Returning ptr to" with the object's id text and no line break.
   testing::internal::CaptureStdout();
   const DrawnText shown = click( lastWhere( list, idText( beta ) ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Returning ptr to " + idText( beta ) );
   EXPECT_TRUE( shown.has( "Watching -> " + idText( beta ) ) ) << shown.text;
   // With an object shown, all five sections are drawn.
   for( const char* s : { "Global Pose", "Alternative Pose Inputs", "Local Pose (Relative to Parent WO)",
                          "Relative Pose (Expressed in frame of", "WO Info:" } )
      EXPECT_TRUE( shown.has( s ) ) << s;

   // Picks against the list choice, by time: only a strictly later pick wins.
   const SelectionQueryResult pick( gamma, nullptr, -1, 0, 0, Vector() );
   const auto t = pick.getTimeOfSelection();
   // Each case sets the list choice's time relative to the pick: 1 ns earlier, equal, or 1 ns
   // later.
   const struct
   {
      std::chrono::system_clock::time_point listTime;
      const WO* shown;
   } cases[] = {
      { t - std::chrono::nanoseconds( 1 ), gamma }, // the pick is newer
      { t, beta }, // equal times: the list choice stays
      { t + std::chrono::nanoseconds( 1 ), beta }, // the list choice is newer
   };
   for( const auto& c : cases )
   {
      // The resolver is called inside a frame, since it draws ImGui items; only popupSel_time
      // changes between cases.
      auto& mem = Probe::memory( editor );
      mem.popupSel_time = c.listTime;
      gui.frame( [&]() { EXPECT_EQ( Probe::recent( editor, mem, pick, *m->getWorldContainer(), cam() ).selected_wo, c.shown ); } );
   }
   // With the list choice set 1 ns before the pick, a full frame shows gamma.
   Probe::memory( editor ).popupSel_time = t - std::chrono::nanoseconds( 1 );
   EXPECT_TRUE( frame( pick ).has( "Watching -> " + idText( gamma ) ) );
   // A list choice after the pick shows the listed object again.
   EXPECT_TRUE( choose( "Inspect WO", idText( alpha ), pick ).has( "Watching -> " + idText( alpha ) ) );
}

TEST_F( EditorTest, AChosenCameraFollowsTheApplicationsCamera )
{
   NyraTest::FixedCamera other;
   Camera* current = cam();
   // current is captured by reference, so reassigning it changes which camera the editor receives.
   const std::function< Camera*() > camFunc = [&current]() { return current; };
   const DrawnText t = choose( "Inspect WO", idText( cam() ) );
   EXPECT_TRUE( t.has( "Watching -> " + idText( cam() ) ) ) << t.text;
   // The editor must ask the functor again each frame; a stored camera pointer would still show
   // the old camera.
   current = &other; // the application replaced its camera
   EXPECT_TRUE( frame( SelectionQueryResult(), camFunc ).has( "Watching -> " + idText( &other ) ) );
   // With no camera handed in the camera choice is null.
   EXPECT_TRUE( frame( SelectionQueryResult(), []() -> Camera* { return nullptr; } )
                   .has( "WO Viewer - No WO Selected" ) );
}

TEST_F( EditorTest, DestroyedObjectsAreForgotten )
{
   choose( "Inspect WO", idText( gamma ) );
   // Sets the relative-pose object to beta, with its id stored beside the pointer.
   Probe::rel( editor ) = { beta, false, beta->getID() };
   State& s = Probe::pose( editor );
   EXPECT_EQ( s.w, gamma );
   // A pick that still refers to alpha after alpha is destroyed.
   const SelectionQueryResult stalePick( alpha, nullptr, -1, 0, 0, Vector() );
   for( WO* w : { gamma, beta, alpha } )
   {
      // Each object leaves the world container before it is deleted, so the world holds none of
      // the three when the next frame is drawn.
      m->getWorldContainer()->eraseViaWOptr( w );
      delete w;
   }
   // Nothing of them is read (AddressSanitizer reports a use after free).
   const DrawnText t = frame( stalePick );
   EXPECT_TRUE( t.has( "WO Viewer - No WO Selected" ) ) << t.text;
   // The relative object, the pose target and the remembered list choice must all be cleared.
   EXPECT_EQ( Probe::rel( editor ).selected_wo, nullptr );
   EXPECT_EQ( Probe::pose( editor ).w, nullptr );
   EXPECT_EQ( Probe::memory( editor ).old_popupSel_wo.selected_wo, nullptr );
}

// ---- sections ---------------------------------------------------------------------------------

TEST_F( EditorTest, RelativePoseOfAnObjectToItselfIsTheIdentity )
{
   // Alpha's display matrix is turned 30 degrees about z; its own pose relative to itself must
   // still be the identity.
   alpha->setDisplayMatrix( turned( Vector( 0, 0, 1 ), 30 ) );
   choose( "Inspect WO", idText( alpha ) );
   const DrawnText t = choose( "View Rel Pose of", idText( alpha ) );
   EXPECT_EQ( Probe::rel( editor ).selected_wo, alpha );
   const size_t rel = t.text.find( "Rel Pose :" );
   ASSERT_NE( rel, std::string::npos ) << t.text;
   const std::string after = t.text.substr( rel );
   // A zero position and zero angles, then the matrix: identity columns and a zero position column.
   EXPECT_EQ( after.rfind( "Rel Pose : XYZ: ( 0.000 0.000 0.000 (Mag 0.000) ) YPR: (", 0 ), 0u ) << after;
   EXPECT_NE( after.find( "0.000 (Mag 0.000) )\n" ), std::string::npos ) << after;
   // Nine rotation entries (ones on the diagonal), then the zero position column marked with "|".
   EXPECT_NE( after.find( "1.0000000\n0.0000000\n0.0000000\n0.0000000\n1.0000000\n0.0000000\n0.0000000\n"
                          "0.0000000\n1.0000000\n0.0000000|\n0.0000000|\n0.0000000|" ),
              std::string::npos )
      << after;
   EXPECT_NE( after.find( "Expressing (" + idText( alpha ) + ")'s pose in (" + idText( alpha ) + ")'s coordinate frame" ),
              std::string::npos )
      << after;
   // Beta, not turned, seen from alpha: turned the other way (the yaw of alpha's own pose shows -30).
   EXPECT_NE( t.text.find( "Rel Orgn (world_frm): XYZ: ( 1.000 2.000 3.000 (Mag 3.742) ) YPR: ( -30.000" ),
              std::string::npos );
   // Switching the relative object to beta gives the opposite turn, +30.
   const DrawnText b = choose( "View Rel Pose of", idText( beta ) );
   EXPECT_NE( b.text.find( "YPR: ( 30.000", b.text.find( "Rel Pose :" ) ), std::string::npos ) << b.text;
}

TEST_F( EditorTest, AsQuatSetsTheNormalisedOrientationAndRefusesBadInput )
{
   choose( "Inspect WO", idText( alpha ) );
   // The pose before any input, used for the cases that must leave it unchanged.
   const Mat4 before = alpha->getPose();
   const struct
   {
      const char* input;
      const char* result; ///< start of the result text
      bool changes;
   } cases[] = {
      { "1 2 3", "Could not find 4 floating point values in the input.\n", false },
      { "0 0 0 0", "The quaternion has no length", false },
      { "1 2 3 4", "The parsed input created this quaternion:\n", true },
   };
   for( const auto& c : cases )
   {
      // Each case puts its text in the input buffer and clicks the "asQuat asAxisAngle" button;
      // stdout always names the input first.
      Probe::input( editor ) = c.input;
      testing::internal::CaptureStdout();
      click( frame().where( "asQuat asAxisAngle" ) );
      const std::string out = testing::internal::GetCapturedStdout();
      // Only the start of the result text is checked.
      EXPECT_EQ( Probe::result( editor ).rfind( c.result, 0 ), 0u ) << c.input << ": " << Probe::result( editor );
      EXPECT_EQ( out.rfind( std::string( "Converting " ) + c.input + " to a Quat", 0 ), 0u ) << out;
      if( !c.changes )
      {
         EXPECT_TRUE( poseIs( alpha, before ) ) << c.input;
      }
   }
   // For "1 2 3 4" the pose gets the rotation of the normalised quaternion (length sqrt(30)) and
   // keeps the old position.
   Mat4 expected = QuatT< double >( 1, 2, 3, 4 ).normalize().toRotationMatrix().toMatS();
   expected.setPosition( before.getPosition() );
   EXPECT_TRUE( poseIs( alpha, expected ) );
   EXPECT_NE( Probe::result( editor ).find( QuatT< double >( 1, 2, 3, 4 ).normalize().toString( 5 ) ),
              std::string::npos );
   testing::internal::CaptureStdout();
   // With the same input in the buffer, "asRodrigues" prints its message but leaves the pose
   // unchanged.
   click( frame().where( "asRodrigues" ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Converting 1 2 3 4 to an Rodrigues" );
   EXPECT_TRUE( poseIs( alpha, expected ) );
}

TEST_F( EditorTest, ObjectsWithoutModelDataShowLoading )
{
   // An object with no model, added to the world so the list offers it.
   auto* bare = new ModellessWO();
   m->getWorldContainer()->push_back( bare );
   const DrawnText t = choose( "Inspect WO", idText( bare ) );
   EXPECT_TRUE( t.has( "Watching -> " + idText( bare ) ) ) << t.text;
   EXPECT_TRUE( t.has( "Parent is nullptr, use Relative Pose" ) );
   // Counts non-overlapping occurrences by restarting the search one past each match.
   size_t n = 0;
   for( size_t at = t.text.find( "Model data is loading..." ); at != std::string::npos;
        at = t.text.find( "Model data is loading...", at + 1 ) )
      ++n;
   EXPECT_EQ( n, 2u ) << "the global pose and the object information:\n" << t.text;
   // The relative pose of an object with a model to one without.
   choose( "Inspect WO", idText( alpha ) );
   // Seen as the relative object, a modelless object shows the loading notice too.
   EXPECT_TRUE( choose( "View Rel Pose of", idText( bare ) ).has( "Model data is loading..." ) );
   // A child has a parent.
   EXPECT_TRUE( choose( "Inspect WO", idText( child ) ).has( "Not implemented yet" ) );
}

// ---- pose commands --------------------------------------------------------------------------

namespace
{

// The pose-command field alone in a window, for one object.
class PoseField
{
public:
   // The pose-command state starts out pointing at the target object.
   PoseField( HeadlessImGui& gui, WO* w ) : gui( gui ), target( w ) { s.w = w; }

   /// One frame at the cursor position.
   bool frame( ImVec2 mouse = ImVec2( 300, 300 ) )
   {
      // The mouse is moved with the button up; for cursor commands its position is the sample.
      gui.mouse( mouse, false );
      bool applied = false;
      gui.frameInWindow(
         [&]()
         {
            // A focus request is used for one frame only, then cleared.
            if( focusRequest )
               ImGui::SetKeyboardFocusHere();
            focusRequest = false;
            applied = editor.draw_Mouse_MutatePose_State( &s, "Mutate Pose Movement" );
            // After each draw the target is put back into the state, as in the editor's own
            // per-frame update.
            s.w = target; // as the editor does every frame
         } );
      return applied;
   }
   /// Gives the field the keyboard focus (it takes it in the frame after the request).
   void focus( ImVec2 mouse = ImVec2( 300, 300 ) )
   {
      focusRequest = true;
      frame( mouse );
      frame( mouse );
   }
   /// Types text, which reaches the field in the next frame, and draws that frame.
   bool type( const std::string& text, ImVec2 mouse = ImVec2( 300, 300 ) )
   {
      // Characters are queued in ImGui's input and reach the field in the drawn frame.
      for( char c : text )
         ImGui::GetIO().AddInputCharacter( static_cast< unsigned int >( c ) );
      return frame( mouse );
   }

   // A reference to the fixture's context, so no second ImGui context is made.
   HeadlessImGui& gui; ///< one context at a time: the fixture's
   // A separate editor of its own; only its pose-command field is drawn.
   NyraImGui_WO_Editor editor{ "E" };
   State s;
   WO* target;
   bool focusRequest = false;
};

} // namespace

TEST_F( EditorTest, PoseCommands )
{
   // Turned 90 degrees about z at (1,2,3), so the local x axis points along world y and local and
   // global moves differ.
   const Mat4 yaw90 = turned( Vector( 0, 0, 1 ), 90, Vector( 1, 2, 3 ) ); // x axis along world y
   const struct
   {
      const char* cmd;
      Mat4 start;
      Mat4 expected;
   } cases[] = {
      { "rx1.7", Mat4(), turned( Vector( 1, 0, 0 ), 1.7f ) },
      { "ry-45.3", Mat4(), turned( Vector( 0, 1, 0 ), -45.3f ) },
      { "gtx5", yaw90, turned( Vector( 0, 0, 1 ), 90, Vector( 6, 2, 3 ) ) },
      { "tx5", yaw90, turned( Vector( 0, 0, 1 ), 90, Vector( 1, 7, 3 ) ) },
      { "rxrz10", Mat4(), turned( Vector( 0, 0, 1 ), 10 ) }, // z only
      { "rz2tx", yaw90, yaw90 * turned( Vector( 0, 0, 1 ), 2, Vector( 2, 0, 0 ) ) }, // both
      { "grz90", yaw90, turned( Vector( 0, 0, 1 ), 180, Vector( 1, 2, 3 ) ) },
   };
   // Each case starts from its own pose with a new field, so no state carries over.
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.cmd );
      alpha->setPose( c.start );
      PoseField f( gui, alpha );
      f.focus();
      // The first frame after typing records the starting pose and pixel, and moves nothing.
      EXPECT_FALSE( f.type( c.cmd ) ); // the first sample saves the pose
      EXPECT_TRUE( poseIs( alpha, c.start ) );
      EXPECT_FALSE( f.frame() ); // the second poses the object
      EXPECT_TRUE( poseIs( alpha, c.expected ) );
      // Later frames rebuild the pose from the saved start, so repeating a frame does not add the
      // turn again.
      EXPECT_FALSE( f.frame() ); // each frame sets the same pose
      EXPECT_TRUE( poseIs( alpha, c.expected ) );
      testing::internal::CaptureStdout();
      // "a" applies the command: it returns true, empties the command and clears the start pixel,
      // and the pose stays.
      EXPECT_TRUE( f.type( "a" ) );
      EXPECT_EQ( testing::internal::GetCapturedStdout(),
                 "Appyling transformation command...\nImGuiInputTextCallbackData emptied and reset...\n" );
      EXPECT_EQ( f.s.cmd, "" );
      EXPECT_FALSE( f.s.start_pixel );
      EXPECT_TRUE( poseIs( alpha, c.expected ) ) << "kept";
   }
}

TEST_F( EditorTest, CursorCommandsComposeCancelRestores )
{
   const Mat4 start = turned( Vector( 1, 0, 0 ), 20, Vector( 1, 2, 3 ) );
   alpha->setPose( start );
   PoseField f( gui, alpha );
   f.focus();
   // Rotating about z with the cursor: the pose follows the pixel motion since the command began.
   f.type( "rz", ImVec2( 300, 300 ) );
   f.frame( ImVec2( 300, 300 ) );
   EXPECT_TRUE( poseIs( alpha, start ) ) << "a still cursor turns nothing";
   f.frame( ImVec2( 310, 300 ) );
   f.frame( ImVec2( 320, 300 ) );
   // Two 10-pixel steps give a 20-pixel delta in x, composed on the right of the start pose.
   const Mat4 twenty = start * rotation_from_cursor_motion_delta_about_zy< float >( 20, 0 );
   EXPECT_TRUE( poseIs( alpha, twenty ) ) << "two steps of 10 pixels add up to 20";
   f.frame( ImVec2( 320, 300 ) );
   f.frame( ImVec2( 320, 300 ) );
   EXPECT_TRUE( poseIs( alpha, twenty ) ) << "no motion, no further turn";

   // Without focus no sample: the last motion is not composed again.
   f.gui.frame( []() { ImGui::ClearActiveID(); } );
   f.frame( ImVec2( 330, 300 ) );
   f.frame( ImVec2( 330, 300 ) );
   EXPECT_FALSE( f.s.delta_pixel );
   EXPECT_TRUE( poseIs( alpha, twenty ) );

   // "c" puts the object back where the command began.
   f.focus( ImVec2( 330, 300 ) );
   testing::internal::CaptureStdout();
   // "c" cancels: it returns false and restores the start pose.
   EXPECT_FALSE( f.type( "c" ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Cancelling transformation command...\nImGuiInputTextCallbackData emptied and reset...\n" );
   EXPECT_TRUE( poseIs( alpha, start ) );
   EXPECT_EQ( f.s.cmd, "" );
   EXPECT_FALSE( f.s.start_pixel );
}

TEST_F( EditorTest, CancelOrApplyBeforeAnySampleOnlyEmptiesTheField )
{
   const Mat4 start = turned( Vector( 0, 1, 0 ), 33, Vector( 4, 5, 6 ) );
   // Before any sample there is no saved pose; "c" and "a" only empty the field and leave the
   // state PENDING.
   for( const char* key : { "c", "a" } )
   {
      alpha->setPose( start );
      PoseField f( gui, alpha );
      f.focus();
      testing::internal::CaptureStdout();
      EXPECT_FALSE( f.type( key ) );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), "ImGuiInputTextCallbackData emptied and reset...\n" ) << key;
      EXPECT_TRUE( poseIs( alpha, start ) ) << key;
      EXPECT_EQ( f.s.cmd, "" );
      EXPECT_EQ( f.s.xform_status, State::PENDING );
   }
}

TEST_F( EditorTest, AChangeOfTheInspectedObjectEndsAPendingCommand )
{
   choose( "Inspect WO", idText( alpha ) );
   State& s = Probe::pose( editor );
   // A pending rotation on alpha, with a start pixel and a saved pose that differs from beta's.
   s.cmd = "rz";
   s.start_pixel = VectorT< int >( 1, 2, 0 );
   s.orig_pose = turned( Vector( 1, 0, 0 ), 45 );
   // A frame with the same object keeps the command running.
   frame();
   EXPECT_EQ( s.w, alpha );
   EXPECT_TRUE( s.start_pixel ) << "same object: the command goes on";
   const Mat4 betaPose = beta->getPose();
   // Choosing another object ends the command without putting alpha's saved pose on beta.
   choose( "Inspect WO", idText( beta ) );
   EXPECT_EQ( s.w, beta );
   EXPECT_FALSE( s.start_pixel );
   EXPECT_EQ( s.cmd, "" );
   EXPECT_TRUE( poseIs( beta, betaPose ) ) << "alpha's saved pose is not put on beta";
}
