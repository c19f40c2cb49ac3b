// New and open end with the geometry window in front, its geometry panel at
// the mesh level (new, which hides the tool windows, with the view window
// active), after the program's own modal dialogs (ui::QtDialogs) closed,
// answered as the user answers them, from the window active before. A
// modal dialog closing makes the main window active again after
// the command went on, and the toolkit then gives the focus back inside it:
// to the control that had it last or, that one being hidden by then (the
// face list the mesh level hides), to the next one of the main window's tab
// order, in whichever child window that is; the focus entering a child
// window makes that window active, with its modes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "small_projects.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/toolbar.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace pb = propbar_index;

// What the user does in the next modal dialog the program shows: picks a
// file in a file dialog, types a text into an input box and presses OK, or
// presses a button of a message box.
struct DialogAnswer {
    enum class Kind { File, Text, Button } kind;
    std::string value;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
};
DialogAnswer PickFile(const std::string& path) { return {DialogAnswer::Kind::File, path}; }
DialogAnswer TypeName(const std::string& text) { return {DialogAnswer::Kind::Text, text}; }
DialogAnswer PressButton(QMessageBox::StandardButton button) { return {DialogAnswer::Kind::Button, {}, button}; }

// Answers the program's modal dialogs in turn, each once it is the active
// window, the way the user closes them; a dialog with no answer left is
// cancelled and counted. A dialog closed, the window it belongs to is made
// active again, as a window manager does (the test's X server has none):
// the modal dialog still shown, else the window the dialog was opened over,
// else the main window.
class ModalDialogAnswers {
public:
    explicit ModalDialogAnswers(QWidget& mainWindow) : main_(mainWindow) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerShownDialog(); });
        poll_.start(20);
    }

    void Queue(std::vector<DialogAnswer> answers) { answers_.insert(answers_.end(), answers.begin(), answers.end()); }
    bool AllUsed() const { return answers_.empty(); }
    // The window titles of the dialogs answered, in order.
    const std::vector<std::string>& Answered() const { return answered_; }
    int Unexpected() const { return unexpected_; }

private:
    void AnswerShownDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == last_) return;
        // The user answers a dialog that has come up in front with the
        // focus; a window system that gives it none is not waited for long.
        if (QApplication::activeWindow() != dialog && ++waited_ < 50) return;
        waited_ = 0;
        last_ = dialog;
        answered_.push_back(dialog->windowTitle().toStdString());
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : &main_;
        if (!Answer(*dialog)) {
            ++unexpected_;
            dialog->reject();
        }
        // The window manager's activation comes as an event, after the
        // dialog's own event loop ended and the command went on.
        QTimer::singleShot(0, &main_, [this, owner = QPointer<QWidget>(owner)] {
            QWidget* modal = QApplication::activeModalWidget();
            (modal ? modal : owner ? owner.data() : &main_)->activateWindow();
        });
    }

    // The next answer given to the dialog; false when there is none for it.
    bool Answer(QDialog& dialog) {
        if (answers_.empty()) return false;
        const DialogAnswer answer = answers_.front();
        answers_.pop_front();
        switch (answer.kind) {
        case DialogAnswer::Kind::File:
            if (auto* name = qobject_cast<QFileDialog*>(&dialog) ? dialog.findChild<QLineEdit*>("fileNameEdit")
                                                                  : nullptr) {
                name->setText(QString::fromStdString(answer.value));
                guitest::Key(name, Qt::Key_Return);
                return true;
            }
            return false;
        case DialogAnswer::Kind::Text:
            if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
                input->setTextValue(QString::fromStdString(answer.value));
                input->accept();
                return true;
            }
            return false;
        case DialogAnswer::Kind::Button:
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                if (QAbstractButton* button = box->button(answer.button)) {
                    button->click();
                    return true;
                }
            return false;
        }
        return false;
    }

    QWidget& main_;
    QTimer poll_;
    std::deque<DialogAnswer> answers_;
    std::vector<std::string> answered_;
    QPointer<QDialog> last_;
    int waited_ = 0;
    int unexpected_ = 0;
};

class DialogActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<viewtest::ViewHarness>();
        start = harness->folder.path().toStdString();
        ui::SetDialogs(&dialogs);
        answerer = std::make_unique<ModalDialogAnswers>(W());
        ASSERT_TRUE(guitest::ShowActive(&W()));
    }
    void TearDown() override {
        answerer.reset();
        ui::SetDialogs(&harness->dialogs);
        harness.reset();
    }

    frmmirvak& W() { return *harness->window; }
    State& S() { return harness->state; }
    frmgeometry& Geometry() { return *W().geometryWindow; }

    // A click on a toolbar's button, as the user gives it.
    void ClickButton(ui::Toolbar& bar, const char* key) {
        ASSERT_GT(bar.IndexOf(key), 0) << key;
        guitest::Click(bar.ButtonWidget(bar.IndexOf(key)));
    }

    // A menu command chosen with its dialogs answered as given; then the
    // events until the main window is active again, and a little longer
    // for whatever the activation brings.
    void Choose(const char* item, std::vector<DialogAnswer> answers) {
        answerer->Queue(std::move(answers));
        guitest::MenuItem(W(), item)->trigger();
        EXPECT_TRUE(guitest::WaitFor([&] { return QApplication::activeWindow() == &W(); }));
        guitest::RunEventsFor(200);
        EXPECT_TRUE(answerer->AllUsed()) << item;
        EXPECT_EQ(answerer->Unexpected(), 0) << item;
    }

    // The project of the test open, at the face level, with the focus in
    // the geometry window's face list, then the texture window active.
    void WorkInTheTextureWindow(const std::string& project) {
        Choose("kvzopenmenu", {PickFile(project)});
        ASSERT_EQ(S().ProjectFolder, std::filesystem::path(project).parent_path().string());
        ClickButton(*W().dispbar, "face");
        ClickButton(*W().propbar, "geometry");
        guitest::Focus(Geometry().facelist);
        ClickButton(*W().propbar, "texture");
        ASSERT_TRUE(guitest::WaitFor([&] { return W().mdi->ActiveForm() == W().textureWindow; }));
        ASSERT_EQ(S().ToolWindow.Text(), "texture");
        ASSERT_EQ(S().SelectionLevel.Text(), "face");
    }

    // The geometry window in front as its propbar button leaves it, its
    // geometry panel in front, at the mesh level.
    void ExpectGeometryWindowInFront() {
        frmmirvak& w = W();
        EXPECT_EQ(S().ToolWindow.Text(), "geometry");
        EXPECT_EQ(S().GeometryPanel.Text(), "geometry");
        EXPECT_EQ(S().SelectionLevel.Text(), "mesh");
        for (int i = pb::Geometry; i <= pb::EngineGlow; ++i)
            EXPECT_EQ(w.propbar->Value(i), i == pb::Geometry) << "propbar " << i;
        EXPECT_TRUE(w.propbar->Value(pb::SubGeometry));
        EXPECT_FALSE(w.propbar->Value(pb::SubTexture));
        EXPECT_TRUE(w.propbar->ButtonVisible(pb::SubGeometry));
        EXPECT_FALSE(w.propbar->ButtonVisible(pb::SubTransparency));
        EXPECT_FALSE(w.propbar->ButtonVisible(pb::SubIllumination));
        EXPECT_TRUE(w.dispbar->Value(dispbar_index::Mesh));
        EXPECT_FALSE(w.dispbar->Value(dispbar_index::Face));
        const QObjectList& panels = Geometry().geometrysubframe->parentWidget()->children();
        EXPECT_GT(panels.indexOf(Geometry().geometrysubframe), panels.indexOf(Geometry().texturesubframe));
        EXPECT_FALSE(Geometry().meshlist->isHidden());
        EXPECT_TRUE(Geometry().facelist->isHidden());
    }

    // The geometry window shown in front of the others: the active child,
    // on top of the stacking order, the one seen where it and the texture
    // window lie, with the focus in it.
    void ExpectGeometryWindowActive() {
        frmmirvak& w = W();
        EXPECT_TRUE(w.geometryWindow->Shown());
        EXPECT_EQ(w.mdi->ActiveForm(), w.geometryWindow);
        EXPECT_TRUE(w.geometryWindow->IsActive());
        QMdiSubWindow* top = nullptr;
        for (QMdiSubWindow* sub : w.mdi->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible()) top = sub;
        EXPECT_EQ(top, w.geometryWindow->SubWindow());
        QWidget* textureSub = w.textureWindow->SubWindow();
        const QPoint middle = textureSub->geometry().center();
        QWidget* seen = w.mdi->viewport()->childAt(middle);
        EXPECT_TRUE(seen && (seen == w.geometryWindow->SubWindow() || w.geometryWindow->SubWindow()->isAncestorOf(seen)));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && w.geometryWindow->SubWindow()->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "no focus");
    }

    // The view window the active one, with the focus in it.
    void ExpectViewWindowActive() {
        frmmirvak& w = W();
        EXPECT_EQ(QApplication::activeWindow(), &w);
        EXPECT_TRUE(w.renderWindow->Shown());
        EXPECT_EQ(w.mdi->ActiveForm(), w.renderWindow);
        EXPECT_TRUE(w.renderWindow->IsActive());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && w.renderWindow->SubWindow()->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "no focus");
    }

    std::unique_ptr<viewtest::ViewHarness> harness;
    std::string start;
    ui::QtDialogs dialogs;
    std::unique_ptr<ModalDialogAnswers> answerer;
};

// Open from the texture window: the file dialog alone, the unsaved-changes
// question before it, and the message that faces lost their texture after
// the project is in place.
TEST_F(DialogActivationTest, OpenEndsWithTheGeometryWindowInFrontAfterItsDialogsClose) {
    const std::string first = small_projects::WriteProject(start + "/first", small_projects::SmallModel(3, 2, "f"));
    const std::string second = small_projects::WriteProject(start + "/second", small_projects::SmallModel(2, 3, "s"));
    State lost = small_projects::SmallModel(2, 1, "l");
    lost.Meshes[1].LODs[0].Faces[0].TextureNames[0] = "gone.bmp";
    const std::string losing = small_projects::WriteProject(start + "/losing", lost);
    struct Case {
        const char* name;
        bool unsaved;
        std::vector<DialogAnswer> answers;
        std::vector<std::string> titles;
        std::string opened;
    };
    const Case cases[] = {
        {"file dialog", false, {PickFile(second)}, {"open .KVZ file"}, second},
        {"question, then the file dialog",
         true,
         {PressButton(QMessageBox::Yes), PickFile(second)},
         {"Changes not saved", "open .KVZ file"},
         second},
        {"file dialog, then the message",
         false,
         {PickFile(losing), PressButton(QMessageBox::Ok)},
         {"open .KVZ file", "open .KVZ"},
         losing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkInTheTextureWindow(first);
        if (c.unsaved) S().ModelChanged = kUnsavedChanges;
        const size_t before = answerer->Answered().size();

        Choose("kvzopenmenu", c.answers);
        EXPECT_EQ(std::vector<std::string>(answerer->Answered().begin() + static_cast<std::ptrdiff_t>(before),
                                           answerer->Answered().end()),
                  c.titles);
        EXPECT_EQ(S().ProjectFolder, std::filesystem::path(c.opened).parent_path().string());
        ExpectGeometryWindowInFront();
        ExpectGeometryWindowActive();
    }
}

// New from the texture window, from the geometry window after its face
// level and geometry buttons, and from the view window: the name box, and
// the question whether to empty the folder of that name. Its tool windows
// hide, the active one with them, the geometry window's modes set as for
// open, and the view window is the active one, whichever was before.
TEST_F(DialogActivationTest, NewEndsWithTheGeometryWindowsModesAndTheViewWindowActive) {
    const std::string first = small_projects::WriteProject(start + "/first", small_projects::SmallModel(3, 2, "f"));
    std::filesystem::create_directory(start + "/taken");
    const auto faceLevelThenGeometry = [&] {
        Choose("kvzopenmenu", {PickFile(first)});
        ClickButton(*W().dispbar, "face");
        ClickButton(*W().propbar, "geometry");
        ASSERT_EQ(W().mdi->ActiveForm(), W().geometryWindow);
    };
    struct Case {
        const char* name;
        std::function<void()> workBefore;
        std::vector<DialogAnswer> answers;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"name box", [&] { WorkInTheTextureWindow(first); }, {TypeName("fresh")}, {"New Project"}},
        {"name box, then the question",
         [&] { WorkInTheTextureWindow(first); },
         {TypeName("taken"), PressButton(QMessageBox::Ok)},
         {"New Project", "Folder Overwrite"}},
        {"name box after the face level and geometry buttons",
         faceLevelThenGeometry,
         {TypeName("after")},
         {"New Project"}},
        {"name box from the view window",
         [&] {
             faceLevelThenGeometry();
             W().renderWindow->SetFocus();
         },
         {TypeName("viewed")},
         {"New Project"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.workBefore();
        const size_t before = answerer->Answered().size();

        Choose("kvznewmenu", c.answers);
        EXPECT_EQ(std::vector<std::string>(answerer->Answered().begin() + static_cast<std::ptrdiff_t>(before),
                                           answerer->Answered().end()),
                  c.titles);
        EXPECT_EQ(S().ProjectFolder, start + "/" + c.answers.front().value);
        for (ToolWindowForm* tool : W().ToolWindows()) EXPECT_FALSE(tool->Shown());
        ExpectGeometryWindowInFront();
        ExpectViewWindowActive();
    }
}

}  // namespace
}  // namespace mirvak
