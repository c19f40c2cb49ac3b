// Binds a text box of a tool window to the value-box protocol: Enter applies;
// a stepping box's PageUp/PageDown first step the text by KeyStep (a
// hundredth of it for U and V) and then apply; leaving the box for another
// control of the same window applies (a change-only box only when its text
// differs from the one it had when it got the focus).
//
// A window's value boxes are rows of its panels' tables (ValueBoxRow below),
// from which the window makes them and the main window binds them:
//
//   {.Kind = kChangeOnlyBox, .Change = EditKind::LODDistanceBox, .Level = RefreshLevel::Mesh,
//    .Apply = meshloddisttext_Apply, .Name = "meshloddisttext", ...}
//
// The row's apply makes the edit from the box's text and reports how it came
// out; the binding then ends it through EndEdit with the steps of the row's
// kind of change at the row's refresh level, or with the steps of the kind
// the outcome says it ended as (EndsAs), the two repaints only after a
// stepping key in a stepping box. A row whose kind does not take its level
// (it refreshes nothing while the level asks for a refresh of its own, or
// it fixes another level) is refused when it is bound, at start-up, with a
// message naming the box and its window (StepsFor's reason), so no key can
// meet that refusal. A PageUp/PageDown hands the apply the stepped text
// before it is in the box: the box shows it only when the apply made its
// edit, so an edit that refuses (a text beyond the field's range, no item
// to edit) leaves the box's text as it was.
//
// An offset box (kPositionBox, kCoordinateBox: the mesh, face, vertex, U and
// V boxes) moves by the typed value minus the current item's. When its text
// is the text of the current item's value as stored now (ShowsStored), the
// edit moves by 0, whatever the 7 digits of that text leave off; a text
// showing an older value (the box was not refreshed since the value
// changed) moves to that value like a typed one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "model/state.h"
#include "model/value_box.h"
#include "model/value_text.h"
#include "panels/panel_texts.h"
#include "ui/text_box.h"

namespace mirvak {

class frmmirvak;

// The edit a box applies. fromKey is true for Enter, PageUp and PageDown
// (the handler then also repaints the box and the view) and false when the
// box applies on leaving. text is the text it applies: the box's own, or the
// stepped text of PageUp/PageDown, which is not in the box yet. The edit
// calls showText once it has been made, before the steps that end it; that
// puts a stepped text into the box. An edit that refuses does not call it,
// and the box keeps the text it had. It returns false when it refused and
// told the user why (a text that is no number, a change of what the view
// shows with no room for it), true otherwise (made, nothing to apply, or
// nothing to apply it to).
using ApplyValueBox = std::function<bool(bool fromKey, const std::string& text, const std::function<void()>& showText)>;

// Sets the box's KeyDown, GotFocus and Validate. A step on text that is no
// number, or that would leave the range of a number, changes nothing: the
// box keeps its text and the program beeps. Leaving the box for another
// control of its window applies it; the focus moves on whatever the apply
// does, but where it was refused and told (Validate returns false) the
// click that moved the focus does nothing more, so one action gives one
// warning.
void BindValueBox(ui::TextBox* box, State& state, ValueBoxKind kind, ApplyValueBox apply);

// Where a box stands on its panel and how large it is, in twips.
struct BoxPlace {
    int Left = 0;
    int Top = 0;
    int Width = 1695;
    int Height = 285;
};

// The selection level at which a control of the geometry window shows
// (the display toolbar's mesh, face and vertex buttons show one level's
// controls and hide the others'); the other windows' controls show at every
// level.
enum class ShownAt { EveryLevel, MeshLevel, FaceLevel, VertexLevel };

// One value box, one row of its window's table: everything the program does
// with the box follows from the row. The window makes the box from it
// (ToolWindowForm::AddValueBox: name, place, look, design state), the main
// window binds it (BindValueBoxes: how it applies its text), the refreshers
// fill, blank, enable and disable it (Text: the item it shows a value of)
// and the display toolbar shows and hides it (Levels). A box's row and its
// apply are all there is of it; adding a box is adding both (ARCHITECTURE.md,
// "Adding a value box").
struct ValueBoxRow {
    ui::TextBox* Box = nullptr;  // the box made from the row (set by AddValueBox)

    // How the box applies its text.
    ValueBoxKind Kind{};   // kSteppingBox, kPositionBox, kPlainBox, kChangeOnlyBox, ...
    EditKind Change{};     // the kind of change: the post-edit steps it ends with
    RefreshLevel Level{};  // the refreshers, where the kind leaves them to the edit
    // The edit, with the text it applies (a stepped text is not in the box
    // yet). A row without one is a locked box that only shows its value.
    std::function<EditOutcome(frmmirvak& main, const std::string& text)> Apply{};
    // Optional: whether the text still shows the value stored in the model.
    // Leaving the box then runs nothing, so that a display-rounded text is
    // not written back; Enter and the page keys apply all the same.
    std::function<bool(const frmmirvak& main, const std::string& text)> ShowsStored = {};

    // The box on its form.
    std::string Name{};           // the object name
    BoxPlace At{};                // on the panel the window makes it on
    std::string ToolTip{};        // none when empty
    int BackColour = -1;          // VB colour value; -1: the default
    bool EnabledAtStart = false;  // enabled before any refresher ran
    ShownAt Levels = ShownAt::EveryLevel;
    // What it shows of which item (panels/panel_texts.h): the refresher of
    // that item writes it.
    BoxText Text{};
    // The form's member that names the box in code, when a handler or a
    // test reaches it so; a box without one is found by its name
    // (ToolWindowForm::ValueBox).
    ui::TextBox** Member = nullptr;
};

// Binds every box of the table (BindValueBox) to its row's edit and steps;
// rows without an apply (boxes that only show) are left as they are. A row
// whose kind does not take its level binds none of the table: a
// std::logic_error "The value box "name" of frmwindow is refused: ...".
void BindValueBoxes(frmmirvak& main, const std::vector<ValueBoxRow>& rows);

// Tells the user that a box's text is not a number the box can hold.
void ReportNotANumber(const std::string& text);

// A box's text read as a value of type T (ParseValue); on failure the user
// is told and nullopt comes back: the edit then returns
// EditOutcome::Refused() before it changes anything.
template <class T>
std::optional<T> ReadBoxValue(const std::string& text) {
    const std::optional<T> value = ParseValue<T>(text);
    if (!value) ReportNotANumber(text);
    return value;
}

}  // namespace mirvak
