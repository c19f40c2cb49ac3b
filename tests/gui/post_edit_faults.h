// The faults of a command that EndEdit tells as warnings (PostEditFaults in
// app/gui/post_edit.h), and those the scene builder tells of a build (its
// category "mirvak.scene"), gathered while a PostEditFaultLog lives, so that
// a test that runs commands fails on them and names the command. Other
// messages go on to the handler that was there before.
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mirvak::guitest {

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
        const std::string_view category = context.category ? context.category : "";
        if (current_ && (category == "mirvak.postedit" || category == "mirvak.scene")) {
            current_->faults_.push_back(message.toStdString());
            return;
        }
        QtMessageHandler previous = current_ ? current_->previous_ : nullptr;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    inline static PostEditFaultLog* current_ = nullptr;
    QtMessageHandler previous_;
    std::vector<std::string> faults_;
};

}  // namespace mirvak::guitest
