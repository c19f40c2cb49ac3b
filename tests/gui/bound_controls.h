// Every control of the running editor that has a handler bound, found by
// walking its windows rather than named by hand: each child of the main
// window (the tool windows, the view window and its view, the dialogs it
// holds) whose handlers (Click, MouseUp, KeyUp, Change, ...) are set, each
// button of a toolbar that answers its clicks, and each item of the menu
// bar. With each, the ways the user drives it: a click, a key, a text typed
// and applied, a window clicked to the front. A control a recipe adds (a
// check box on a panel, a value box, a menu command) is among them without a
// word about it in a test. HandlerRuns counts the runs of the handlers bound
// to each, so that a test tells a way that ran its control's handler from a
// way that ran none: a menu item bound to nothing runs none when chosen.
//
// Beside it, how a test gets at a control as the user does: its tool window
// brought to the front with the panel toolbar, the selection level and the
// panel that show it with the display toolbar, and, where it waits for an
// item or is a list with no rows, a row of its window's lists picked first
// (ReachControl, ReachWithItem).
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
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
// tested (none: nothing; false: it could not be done, the control not being
// as the way needs it: focused, another option chosen), and the drive. A
// read-only way is a key into a box the user cannot type into: it changes
// nothing and runs no handler, by design.
struct Way {
    std::string name;  // "click", "Space", "Shift+End", "typed, Enter", ...
    std::function<void()> drive;
    std::function<bool()> prepare = {};
    bool readOnly = false;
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

// Whether a control is there to be driven: shown and enabled, and a list
// with rows to click.
inline bool ThereToDrive(const QWidget* control) {
    const auto* list = dynamic_cast<const ui::ListBox*>(control);
    return control->isVisible() && control->isEnabled() && (!list || list->ListCount() > 0);
}

// ReachControl, and where the control waits for an item (a face's boxes
// for a face, the colour editors for a colour entry, a list for the rows of
// an item), the first row picked in each list of its window that has rows
// (meshlist first, whatever the window: most controls wait for a mesh), in
// turn, until the control is there to be driven.
inline bool ReachWithItem(frmmirvak& main, QWidget* control) {
    if (ReachControl(main, control) && ThereToDrive(control)) return true;
    ToolWindowForm* window = OwnerOf(main, control);
    if (!window) return false;
    std::vector<ui::ListBox*> lists{main.geometryWindow->meshlist};
    for (ui::ListBox* list : window->findChildren<ui::ListBox*>())
        if (list != lists.front() && list != control) lists.push_back(list);
    for (ui::ListBox* list : lists) {
        if (list->ListCount() == 0 || !ReachControl(main, list)) continue;
        guitest::ClickRow(*list, 0);
        QApplication::processEvents();
        if (ReachControl(main, control) && ThereToDrive(control)) return true;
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

// The text a user types into a box in place of its own, one most boxes
// take: its number one down (one up below 1), or 1.
inline std::string OtherNumber(const std::string& text) {
    const std::optional<double> value = ParseValue<double>(text);
    return value ? FormatValue(*value >= 1 ? *value - 1 : *value + 1) : "1";
}

// Text typed over what a box with the focus holds, a key for each
// character.
inline void TypeOverFocused(ui::TextBox* box, const std::string& text) {
    box->selectAll();
    for (char c : text) {
        const QString s(QChar::fromLatin1(c));
        guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyPress, s);
        guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyRelease, s);
    }
}

// The same, the box given the focus first; false when it does not take it.
inline bool TypeOver(ui::TextBox* box, const std::string& text) {
    if (!guitest::FocusAndWait(box)) return false;
    TypeOverFocused(box, text);
    return true;
}

// Typed into a box with the focus and applied with Enter.
inline void TypeAndEnter(ui::TextBox* box, const std::string& text) {
    TypeOverFocused(box, text);
    guitest::Key(box, Qt::Key_Return);
}

// Whether the user can give a control the focus (by a click or by Tab), and
// so drive it by its keys.
inline bool TakesFocus(const QWidget* control) { return control->focusPolicy() != Qt::NoFocus; }

// The focus given to a control, as a way's preparation: whether it has it.
inline std::function<bool()> FocusOn(QWidget* control) {
    return [control] { return guitest::FocusAndWait(control); };
}

// Where a click on a check box or an option button takes: the middle of its
// indicator and caption (the box is often wider than they are, and a click
// beside them does nothing); the middle of any other control.
inline QPointF ClickPoint(QAbstractButton* button) {
    const bool check = dynamic_cast<QCheckBox*>(button) != nullptr;
    const bool option = dynamic_cast<QRadioButton*>(button) != nullptr;
    if (!check && !option) return QPointF(button->width() / 2.0, button->height() / 2.0);
    QStyleOptionButton style;
    style.initFrom(button);
    style.text = button->text();
    style.icon = button->icon();
    style.iconSize = button->iconSize();
    const QRect taking = button->style()->subElementRect(
        check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &style, button);
    return QPointF(taking.center());
}

using guitest::SystemClick;
using guitest::SystemClickAt;
using guitest::SystemClickRow;

// An option of the same group as `option`, shown and enabled, chosen by a
// click, so that choosing `option` is a change; whether one was. Where it is
// not chosen, nothing is done.
inline bool AnotherOptionChosen(ui::OptionButton* option) {
    if (!option->Value()) return true;
    for (ui::OptionButton* other : option->parentWidget()->findChildren<ui::OptionButton*>(Qt::FindDirectChildrenOnly))
        if (other != option && other->isVisible() && other->isEnabled()) {
            SystemClickAt(other, ClickPoint(other));
            QApplication::processEvents();
            return !option->Value();
        }
    return false;
}

// A click on the title bar of a window of the main window's area, which
// brings it to the front and makes it the active window.
inline void ClickTitleBar(ui::Form* form) {
    QMdiSubWindow* frame = form->SubWindow();
    QStyleOptionTitleBar style;
    style.initFrom(frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &style, frame);
    SystemClickAt(frame, QPointF(frame->width() / 2.0, height / 2.0));
}

// The window the user clicks before `form` to click `form` to the front
// from it: the view window before a tool window, the tool window in front
// before the view window.
inline ui::Form* OtherWindow(frmmirvak& main, ui::Form* form) {
    if (form != main.renderWindow) return main.renderWindow;
    for (ToolWindowForm* window : main.ToolWindows())
        if (window->ToolValues().toolWindow == main.state.ToolWindow) return window;
    return nullptr;
}

// The ways of a widget whose handlers are bound; none when no handler is.
// The ways of keys are the ways of a control that takes the focus, given it
// first.
inline std::vector<Way> WaysOf(frmmirvak& main, QWidget* w) {
    std::vector<Way> ways;
    const auto keyWay = [&](std::string name, std::function<void()> drive) {
        if (TakesFocus(w)) ways.push_back({std::move(name), std::move(drive), FocusOn(w)});
    };
    const auto space = [w] { guitest::Key(w, Qt::Key_Space); };
    if (auto* b = dynamic_cast<ui::CommandButton*>(w)) {
        if (!(b->Click || b->MouseDown || b->MouseUp || b->KeyClick)) return {};
        ways.push_back({"click", [b] { SystemClickAt(b, ClickPoint(b)); }});
        keyWay("Space", space);
    } else if (auto* b = dynamic_cast<ui::CheckBox*>(w)) {
        if (!(b->Click || b->MouseDown || b->MouseUp || b->KeyClick)) return {};
        ways.push_back({"click", [b] { SystemClickAt(b, ClickPoint(b)); }});
        keyWay("Space", space);
    } else if (auto* b = dynamic_cast<ui::OptionButton*>(w)) {
        if (!(b->Click || b->MouseDown || b->MouseUp || b->KeyClick)) return {};
        // An option whose only handler is its Click, which runs for an
        // option that was not chosen, is clicked from another option of its
        // group.
        const bool onChoiceOnly = !(b->MouseDown || b->MouseUp || b->KeyClick);
        ways.push_back({"click", [b] { SystemClickAt(b, ClickPoint(b)); },
                        [b, onChoiceOnly] { return !onChoiceOnly || AnotherOptionChosen(b); }});
        // The keyboard's click where the keyboard runs the handler too.
        if (b->KeyClick) keyWay("Space", space);
    } else if (auto* list = dynamic_cast<ui::ListBox*>(w)) {
        if (!(list->Click || list->DblClick || list->ItemCheck || list->KeyDown || list->KeyUp || list->MouseDown ||
              list->MouseUp))
            return {};
        // Another row than the current one, clicked; the last row by key,
        // Shift held where the list selects several. (The walk reaches a
        // list with rows.)
        ways.push_back({"click on another row", [list] {
                            if (list->ListCount() > 0)
                                SystemClickRow(*list, (list->ListIndex() + 1) % list->ListCount());
                        }});
        const bool extended = list->MultiSelect() == ui::ListBox::SelectMode::Extended;
        keyWay(extended ? "Shift+End" : "End",
               [list, extended] { guitest::Key(list, Qt::Key_End, extended ? Qt::ShiftModifier : Qt::NoModifier); });
        // On a row clicked first, so that the click the double click begins
        // with changes nothing.
        if (list->DblClick) {
            const auto row = [list] { return std::max(0, list->ListIndex()); };
            ways.push_back({"double-click on the current row",
                            [list, row] {
                                if (list->ListCount() == 0) return;
                                SystemClickRow(*list, row());
                                const QPointF at = guitest::RowPoint(*list, row());
                                guitest::SendMouse(list->viewport(), QEvent::MouseButtonDblClick, at);
                                guitest::SendMouse(list->viewport(), QEvent::MouseButtonRelease, at);
                            },
                            [list, row] {
                                if (list->ListCount() > 0) SystemClickRow(*list, row());
                                return list->ListCount() > 0;
                            }});
        }
    } else if (auto* box = dynamic_cast<ui::TextBox*>(w)) {
        if (!(box->KeyDown || box->KeyPress || box->KeyUp || box->Validate || box->Change || box->MouseUp)) return {};
        // A box the user cannot type into takes the keys as read-only.
        const bool locked = box->Locked();
        if (TakesFocus(box)) {
            ways.push_back(
                {"typed, Enter", [box] { TypeAndEnter(box, OtherNumber(box->Text())); }, FocusOn(box), locked});
            ways.push_back({"PageUp", [box] { guitest::Key(box, Qt::Key_PageUp); }, FocusOn(box), locked});
        }
        if (box->MouseUp) ways.push_back({"click", [box] { SystemClick(box); }});
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(w)) {
        if (!(combo->Click || combo->ListPick || combo->KeyDown || combo->Validate)) return {};
        keyWay("Down, Enter", [combo] {
            guitest::Key(combo, combo->ListIndex() + 1 < combo->ListCount() ? Qt::Key_Down : Qt::Key_Up);
            guitest::Key(combo, Qt::Key_Return);
        });
    } else if (auto* bar = dynamic_cast<ui::HScrollBar*>(w)) {
        if (!bar->Change) return {};
        // Towards the end farther from its value: a click there is beside
        // the thumb wherever an earlier drive left it.
        const auto toward = [bar] { return bar->Value() - bar->Min() <= bar->Max() - bar->Value() ? 1 : -1; };
        keyWay("arrow key", [bar, toward] { guitest::Key(bar, toward() > 0 ? Qt::Key_Right : Qt::Key_Left); });
        ways.push_back({"click beside the thumb", [bar, toward] {
                            SystemClickAt(bar, QPointF(toward() > 0 ? bar->width() - 20 : 20, bar->height() / 2.0));
                        }});
    } else if (auto* updown = dynamic_cast<ui::UpDown*>(w)) {
        if (!(updown->UpClick || updown->DownClick)) return {};
        ways.push_back({"up", [updown] { SystemClick(updown->UpButton()); }});
        ways.push_back({"down", [updown] { SystemClick(updown->DownButton()); }});
        // Each button reached by Tab and clicked by Space.
        for (QToolButton* button : {updown->UpButton(), updown->DownButton()})
            if (TakesFocus(button))
                ways.push_back({button == updown->UpButton() ? "Space on up" : "Space on down",
                                [button] { guitest::Key(button, Qt::Key_Space); }, FocusOn(button)});
    } else if (auto* picture = dynamic_cast<ui::PictureBox*>(w)) {
        if (!(picture->Click || picture->DblClick || picture->MouseDown || picture->MouseMove || picture->MouseUp))
            return {};
        ways.push_back({"pointer moved, click", [picture] {
                            const QPointF at(picture->width() / 3.0, picture->height() / 3.0);
                            guitest::SendMouse(picture, QEvent::MouseMove, at, Qt::NoButton);
                            SystemClickAt(picture, at);
                        }});
    } else if (auto* image = dynamic_cast<ui::ImageBox*>(w)) {
        if (image->Click) ways.push_back({"click", [image] { SystemClick(image); }});
    } else if (auto* label = dynamic_cast<ui::Label*>(w)) {
        if (label->Click) ways.push_back({"click", [label] { SystemClick(label); }});
    } else if (auto* view = dynamic_cast<ViewControl*>(w)) {
        if (!(view->MouseDown || view->MouseUp)) return {};
        // A pick at the middle, and one beside it with Ctrl.
        ways.push_back({"click", [view] { SystemClick(view); }});
        ways.push_back(
            {"Ctrl+click off the middle",
             [view] { SystemClickAt(view, QPointF(view->width() / 3.0, view->height() / 3.0), Qt::ControlModifier); }});
    } else if (auto* form = dynamic_cast<ui::Form*>(w)) {
        // A window of the main window's area clicked to the front from the
        // other one the user works in, which was active.
        if (form->Activate && form->SubWindow())
            ways.push_back({"clicked to the front", [form] { ClickTitleBar(form); },
                            [&main, form] {
                                ui::Form* other = OtherWindow(main, form);
                                if (!other) return false;
                                ClickTitleBar(other);
                                QApplication::processEvents();
                                return other->IsActive() && !form->IsActive();
                            }});
        // A window's own keys (its key preview) with the focus in a box of
        // no handler of its own: the view window's box that takes the
        // view's keys, a box that only shows a value. (A tool window whose
        // every box has handlers has its keys driven with each of theirs.)
        if (form->KeyDown || form->KeyUp)
            for (ui::TextBox* taker : form->findChildren<ui::TextBox*>())
                if (!taker->KeyDown && !taker->KeyPress && !taker->KeyUp && !taker->Validate && !taker->Change &&
                    !taker->MouseUp && !taker->GotFocus && TakesFocus(taker)) {
                    const auto focus = [&main, form, taker] {
                        if (!ReachWithItem(main, taker)) return false;
                        form->SetFocus();
                        return guitest::FocusAndWait(taker);
                    };
                    ways.push_back({"Up", [taker] { guitest::Key(taker, Qt::Key_Up); }, focus});
                    ways.push_back(
                        {"Shift+Down", [taker] { guitest::Key(taker, Qt::Key_Down, Qt::ShiftModifier); }, focus});
                    break;
                }
    }
    return ways;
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
        std::vector<Way> ways = WaysOf(main, w);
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
                                {{"click", [bar, i] { SystemClick(bar->ButtonWidget(i)); }}}});
        }
    std::vector<QAction*> items;
    for (QAction* action : main.menuBar()->actions()) {
        if (action->menu())
            MenuItems(action->menu(), items);
        else if (!action->isSeparator())
            items.push_back(action);
    }
    for (QAction* item : items)
        controls.push_back(
            {"menu " + item->objectName().toStdString(), nullptr, item, nullptr, 0, {{"trigger", [item] {
                                                                                          item->trigger();
                                                                                      }}}});
    return controls;
}

// How many connections a signal of an object has (QObject::receivers, which
// QObject keeps to its own kind), the signal named as SIGNAL() names it.
struct SignalReceivers : QObject {
    static int Of(const QObject* object, const char* signal) { return (object->*&SignalReceivers::receivers)(signal); }
};

// The connections of a menu item's triggered and toggled signals.
inline int ItemConnections(const QAction* item) {
    return SignalReceivers::Of(item, SIGNAL(triggered(bool))) + SignalReceivers::Of(item, SIGNAL(toggled(bool)));
}

// Whether a menu or menu bar that holds a menu item takes its triggered
// signal (to close itself; a menu bar's overflow menu need not): the same
// connection made again as a unique one is refused, and one made is taken
// back at once.
inline bool HolderTakes(const QAction* item, const QObject* holder) {
    const QMetaObject::Connection again =
        QObject::connect(item, SIGNAL(triggered()), holder, SLOT(_q_actionTriggered()), Qt::UniqueConnection);
    if (!again) return true;
    QObject::disconnect(again);
    return false;
}

// How many handlers a menu item has of its own: the connections of its
// triggered and toggled signals but those of the menus and menu bars that
// hold it and `counters` of the tests'.
inline int OwnHandlers(const QAction* item, int counters = 0) {
    int holders = 0;
    for (const QObject* holder : item->associatedObjects())
        if (qobject_cast<const QMenu*>(holder) || qobject_cast<const QMenuBar*>(holder))
            holders += HolderTakes(item, holder) ? 1 : 0;
    return ItemConnections(item) - holders - counters;
}

// The runs of the handlers bound to the controls, counted: each handler of
// a control wrapped once, so that running it counts one for the control (a
// toolbar's for the toolbar, a window's key preview and activation for the
// window), and a menu item's trigger counted for the item where a handler
// of its own is connected to it then (a trigger runs only what is
// connected: an item bound to nothing runs no handler).
class HandlerRuns {
public:
    // Every handler bound now to a control of `controls` counted from now
    // on.
    void Count(const std::vector<BoundControl>& controls) {
        for (const BoundControl& control : controls) {
            if (control.item) {
                if (runs_.count(control.item)) continue;
                int* runs = &runs_[control.item];
                QAction* item = control.item;
                QObject::connect(item, &QAction::triggered, item, [runs, item] {
                    if (OwnHandlers(item, 1) > 0) ++*runs;
                });
                continue;
            }
            if (runs_.count(control.widget)) continue;
            int* runs = &runs_[control.widget];
            if (control.bar) {
                Counted(control.bar->ButtonClick, runs);
                continue;
            }
            CountHandlersOf(control.widget, runs);
        }
    }

    // How many times the control's handlers ran.
    int Of(const BoundControl& control) const {
        const auto found = runs_.find(control.item ? static_cast<const QObject*>(control.item) : control.widget);
        return found == runs_.end() ? 0 : found->second;
    }

private:
    template <class R, class... A>
    static void Counted(std::function<R(A...)>& handler, int* runs) {
        if (handler)
            handler = [inner = std::move(handler), runs](A... args) -> R {
                ++*runs;
                return inner(args...);
            };
    }
    template <class... Handler>
    static void AllCounted(int* runs, Handler&... handlers) {
        (Counted(handlers, runs), ...);
    }

    static void CountHandlersOf(QWidget* w, int* runs) {
        if (auto* b = dynamic_cast<ui::CommandButton*>(w))
            AllCounted(runs, b->Click, b->MouseDown, b->MouseUp, b->KeyClick);
        else if (auto* b = dynamic_cast<ui::CheckBox*>(w))
            AllCounted(runs, b->Click, b->MouseDown, b->MouseUp, b->KeyClick);
        else if (auto* b = dynamic_cast<ui::OptionButton*>(w))
            AllCounted(runs, b->Click, b->MouseDown, b->MouseUp, b->KeyClick);
        else if (auto* l = dynamic_cast<ui::ListBox*>(w))
            AllCounted(runs, l->Click, l->DblClick, l->ItemCheck, l->KeyDown, l->KeyUp, l->MouseDown, l->MouseUp);
        else if (auto* t = dynamic_cast<ui::TextBox*>(w))
            AllCounted(runs, t->KeyDown, t->KeyPress, t->KeyUp, t->GotFocus, t->LostFocus, t->Validate, t->Change,
                       t->MouseUp);
        else if (auto* c = dynamic_cast<ui::ComboBox*>(w))
            AllCounted(runs, c->Click, c->ListPick, c->KeyDown, c->GotFocus, c->Validate);
        else if (auto* bar = dynamic_cast<ui::HScrollBar*>(w))
            AllCounted(runs, bar->Change);
        else if (auto* u = dynamic_cast<ui::UpDown*>(w))
            AllCounted(runs, u->UpClick, u->DownClick);
        else if (auto* p = dynamic_cast<ui::PictureBox*>(w))
            AllCounted(runs, p->MouseDown, p->MouseMove, p->MouseUp, p->Click, p->DblClick);
        else if (auto* i = dynamic_cast<ui::ImageBox*>(w))
            AllCounted(runs, i->Click);
        else if (auto* l = dynamic_cast<ui::Label*>(w))
            AllCounted(runs, l->Click);
        else if (auto* v = dynamic_cast<ViewControl*>(w))
            AllCounted(runs, v->MouseDown, v->MouseMove, v->MouseUp, v->Pick);
        else if (auto* f = dynamic_cast<ui::Form*>(w))
            AllCounted(runs, f->KeyDown, f->KeyUp, f->Activate);
    }

    std::map<const QObject*, int> runs_;
};

}  // namespace mirvak::boundcontrols
