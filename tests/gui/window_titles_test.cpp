// What the title bars show: the program's own icon on every window, and
// message and input boxes wide enough for their whole title.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/gui/frmmirvak.h"
#include "gui_test_util.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/program_icon.h"

namespace mirvak {
namespace {

QImage Picture(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage(); }

// Same picture at a small and at a large size.
bool IsProgramIcon(const QIcon& icon) {
    const QIcon program = ui::ProgramIcon();
    for (int size : {16, 48}) {
        const QImage picture = Picture(icon, size);
        if (picture.isNull() || picture != Picture(program, size)) return false;
    }
    return true;
}

TEST(ProgramIcon, BuiltInAtSmallAndLargeSizes) {
    const QIcon icon = ui::ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
    // A picture, not an empty square.
    const QImage small = Picture(icon, 16);
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_GT(qAlpha(small.pixel(8, 8)), 200);
    EXPECT_NE(small.pixel(8, 8), small.pixel(8, 2));
}

TEST(ProgramIcon, OnTheApplicationAndEveryWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ui::ScriptedDialogs dialogs;
    ui::SetDialogs(&dialogs);
    State state;
    auto main = std::make_unique<frmmirvak>(state, folder.path().toStdString());
    ui::SetDialogs(nullptr);

    EXPECT_TRUE(IsProgramIcon(QApplication::windowIcon()));
    EXPECT_TRUE(IsProgramIcon(main->windowIcon()));
    const QList<ui::Form*> forms = main->findChildren<ui::Form*>();
    // Display, the six tool windows, Processing, Errors, Assign to Mesh.
    ASSERT_EQ(forms.size(), 10);
    for (ui::Form* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_TRUE(IsProgramIcon(form->windowIcon()));
        ASSERT_NE(form->SubWindow(), nullptr);
        EXPECT_TRUE(IsProgramIcon(form->SubWindow()->windowIcon()));
    }
}

// Runs `open`, which shows a modal box, and hands the box to `answer` once it
// is on screen, laid out; `answer` must close it.
void WithModalBox(const std::function<void()>& open, const std::function<void(QWidget&)>& answer) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (answered || !box || !box->isVisible()) return;
        answered = true;
        poll.stop();
        EXPECT_TRUE(guitest::WaitLaidOut(*box));
        answer(*box);
    });
    poll.start(10);
    open();
    EXPECT_TRUE(answered);
}

// What a title bar needs at the least: the title in bold and three square
// buttons about one and a half lines of text high.
int LeastTitleBarWidth(const QWidget& box) {
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(box.windowTitle()) + 3 * (metrics.height() * 3 / 2);
}

// The window system confirms a shown window's size through the event loop.
bool WideEnoughForTitle(const QWidget& box) {
    const int least = LeastTitleBarWidth(box);
    guitest::WaitFor([&] { return box.width() >= least; });
    EXPECT_GE(box.width(), least);
    return box.width() >= least;
}

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.SetCaption("owner");
        owner.resize(300, 200);
        ASSERT_TRUE(guitest::ShowActive(&owner));
    }
    ui::Form owner;
    ui::QtDialogs dialogs{&owner};
};

TEST_F(BoxTest, MessageBoxFitsItsTitle) {
    struct Case {
        const char* prompt;
        const char* title;
        int buttons;
        int answer;  // the button clicked
        int result;
    };
    const Case cases[] = {
        {"Width: 0 meters\nLength: 0 meters\nHeight: 0 meters", "Model Dimensions", ui::vbOKOnly, QMessageBox::Ok,
         ui::vbOK},
        {"OK?", "Changes not saved", ui::vbYesNo, QMessageBox::No, ui::vbNo},
        {"Done.", "A title much longer than the message it stands over", ui::vbOKOnly | ui::vbInformation,
         QMessageBox::Ok, ui::vbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        int result = 0;
        WithModalBox([&] { result = dialogs.MsgBox(c.prompt, c.buttons, c.title); },
                     [&](QWidget& shown) {
                         auto* box = qobject_cast<QMessageBox*>(&shown);
                         ASSERT_NE(box, nullptr);
                         EXPECT_EQ(box->windowTitle().toStdString(), c.title);
                         EXPECT_TRUE(WideEnoughForTitle(*box));
                         EXPECT_TRUE(IsProgramIcon(box->windowIcon()));
                         box->button(static_cast<QMessageBox::StandardButton>(c.answer))->click();
                     });
        EXPECT_EQ(result, c.result);
    }
}

// The help item's message names the program in its title as every other
// title does ("Mirvak v1.1 <...>"), not by the name of its executable; it
// is a warning as every other (ui::Warn), counted as one.
TEST_F(BoxTest, TheHelpMessageIsTitledWithTheProgramsName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string missing = folder.path().toStdString() + "/mirvak.hlp";
    const uint64_t warnings = ui::WarningsTold();
    WithModalBox([&] { dialogs.ShowHelp(missing); },
                 [&](QWidget& shown) {
                     auto* box = qobject_cast<QMessageBox*>(&shown);
                     ASSERT_NE(box, nullptr);
                     EXPECT_EQ(box->text().toStdString(), "The help file " + missing + " was not found.");
                     EXPECT_EQ(box->windowTitle().toStdString(), "Mirvak");
                     box->button(QMessageBox::Ok)->click();
                 });
    EXPECT_EQ(ui::WarningsTold(), warnings + 1);
}

TEST_F(BoxTest, InputBoxFitsItsTitleAndReturnsTheText) {
    struct Case {
        bool accept;
        std::optional<std::string> result;
    };
    const Case cases[] = {{true, "Hull 2"}, {false, std::nullopt}};
    for (const Case& c : cases) {
        std::optional<std::string> result = "unchanged";
        WithModalBox([&] { result = dialogs.InputBox("New name:", "Rename the current mesh", "Hull"); },
                     [&](QWidget& shown) {
                         auto* box = qobject_cast<QInputDialog*>(&shown);
                         ASSERT_NE(box, nullptr);
                         EXPECT_EQ(box->windowTitle(), "Rename the current mesh");
                         EXPECT_EQ(box->labelText(), "New name:");
                         EXPECT_TRUE(WideEnoughForTitle(*box));
                         auto* edit = box->findChild<QLineEdit*>();
                         ASSERT_NE(edit, nullptr);
                         EXPECT_EQ(edit->text(), "Hull");
                         edit->setText("Hull 2");
                         if (c.accept)
                             box->accept();
                         else
                             box->reject();
                     });
        EXPECT_EQ(result, c.result);
    }
}

// Texts from files (names, lines) reach the boxes as they are: markup in
// them is shown literally, not read as rich text.
bool ShowsLiterally(const QLabel& label, const QString& text) {
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), text);
    // Rich text would show "<b>0</b>" as a bold 0 and drop everything after
    // "<!--": the label would need less room than the literal text.
    const int literal = label.fontMetrics().horizontalAdvance(text);
    EXPECT_GE(label.sizeHint().width(), literal);
    return label.textFormat() == Qt::PlainText && label.sizeHint().width() >= literal;
}

TEST_F(BoxTest, BoxesShowMarkupLiterally) {
    const std::string prompts[] = {"Line 2: \"<b>0</b>\" is not a number.", "Passed over: 2 <!--x and 1 LINE.",
                                   "Rename <i>MESH</i> &amp; 1?"};
    for (const std::string& prompt : prompts) {
        SCOPED_TRACE(prompt);
        const QString text = QString::fromStdString(prompt);
        WithModalBox([&] { dialogs.MsgBox(prompt, ui::vbYesNo + ui::vbQuestion, "Question"); },
                     [&](QWidget& shown) {
                         auto* box = qobject_cast<QMessageBox*>(&shown);
                         ASSERT_NE(box, nullptr);
                         EXPECT_EQ(box->textFormat(), Qt::PlainText);
                         auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                         ASSERT_NE(label, nullptr);
                         EXPECT_TRUE(ShowsLiterally(*label, text));
                         box->button(QMessageBox::No)->click();
                     });
        WithModalBox([&] { dialogs.InputBox(prompt, "Input", "x"); },
                     [&](QWidget& shown) {
                         auto* box = qobject_cast<QInputDialog*>(&shown);
                         ASSERT_NE(box, nullptr);
                         QLabel* label = nullptr;
                         for (QLabel* l : box->findChildren<QLabel*>())
                             if (l->text() == text) label = l;
                         ASSERT_NE(label, nullptr);
                         EXPECT_TRUE(ShowsLiterally(*label, text));
                         box->reject();
                     });
    }
}

}  // namespace
}  // namespace mirvak
