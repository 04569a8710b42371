/*
 * Immediate-mode ImGui helpers for the engine's math types. Editors change a rotation matrix or a
 * vector in place and report a change, popup pickers return an optional result on the frame a
 * choice is made, and further helpers draw tooltips and coloured read-only views of vectors,
 * quaternions, poses and 4x4 matrices. Each function must be called inside an ImGui window on
 * every frame the widget should appear. The printers chain items with SameLine to keep values on
 * one row, and the printer templates are compiled here for float and double only.
 */
#include "NyraImGui.h"

#include <cmath>
#include <vector>

#include <fmt/core.h>
#include <imgui_stdlib.h>

#include "AxisAngle.h"
#include "NyraCoordinateTransforms.h"
#include "NyraUtilities.h"

namespace Nyra
{

// These are declared in Nyra, so unqualified uses from code inside this namespace can find them;
// argument-dependent lookup on the global ImVec2 type does not.
ImVec2 operator+( const ImVec2& a, const ImVec2& b ) { return ImVec2( a.x + b.x, a.y + b.y ); }
ImVec2 operator-( const ImVec2& a, const ImVec2& b ) { return ImVec2( a.x - b.x, a.y - b.y ); }

namespace NyraImGui
{

namespace
{

// One slider of the angle editor, coloured from one hue.
bool hueSlider( const char* label, float* v, float lo, float hi, float hue )
{
   // Four colours are pushed here and popped together after the slider; the push count and the
   // PopStyleColor count must stay equal. The frame darkens less than the grab, which is drawn
   // bright.
   ImGui::PushStyleColor( ImGuiCol_FrameBg, static_cast< ImVec4 >( ImColor::HSV( hue, 0.5f, 0.5f ) ) );
   ImGui::PushStyleColor( ImGuiCol_FrameBgHovered, static_cast< ImVec4 >( ImColor::HSV( hue, 0.6f, 0.5f ) ) );
   ImGui::PushStyleColor( ImGuiCol_FrameBgActive, static_cast< ImVec4 >( ImColor::HSV( hue, 0.7f, 0.5f ) ) );
   ImGui::PushStyleColor( ImGuiCol_SliderGrab, static_cast< ImVec4 >( ImColor::HSV( hue, 0.9f, 0.9f ) ) );
   const bool changed = ImGui::SliderFloat( label, v, lo, hi, "%.3f", 0 );
   ImGui::PopStyleColor( 4 );
   return changed;
}

// ImGui hides the text after "##" but hashes the whole string. For example, "Delete" becomes
// "Delete##chooseTrueOrFalseConfirmBox", so the visible label and the popup id never collide.
std::string popupId( const std::string& label, const char* suffix ) { return fmt::format( "{:s}##{:s}", label, suffix ); }

// One coloured number "%.*f" followed by "same line".
void coloredNumber( const ImVec4& color, unsigned int numDigits, double v )
{
   // The precision is passed as the int that "%.*f" requires. SameLine leaves the next item on
   // this row, so callers must end the row themselves.
   ImGui::TextColored( color, "%.*f", static_cast< int >( numDigits ), v );
   ImGui::SameLine();
}

template< typename T >
VectorT< T > yawPitchRollDeg( const Mat4T< T >& pose )
{
   // The conversion yields roll, pitch and yaw in x, y and z, the same order the slider editor
   // uses. This reorders them to (yaw, pitch, roll) for display.
   const VectorD rpy = NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( pose.getUpperLeft3x3AsMat4() );
   return VectorT< T >( static_cast< T >( rpy.z ), static_cast< T >( rpy.y ), static_cast< T >( rpy.x ) );
}

} // namespace

// ---- interaction -----------------------------------------------------------

bool draw_DCM_as_RPY_compass_heading( Mat4& dcm, const std::string& text, float epsilon_deg )
{
   // The angles come from the matrix and are edited on a copy. dcm is rebuilt only when a slider
   // moved and, after wrapping, at least one angle differs from the original by more than
   // epsilon_deg. For example, with epsilon 0.01 a yaw nudge of 0.005° returns false and leaves
   // dcm untouched.
   const VectorD rpy = NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( dcm );
   Vector d( static_cast< float >( rpy.x ), static_cast< float >( rpy.y ), static_cast< float >( rpy.z ) );
   const Vector d_orig = d;
   if( !text.empty() )
      ImGui::Text( "%s", text.c_str() );
   // The pushed ID scopes the three slider labels; it must be popped before any return.
   ImGui::PushID( "DCM_Input" );
   bool changed = hueSlider( "Z Yaw (Hdg)", &d.z, -180.0f, 180.0f, 0.5555556f );
   // `|=` is used instead of `||` so that every slider is still drawn on frames when an earlier
   // slider has already changed.
   changed |= hueSlider( "Y Pitch", &d.y, -90.0f, 90.0f, 0.33333334f );
   changed |= hueSlider( "X Roll", &d.x, -180.0f, 180.0f, 0.0f );
   ImGui::PopID();
   if( !changed )
      return false;
   d = NyraCoordinateTransforms::modulus_RPY_deg( d );
   if( std::fabs( d.x - d_orig.x ) <= epsilon_deg && std::fabs( d.y - d_orig.y ) <= epsilon_deg &&
       std::fabs( d.z - d_orig.z ) <= epsilon_deg )
      return false;
   dcm = NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( d );
   return true;
}

bool draw_Vector_XYZ_input( Vector& v, const std::string& text, int numDecimals, const std::string& hint )
{
   // ImGui shows a hint only while the field is empty, so this text, hint plus current value,
   // appears after the user clears the field.
   const std::string fullHint = fmt::format( "{:s}{:s}", hint, v.toString( numDecimals ) );
   std::string buf;
   buf.reserve( 128 );
   buf = v.toString( numDecimals );
   const bool edited = ImGui::InputTextWithHint( text.c_str(), fullHint.c_str(), &buf, 0, nullptr, nullptr );
   // Nothing is written back unless the field was edited this frame and its text parses as a
   // vector, so a half-typed value leaves v unchanged.
   const auto parsed = Vector::fromString_opt( buf );
   if( !edited || !parsed )
      return false;
   // Each accepted edit is also echoed to standard output.
   fmt::print( "Changed vec to {:s}\n", parsed->toString( numDecimals ) );
   v = *parsed;
   return true;
}

void draw_ToolTip( const std::string& desc ) { draw_ToolTip( desc, "(?)" ); }

void draw_ToolTip( const std::string& desc, const std::string& iconTxt )
{
   // IsItemHovered refers to the item just drawn, so the tooltip must be requested directly after
   // the icon text.
   ImGui::TextDisabled( "%s", iconTxt.c_str() );
   if( ImGui::IsItemHovered() )
      draw_PopupText( desc );
}

void draw_PopupText( const std::string& desc )
{
   ImGui::BeginTooltip();
   // Text wraps at 35 font sizes wide, and the wrap setting is popped before the tooltip ends.
   ImGui::PushTextWrapPos( ImGui::GetFontSize() * 35.0f );
   ImGui::TextUnformatted( desc.c_str() );
   ImGui::PopTextWrapPos();
   ImGui::EndTooltip();
}

std::optional< bool > draw_Binary_ConfirmationBox( const std::string& button_text_beforeConfirmation,
                                                   const std::string& textual_question,
                                                   const std::string& true_button_text,
                                                   const std::string& false_button_text )
{
   // Returns nullopt on every frame without a choice, including when the popup is dismissed by
   // clicking outside it. It returns true or false only on the frame the matching button is
   // clicked.
   const std::string id = popupId( button_text_beforeConfirmation, "chooseTrueOrFalseConfirmBox" );
   if( ImGui::Button( button_text_beforeConfirmation.c_str() ) )
      ImGui::OpenPopup( id.c_str() );
   std::optional< bool > result;
   if( ImGui::BeginPopup( id.c_str() ) )
   {
      ImGui::TextColored( YELLOW_COLOR, "%s", textual_question.c_str() );
      if( ImGui::Button( true_button_text.c_str() ) )
      {
         result = true;
         ImGui::CloseCurrentPopup();
      }
      ImGui::SameLine();
      // A 30-pixel blank gap keeps the two answer buttons apart on one row.
      ImGui::Dummy( ImVec2( 30.0f, 0.0f ) );
      ImGui::SameLine();
      if( ImGui::Button( false_button_text.c_str() ) )
      {
         result = false;
         ImGui::CloseCurrentPopup();
      }
      ImGui::EndPopup();
   }
   return result;
}

std::optional< std::string > draw_select_value_from_MapKey_using_ImGuiPopup( const std::string& ImGui_Popup_Text_Unique,
                                                                          const std::string& map_key,
                                                                          std::string_view delimeter,
                                                                          const NyraConfigurationParser::map_type& map )
{
   // This is the same pattern as the confirmation box. It returns the clicked piece on that frame
   // only, and a key absent from the map opens an empty popup.
   const std::string id = popupId( ImGui_Popup_Text_Unique, "select_value_from_MapKey_using_ImGuiPopup" );
   if( ImGui::Button( ImGui_Popup_Text_Unique.c_str() ) )
      ImGui::OpenPopup( id.c_str() );
   std::optional< std::string > result;
   if( ImGui::BeginPopup( id.c_str() ) )
   {
      if( const auto it = map.find( map_key ); it != map.end() )
      {
         // The whole delimiter is the separator; an empty one leaves the value whole.
         for( const auto& piece : splitString( it->second, std::vector< std::string >{ std::string( delimeter ) } ) )
            if( ImGui::Button( piece.c_str() ) )
            {
               result = piece;
               ImGui::CloseCurrentPopup();
            }
      }
      ImGui::EndPopup();
   }
   return result;
}

// ---- printers --------------------------------------------------------------

template< typename T >
void draw_Vector_Colored( const VectorT< T >& vec, unsigned int numDigits, const ImVec4& X_color,
                          const ImVec4& Y_color, const ImVec4& Z_color )
{
   // Each number leaves SameLine set, so the closing parenthesis lands on the same row as the
   // opening one.
   ImGui::TextUnformatted( "(" );
   ImGui::SameLine();
   coloredNumber( X_color, numDigits, vec.x );
   coloredNumber( Y_color, numDigits, vec.y );
   coloredNumber( Z_color, numDigits, vec.z );
   ImGui::TextUnformatted( ")" );
}

template< typename T >
void draw_Vector_w_mag_Colored( const VectorT< T >& vec, unsigned int numDigits, const ImVec4& X_color,
                                const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& magnitude_color )
{
   ImGui::TextUnformatted( "(" );
   ImGui::SameLine();
   coloredNumber( X_color, numDigits, vec.x );
   coloredNumber( Y_color, numDigits, vec.y );
   coloredNumber( Z_color, numDigits, vec.z );
   // The magnitude is shown inside the parentheses with the same number of digits as the
   // components.
   ImGui::TextColored( magnitude_color, "(Mag %.*f)", static_cast< int >( numDigits ),
                       static_cast< double >( vec.magnitude() ) );
   ImGui::SameLine();
   ImGui::TextUnformatted( ")" );
}

template< typename T >
void draw_Quat_Colored( const QuatT< T >& q, unsigned int numDigits, const ImVec4& W_color, const ImVec4& X_color,
                        const ImVec4& Y_color, const ImVec4& Z_color )
{
   ImGui::TextUnformatted( "(" );
   ImGui::SameLine();
   // The quaternion members a, b, c and d are drawn with the W, X, Y and Z colours, in that order.
   coloredNumber( W_color, numDigits, q.a );
   coloredNumber( X_color, numDigits, q.b );
   coloredNumber( Y_color, numDigits, q.c );
   coloredNumber( Z_color, numDigits, q.d );
   ImGui::TextUnformatted( ")" );
}

template< typename T >
void draw_Pose_as_XYZ_RPY_Colored( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                   const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& Yaw_color,
                                   const ImVec4& Pitch_color, const ImVec4& Roll_color )
{
   // Ends with SameLine, so the caller's next item continues on this row.
   ImGui::TextUnformatted( "XYZ:" );
   ImGui::SameLine();
   draw_Vector_Colored( pose.getPosition(), numDigits, X_color, Y_color, Z_color );
   ImGui::SameLine();
   ImGui::TextUnformatted( "YPR:" );
   ImGui::SameLine();
   draw_Vector_Colored( yawPitchRollDeg( pose ), numDigits, Yaw_color, Pitch_color, Roll_color );
   ImGui::SameLine();
}

template< typename T >
void draw_Pose_as_XYZ_RPY_w_mag_Colored( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                         const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& Yaw_color,
                                         const ImVec4& Pitch_color, const ImVec4& Roll_color,
                                         const ImVec4& magnitude_color )
{
   ImGui::TextUnformatted( "XYZ:" );
   ImGui::SameLine();
   draw_Vector_w_mag_Colored( pose.getPosition(), numDigits, X_color, Y_color, Z_color, magnitude_color );
   ImGui::SameLine();
   ImGui::TextUnformatted( "YPR:" );
   ImGui::SameLine();
   draw_Vector_w_mag_Colored( yawPitchRollDeg( pose ), numDigits, Yaw_color, Pitch_color, Roll_color,
                              magnitude_color );
   ImGui::SameLine();
}

template< typename T >
void draw_Mat4_Colored( const Mat4T< T >& m, unsigned int numDigits, const ImVec4& X_color, const ImVec4& Y_color,
                        const ImVec4& Z_color )
{
   // Element i is drawn at row i % 4 and column i / 4: four three-line blocks hold m[0..2],
   // m[4..6], m[8..10] and m[12..14], and a last row holds m[3], m[7], m[11] and m[15]. The space
   // flag in "% .*f" reserves a sign slot so that positive and negative values align.
   const int n = static_cast< int >( numDigits );
   const auto e = [&m]( int i ) { return static_cast< double >( m[i] ); };
   // Zero item spacing makes the side-by-side blocks abut as one matrix. It is popped at the end.
   ImGui::PushStyleVar( ImGuiStyleVar_ItemSpacing, ImVec2( 0.0f, 0.0f ) );
   ImGui::TextColored( W_COLOR, "|\n|\n|\n" );
   ImGui::SameLine();
   ImGui::TextColored( X_color, "% .*f\n% .*f\n% .*f\n", n, e( 0 ), n, e( 1 ), n, e( 2 ) );
   ImGui::SameLine();
   ImGui::TextColored( Y_color, " % .*f\n % .*f\n % .*f\n", n, e( 4 ), n, e( 5 ), n, e( 6 ) );
   ImGui::SameLine();
   ImGui::TextColored( Z_color, " % .*f\n % .*f\n % .*f\n", n, e( 8 ), n, e( 9 ), n, e( 10 ) );
   ImGui::SameLine();
   ImGui::TextColored( W_COLOR, " % .*f|\n % .*f|\n % .*f|\n", n, e( 12 ), n, e( 13 ), n, e( 14 ) );
   ImGui::TextColored( W_COLOR, "|% .*f % .*f % .*f % .*f|\n", n, e( 3 ), n, e( 7 ), n, e( 11 ), n, e( 15 ) );
   ImGui::PopStyleVar();
}

template< typename T >
void draw_Rotation_Info_from_Mat4( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                   const ImVec4& Y_color, const ImVec4& Z_color )
{
   const int n = static_cast< int >( numDigits );
   ImGui::PushStyleVar( ImGuiStyleVar_ItemSpacing, ImVec2( 0.0f, 0.0f ) );
   // The Rodrigues vector, the axis and angle, and the quaternion are all computed from the same
   // pose.
   const VectorT< T > rod = pose.toRodriguesVec_fromRotationMat();
   ImGui::TextColored( W_COLOR, " Rodrigues: (" );
   ImGui::SameLine();
   ImGui::TextColored( X_color, "% .*f ", n, static_cast< double >( rod.x ) );
   ImGui::SameLine();
   ImGui::TextColored( Y_color, "% .*f ", n, static_cast< double >( rod.y ) );
   ImGui::SameLine();
   ImGui::TextColored( Z_color, "% .*f ", n, static_cast< double >( rod.z ) );
   ImGui::SameLine();
   ImGui::TextColored( W_COLOR, ")\n" );
   const AxisAngleT< T > aa = pose.toAxisAngle_fromRotationMat();
   ImGui::TextColored( W_COLOR, "Axis/Angle: (" );
   ImGui::SameLine();
   ImGui::TextColored( X_color, "% .*f ", n, static_cast< double >( aa.axis().x ) );
   ImGui::SameLine();
   ImGui::TextColored( Y_color, "% .*f ", n, static_cast< double >( aa.axis().y ) );
   ImGui::SameLine();
   ImGui::TextColored( Z_color, "% .*f ", n, static_cast< double >( aa.axis().z ) );
   ImGui::SameLine();
   ImGui::TextColored( W_COLOR, "), Deg: % .*f\n", n, static_cast< double >( aa.deg() ) );
   ImGui::PopStyleVar();
   ImGui::TextColored( W_COLOR, "Quaternion:" );
   ImGui::SameLine();
   draw_Quat_Colored( QuatT< T >( pose ), numDigits, W_COLOR, X_COLOR, Y_COLOR, Z_COLOR );
}

// The template bodies live only in this file. Explicit instantiation makes float and double the
// only element types callers can link against.
#define NYRA_IMGUI_PRINTERS( T )                                                                                    \
   template void draw_Vector_Colored< T >( const VectorT< T >&, unsigned int, const ImVec4&, const ImVec4&,           \
                                           const ImVec4& );                                                           \
   template void draw_Vector_w_mag_Colored< T >( const VectorT< T >&, unsigned int, const ImVec4&, const ImVec4&,     \
                                                 const ImVec4&, const ImVec4& );                                      \
   template void draw_Quat_Colored< T >( const QuatT< T >&, unsigned int, const ImVec4&, const ImVec4&,               \
                                         const ImVec4&, const ImVec4& );                                              \
   template void draw_Pose_as_XYZ_RPY_Colored< T >( const Mat4T< T >&, unsigned int, const ImVec4&, const ImVec4&,   \
                                                    const ImVec4&, const ImVec4&, const ImVec4&, const ImVec4& );     \
   template void draw_Pose_as_XYZ_RPY_w_mag_Colored< T >( const Mat4T< T >&, unsigned int, const ImVec4&,             \
                                                          const ImVec4&, const ImVec4&, const ImVec4&, const ImVec4&, \
                                                          const ImVec4&, const ImVec4& );                             \
   template void draw_Mat4_Colored< T >( const Mat4T< T >&, unsigned int, const ImVec4&, const ImVec4&,               \
                                         const ImVec4& );                                                             \
   template void draw_Rotation_Info_from_Mat4< T >( const Mat4T< T >&, unsigned int, const ImVec4&, const ImVec4&,   \
                                                    const ImVec4& );
NYRA_IMGUI_PRINTERS( float )
NYRA_IMGUI_PRINTERS( double )
#undef NYRA_IMGUI_PRINTERS

} // namespace NyraImGui
} // namespace Nyra
