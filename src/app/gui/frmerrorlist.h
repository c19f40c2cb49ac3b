// The "Errors" window: a read-only text list that the model tools' error
// check fills. It hides as soon as another window of the program becomes
// active, and its close box hides it; its text stays until the next check.
#pragma once

#include <string>

#include "tools/error_check.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace mirvak {

class frmerrorlist : public ui::Form {
    Q_OBJECT
public:
    // Design sizes in twips.
    static constexpr int kDesignWidth = 4365;
    static constexpr int kDesignHeight = 6480;
    static constexpr int kListDesignWidth = 4215;
    static constexpr int kListDesignHeight = 6375;
    // errorlist holds at most this many characters (line ends counting two).
    static constexpr int kMaxLength = kErrorListMaxLength;

    explicit frmerrorlist(QWidget* parent = nullptr);

    // Adds text at the end of errorlist ("\r\n" or "\n" end lines); what
    // would pass kMaxLength is dropped.
    void AppendText(const std::string& text);

    // Handlers.
    void Form_Deactivate();
    void Form_Resize();

    ui::MultiLineTextBox* errorlist;
};

}  // namespace mirvak
