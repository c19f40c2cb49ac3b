// Questions, messages and the common dialogs behind one interface, so that
// tests answer them (ScriptedDialogs) and the program shows Qt's (QtDialogs).
// Handlers call ui::Warn for a refusal or a failure, and
// ui::CurrentDialogs().MsgBox(...) for a report, a notice or a question (the
// ways the program tells the user: ui/application.h).
// Message, question and input boxes show their text as plain text, whatever
// markup it holds.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace mirvak::ui {

// MsgBox buttons (add one icon).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

// MsgBox results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct FileDialogOptions {
    std::string Title;
    std::string Filter;         // VB form: "KVZ file (*.kvz)|*.kvz|All (*.*)|*.*"
    std::string DefaultExt;     // "kvz" or "*.kvz": the kind of file asked for (the filter shows such files;
                                // a name typed without the extension is taken as typed)
    std::string InitialFolder;  // "" : the dialog's own choice
    std::string FileName;       // the file name the command asks the dialog to start with (every command
                                // asks for none, which is how the open dialog starts)
};

struct FileChoice {
    std::string FileName;   // full path
    std::string FileTitle;  // name without folder
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // buttons: one of vbOKOnly..vbRetryCancel plus an icon; returns vbOK..vbNo.
    // An empty title shows the program's name.
    virtual int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "") = 0;
    // The typed text, nullopt on Cancel.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = "",
                                                const std::string& defaultText = "") = 0;
    virtual std::optional<FileChoice> OpenFile(const FileDialogOptions& options) = 0;
    // A VB colour value (R + G*256 + B*65536), nullopt on Cancel.
    virtual std::optional<int> ChooseColor(std::optional<int> initial = std::nullopt) = 0;
    // Opens the help file with the desktop's handler; a missing file is said
    // so in a message.
    virtual void ShowHelp(const std::string& path) = 0;
    virtual void Beep() = 0;
};

// The real dialogs, parented to a window (may be null).
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<FileChoice> OpenFile(const FileDialogOptions& options) override;
    std::optional<int> ChooseColor(std::optional<int> initial) override;
    void ShowHelp(const std::string& path) override;
    void Beep() override;

private:
    QWidget* parent_;
};

// Test double: answers from queues and records everything shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string Kind;    // "MsgBox", "InputBox", "OpenFile", "ChooseColor", "ShowHelp", "Beep"
        std::string Prompt;  // prompt text; for file dialogs the options' Title; for ShowHelp the path
        std::string Title;
        int Buttons = 0;         // MsgBox buttons + icon
        FileDialogOptions File;  // file dialogs
        std::string Default;     // InputBox default text
    };

    // Queued answers, used in order. With an empty queue: MsgBox gives the
    // first button (vbOK, vbAbort, vbYes or vbRetry), the others nullopt.
    void QueueMsgBox(int result) { msgBox_.push_back(result); }
    void QueueInputBox(std::optional<std::string> answer) { inputBox_.push_back(std::move(answer)); }
    void QueueOpenFile(std::optional<FileChoice> answer) { openFile_.push_back(std::move(answer)); }
    void QueueColor(std::optional<int> answer) { color_.push_back(answer); }

    const std::vector<Shown>& History() const { return shown_; }
    // The prompts of the message boxes, in order.
    std::vector<std::string> MsgBoxPrompts() const;
    int BeepCount() const { return beeps_; }
    void ClearHistory() {
        shown_.clear();
        beeps_ = 0;
    }
    // True when every queued answer has been used.
    bool AllAnswersUsed() const;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<FileChoice> OpenFile(const FileDialogOptions& options) override;
    std::optional<int> ChooseColor(std::optional<int> initial) override;
    void ShowHelp(const std::string& path) override;
    void Beep() override;

private:
    std::deque<int> msgBox_;
    std::deque<std::optional<std::string>> inputBox_;
    std::deque<std::optional<FileChoice>> openFile_;
    std::deque<std::optional<int>> color_;
    std::vector<Shown> shown_;
    int beeps_ = 0;
};

// The dialogs in use: a QtDialogs until SetDialogs installs another.
Dialogs& CurrentDialogs();
// nullptr goes back to the QtDialogs. The caller keeps ownership.
void SetDialogs(Dialogs* dialogs);

// A warning now: a message with the exclamation icon and an OK button
// through the dialogs in use, how a command tells why it refused or what
// went wrong (a refusal carried back to it too, util/refusal.h).
void Warn(const std::string& message, const std::string& title = "Mirvak");
// The same for words that must reach the user however little memory is
// left (a want of memory): the text compose makes (none: plain alone); when
// memory runs out for it, plain, words that take no memory to hold; when
// not even that box can be had, plain on the standard error.
void Warn(const std::function<std::string()>& compose, const char* plain, const char* title) noexcept;
// plain on the standard error, without taking memory.
void TellStandardError(const char* plain) noexcept;

// How many warnings have been told since the program started (Warn, however
// it tells its words). A control compares it before and after a handler
// runs, or over a gesture the user holds: a warning told meanwhile means
// the handler refused and said so, or that the gesture is to end (the
// message takes the release of a button held down).
uint64_t WarningsTold() noexcept;

// The width a top-level window needs to show its whole title in a window
// manager's title bar (the text and the icon and buttons beside it), at most
// the screen's width.
int TitleBarWidth(const QWidget& window, const QString& title);

// Splits a VB filter "Desc (*.a)|*.a|..." into Qt's "Desc (*.a);;..." form.
std::string QtFilterFromVb(const std::string& vbFilter);

}  // namespace mirvak::ui
