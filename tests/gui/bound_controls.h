// Every control of the running editor that has a handler bound, found by
// walking its windows rather than named by hand: each child of the main
// window (the tool windows, the view window and its view, the dialogs it
// holds) whose handlers (Click, MouseUp, KeyUp, Change, ...) are set, each
// button of a toolbar that answers its clicks, and each item of the menu
// bar. With each, the ways the user drives it: a click, a key, a text typed
// and applied. A control a recipe adds (a check box on a panel, a value
// box, a menu command) is among them without a word about it in a test.
//
// Beside it, how a test gets at a control as the user does: its tool window
// brought to the front with the panel toolbar, the selection level and the
// panel that show it with the display toolbar, and, where it waits for an
// item, a row of its window's lists picked first (ReachControl,
// ReachWithItem).
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/value_text.h"
#include "texture/gui/frmtexture.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"
#include "ui/toolbar.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak::boundcontrols {

// One way the user drives a control: what is done first, outside what is
// tested (none: nothing), and the drive.
struct Way {
    std::string name;  // "click", "Space", "Shift+End", "typed, Enter", ...
    std::function<void()> drive;
    std::function<void()> prepare = {};
};

// A control with a handler bound.
struct BoundControl {
    // "frmgeometry.meshvisiblecheck" (its window's and its own object
    // names), "dispbar \"face\"" (a toolbar's button by its key), "menu
    // aaonmenu" (a menu item).
    std::string name;
    // The control (a toolbar's: the toolbar); null for a menu item.
    QWidget* widget = nullptr;
    QAction* item = nullptr;
    ui::Toolbar* bar = nullptr;
    int button = 0;  // the toolbar's button
    std::vector<Way> ways;
};

// The name of a widget: its form's object name and its own.
inline std::string ControlName(const QWidget* widget) {
    const ui::Form* form = ui::FormOf(widget);
    const std::string own =
        widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName().toStdString();
    return (form && form != widget ? form->objectName().toStdString() + "." : "") + own;
}

// The text a user types into a box in place of its own, one most boxes
// take: its number one down (one up below 1), or 1.
inline std::string OtherNumber(const std::string& text) {
    const std::optional<double> value = ParseValue<double>(text);
    return value ? FormatValue(*value >= 1 ? *value - 1 : *value + 1) : "1";
}

// Text typed over what a box holds, a key for each character; false when
// the box does not take the focus.
inline bool TypeOver(ui::TextBox* box, const std::string& text) {
    if (!guitest::FocusAndWait(box)) return false;
    box->selectAll();
    for (char c : text) {
        const QString s(QChar::fromLatin1(c));
        guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyPress, s);
        guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyRelease, s);
    }
    return true;
}

// The same applied with Enter.
inline void TypeAndEnter(ui::TextBox* box, const std::string& text) {
    if (TypeOver(box, text)) guitest::Key(box, Qt::Key_Return);
}

// The focus given to a control, then a key pressed and released on it.
inline void FocusAndKey(QWidget* control, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    guitest::FocusAndWait(control);
    guitest::Key(control, key, mods);
}

// The ways of a widget whose handlers are bound; none when no handler is.
inline std::vector<Way> WaysOf(QWidget* w) {
    const auto click = [w] { guitest::Click(w); };
    const auto space = [w] { FocusAndKey(w, Qt::Key_Space); };
    if (auto* b = dynamic_cast<ui::CommandButton*>(w)) {
        if (b->Click || b->MouseDown || b->MouseUp) return {{"click", click}, {"Space", space}};
    } else if (auto* b = dynamic_cast<ui::CheckBox*>(w)) {
        if (b->Click || b->MouseDown || b->MouseUp) return {{"click", click}, {"Space", space}};
    } else if (auto* b = dynamic_cast<ui::OptionButton*>(w)) {
        // The keyboard's click where the keyboard runs the handler too.
        if (b->KeyClick) return {{"click", click}, {"Space", space}};
        if (b->Click || b->MouseDown || b->MouseUp) return {{"click", click}};
    } else if (auto* list = dynamic_cast<ui::ListBox*>(w)) {
        if (!(list->Click || list->DblClick || list->ItemCheck || list->KeyDown || list->KeyUp || list->MouseDown ||
              list->MouseUp))
            return {};
        // Another row than the current one, clicked; the last row by key,
        // Shift held where the list selects several.
        std::vector<Way> ways{
            {"click on another row",
             [list] {
                 if (list->ListCount() > 0) guitest::ClickRow(*list, (list->ListIndex() + 1) % list->ListCount());
             }},
            {list->MultiSelect() == ui::ListBox::SelectMode::Extended ? "Shift+End" : "End", [list] {
                 FocusAndKey(list, Qt::Key_End,
                             list->MultiSelect() == ui::ListBox::SelectMode::Extended ? Qt::ShiftModifier
                                                                                       : Qt::NoModifier);
             }}};
        // On a row clicked first, so that the click the double click begins
        // with changes nothing.
        if (list->DblClick) {
            const auto row = [list] { return std::max(0, list->ListIndex()); };
            ways.push_back({"double-click on the current row",
                            [list, row] {
                                if (list->ListCount() > 0) guitest::DoubleClickRow(*list, row());
                            },
                            [list, row] {
                                if (list->ListCount() > 0) guitest::ClickRow(*list, row());
                            }});
        }
        return ways;
    } else if (auto* box = dynamic_cast<ui::TextBox*>(w)) {
        if (!(box->KeyDown || box->KeyPress || box->KeyUp || box->Validate || box->Change || box->MouseUp))
            return {};
        return {{"typed, Enter", [box] { TypeAndEnter(box, OtherNumber(box->Text())); }},
                {"PageUp", [box] { FocusAndKey(box, Qt::Key_PageUp); }}};
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(w)) {
        if (!(combo->Click || combo->ListPick || combo->KeyDown || combo->Validate)) return {};
        return {{"Down, Enter", [combo] {
                     guitest::FocusAndWait(combo);
                     guitest::Key(combo, combo->ListIndex() + 1 < combo->ListCount() ? Qt::Key_Down : Qt::Key_Up);
                     guitest::Key(combo, Qt::Key_Return);
                 }}};
    } else if (auto* bar = dynamic_cast<ui::HScrollBar*>(w)) {
        if (!bar->Change) return {};
        // Towards the end it is not at.
        const auto toward = [bar] { return bar->Value() < bar->Max() ? 1 : -1; };
        return {{"arrow key", [bar, toward] { FocusAndKey(bar, toward() > 0 ? Qt::Key_Right : Qt::Key_Left); }},
                {"click beside the thumb", [bar, toward] {
                     guitest::ClickAt(bar, QPointF(toward() > 0 ? bar->width() - 20 : 20, bar->height() / 2.0));
                 }}};
    } else if (auto* updown = dynamic_cast<ui::UpDown*>(w)) {
        if (!(updown->UpClick || updown->DownClick)) return {};
        return {{"up", [updown] { guitest::Click(updown->UpButton()); }},
                {"down", [updown] { guitest::Click(updown->DownButton()); }}};
    } else if (auto* picture = dynamic_cast<ui::PictureBox*>(w)) {
        if (!(picture->Click || picture->DblClick || picture->MouseDown || picture->MouseMove || picture->MouseUp))
            return {};
        return {{"pointer moved, click", [picture] {
                     const QPointF at(picture->width() / 3.0, picture->height() / 3.0);
                     guitest::SendMouse(picture, QEvent::MouseMove, at, Qt::NoButton);
                     guitest::ClickAt(picture, at);
                 }}};
    } else if (auto* image = dynamic_cast<ui::ImageBox*>(w)) {
        if (image->Click) return {{"click", click}};
    } else if (auto* label = dynamic_cast<ui::Label*>(w)) {
        if (label->Click) return {{"click", click}};
    } else if (auto* view = dynamic_cast<ViewControl*>(w)) {
        if (!(view->MouseDown || view->MouseUp)) return {};
        // A pick at the middle, and one beside it with Ctrl.
        return {{"click", click}, {"Ctrl+click off the middle", [view] {
                                       guitest::ClickAt(view, QPointF(view->width() / 3.0, view->height() / 3.0),
                                                        Qt::LeftButton, Qt::ControlModifier);
                                   }}};
    } else if (auto* form = dynamic_cast<ui::Form*>(w)) {
        // A window's own keys (its key preview) where it keeps the focus in
        // a control of no handler of its own (the view window's box that
        // takes the view's keys).
        if (!form->KeyDown && !form->KeyUp) return {};
        for (ui::TextBox* taker : form->findChildren<ui::TextBox*>())
            if (!taker->KeyDown && !taker->KeyPress && !taker->KeyUp && !taker->Validate && !taker->Change &&
                taker->focusPolicy() != Qt::NoFocus) {
                const auto keys = [form, taker](int key, Qt::KeyboardModifiers mods) {
                    form->SetFocus();
                    guitest::FocusAndWait(taker);
                    guitest::Key(taker, key, mods);
                };
                return {{"Up", [keys] { keys(Qt::Key_Up, Qt::NoModifier); }},
                        {"Shift+Down", [keys] { keys(Qt::Key_Down, Qt::ShiftModifier); }}};
            }
    }
    return {};
}

// Every item of a menu and its submenus that runs something, in menu order.
inline void MenuItems(QMenu* menu, std::vector<QAction*>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu())
            MenuItems(action->menu(), items);
        else
            items.push_back(action);
    }
}

// Every control of the editor with a handler bound, in the order of its
// windows' children, then the toolbars' buttons, then the menu items.
inline std::vector<BoundControl> BoundControls(frmmirvak& main) {
    std::vector<BoundControl> controls;
    std::vector<ui::Toolbar*> bars;
    for (QWidget* w : main.findChildren<QWidget*>()) {
        if (auto* bar = dynamic_cast<ui::Toolbar*>(w)) {
            if (bar->ButtonClick) bars.push_back(bar);
            continue;
        }
        std::vector<Way> ways = WaysOf(w);
        if (!ways.empty()) controls.push_back({ControlName(w), w, nullptr, nullptr, 0, std::move(ways)});
    }
    for (ui::Toolbar* bar : bars)
        for (int i = 1; i <= bar->ButtonCount(); ++i) {
            const ui::Toolbar::ButtonStyle style = bar->Style(i);
            if (style == ui::Toolbar::ButtonStyle::Separator || style == ui::Toolbar::ButtonStyle::Placeholder)
                continue;
            controls.push_back({bar->objectName().toStdString() + " \"" + bar->Key(i) + "\"",
                                bar,
                                nullptr,
                                bar,
                                i,
                                {{"click", [bar, i] { guitest::Click(bar->ButtonWidget(i)); }}}});
        }
    std::vector<QAction*> items;
    for (QAction* action : main.menuBar()->actions()) {
        if (action->menu())
            MenuItems(action->menu(), items);
        else if (!action->isSeparator())
            items.push_back(action);
    }
    for (QAction* item : items)
        controls.push_back({"menu " + item->objectName().toStdString(),
                            nullptr,
                            item,
                            nullptr,
                            0,
                            {{"trigger", [item] { item->trigger(); }}}});
    return controls;
}

// The tool window that holds a control, or null.
inline ToolWindowForm* OwnerOf(const frmmirvak& main, const QWidget* control) {
    for (ToolWindowForm* window : main.ToolWindows())
        if (window->isAncestorOf(control)) return window;
    return nullptr;
}

// Brings the control's tool window to the front, at the selection level and
// with the panel that show the control, as the user does with the
// toolbars; whether the control is there then, shown and enabled. A
// control of no tool window is taken as it is.
inline bool ReachControl(frmmirvak& main, QWidget* control) {
    ui::Toolbar& propbar = *main.propbar;
    ui::Toolbar& dispbar = *main.dispbar;
    ToolWindowForm* window = OwnerOf(main, control);
    if (!window) return control->isVisible() && control->isEnabled();
    const std::string key(window->ToolValues().toolWindow.Text());
    // The hitzone and transformation windows open at the mesh level only.
    if (!propbar.ButtonEnabled(propbar.IndexOf(key))) dispbar.Press("mesh");
    if (main.state.ToolWindow != window->ToolValues().toolWindow) propbar.Press(key);
    if (window == main.geometryWindow) {
        frmgeometry& g = *main.geometryWindow;
        if (!control->isVisibleTo(window))
            for (const char* level : {"face", "vertex", "mesh"}) {
                dispbar.Press(level);
                if (control->isVisibleTo(window)) break;
            }
        const bool onTexturePanel = g.texturesubframe->isAncestorOf(control);
        if (onTexturePanel != (main.state.GeometryPanel == kTextureSubpanel))
            propbar.Press(onTexturePanel ? "subtexture" : "subgeometry");
    }
    if (window == main.textureWindow) {
        const bool onIllumination = main.textureWindow->illumsubframe->isAncestorOf(control);
        if (onIllumination != (main.state.TexturePanel == kIlluminationPanel))
            propbar.Press(onIllumination ? "subillumination" : "subtransparency");
    }
    return control->isVisible() && control->isEnabled();
}

// ReachControl, and where the control waits for an item (a face's boxes
// for a face, the colour editors for a colour entry), the first row picked
// in each list of its window that has rows (meshlist first, whatever the
// window: most controls wait for a mesh), in turn, until the control is
// there.
inline bool ReachWithItem(frmmirvak& main, QWidget* control) {
    if (ReachControl(main, control)) return true;
    ToolWindowForm* window = OwnerOf(main, control);
    if (!window) return false;
    std::vector<ui::ListBox*> lists{main.geometryWindow->meshlist};
    for (ui::ListBox* list : window->findChildren<ui::ListBox*>())
        if (list != lists.front()) lists.push_back(list);
    for (ui::ListBox* list : lists) {
        if (list->ListCount() == 0 || !ReachControl(main, list)) continue;
        guitest::ClickRow(*list, 0);
        QApplication::processEvents();
        if (ReachControl(main, control)) return true;
    }
    return false;
}

// A toolbar's button there to be clicked, the toolbars' other buttons
// pressed as the user presses them until it is: a selection level, then a
// tool window brought to the front at each level.
inline bool ReachButton(frmmirvak& main, ui::Toolbar& bar, int button) {
    const auto there = [&] {
        return bar.isEnabled() && bar.isVisible() && bar.ButtonEnabled(button) && bar.ButtonVisible(button);
    };
    if (there()) return true;
    for (const char* level : {"mesh", "face", "vertex"}) {
        main.dispbar->Press(level);
        if (there()) return true;
        for (ToolWindowForm* window : main.ToolWindows()) {
            const std::string key(window->ToolValues().toolWindow.Text());
            if (!main.propbar->ButtonEnabled(main.propbar->IndexOf(key))) continue;
            main.propbar->Press(key);
            if (there()) return true;
        }
    }
    return false;
}

}  // namespace mirvak::boundcontrols
