// Runs of a command through the real main window with one allocation
// failing, the one harness of the window tests of a want of memory: the
// command delivered by the application's event loop as a click is (a posted
// click, key or menu trigger), then events processed until the editor is
// idle, the paints that follow included, with the failure armed over all of
// that. Where it lands: where the program's code meets it first
// (testalloc::Reach::ProgramCode: Qt's GUI libraries clean nothing up when
// an exception passes them, so these are the only places where any program
// can meet it whole), or also where the toolkit's own code does
// (testalloc::Reach::ProgramOrToolkitCode: what the toolkit leaves half
// done is its own, but what the user sees must still be what the next
// command acts on). A run at every such allocation of the command's clean
// run, or at points spread evenly over them (PointsOf).
//
// EditorRuns is the editor and the delivery (Deliver: whether the failure
// was met, the messages, what the toolkit warned of); the tests of open and
// new check the projects before and after on it
// (tests/gui/open_new_whole_test.cpp). FailedAllocationRuns adds a small
// project opened anew before each run and the checks of a command that
// changes the model (ExpectWholeWhereverMemoryRunsOut). After each run:
//  - the model (records, names, textures, pick counters) is the one before
//    or the one the clean run leaves, and the project folder's files are
//    those it had before or those the clean run leaves with it;
//  - the unsaved mark is set exactly when the model changed;
//  - every list and panel agrees with the model (Disagreements): meshlist's
//    rows are the mesh names and its selection the model's at the LOD, the
//    texture lists' rows the texture labels, every tool window reads as
//    once the refreshers have run anew (tests/gui/panel_oracle.h), no list
//    has selected rows without their current item shown, the texture
//    pages' level and tolerance bars and boxes show the colour entry
//    picked, the "Processing" window is down, and the view shows what a
//    fresh scene build draws;
//  - a run that met the failure told the user once (one message), saying
//    the command was carried out when the model is the one after and not
//    when it is the one before, as the message opens and as the run ends;
//    one that did not told nothing;
//  - the main window still paints when asked;
//  - with the failure in the program's code, the toolkit warned of nothing
//    (a recursive repaint, a painter left active), and the process is
//    still there;
//  - a run that left the model as before is followed by the command once
//    more, without a failure, which runs whole.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/refreshers.h"
#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/list_rows.h"
#include "opt/texture_bitmap.h"
#include "panel_oracle.h"
#include "post_edit_faults.h"
#include "project/project_file.h"
#include "support/allocation_failure.h"
#include "texture/gui/frmtexture.h"
#include "ui/application.h"
#include "ui/program_faults.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak::failruns {

namespace fs = std::filesystem;
using namespace viewtest;

// The toolkit's warnings while a run goes on, kept in a buffer made before
// it: the handler runs inside the toolkit, where it may not take memory. The
// faults the program reports of itself ("mirvak.postedit", "mirvak.scene")
// are no toolkit warnings: they go on to the sink before, which fails the
// test (post_edit_faults.h); while a failure is armed (Hold) they wait in a
// buffer of their own and go on once it is disarmed (PassOnHeld). Their log
// is passed over.
class ToolkitWarnings {
public:
    ToolkitWarnings() : previous_(qInstallMessageHandler(&Handle)), previousSink_(ui::SetProgramFaultSink(&Hand)) {
        current_ = this;
    }
    ~ToolkitWarnings() {
        PassOnHeld();
        current_ = nullptr;
        ui::SetProgramFaultSink(previousSink_);
        qInstallMessageHandler(previous_);
    }
    ToolkitWarnings(const ToolkitWarnings&) = delete;
    ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;

    void Clear() {
        length_ = 0;
        count_ = 0;
        text_[0] = '\0';
    }
    int Count() const { return count_; }
    // The first of them, cut at the buffer's end.
    std::string Text() const { return std::string(text_.data(), length_); }

    // The program's faults held from now on.
    void Hold() { holding_ = true; }
    // Those held passed on, each as it was reported, and none held more.
    void PassOnHeld() {
        holding_ = false;
        for (size_t k = 0; k < heldCount_ && k < held_.size(); ++k) {
            const HeldFault& fault = held_[k];
            guitest::PassOnFault(previousSink_, fault.category, std::string_view(fault.text.data(), fault.length));
        }
        if (heldCount_ > held_.size()) {
            const std::string more = std::to_string(heldCount_ - held_.size()) + " faults more";
            guitest::PassOnFault(previousSink_, held_.back().category, more);
        }
        heldCount_ = 0;
    }

private:
    struct HeldFault {
        const char* category = nullptr;  // the category's own name, which lives as long as the program
        std::array<char, 256> text{};
        size_t length = 0;
    };

    // A fault the program reports of itself.
    static void Hand(const char* category, std::string_view text) {
        ToolkitWarnings* self = current_;
        if (!self->holding_) return guitest::PassOnFault(self->previousSink_, category, text);
        if (self->heldCount_ < self->held_.size()) {
            HeldFault& fault = self->held_[self->heldCount_];
            fault.category = category;
            fault.length = std::min(fault.text.size(), text.size());
            std::memcpy(fault.text.data(), text.data(), fault.length);
        }
        ++self->heldCount_;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        ToolkitWarnings* self = current_;
        if (self && guitest::IsProgramFault(context)) return;
        if (!self || type == QtDebugMsg || type == QtInfoMsg) return;
        ++self->count_;
        const QByteArray bytes = message.toUtf8();  // the toolkit's own heap, not operator new
        const size_t room = self->text_.size() - 2 - self->length_;
        const size_t n = std::min(room, static_cast<size_t>(bytes.size()));
        std::memcpy(self->text_.data() + self->length_, bytes.constData(), n);
        self->length_ += n;
        if (self->length_ + 1 < self->text_.size()) self->text_[self->length_++] = '\n';
    }

    inline static ToolkitWarnings* current_ = nullptr;
    QtMessageHandler previous_;
    ui::ProgramFaultSink previousSink_;
    std::array<char, 2048> text_{};
    size_t length_ = 0;
    int count_ = 0;
    bool holding_ = false;
    std::array<HeldFault, 8> held_{};
    size_t heldCount_ = 0;
};

inline Face RunsFace(std::vector<Vector3> corners, const std::string& texture) {
    Face face = MakeFace(std::move(corners), 0);
    face.TextureNames = {texture, kBlankTexture, kBlankTexture, kBlankTexture};
    return face;
}

inline EngineGlow RunsGlow(float x) {
    EngineGlow glow;
    glow.InnerColor = {200, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 128};
    glow.Position = {x, 0, -1};
    glow.Width = glow.Height = 1;
    glow.Length = 2;
    glow.Direction1 = {1, 0, 0};
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    return glow;
}

// Three small meshes: "HULL" with a quad and a triangle high and a quad
// low, two hardpoints and a glow; "WING" with two quads, a hardpoint and a
// glow; "FIN" with a quad. Two textures with colour entries.
inline State RunsModel() {
    auto square = [](float x, float y, float s) {
        return std::vector<Vector3>{{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}};
    };
    Mesh hull =
        MeshOf({RunsFace(square(0, 0, 2), "hull.bmp"), RunsFace({{2, 0, 0}, {4, 0, 0}, {2, 2, 0}}, "wing.bmp")}, 0);
    hull.LODs.push_back(MeshOf({RunsFace(square(0, 0, 4), "hull.bmp")}, 0).LODs[0]);
    hull.Hardpoints = {{1, {1, 1, 0}}, {3, {3, 1, 0}}};
    hull.EngineGlows = {RunsGlow(1)};
    Mesh wing = MeshOf({RunsFace(square(6, 0, 2), "wing.bmp"), RunsFace(square(6, 2, 2), "hull.bmp")}, 0);
    wing.Hardpoints = {{5, {7, 1, 0}}};
    wing.EngineGlows = {RunsGlow(7)};
    Mesh fin = MeshOf({RunsFace(square(0, 6, 2), "wing.bmp")}, 0);
    State model;
    model.Meshes = {hull, wing, fin};
    model.MeshNames = {"HULL", "WING", "FIN"};
    Texture hullTexture;
    hullTexture.FileName = "hull.bmp";
    hullTexture.TransparencyEntries = {{128, 2, 40, 200, 40}};
    Texture wingTexture;
    wingTexture.FileName = "wing.bmp";
    wingTexture.IlluminationEntries = {{12, 4, 50, 160, 10}};
    model.Textures = {hullTexture, wingTexture};
    return model;
}

// Posting, as the window system and the menus deliver input: the events
// wait in the queue until the runs' event processing takes them.
inline void PostMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QCoreApplication::postEvent(to, new QMouseEvent(type, at, to->mapToGlobal(at), Qt::LeftButton, held, mods));
}
inline void PostClickAt(QWidget* to, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    PostMouse(to, QEvent::MouseButtonPress, at, mods);
    PostMouse(to, QEvent::MouseButtonRelease, at, mods);
}
inline void PostClick(QWidget* to) { PostClickAt(to, QPointF(to->width() / 2.0, to->height() / 2.0)); }
inline void PostDoubleClickRow(ui::ListBox& list, int row) {
    const QPointF at = guitest::RowPoint(list, row);
    PostClickAt(list.viewport(), at);
    PostMouse(list.viewport(), QEvent::MouseButtonDblClick, at);
    PostMouse(list.viewport(), QEvent::MouseButtonRelease, at);
}
inline void PostKey(QWidget* to, int key) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}
inline void PostTrigger(QAction* item) { QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection); }

// A command as the user gives it: what is done first, outside the failure
// (a selection made, a box typed into), and the input posted that gives it.
// A value box the user typed into keeps the text when its apply ran out of
// memory before the change, as it keeps a text it refuses: the user applies
// it again.
struct Command {
    std::function<void()> prepare;
    std::function<void()> post;
    QWidget* typedInto = nullptr;
    // False for a change of the selection, which leaves the unsaved mark as
    // it was.
    bool marks = true;
    // False where the input posted gives a command before the one tested
    // (the click before a double click), which a message may tell of as
    // carried out.
    bool oneCommand = true;
};

// Frames that differ in no more pixels than this show the same scene: two
// builds of one scene with engine glows differ in a few pixels where their
// cones overlap (up to 5 seen for two glows, as the software driver's
// threads blend them), and in a pixel or two at a cone's tip, where its
// sixteen slices meet, blended over one another: the same commands compiled
// anew draw it in another shade, while one build's frames drawn again are
// alike to the pixel.
inline constexpr int kPixelsApart = 12;
inline int PixelsApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

// How a run runs out of memory.
enum class Heap {
    // One allocation fails; what the handlers of the failure take, they
    // get.
    OneFailure,
    // Every allocation of the program's code fails from that one on, until
    // the run's events are processed; then one more event is delivered, as
    // the next the user gives, with memory again. The message then goes to
    // the standard error, where it takes no memory.
    StaysFull,
};

// What a delivery saw.
struct Delivered {
    testalloc::Reach reach = testalloc::Reach::ProgramCode;
    bool met = false;               // the armed allocation failed
    std::vector<std::string> told;  // the prompts of the message boxes shown meanwhile, in order
    std::string standardError;      // what the run wrote to the standard error
    size_t allocations = 0;         // the allocations made while the failure was armed
    // A clean run's (EditorRuns::CleanRun): the places among those
    // allocations of the ones a failure can land on, the program's.
    std::vector<size_t> programAllocations;
};

// The places at which the runs of a command have an allocation fail, from
// its clean run: each of the allocations a failure can land on (those the
// program's code meets first, or the toolkit's) and one past the last
// (which meets none) while there are no more than `points`, else `points`
// of them spread evenly.
inline std::vector<size_t> PointsOf(const Delivered& clean, size_t points) {
    const std::vector<size_t>& program = clean.programAllocations;
    std::vector<size_t> at;
    if (program.size() <= points) {
        at = program;
        at.push_back(clean.allocations);
    } else {
        for (size_t i = 0; i < points; ++i) at.push_back(program[i * program.size() / points]);
    }
    return at;
}

// The runs of a change whose room is counted before it is made, each
// allocation in turn: run(failing) with the allocation after `failing` more
// failing, for failing = 0, 1, 2, ..., until a run returns true (it made
// the change all the same, so the count of room and all before it are
// behind; or it met no failure) or a test failed. Counted from each run's
// own start, the places do not depend on a clean run's. Returns the
// `failing` of the last run.
inline size_t RunsThroughTheCount(const std::function<bool(size_t failing)>& run) {
    size_t failing = 0;
    while (!run(failing) && !::testing::Test::HasFailure()) ++failing;
    return failing;
}

// The editor with its own refreshers, its window in front, small, and its
// view smaller; fresh scripted dialogs.
class EditorRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // The editor's own refreshers, filling the windows.
        h.window->refreshers = std::make_unique<Refreshers>(*h.window);
        h.refreshers = nullptr;
        FreshDialogs();
        start = h.folder.path().toStdString();
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        // A small window: a window with a GL view is composed whole by the
        // software GL at every repaint, and every run repaints it.
        W().setMinimumSize(1, 1);
        W().resize(400, 300);
        // A small view: every run paints it.
        W().renderWindow->Move(W().renderWindow->Left(), 0, 160 * ui::kTwipsPerPixel, 160 * ui::kTwipsPerPixel);
        Idle();
    }
    void TearDown() override { ui::SetDialogs(&h.dialogs); }

    frmmirvak& W() { return *h.window; }
    State& S() { return h.state; }
    frmgeometry& G() { return *W().geometryWindow; }
    ui::ScriptedDialogs& Dialogs() { return *dialogs; }

    // A file dialog's answer chosen as it opens, from what it asks for.
    using FileAnswer = std::function<std::optional<ui::FileChoice>(const ui::FileDialogOptions&)>;

    // Scripted answers that let a test look at the editor as each message
    // box opens, and answer a file dialog with no answer queued for it as
    // it asks.
    class WatchedDialogs : public ui::ScriptedDialogs {
    public:
        WatchedDialogs(const std::function<void(const std::string&)>& watch, const FileAnswer& answer)
            : watch_(watch), answer_(answer) {}
        int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
            if (watch_) watch_(prompt);
            return ScriptedDialogs::MsgBox(prompt, buttons, title);
        }
        std::optional<ui::FileChoice> OpenFile(const ui::FileDialogOptions& options) override {
            std::optional<ui::FileChoice> queued = ScriptedDialogs::OpenFile(options);
            return queued || !answer_ ? queued : answer_(options);
        }

    private:
        const std::function<void(const std::string&)>& watch_;
        const FileAnswer& answer_;
    };

    // Dialogs without answers left queued (a run that failed before its
    // dialog leaves its answer) and without history.
    void FreshDialogs() {
        dialogs = std::make_unique<WatchedDialogs>(messageWatch, fileAnswer);
        ui::SetDialogs(dialogs.get());
    }

    // Events processed until they take no more memory: the posted input, the
    // command it gives, the paints after it.
    static void Idle() {
        size_t before = testalloc::AllocationCount();
        for (int round = 0; round < 200; ++round) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            const size_t now = testalloc::AllocationCount();
            if (now == before && round > 1) return;
            before = now;
        }
    }

    // The input `post` posts, delivered with the allocation after
    // `succeeding` more failing (none: without a failure), armed until the
    // editor is idle again.
    Delivered Deliver(const std::function<void()>& post, std::optional<size_t> succeeding, Heap heap = Heap::OneFailure,
                      testalloc::Reach reach = testalloc::Reach::ProgramCode) {
        return Delivery(post, succeeding, heap, false, reach);
    }
    // Without a failure, noting the program's allocations.
    Delivered CleanRun(const std::function<void()>& post, testalloc::Reach reach = testalloc::Reach::ProgramCode) {
        return Delivery(post, std::nullopt, Heap::OneFailure, true, reach);
    }

    Delivered Delivery(const std::function<void()>& post, std::optional<size_t> succeeding, Heap heap, bool noteProgram,
                       testalloc::Reach reach) {
        const size_t shownBefore = Dialogs().History().size();
        warnings.Clear();
        // The user's input begins the command, as the last guard sees it
        // (the press on a menu, on a list), before whatever its posting
        // queues.
        guitest::UserInput();
        post();
        Delivered run;
        run.reach = reach;
        ::testing::internal::CaptureStderr();
        warnings.Hold();
        {
            testalloc::ScopedFailure failure(succeeding.value_or(SIZE_MAX), heap == Heap::StaysFull, reach);
            if (noteProgram) testalloc::NoteProgramAllocations(reach);
            Idle();
            run.met = testalloc::FailureMet();
            run.allocations = testalloc::AllocationCount();
            if (noteProgram) run.programAllocations = testalloc::ProgramAllocations();
        }
        warnings.PassOnHeld();
        if (heap == Heap::StaysFull) QCoreApplication::postEvent(h.window.get(), new QEvent(QEvent::User));
        Idle();
        run.standardError = ::testing::internal::GetCapturedStderr();
        const std::vector<ui::ScriptedDialogs::Shown>& history = Dialogs().History();
        for (size_t i = shownBefore; i < history.size(); ++i)
            if (history[i].Kind == "MsgBox") run.told.push_back(history[i].Prompt);
        return run;
    }

    // Whatever of the windows does not agree with the model, one line each;
    // the text of `typed` is the user's. Without `readView` the view's
    // picture is not read (a running transformation preview moves it at
    // every frame).
    std::vector<std::string> Disagreements(const QWidget* typed = nullptr, bool readView = true) {
        std::vector<std::string> found;
        const std::vector<std::string> meshRows = guitest::Rows(*G().meshlist);
        if (meshRows != S().MeshNames) found.push_back("meshlist's rows are not the mesh names");
        const int32_t lod = CurrentLODIndex(S());
        for (int m = 0; m < G().meshlist->ListCount() && m < S().MeshCount(); ++m) {
            const Mesh& mesh = S().Meshes[static_cast<size_t>(m)];
            const bool selected = lod < mesh.LODCount() && mesh.LODs[static_cast<size_t>(lod)].Selected == kTrue;
            if (G().meshlist->Selected(m) != selected)
                found.push_back("meshlist's row " + std::to_string(m) + " selected unlike its mesh");
        }
        std::vector<std::string> labels;
        for (int32_t t = 0; t < S().TextureCount(); ++t) labels.push_back(TextureLabel(t));
        for (ui::ListBox* list : {W().textureWindow->trans.texturelist, W().textureWindow->illum.texturelist})
            if (guitest::Rows(*list) != labels)
                found.push_back(list->objectName().toStdString() + "'s rows are not the texture labels");
        if (W().statusbarWindow->Shown()) found.push_back("the Processing window is still up");
        if (!PaintsWhenAsked(W())) found.push_back("the main window paints no more");
        for (const std::string& line : paneloracle::SelectionWithoutShownItem(W())) found.push_back(line);
        for (const std::string& line : paneloracle::TintEditorsApart(W())) found.push_back(line);
        const paneloracle::PanelView shown = paneloracle::ReadPanels(W());
        paneloracle::RefreshAfresh(W());
        // Differences name their control as "window.control: ...".
        const std::string typedName = typed ? "." + typed->objectName().toStdString() + ":" : "";
        for (const std::string& line : paneloracle::Differences(shown, paneloracle::ReadPanels(W())))
            if (!typed || line.find(typedName) != line.find('.')) found.push_back(line);
        // The view: its frame as it is, and as a scene built afresh draws it.
        if (!readView) return found;
        const QImage frame = h.Grab();
        h.controller->CreateCall();
        if (PixelsApart(frame, h.Grab()) > kPixelsApart) found.push_back("the view does not show the model");
        return found;
    }

    // Whether a window asked for a repaint paints.
    static bool PaintsWhenAsked(QWidget& window) {
        struct PaintCount : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                painted = painted || event->type() == QEvent::Paint;
                return false;
            }
            bool painted = false;
        } count;
        window.installEventFilter(&count);
        window.update();
        Idle();
        window.removeEventFilter(&count);
        return count.painted;
    }

    ViewHarness h;
    // Called with each message as its box opens.
    std::function<void(const std::string&)> messageWatch;
    // Answers each file dialog no answer is queued for (none: cancelled).
    FileAnswer fileAnswer;
    std::unique_ptr<ui::ScriptedDialogs> dialogs;
    ToolkitWarnings warnings;
    std::string start;
};

// The runs of a command that changes the model, each from a small project
// opened anew (RunsModel).
class FailedAllocationRuns : public EditorRuns {
protected:
    void SetUp() override {
        EditorRuns::SetUp();
        project = start + "/runs";
        fs::create_directory(project);
        ASSERT_EQ(WriteFileAtomically(project, "hull.bmp", paneloracle::StripedBitmap(10)), "");
        ASSERT_EQ(WriteFileAtomically(project, "wing.bmp", paneloracle::StripedBitmap(90)), "");
        ASSERT_EQ(WriteFileAtomically(project, "spare.bmp", paneloracle::StripedBitmap(170)), "");
        ASSERT_EQ(WriteProjectFile(RunsModel(), project, "runs.kvz"), "");
        Open();
        ASSERT_EQ(S().MeshCount(), 3);
    }

    // The project opened anew, as File > open does it, the window in front.
    void Open() {
        FreshDialogs();
        Dialogs().QueueOpenFile(guitest::Choice(project + "/runs.kvz"));
        W().RunCommand("kvzopenmenu");
        Idle();
        if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
    }

    // The files of the project folder with their bytes.
    using Files = std::map<std::string, std::string>;
    Files ProjectFiles() { return project_test::FolderSnapshot(project); }
    // Where the project folder's files are not `expected`: the names of the
    // files added, gone or changed.
    static std::string FilesApart(const Files& files, const Files& expected) {
        std::string names;
        for (const auto& [name, bytes] : files)
            if (!expected.contains(name))
                names += " " + name + " (added)";
            else if (expected.at(name) != bytes)
                names += " " + name + " (changed)";
        for (const auto& [name, bytes] : expected)
            if (!files.contains(name)) names += " " + name + " (gone)";
        return names;
    }

    // The model without its mark.
    model_snapshot::ModelSnapshot Model() {
        model_snapshot::ModelSnapshot s = model_snapshot::SnapshotOf(S());
        s.Changed = 0;
        return s;
    }

    // The command once, with the allocation after `succeeding` more failing
    // (none: without a failure), from the project opened anew.
    Delivered RunOnce(const Command& command, std::optional<size_t> succeeding, Heap heap = Heap::OneFailure,
                      testalloc::Reach reach = testalloc::Reach::ProgramCode) {
        Open();
        command.prepare();
        Idle();
        return Deliver(command.post, succeeding, heap, reach);
    }

    // The command's runs with a failure at every allocation of its clean run
    // that `reach` lets fail (up to `points` of them), or at `points` spread
    // evenly over them.
    void ExpectWholeWhereverMemoryRunsOut(const Command& command, size_t points = 300, Heap heap = Heap::OneFailure,
                                          testalloc::Reach reach = testalloc::Reach::ProgramCode) {
        // A run first for what the toolkit does once (fonts, glyphs, the
        // first paint of a control), then the clean run: how many
        // allocations it makes, and what it leaves.
        RunOnce(command, std::nullopt);
        Open();
        command.prepare();
        Idle();
        const model_snapshot::ModelSnapshot before = Model();
        const Files filesBefore = ProjectFiles();
        const Delivered clean = CleanRun(command.post, reach);
        const size_t allocations = clean.allocations;
        const model_snapshot::ModelSnapshot after = Model();
        const Files filesAfter = ProjectFiles();
        ASSERT_NE(before, after) << "the command changes nothing";
        ASSERT_TRUE(clean.told.empty());
        {
            const std::vector<std::string> found = Disagreements();
            ASSERT_TRUE(found.empty()) << "the clean run: " << found.front();
        }
        // A message says what became of the command: carried out when the
        // model is the one after as it opens, not when it is the one before
        // (unless the input gave another command first). The input the runs
        // post goes on once a scripted box is answered, where a real box
        // would hold it: what the message says is read as it opens.
        std::vector<std::string> saidWrong;
        messageWatch = [&](const std::string& prompt) {
            const model_snapshot::ModelSnapshot now = Model();
            if (prompt == ui::kWantOfMemoryMessage && now == after)
                saidWrong.push_back("the message says the command changed nothing, and it was carried out");
            if (prompt == ui::kWantOfMemoryAfterChangeMessage && now == before && command.oneCommand)
                saidWrong.push_back("the message says the command was carried out, and it changed nothing");
        };
        const std::vector<size_t> at = PointsOf(clean, points);
        int faults = 0;
        size_t failed = 0, changed = 0;
        for (size_t k : at) {
            if (faults >= 5) break;
            saidWrong.clear();
            const Delivered ran = RunOnce(command, k, heap, reach);
            const std::vector<std::string> said = std::move(saidWrong);
            const std::string run = "the run failing allocation " + std::to_string(k) + " of " +
                                    std::to_string(allocations) + (ran.met ? "" : " (not met)");
            std::vector<std::string> found;
            const model_snapshot::ModelSnapshot now = Model();
            if (now != before && now != after) found.push_back("the model is neither the one before nor after");
            const Files files = ProjectFiles();
            if (now == before && files != filesBefore)
                found.push_back("the model is the one before, the project folder not:" +
                                FilesApart(files, filesBefore));
            if (now == after && files != filesAfter)
                found.push_back("the model is the one after, the project folder not:" + FilesApart(files, filesAfter));
            if (S().ModelChanged != (now == before || !command.marks ? kNoUnsavedChanges : kUnsavedChanges))
                found.push_back("the unsaved mark is " + std::string(S().ModelChanged ? "set" : "clear") +
                                " with the model " + (now == before ? "as before" : "changed"));
            const std::vector<std::string>& told = ran.told;
            if (heap == Heap::OneFailure && ran.met && told.size() != 1)
                found.push_back(std::to_string(told.size()) + " messages for a want of memory");
            if (heap == Heap::StaysFull && ran.met && told.empty() &&
                ran.standardError.find(ui::kWantOfMemoryMessage) == std::string::npos &&
                ran.standardError.find(ui::kWantOfMemoryAfterChangeMessage) == std::string::npos)
                found.push_back("no message for a want of memory");
            if (!ran.met && !told.empty()) found.push_back("a message without a failure: " + told.front());
            found.insert(found.end(), said.begin(), said.end());
            // Nor is a command the message said changed nothing carried out
            // after it (a click at the release of a press that ran out).
            if (command.oneCommand && now == after && now != before &&
                std::find(told.begin(), told.end(), ui::kWantOfMemoryMessage) != told.end())
                found.push_back("the message says the command changed nothing, and it was carried out after it");
            if (reach == testalloc::Reach::ProgramCode && warnings.Count() > 0)
                found.push_back("the toolkit warned: " + warnings.Text());
            for (const std::string& line : Disagreements(now == before ? command.typedInto : nullptr))
                found.push_back(line);
            if (now == before) {
                ++failed;
                command.prepare();
                Idle();
                const Delivered again = Deliver(command.post, std::nullopt);
                if (const Files again = ProjectFiles(); again != filesAfter)
                    found.push_back("the command run again left the project folder not as the clean run:" +
                                    FilesApart(again, filesAfter));
                if (Model() != after) {
                    std::string said;
                    for (const std::string& prompt : again.told) said += " \"" + prompt + "\"";
                    found.push_back("the command run again did not run whole" +
                                    (said.empty() ? "" : ", saying" + said));
                }
                if (S().ModelChanged != (command.marks ? kUnsavedChanges : kNoUnsavedChanges))
                    found.push_back("the command run again left the mark " +
                                    std::string(S().ModelChanged ? "set" : "clear"));
                for (const std::string& line : Disagreements()) found.push_back("run again: " + line);
            } else {
                ++changed;
            }
            if (!found.empty()) {
                ++faults;
                std::string text;
                for (const std::string& line : found) text += "\n  " + line;
                ADD_FAILURE() << run << ":" << text;
            }
        }
        messageWatch = nullptr;
        std::printf(
            "[ runs     ] %zu allocations, %zu of the program's, %zu runs: %zu left the model as before, "
            "%zu changed it\n",
            allocations, clean.programAllocations.size(), at.size(), failed, changed);
    }

    std::string project;
};

}  // namespace mirvak::failruns
