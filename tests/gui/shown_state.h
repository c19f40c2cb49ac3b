// What a change refused for want of room leaves as it was, read from the
// running editor: the model with its unsaved mark, the modes, the flight
// group slot, the options in effect, the Options menu's marks and
// options.dat, the toolbars' buttons, every list's selection, current row
// and rows, and every box, check box, option button, type list and scroll
// bar of the tool windows and the view window (what it shows and whether it
// is enabled), and the view's picture.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "app/options_file.h"
#include "core/model_snapshot.h"
#include "gui_test_util.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "util/file_io.h"
#include "view/gui/frmrenderscreen.h"
#include "view/scene_need.h"

namespace mirvak::shown {

struct Seen {
    model_snapshot::ModelSnapshot model;
    ViewModes modes;
    int16_t slot = 0;
    Options options;
    // The marks of the menus' items that take one (the Options menu's).
    std::vector<std::string> marks;
    std::string optionsFile;
    std::vector<bool> buttons;
    std::vector<std::vector<bool>> selections;
    std::vector<int> currentRows;
    std::vector<std::vector<std::string>> rows;
    // Each box, check box, option button, type list and scroll bar: its
    // name, what it shows and whether it is enabled.
    std::vector<std::string> boxes;
    QImage frame;

    // What the change changes.
    bool SameShown(const Seen& other) const {
        return model == other.model && modes == other.modes && slot == other.slot && options == other.options &&
               selections == other.selections && currentRows == other.currentRows;
    }
};

// Every list of the tool windows, in the order of their windows, each
// window's by name (the order of a window's children changes as its panels
// are brought to the front).
inline std::vector<ui::ListBox*> Lists(const frmmirvak& main) {
    std::vector<ui::ListBox*> lists;
    for (const ToolWindowForm* window : main.ToolWindows()) {
        QList<ui::ListBox*> own = window->findChildren<ui::ListBox*>();
        std::sort(own.begin(), own.end(),
                  [](const ui::ListBox* a, const ui::ListBox* b) { return a->objectName() < b->objectName(); });
        lists.insert(lists.end(), own.begin(), own.end());
    }
    return lists;
}

// Whether each button of the display toolbar, then of the panel toolbar,
// is shown pressed.
inline std::vector<bool> Buttons(const frmmirvak& main) {
    std::vector<bool> pressed;
    for (const ui::Toolbar* bar : {main.dispbar, main.propbar})
        for (int i = 1; i <= bar->ButtonCount(); ++i) pressed.push_back(bar->Value(i));
    return pressed;
}

// The menu items that take a mark, with theirs, one line each ("aaonmenu
// on"), in menu order.
inline void Marks(const QList<QAction*>& items, std::vector<std::string>& marks) {
    for (const QAction* item : items) {
        if (item->menu()) Marks(item->menu()->actions(), marks);
        if (item->isCheckable())
            marks.push_back(item->objectName().toStdString() + (item->isChecked() ? " on" : " off"));
    }
}
inline std::vector<std::string> Marks(const frmmirvak& main) {
    std::vector<std::string> marks;
    Marks(main.menuBar()->actions(), marks);
    return marks;
}

// The boxes, check boxes, option buttons, type lists and scroll bars of the
// tool windows and the view window, one line each, in the order of their
// names.
inline std::vector<std::string> Boxes(const frmmirvak& main) {
    std::vector<const QWidget*> windows;
    for (const ToolWindowForm* window : main.ToolWindows()) windows.push_back(window);
    windows.push_back(main.renderWindow);
    std::vector<std::string> boxes;
    for (const QWidget* window : windows)
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString();
            const std::string enabled = w->isEnabled() ? "" : " disabled";
            if (const auto* box = dynamic_cast<const ui::TextBox*>(w))
                boxes.push_back(name + " \"" + box->Text() + "\"" + enabled);
            else if (const auto* button = dynamic_cast<const QAbstractButton*>(w); button && button->isCheckable())
                boxes.push_back(name + (button->isChecked() ? " on" : " off") + enabled);
            else if (const auto* combo = dynamic_cast<const ui::ComboBox*>(w))
                boxes.push_back(name + " row " + std::to_string(combo->ListIndex()) + " \"" + combo->Text() + "\"" +
                                enabled);
            else if (const auto* bar = dynamic_cast<const ui::HScrollBar*>(w))
                boxes.push_back(name + " at " + std::to_string(bar->Value()) + enabled);
        }
    // By name, as Lists.
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

// What the editor shows now, with the view's picture `frame`; options.dat
// read from `startFolder`.
inline Seen Look(frmmirvak& main, const std::string& startFolder, QImage frame) {
    Seen seen;
    seen.model = model_snapshot::SnapshotOf(main.state);
    seen.modes = ViewModes::Of(main.state);
    seen.slot = main.state.FlightGroupSlot;
    seen.options = main.CurrentOptions();
    seen.marks = Marks(main);
    if (const auto bytes = ReadFileBytes(OptionsFilePath(startFolder)))
        seen.optionsFile.assign(bytes->begin(), bytes->end());
    seen.buttons = Buttons(main);
    for (ui::ListBox* list : Lists(main)) {
        seen.selections.push_back(list->Selection());
        seen.currentRows.push_back(list->ListIndex());
        seen.rows.push_back(guitest::Rows(*list));
    }
    seen.boxes = Boxes(main);
    seen.frame = std::move(frame);
    return seen;
}

// What of `after` is not as it was `before`, one line each (the picture
// aside): empty when a refusal left everything as it was.
inline std::vector<std::string> Apart(const Seen& before, const Seen& after, const frmmirvak& main) {
    std::vector<std::string> lines;
    if (!(after.model == before.model))
        lines.push_back(after.model.Changed != before.model.Changed ? "the unsaved mark changed"
                                                                    : "the model or its selection changed");
    if (!(after.modes == before.modes)) lines.push_back("a mode, a colour or the zoom changed");
    if (after.slot != before.slot) lines.push_back("the flight group slot changed");
    if (!(after.options == before.options)) lines.push_back("an option changed");
    for (size_t k = 0; k < before.marks.size() && k < after.marks.size(); ++k)
        if (after.marks[k] != before.marks[k])
            lines.push_back("menu item " + before.marks[k] + " -> " + after.marks[k]);
    if (after.optionsFile != before.optionsFile) lines.push_back("options.dat was written");
    if (after.buttons != before.buttons) lines.push_back("a toolbar button changed");
    const std::vector<ui::ListBox*> lists = Lists(main);
    for (size_t k = 0; k < lists.size() && k < before.selections.size() && k < after.selections.size(); ++k) {
        const std::string name = lists[k]->objectName().toStdString();
        if (after.selections[k] != before.selections[k]) lines.push_back(name + "'s selection changed");
        if (after.currentRows[k] != before.currentRows[k])
            lines.push_back(name + "'s current row changed from " + std::to_string(before.currentRows[k]) + " to " +
                            std::to_string(after.currentRows[k]));
        if (after.rows[k] != before.rows[k]) lines.push_back(name + "'s rows changed");
    }
    for (size_t k = 0; k < before.boxes.size() && k < after.boxes.size(); ++k)
        if (after.boxes[k] != before.boxes[k]) lines.push_back(before.boxes[k] + " -> " + after.boxes[k]);
    if (after.boxes.size() != before.boxes.size()) lines.push_back("the count of boxes changed");
    return lines;
}

}  // namespace mirvak::shown
