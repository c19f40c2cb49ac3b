// Toolbar: keyed buttons addressed by 1-based index or by key, as VB's
// toolbar. A button's click (or Press from code) first sets its Value as its
// style says, then runs ButtonClick with its index.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QToolButton;

namespace mirvak::ui {

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    enum class ButtonStyle {
        Default,      // plain push button; Value stays false
        Check,        // a click toggles Value
        ButtonGroup,  // a click sets Value and clears the other ButtonGroup
                      // buttons of its run (adjacent ButtonGroup buttons form
                      // one group); a click on a pressed one leaves it pressed
        Separator,    // a gap
        Placeholder,  // an empty space whose width SetButtonWidthTwips sets
    };

    explicit Toolbar(QWidget* parent = nullptr);

    // Appends a button and returns its 1-based index. Key and tag may be "".
    int AddButton(const std::string& key, const std::string& toolTip, ButtonStyle style = ButtonStyle::Default,
                  const QIcon& icon = QIcon(), const std::string& tag = "");
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // Index of the first button with this key, 0 when none has it.
    int IndexOf(const std::string& key) const;
    std::string Key(int index) const;
    std::string Tag(int index) const;
    std::string ToolTip(int index) const;
    ButtonStyle Style(int index) const;

    // Pressed state; setting it runs no handler and touches no other button.
    bool Value(int index) const;
    bool Value(const std::string& key) const { return Value(IndexOf(key)); }
    void SetValue(int index, bool pressed);
    void SetValue(const std::string& key, bool pressed) { SetValue(IndexOf(key), pressed); }

    bool ButtonVisible(int index) const;
    void SetButtonVisible(int index, bool visible);
    bool ButtonEnabled(int index) const;
    void SetButtonEnabled(int index, bool enabled);

    // Width of an ordinary button, and of a placeholder (which code may set).
    int ButtonWidthTwips() const;
    int ButtonWidthTwips(int index) const;
    void SetButtonWidthTwips(int index, int twips);

    // Exactly what a user click on the button does: Value as its style says,
    // then ButtonClick. Disabled or hidden buttons are pressed all the same;
    // separators and placeholders only run ButtonClick.
    void Press(int index);
    void Press(const std::string& key) { Press(IndexOf(key)); }

    QToolButton* ButtonWidget(int index) const;

    std::function<void(int index)> ButtonClick;

private:
    struct Button {
        std::string key;
        std::string tag;
        ButtonStyle style;
        QAction* action;
        QWidget* spacer;  // placeholder or separator widget, else null
        bool value = false;
        bool enabled = true;  // kept here: Qt reads a hidden action as disabled
    };
    void ShowValue(int index);
    const Button* At(int index) const;
    std::vector<Button> buttons_;
};

}  // namespace mirvak::ui
