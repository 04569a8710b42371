#pragma once
// Panel widget helpers: free functions that draw the engine's math types inside
// panels and a few small interaction patterns. Each call draws during the current
// panel-library frame (inside a draw callback of the panel host) and returns what
// the user did in this frame; the panel library keeps the widgets' state by label.
// Includes the panel library: include it from panel code only.
//
// Index
//   colours            X/Y/Z/W axis colours and a few named ones
//   interaction        angle editor, vector field, tool tips, yes/no box, value picker
//   printers           coloured read-only vectors, quaternions, poses and matrices
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "Mat4.h"
#include "NyraConfigurationParser.h"
#include "Quat.h"
#include "Vector.h"

namespace Nyra
{

ImVec2 operator+( const ImVec2& a, const ImVec2& b );
ImVec2 operator-( const ImVec2& a, const ImVec2& b );

namespace NyraImGui
{

// ---- colours ---------------------------------------------------------------
inline const ImVec4 X_COLOR{ 1.0f, 0.3f, 0.3f, 1.0f };
inline const ImVec4 RED_COLOR = X_COLOR;
inline const ImVec4 Y_COLOR{ 0.3f, 1.0f, 0.3f, 1.0f };
inline const ImVec4 GREEN_COLOR = Y_COLOR;
inline const ImVec4 Z_COLOR{ 0.3f, 0.75f, 1.0f, 1.0f };
inline const ImVec4 BLUE_COLOR = Z_COLOR;
inline const ImVec4 W_COLOR{ 1.0f, 1.0f, 1.0f, 1.0f };
inline const ImVec4 WHITE_COLOR = W_COLOR;
inline const ImVec4 YELLOW_COLOR{ 1.0f, 1.0f, 0.3f, 1.0f };

// ---- interaction -----------------------------------------------------------

/// Yaw, pitch and roll sliders (degrees) of a rotation matrix, in the identity
/// scope "DCM_Input" (two editors in one window need a scope of the caller's each).
/// True, with dcm replaced by the new rotation, when a slider moved the angles by
/// more than epsilon_deg.
bool draw_DCM_as_RPY_compass_heading( Mat4& dcm, const std::string& text, float epsilon_deg );

/// A text field holding v as "(x, y, z)"; true, with v set, in the frame an edit
/// leaves three numbers in it. Other text changes nothing.
bool draw_Vector_XYZ_input( Vector& v, const std::string& text, int numDecimals, const std::string& hint );

/// A greyed "(?)" (or iconTxt) showing desc as a tool tip while hovered.
void draw_ToolTip( const std::string& desc );
void draw_ToolTip( const std::string& desc, const std::string& iconTxt );
/// The same tool tip, unconditionally.
void draw_PopupText( const std::string& desc );

/// A button opening a yes/no pop-up: true or false in the frame of the user's
/// choice, no value otherwise.
std::optional< bool > draw_Binary_ConfirmationBox( const std::string& button_text_beforeConfirmation,
                                                   const std::string& textual_question,
                                                   const std::string& true_button_text,
                                                   const std::string& false_button_text );

/// A button opening a pop-up with one button per non-empty piece of map[map_key]
/// split at delimeter (an empty delimiter gives the whole value as one piece); the
/// clicked piece in the frame of the click, no value otherwise.
std::optional< std::string > draw_select_value_from_MapKey_using_ImGuiPopup( const std::string& ImGui_Popup_Text_Unique,
                                                                          const std::string& map_key,
                                                                          std::string_view delimeter,
                                                                          const NyraConfigurationParser::map_type& map );

// ---- printers (float and double) -------------------------------------------
// Each value with "%.*f" (numDigits decimals) in its colour, items on one line.

/// "(" x y z ")"
template< typename T >
void draw_Vector_Colored( const VectorT< T >& vec, unsigned int numDigits, const ImVec4& X_color,
                          const ImVec4& Y_color, const ImVec4& Z_color );
/// "(" x y z "(Mag m)" ")"
template< typename T >
void draw_Vector_w_mag_Colored( const VectorT< T >& vec, unsigned int numDigits, const ImVec4& X_color,
                                const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& magnitude_color );
/// "(" a b c d ")", scalar part first.
template< typename T >
void draw_Quat_Colored( const QuatT< T >& q, unsigned int numDigits, const ImVec4& W_color, const ImVec4& X_color,
                        const ImVec4& Y_color, const ImVec4& Z_color );
/// "XYZ:" position "YPR:" (yaw, pitch, roll) in degrees; the caller's next item follows on this line.
template< typename T >
void draw_Pose_as_XYZ_RPY_Colored( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                   const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& Yaw_color,
                                   const ImVec4& Pitch_color, const ImVec4& Roll_color );
/// As draw_Pose_as_XYZ_RPY_Colored, both triples with their length.
template< typename T >
void draw_Pose_as_XYZ_RPY_w_mag_Colored( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                         const ImVec4& Y_color, const ImVec4& Z_color, const ImVec4& Yaw_color,
                                         const ImVec4& Pitch_color, const ImVec4& Roll_color,
                                         const ImVec4& magnitude_color );
/// Four lines: the X, Y, Z axis columns in their colours, the position column and the bottom row.
template< typename T >
void draw_Mat4_Colored( const Mat4T< T >& m, unsigned int numDigits, const ImVec4& X_color, const ImVec4& Y_color,
                        const ImVec4& Z_color );
/// Rodrigues vector, axis/angle and quaternion of the pose's rotation.
template< typename T >
void draw_Rotation_Info_from_Mat4( const Mat4T< T >& pose, unsigned int numDigits, const ImVec4& X_color,
                                   const ImVec4& Y_color, const ImVec4& Z_color );

} // namespace NyraImGui
} // namespace Nyra
