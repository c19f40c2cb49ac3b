#include "ui/dialogs.h"

#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <new>

#include "ui/units.h"

namespace mirvak::ui {

namespace {

Dialogs* g_current = nullptr;

// The title of a box given none: the program's name as its own window
// titles spell it, whatever its executable is called.
QString ProgramName() { return QStringLiteral("Mirvak"); }

QWidget* ParentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Message and input boxes at least as wide as their title needs. Qt sizes
// them by their contents alone, and a window manager's title bar then cuts a
// longer title short ("Mo...ns"). Both take their width before they reach the
// screen: a window resized once shown may be put back by the window system.

// A message box fixes its size from its layout as it is shown; a strut in
// the layout makes that size wide enough.
class TitledMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (grid && !strut_) {
            const QMargins margins = grid->contentsMargins();
            const int width = TitleBarWidth(*this, windowTitle()) - margins.left() - margins.right();
            strut_ = new QSpacerItem(std::max(0, width), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            grid->addItem(strut_, grid->rowCount(), 0, 1, grid->columnCount());
        }
        QMessageBox::showEvent(event);
    }

private:
    QSpacerItem* strut_ = nullptr;  // owned by the layout
};

// An input box takes its size hint when first shown. Its prompt is plain
// text, and an "&" in it is shown rather than taken as the shortcut key of
// the text box (the label's buddy, set when the dialog lays itself out).
class TitledInputBox : public QInputDialog {
public:
    using QInputDialog::QInputDialog;
    QSize sizeHint() const override {
        return QInputDialog::sizeHint().expandedTo(QSize(TitleBarWidth(*this, windowTitle()), 0));
    }

protected:
    void showEvent(QShowEvent* event) override {
        for (QLabel* label : findChildren<QLabel*>()) {
            // A label keeps showing its shortcut key once it had one: the
            // text goes while the buddy is still there, and comes back after.
            const QString text = label->text();
            label->setText(QString());
            label->setBuddy(nullptr);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
        }
        QInputDialog::showEvent(event);
    }
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

FileChoice ChoiceOf(const QString& path) {
    return FileChoice{QDir::toNativeSeparators(path).toStdString(), QFileInfo(path).fileName().toStdString()};
}

}  // namespace

std::string QtFilterFromVb(const std::string& vbFilter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = vbFilter.find('|', start);
        parts.push_back(vbFilter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = Trim(parts[i]);
        std::string patterns = Trim(parts[i + 1]);
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        const std::string bracketed = "(" + patterns + ")";
        if (description.find(bracketed) != std::string::npos)
            out += description;
        else
            out += description + " " + bracketed;
    }
    return out;
}

int TitleBarWidth(const QWidget& window, const QString& title) {
    // Title bars mostly show their text in bold, often a little larger than
    // the window's own font; beside it stand the window icon and up to three
    // buttons with gaps and borders.
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int needed = metrics.horizontalAdvance(title) * 5 / 4 + 8 * metrics.height();
    const QScreen* screen = window.screen();
    return screen ? std::min(needed, screen->availableGeometry().width()) : needed;
}

// QtDialogs -----------------------------------------------------------------

int QtDialogs::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    TitledMessageBox box(ParentOr(parent_));
    box.setWindowTitle(title.empty() ? ProgramName() : QString::fromStdString(title));
    QString text = QString::fromStdString(prompt);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Messages quote names and lines from files: shown as they are, never
    // read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (buttons & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (buttons & 7) {
    case vbOKCancel:
        choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        choices = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices) set |= c.button;
    box.setStandardButtons(set);
    box.setDefaultButton(choices.front().button);
    const int answer = box.exec();
    for (const Choice& c : choices)
        if (answer == c.button) return c.result;
    // Closed by Escape or the close box: Cancel where there is one, else the
    // only or the last answer.
    for (const Choice& c : choices)
        if (c.result == vbCancel) return vbCancel;
    return choices.back().result;
}

std::optional<std::string> QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                               const std::string& defaultText) {
    TitledInputBox dialog(ParentOr(parent_));
    dialog.setWindowTitle(title.empty() ? ProgramName() : QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultText));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<FileChoice> QtDialogs::OpenFile(const FileDialogOptions& options) {
    const QString path = QFileDialog::getOpenFileName(ParentOr(parent_), QString::fromStdString(options.Title),
                                                      QString::fromStdString(options.InitialFolder),
                                                      QString::fromStdString(QtFilterFromVb(options.Filter)));
    if (path.isEmpty()) return std::nullopt;
    return ChoiceOf(path);
}

std::optional<int> QtDialogs::ChooseColor(std::optional<int> initial) {
    const QColor start = initial ? FromVbColour(*initial) : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(start, ParentOr(parent_));
    if (!chosen.isValid()) return std::nullopt;
    return ToVbColour(chosen);
}

void QtDialogs::ShowHelp(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        Warn("The help file " + path + " was not found.");
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())))
        Warn("No program on this system opens the help file " + path + ".");
}

void QtDialogs::Beep() { QApplication::beep(); }

// ScriptedDialogs -----------------------------------------------------------

namespace {
int FirstButtonResult(int buttons) {
    switch (buttons & 7) {
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    default:
        return vbOK;
    }
}

template <class T>
T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
}  // namespace

std::vector<std::string> ScriptedDialogs::MsgBoxPrompts() const {
    std::vector<std::string> prompts;
    for (const Shown& s : shown_)
        if (s.Kind == "MsgBox") prompts.push_back(s.Prompt);
    return prompts;
}

bool ScriptedDialogs::AllAnswersUsed() const {
    return msgBox_.empty() && inputBox_.empty() && openFile_.empty() && color_.empty();
}

int ScriptedDialogs::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    shown_.push_back(Shown{"MsgBox", prompt, title, buttons, {}, {}});
    return Take(msgBox_, FirstButtonResult(buttons));
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& prompt, const std::string& title,
                                                     const std::string& defaultText) {
    shown_.push_back(Shown{"InputBox", prompt, title, 0, {}, defaultText});
    return Take(inputBox_, std::optional<std::string>());
}

std::optional<FileChoice> ScriptedDialogs::OpenFile(const FileDialogOptions& options) {
    shown_.push_back(Shown{"OpenFile", options.Title, options.Title, 0, options, {}});
    return Take(openFile_, std::optional<FileChoice>());
}


std::optional<int> ScriptedDialogs::ChooseColor(std::optional<int> initial) {
    shown_.push_back(Shown{"ChooseColor", "", "", initial.value_or(-1), {}, {}});
    return Take(color_, std::optional<int>());
}

void ScriptedDialogs::ShowHelp(const std::string& path) { shown_.push_back(Shown{"ShowHelp", path, "", 0, {}, {}}); }

void ScriptedDialogs::Beep() {
    ++beeps_;
    shown_.push_back(Shown{"Beep", "", "", 0, {}, {}});
}

// Current -------------------------------------------------------------------

Dialogs& CurrentDialogs() {
    if (g_current) return *g_current;
    static QtDialogs qtDialogs;
    return qtDialogs;
}

void SetDialogs(Dialogs* dialogs) { g_current = dialogs; }

namespace {
uint64_t warningsTold = 0;
}  // namespace

uint64_t WarningsTold() noexcept { return warningsTold; }

void Warn(const std::string& message, const std::string& title) {
    // Counted before the box is up: the event loop runs while it is.
    ++warningsTold;
    CurrentDialogs().MsgBox(message, vbOKOnly + vbExclamation, title);
}

void Warn(const std::function<std::string()>& compose, const char* plain, const char* title) noexcept {
    if (compose) {
        try {
            Warn(compose(), title);
            return;
        } catch (const std::bad_alloc&) {
            // The fewer words below.
        }
    }
    try {
        Warn(plain, title);
        return;
    } catch (const std::bad_alloc&) {
        // Not even the message box: the message goes where it can.
    }
    ++warningsTold;
    TellStandardError(plain);
}

void TellStandardError(const char* plain) noexcept {
    [[maybe_unused]] ssize_t n = ::write(2, plain, std::strlen(plain));
    n = ::write(2, "\n", 1);
}

}  // namespace mirvak::ui
