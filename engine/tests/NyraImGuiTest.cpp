/*
 * Tests the NyraImGui widgets in a headless Dear ImGui context. The printers are compared as
 * logged text between the float and double overloads. The editors, confirmation box, value picker
 * and tool tip are driven by mouse and key state set by hand, and each frame runs the widget
 * inside window "T". The helpers contentStart and popupStart read the current context. They only
 * give useful points after a frame has created window "T" or opened a pop-up. Pop-up items are
 * found by their position, because the log ends when a pop-up closes.
 */
#include "NyraImGui.h"
#include "NyraImGuiTestUtil.h"

#include <gtest/gtest.h>

#include "NyraCoordinateTransforms.h"

using namespace Nyra;
using NyraTest::HeadlessImGui;

namespace
{

// Three frames (hover, press, release) at p, each drawing body in the test window;
// returns what the last frame printed.
std::string click( HeadlessImGui& gui, ImVec2 p, const std::function< void() >& body )
{
   std::string text;
   // A click needs three frames: the item becomes hovered first, then the button goes down, then
   // it comes up over the same item.
   for( bool down : { false, true, false } )
   {
      gui.mouse( p, down );
      text = gui.frameInWindow( body );
   }
   return text;
}

// Where the first item of the test window starts.
ImVec2 contentStart()
{
   // Before window "T" has had a frame, the lookup finds nothing and the origin is returned.
   ImGuiWindow* w = ImGui::FindWindowByName( "T" );
   return w ? w->DC.CursorStartPos : ImVec2( 0, 0 );
}

// Where the first item of the innermost open pop-up starts.
ImVec2 popupStart()
{
   ImGuiContext& g = *ImGui::GetCurrentContext();
   // With no pop-up open, a point off the display is returned, so a click there lands on no item.
   if( g.OpenPopupStack.empty() || !g.OpenPopupStack.back().Window )
      return ImVec2( -100, -100 );
   return g.OpenPopupStack.back().Window->DC.CursorStartPos;
}

Mat4D toDouble( const Mat4& m )
{
   Mat4D d;
   // Copies all 16 entries and widens each to double, so the double overloads get exactly the
   // values the float ones printed.
   for( int i = 0; i < 16; ++i )
      d[i] = m[i];
   return d;
}

ImVec2 offset( ImVec2 p, float dx, float dy ) { return ImVec2( p.x + dx, p.y + dy ); }

} // namespace

TEST( NyraImGui, Vec2Arithmetic )
{
   const ImVec2 s = ImVec2( 1, 2 ) + ImVec2( 3, 5 ), d = ImVec2( 1, 2 ) - ImVec2( 3, 5 );
   EXPECT_EQ( s.x, 4 );
   EXPECT_EQ( s.y, 7 );
   EXPECT_EQ( d.x, -2 );
   EXPECT_EQ( d.y, -3 );
}

TEST( NyraImGui, MatrixPrinterColumnsAndBottomRow )
{
   HeadlessImGui gui;
   Mat4 m;
   // Entries 12 and 13 print at the end of the first two printed rows, which is why their expected
   // text ends with "|". The rest of the matrix stays as constructed, and its bottom row must
   // print as 0 0 0 1.
   m[12] = 1.5f;
   m[13] = -2.0f;
   const std::string f = gui.frameInWindow( [&]()
                                            { NyraImGui::draw_Mat4_Colored( m, 3, NyraImGui::X_COLOR,
                                                                            NyraImGui::Y_COLOR, NyraImGui::Z_COLOR ); } );
   const std::string d = gui.frameInWindow( [&]()
                                            { NyraImGui::draw_Mat4_Colored( toDouble( m ), 3, NyraImGui::X_COLOR,
                                                                            NyraImGui::Y_COLOR, NyraImGui::Z_COLOR ); } );
   // Equal text from both element types means the float and double overloads format identically.
   EXPECT_EQ( f, d );
   for( const char* s : { " 1.000", " 0.000", " 1.500|", "-2.000|", "| 0.000  0.000  0.000  1.000|" } )
      EXPECT_NE( f.find( s ), std::string::npos ) << s << " in\n" << f;
}

TEST( NyraImGui, PrintersDrawTheSameTextForFloatAndDouble )
{
   HeadlessImGui gui;
   // Roll 10, pitch 20, yaw 30, so each angle can be found by its own value in the printed text.
   const Mat4 pose = NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( Vector( 10, 20, 30 ) );
   Mat4 moved = pose;
   moved[12] = 3;
   moved[13] = 4;
   // A generic lambda, so one body serves both precisions. T is deduced from the matrix element,
   // and the vector and quaternion built inside follow it.
   const auto draw = [&]( auto p )
   {
      using T = std::remove_cvref_t< decltype( p[0] ) >;
      return gui.frameInWindow(
         [&]()
         {
            using namespace NyraImGui;
            draw_Vector_Colored( VectorT< T >( 1, -2, 3 ), 2, X_COLOR, Y_COLOR, Z_COLOR );
            // (3, 4, 0) has magnitude sqrt(9 + 16) = 5, hence "(Mag 5.00)" in the expected text.
            draw_Vector_w_mag_Colored( VectorT< T >( 3, 4, 0 ), 2, X_COLOR, Y_COLOR, Z_COLOR, W_COLOR );
            draw_Quat_Colored( QuatT< T >( 1, 0, 0, 0 ), 2, W_COLOR, X_COLOR, Y_COLOR, Z_COLOR );
            draw_Pose_as_XYZ_RPY_Colored( p, 1, X_COLOR, Y_COLOR, Z_COLOR, X_COLOR, Y_COLOR, Z_COLOR );
            ImGui::NewLine();
            draw_Pose_as_XYZ_RPY_w_mag_Colored( p, 1, X_COLOR, Y_COLOR, Z_COLOR, X_COLOR, Y_COLOR, Z_COLOR, W_COLOR );
            ImGui::NewLine();
            draw_Rotation_Info_from_Mat4( p, 2, X_COLOR, Y_COLOR, Z_COLOR );
         } );
   };
   const std::string f = draw( moved ), d = draw( toDouble( moved ) );
   EXPECT_EQ( f, d );
   for( const char* s : { "1.00", "-2.00", "(Mag 5.00)", "XYZ:", "YPR:", "30.0", "20.0", "10.0", "Rodrigues: (",
                          "Axis/Angle: (", "), Deg:", "Quaternion:" } )
      EXPECT_NE( f.find( s ), std::string::npos ) << s << " in\n" << f;
   // Yaw, pitch, roll order.
   EXPECT_LT( f.find( "30.0" ), f.find( "10.0" ) ) << f;
}

TEST( NyraImGui, AngleEditorReplacesTheMatrixOnlyWhenTheAnglesMove )
{
   HeadlessImGui gui;
   Mat4 dcm;
   bool changed = false;
   int changedFrames = 0;
   const auto body = [&]()
   {
      // The 0.5 passed here is the margin that the later edit from 30 to 30.2 stays under.
      changed = NyraImGui::draw_DCM_as_RPY_compass_heading( dcm, "", 0.5f );
      // A bool adds as 0 or 1, so this counts the frames that reported a change.
      changedFrames += changed;
   };
   const std::string text = gui.frameInWindow( body );
   EXPECT_EQ( changedFrames, 0 );
   for( const char* s : { "Z Yaw (Hdg)", "Y Pitch", "X Roll", "0.000" } )
      EXPECT_NE( text.find( s ), std::string::npos ) << s << " in\n" << text;

   // Ctrl+click on "X Roll" turns it into a text field; typing 30 sets the roll.
   const float rowStep = ImGui::GetFrameHeightWithSpacing();
   // "X Roll" is the third row, index 2. Two row steps down plus half a frame height lands on its
   // middle, and 20 pixels in lands on the field.
   const ImVec2 roll = offset( contentStart(), 20, 2 * rowStep + ImGui::GetFrameHeight() / 2 );
   ImGui::GetIO().KeyCtrl = true;
   click( gui, roll, body );
   ImGui::GetIO().KeyCtrl = false;
   // A is released before Ctrl+A is pressed, so the press is a fresh key-down that the library
   // sees as select all.
   gui.key( ImGuiKey_A, false );
   ImGui::GetIO().KeyCtrl = true;
   gui.key( ImGuiKey_A, true ); // select all
   gui.frameInWindow( body );
   ImGui::GetIO().KeyCtrl = false;
   gui.key( ImGuiKey_A, false );
   changedFrames = 0;
   // The typed characters replace the selection; the frame after them applies the value.
   ImGui::GetIO().AddInputCharactersUTF8( "30" );
   gui.frameInWindow( body );
   EXPECT_TRUE( changed );
   // Exactly one frame reported the edit, not every frame after it.
   EXPECT_EQ( changedFrames, 1 );
   // Reading the angles back from the new matrix shows it is a pure 30-degree roll.
   const VectorD rpy = NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( dcm );
   EXPECT_NEAR( rpy.x, 30, 1e-3 );
   EXPECT_NEAR( rpy.y, 0, 1e-3 );
   EXPECT_NEAR( rpy.z, 0, 1e-3 );

   // A move within epsilon leaves the matrix alone.
   const Mat4 before = dcm;
   ImGui::GetIO().KeyCtrl = true;
   gui.key( ImGuiKey_A, true );
   gui.frameInWindow( body );
   ImGui::GetIO().KeyCtrl = false;
   gui.key( ImGuiKey_A, false );
   changedFrames = 0;
   // 30.2 differs from the current 30 by 0.2, which is under the 0.5 margin, so no frame reports a
   // change and the matrix keeps every entry.
   ImGui::GetIO().AddInputCharactersUTF8( "30.2" );
   gui.frameInWindow( body );
   EXPECT_EQ( changedFrames, 0 );
   for( int i = 0; i < 16; ++i )
      EXPECT_EQ( dcm[i], before[i] ) << i;
}

TEST( NyraImGui, VectorFieldTakesOnlyThreeNumbers )
{
   HeadlessImGui gui;
   Vector v( 1, 2, 3 );
   int changedFrames = 0;
   bool focus = true;
   const auto body = [&]()
   {
      // Focus is requested only in the first frame; it targets the next item, the vector's text
      // field, so later typed text goes there.
      if( focus )
         ImGui::SetKeyboardFocusHere();
      focus = false;
      changedFrames += NyraImGui::draw_Vector_XYZ_input( v, "pos", 2, "xyz " );
   };
   const auto typeOver = [&]( const char* text )
   {
      ImGui::GetIO().KeyCtrl = true;
      gui.key( ImGuiKey_A, true );
      gui.frameInWindow( body );
      ImGui::GetIO().KeyCtrl = false;
      gui.key( ImGuiKey_A, false );
      ImGui::GetIO().AddInputCharactersUTF8( text );
      gui.frameInWindow( body );
   };
   const std::string text = gui.frameInWindow( body );
   EXPECT_NE( text.find( "(1.00, 2.00, 3.00)" ), std::string::npos ) << text;
   // A second frame before any typing lets the requested focus take hold.
   gui.frameInWindow( body );

   // Stdout is captured across both edits, so the check below also shows the rejected edit printed
   // nothing.
   testing::internal::CaptureStdout();
   // Two numbers are refused: no frame reports a change and the vector keeps its values.
   typeOver( "7 8" );
   EXPECT_EQ( changedFrames, 0 );
   EXPECT_EQ( v, Vector( 1, 2, 3 ) );
   typeOver( "4 5 6" );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Changed vec to (4.00, 5.00, 6.00)\n" );
   EXPECT_EQ( changedFrames, 1 );
   EXPECT_EQ( v, Vector( 4, 5, 6 ) );
}

// (Closing a pop-up ends the library's text log, so these tests find the pop-up's
// buttons by position and tell them apart by what a click returns.)
TEST( NyraImGui, ConfirmationBoxAnswersOnlyInTheFrameOfTheChoice )
{
   // Beyond the 600 x 500 window "T" and any pop-up in it.
   const ImVec2 outside( 1000, 900 );
   // Where to click in the open pop-up: "Yes" sits below the question, "No" 30 pixels right of "Yes".
   const auto yes = []() { return offset( popupStart(), 5, ImGui::GetTextLineHeightWithSpacing() + 5 ); };
   const auto no = []()
   {
      const ImGuiStyle& st = ImGui::GetStyle();
      // The "Yes" button is its text width plus frame padding on both sides. "No" starts two item
      // spacings and 30 pixels further right, and the extra 5 moves the point inside it.
      const float yesWidth = ImGui::CalcTextSize( "Yes" ).x + 2 * st.FramePadding.x;
      return offset( popupStart(), yesWidth + 2 * st.ItemSpacing.x + 30 + 5, ImGui::GetTextLineHeightWithSpacing() + 5 );
   };
   const struct
   {
      std::function< ImVec2() > where;
      std::optional< bool > answer;
   } cases[] = { { yes, true }, { no, false }, { [&]() { return outside; }, std::nullopt } };
   for( const auto& c : cases )
   {
      // A new context for each case, so no pop-up state carries from one case to the next.
      HeadlessImGui gui;
      std::vector< std::optional< bool > > results;
      const auto body = [&]()
      { results.push_back( NyraImGui::draw_Binary_ConfirmationBox( "Delete", "Sure?", "Yes", "No" ) ); };
      gui.frameInWindow( body );
      // The first item of the window is the button that opens the box.
      click( gui, offset( contentStart(), 5, 5 ), body );
      gui.frameInWindow( body );
      ASSERT_FALSE( ImGui::GetCurrentContext()->OpenPopupStack.empty() );
      for( const auto& r : results )
         EXPECT_FALSE( r.has_value() ); // merely open: no answer

      results.clear();
      click( gui, c.where(), body );
      gui.frameInWindow( body );
      // Three click frames plus one more. Only the third, the release frame, carries the answer,
      // and the frames before and after it give none.
      ASSERT_EQ( results.size(), 4u );
      EXPECT_EQ( results[2], c.answer );
      EXPECT_FALSE( results[0].has_value() );
      EXPECT_FALSE( results[1].has_value() );
      EXPECT_FALSE( results[3].has_value() );
      // Every case, the outside click included, leaves the pop-up closed.
      EXPECT_TRUE( ImGui::GetCurrentContext()->OpenPopupStack.empty() );
   }
}

TEST( NyraImGui, ValuePickerOffersTheNonEmptyPiecesOfTheValue )
{
   // Split on ";", "cube.obj;;sphere.wrl;" leaves empty pieces between the two ";" and after the
   // last one, and these are not offered. Split on ";;" it gives "cube.obj" and "sphere.wrl;".
   const NyraConfigurationParser::map_type map{ { "models", "cube.obj;;sphere.wrl;" }, { "one", "a;b" } };
   const struct
   {
      const char* key;
      const char* delimiter;
      std::vector< std::string > pieces;
   } cases[] = {
      { "models", ";", { "cube.obj", "sphere.wrl" } },
      { "models", ";;", { "cube.obj", "sphere.wrl;" } },
      { "one", "", { "a;b" } }, // empty delimiter: the whole value, no endless split
      { "absent", ";", {} },
   };
   for( const auto& c : cases )
   {
      // Clicking row i of the pop-up picks piece i; the row after the last is outside the pop-up.
      for( size_t row = 0; row <= c.pieces.size(); ++row )
      {
         HeadlessImGui gui;
         std::optional< std::string > picked;
         const auto body = [&]()
         {
            auto r = NyraImGui::draw_select_value_from_MapKey_using_ImGuiPopup( "Pick", c.key, c.delimiter, map );
            if( r )
               picked = r;
         };
         gui.frameInWindow( body );
         click( gui, offset( contentStart(), 5, 5 ), body );
         gui.frameInWindow( body );
         ASSERT_FALSE( ImGui::GetCurrentContext()->OpenPopupStack.empty() ) << c.key;
         ASSERT_FALSE( picked ) << c.key;
         // Row i sits i frame heights with spacing below the pop-up's first item; the extra 5
         // pixels move the point inside the row.
         const float y = ImGui::GetFrameHeightWithSpacing() * static_cast< float >( row );
         click( gui, offset( popupStart(), 5, y + 5 ), body );
         gui.frameInWindow( body );
         // A row that holds a piece picks exactly that piece; the row just past the last one picks
         // nothing.
         if( row < c.pieces.size() )
            EXPECT_EQ( picked, std::optional< std::string >( c.pieces[row] ) ) << c.key << " " << row;
         else
            EXPECT_FALSE( picked ) << c.key << " " << *picked;
         if( !c.pieces.empty() ) // an empty pop-up is smaller than its padding: the click lands inside
         {
            EXPECT_TRUE( ImGui::GetCurrentContext()->OpenPopupStack.empty() );
         }
      }
   }
}

TEST( NyraImGui, ToolTipShowsWhileTheMarkerIsHovered )
{
   HeadlessImGui gui;
   const std::string desc = "Moves the object along its look direction";
   const auto body = [&]() { NyraImGui::draw_ToolTip( desc ); };
   // The pointer starts outside window "T", so the marker is drawn but not hovered.
   gui.mouse( ImVec2( 1000, 900 ), false );
   EXPECT_NE( gui.frameInWindow( body ).find( "(?)" ), std::string::npos );
   // DrawnText reads the last frame's draw data, so this frame decides what the next check sees.
   gui.frameInWindow( body );
   EXPECT_FALSE( NyraTest::DrawnText().has( "look direction" ) );

   // 3 pixels in from the content start lands on the "(?)" marker, the window's first item.
   gui.mouse( offset( contentStart(), 3, 3 ), false );
   gui.frameInWindow( body );
   // Two hovered frames, since a new tool tip window shows only from its second frame.
   gui.frameInWindow( body );
   const NyraTest::DrawnText hovered;
   EXPECT_TRUE( hovered.has( "(?)" ) ) << hovered.text;
   EXPECT_TRUE( hovered.has( "look direction" ) ) << hovered.text;

   // The icon variant draws its own marker; the pop-up text needs no hover.
   gui.mouse( ImVec2( 1000, 900 ), false );
   // The pointer stays away from the window, so the icon variant is checked for drawing its own
   // marker, not its tool tip.
   gui.frameInWindow( [&]() { NyraImGui::draw_ToolTip( desc, "[i]" ); } );
   const NyraTest::DrawnText icon;
   EXPECT_TRUE( icon.has( "[i]" ) ) << icon.text;
   EXPECT_FALSE( icon.has( "(?)" ) ) << icon.text;
   for( int i = 0; i < 2; ++i ) // a new tool tip window shows from its second frame
      gui.frameInWindow( [&]() { NyraImGui::draw_PopupText( "always shown" ); } );
   EXPECT_TRUE( NyraTest::DrawnText().has( "always shown" ) );
}
