// The faults the program reports of itself: those of a command that EndEdit
// tells as warnings (PostEditFaults in app/gui/post_edit.h, category
// "mirvak.postedit"), and those the scene builder tells of a build (category
// "mirvak.scene").
//
// Every window and view test runs under ProgramFaultsFailTests (made by
// gui_main.cpp before the first test): such a fault fails the test in which
// it is reported, naming it. A test of the faults themselves gathers them
// with a PostEditFaultLog, while it lives, and checks them; they fail
// nothing then. Other messages go on to the handler that was there before.
#pragma once

#include <gtest/gtest.h>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mirvak::guitest {

// Whether a message is a fault the program reports of itself.
inline bool IsProgramFault(const QMessageLogContext& context) {
    const std::string_view category = context.category ? context.category : "";
    return category == "mirvak.postedit" || category == "mirvak.scene";
}

// A message passed on to a handler, or to the standard error without one.
inline void PassOn(QtMessageHandler handler, QtMsgType type, const QMessageLogContext& context,
                   const QString& message) {
    if (handler)
        handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The net of the test program, for its whole run: a fault the program
// reports of itself is a failure of the test under way.
class ProgramFaultsFailTests {
public:
    ProgramFaultsFailTests() : previous_(qInstallMessageHandler(&Handle)) { previousOfNet_ = previous_; }
    ~ProgramFaultsFailTests() { qInstallMessageHandler(previous_); }
    ProgramFaultsFailTests(const ProgramFaultsFailTests&) = delete;
    ProgramFaultsFailTests& operator=(const ProgramFaultsFailTests&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (IsProgramFault(context)) {
            ADD_FAILURE() << "the program reported a fault of itself: " << context.category << ": "
                          << message.toStdString();
            return;
        }
        PassOn(previousOfNet_, type, context, message);
    }

    inline static QtMessageHandler previousOfNet_ = nullptr;
    QtMessageHandler previous_;
};

// The faults reported while one lives, gathered for the test to check.
class PostEditFaultLog {
public:
    PostEditFaultLog() : previous_(qInstallMessageHandler(&Handle)) { current_ = this; }
    ~PostEditFaultLog() {
        current_ = nullptr;
        qInstallMessageHandler(previous_);
    }
    PostEditFaultLog(const PostEditFaultLog&) = delete;
    PostEditFaultLog& operator=(const PostEditFaultLog&) = delete;

    // The faults told since the last Take, and none from now on.
    std::vector<std::string> Take() {
        std::vector<std::string> faults;
        faults.swap(faults_);
        return faults;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (current_ && IsProgramFault(context)) {
            current_->faults_.push_back(message.toStdString());
            return;
        }
        PassOn(current_ ? current_->previous_ : nullptr, type, context, message);
    }

    inline static PostEditFaultLog* current_ = nullptr;
    QtMessageHandler previous_;
    std::vector<std::string> faults_;
};

}  // namespace mirvak::guitest
