// The two toolbars of the main window: the display toolbar dispbar (top) and
// the panel toolbar propbar (bottom), their buttons in index order, and the
// icons of the image list regiconlist, drawn at run time.
#pragma once

#include <QIcon>
#include <string>

#include "ui/toolbar.h"

namespace mirvak {

// Display toolbar: 16 buttons; the positions the program names.
namespace dispbar_index {
inline constexpr int Placeholder = 1;
inline constexpr int HighLevel = 2;
inline constexpr int LowLevel = 3;
inline constexpr int Mesh = 6;
inline constexpr int Face = 7;
inline constexpr int Vertex = 8;
inline constexpr int Count = 16;
}  // namespace dispbar_index

// Panel toolbar: 12 buttons.
namespace propbar_index {
inline constexpr int Geometry = 1;
inline constexpr int Texture = 2;
inline constexpr int Hitzone = 3;
inline constexpr int Rotation = 4;
inline constexpr int Hardpoint = 5;
inline constexpr int EngineGlow = 6;
inline constexpr int SubGeometry = 9;
inline constexpr int SubTexture = 10;
inline constexpr int SubTransparency = 11;
inline constexpr int SubIllumination = 12;
inline constexpr int Count = 12;
}  // namespace propbar_index

// The icon of a toolbar button by its key ("mesh" and "wireframe" share one).
QIcon ToolbarIcon(const std::string& key);

// Adds the buttons with their keys, tool tips, groups, icons and their
// pressed, shown and enabled states at start.
void BuildDisplayToolbar(ui::Toolbar& dispbar);
void BuildPanelToolbar(ui::Toolbar& propbar);

}  // namespace mirvak
