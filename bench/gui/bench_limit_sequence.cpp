// The limit sequence: the editor short of memory, as a user meets it. A
// generated project is opened (its size from MIRVAK_LIMIT_FACES, by default
// 100,000 faces, 5,000 in a smoke run) and edited without a save (mesh 0
// moved by its X box); then the process puts itself under the limit its
// environment names, runs the actions of kActions one by one through the
// paths a user's input takes (clicks and keys sent to the controls, menu
// items triggered through the event loop, the dialogs answered by
// ui::ScriptedDialogs), lifts the limit, saves the project (File > Save) and
// reads the file back. bench/limit_sequence.sh runs it in memory control
// groups and under address-space limits, one process a run, and tells from
// each run's end and lines how it went. Run one by hand, e.g.
//     MIRVAK_LIMIT_AS_MB=32 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/mirvak_bench_gui --benchmark_filter=BM_LimitSequence
//
// The limit (MB are 2^20 bytes here, as the program's messages count them):
//  - MIRVAK_LIMIT_GROUP=<folder of a memory control group> with
//    MIRVAK_LIMIT_MB=<n>: the group's limit (cgroup v2 memory.max, v1
//    memory.limit_in_bytes) set to its use now (memory.current,
//    memory.usage_in_bytes) less its file cache that the kernel reclaims
//    (memory.stat), which the program counts as room, plus n MB: the room
//    the program counts is then n MB; the process must be in that group
//    since its start (the script puts it there before it starts), and the
//    group is given no limit again after the actions;
//  - MIRVAK_LIMIT_AS_MB=<n>: the soft address-space limit (RLIMIT_AS) set to
//    the process's size now plus n MB, the hard one left as it is, and the
//    soft one set back to the hard one after the actions;
//  - neither: the actions run as they are (every one must run without a
//    message then, and the save be whole, or the case reports an error).
// MIRVAK_LIMIT_ACTIONS picks some of the actions by their numbers, e.g.
// "1-17,80-82" (the first 17, then the open of the project itself and an
// edit again). With MIRVAK_LIMIT_FREE_NOT_COUNTED=1 the whole case runs
// with the room counted without the heap's free memory
// (ScopedHeapFreeIgnored), the count its runs are compared with.
//
// Where the project comes from: MIRVAK_LIMIT_FOLDER=<folder> holds it
// (limit/limit.kvz with its bitmaps, the small project other/other.kvz
// merged, the small OBJ file small.obj imported, the project of twice the
// faces bigger/bigger.kvz opened), generated there when it is
// not; the case changes what it opens (the save, the merge's bitmaps), so a
// script runs each case on a copy. With MIRVAK_LIMIT_MAKE_ONLY=1 the case
// only makes them. Without a folder the case generates them in a temporary
// folder of its own, removed at the end.
//
// What it prints, each line written whole to the standard output as it
// goes, without taking memory of the heap (a run may end at any point):
//   start: <faces> faces, size <MB>, resident <MB>, room <MB>, heap free <MB>, heap in use <MB>[, group use <MB>]
//   limit: group use <MB>, reclaimable file cache <MB>, limit <MB>
//       |   limit: address space <MB>, soft limit <MB>
//   action <i> <name>: ran | ran, told: <message> | refused: <message>
//       | warnings: <k> | <ms> ms, given back <n> times in <ms> ms, reserve held|let go of,
//         resident <MB>, room <MB>, heap free <MB>, heap in use <MB>
//         [, group use <MB>, group peak <MB>]
//     ("action <i> <name>: " is written before the action runs: a run that
//     ends inside it leaves that much; warnings: the message boxes the
//     action opened, the question before open aside; with more than one the
//     last is told too, after " ... last: "; "ran, told" is a message that
//     says the command was carried out; given back: how often the heap gave
//     its free memory back to the system while the action ran, and the time
//     that took (HeapGiveBacks); the program's reserve after it, before
//     the figures are read (a reading may take it back). The figures: the
//     room as the program counts it but read without giving the heap's free
//     memory back to the system (AvailableMemory(0): a reading that gave it
//     back would make every later paint take its frame's memory from the
//     system anew, and the case would press the group harder than the
//     editor alone does); the heap in use (glibc's mallinfo2, the arenas'
//     blocks and those mapped on their own); the group's use, and its peak
//     use while the action ran, set back just before it: cgroup v1
//     memory.max_usage_in_bytes, v2 memory.peak where the kernel has it and
//     lets it be set back, else not told)
//   lifted
//   save: whole | save: not written: <message> | save: differs: <what>
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointF>
#include <QToolButton>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "bench_size.h"
#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "mesh_file_text.h"
#include "model/bitmap_file.h"
#include "model/project_files.h"
#include "model/state.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "refresher_bench.h"
#include "support/peak_memory.h"
#include "texture/gui/frmtexture.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak::limit_sequence {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMB = uint64_t{1} << 20;

// ---------------------------------------------------------------- output

// One line of output made in a buffer of its own and written with one
// write(2): under a limit the heap may have nothing left to give.
class Line {
public:
    Line& operator<<(std::string_view text) {
        const size_t n = std::min(text.size(), sizeof text_ - length_);
        text.copy(text_ + length_, n);
        length_ += n;
        return *this;
    }
    Line& operator<<(uint64_t value) {
        const auto end = std::to_chars(text_ + length_, text_ + sizeof text_, value).ptr;
        length_ = static_cast<size_t>(end - text_);
        return *this;
    }
    Line& operator<<(int value) { return *this << static_cast<uint64_t>(value < 0 ? 0 : value); }
    // Bytes as whole MB.
    Line& MB(uint64_t bytes) { return *this << bytes / kMB; }
    Line& MB(std::optional<uint64_t> bytes) { return bytes ? MB(*bytes) : *this << "?"; }
    // Written, ended by a line break when `end`.
    void Write(bool end = true) {
        if (end) *this << "\n";
        for (size_t at = 0; at < length_;) {
            const ssize_t n = ::write(STDOUT_FILENO, text_ + at, length_ - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        length_ = 0;
    }

private:
    char text_[2048];
    size_t length_ = 0;
};

// ---------------------------------------------------------------- environment

std::optional<int64_t> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    int64_t value = 0;
    const std::string_view view(text);
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size()) return std::nullopt;
    return value;
}

// The actions MIRVAK_LIMIT_ACTIONS names ("1-17,80-82": by their numbers
// from 1, ranges included), each of the `count` when it names none.
std::vector<bool> ActionsNamed(size_t count) {
    const char* text = std::getenv("MIRVAK_LIMIT_ACTIONS");
    std::vector<bool> named(count, !text || !*text);
    for (std::string_view rest = text ? text : ""; !rest.empty();) {
        const std::string_view part = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), part.size() + 1));
        size_t from = 0, to = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), from);
        to = from;
        if (ec == std::errc() && end != part.data() + part.size() && *end == '-')
            std::from_chars(end + 1, part.data() + part.size(), to);
        for (size_t i = std::max<size_t>(from, 1); i <= to && i <= count; ++i) named[i - 1] = true;
    }
    return named;
}

bool EnvSet(const char* name) {
    const char* text = std::getenv(name);
    return text && *text && std::string_view(text) != "0";
}

// The number of a memory control group's file read whole (a line break
// after it); nullopt when it is none.
std::optional<uint64_t> NumberText(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number file of a memory control group; nullopt when it cannot be read.
std::optional<uint64_t> GroupNumber(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    return NumberText(std::string_view(text, static_cast<size_t>(n)));
}

bool WriteGroupFile(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// The limit the environment names, put on and lifted.
class Limit {
public:
    Limit() {
        if (const char* group = std::getenv("MIRVAK_LIMIT_GROUP"); group && *group) {
            group_ = group;
            v2_ = fs::exists(group_ + "/memory.max");
            usePath_ = group_ + (v2_ ? "/memory.current" : "/memory.usage_in_bytes");
            limitPath_ = group_ + (v2_ ? "/memory.max" : "/memory.limit_in_bytes");
            noLimit_ = v2_ ? "max" : "-1";
            extra_ = EnvNumber("MIRVAK_LIMIT_MB");
        } else if (const auto mb = EnvNumber("MIRVAK_LIMIT_AS_MB")) {
            addressSpace_ = true;
            extra_ = mb;
        }
    }
    bool Named() const { return !group_.empty() || addressSpace_; }

    // The group's use now (when the limit is a group's).
    std::optional<uint64_t> GroupUse() const {
        if (group_.empty()) return std::nullopt;
        return GroupNumber(usePath_);
    }

    // The group's file cache, inactive and active (memory.stat): what the
    // kernel reclaims before the group runs out. 0 when it cannot be read.
    uint64_t GroupFileCache() const {
        const int fd = ::open((group_ + "/memory.stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 0;
        char text[8192];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0) return 0;
        uint64_t cache = 0;
        std::string_view rest(text, static_cast<size_t>(n));
        const std::string_view inactive = v2_ ? "inactive_file " : "total_inactive_file ";
        const std::string_view active = v2_ ? "active_file " : "total_active_file ";
        while (!rest.empty()) {
            const std::string_view row = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), row.size() + 1));
            for (const std::string_view name : {inactive, active})
                if (row.starts_with(name)) cache += NumberText(row.substr(name.size())).value_or(0);
        }
        return cache;
    }

    // The group's peak use set back to its use now, before an action: cgroup
    // v1 memory.max_usage_in_bytes, v2 memory.peak where the kernel has it
    // and lets a writer set it back (then for the reads through the same
    // open file). False when it cannot be: the group's peak is then not told.
    bool ResetPeak() {
        peakReset_ = false;
        if (group_.empty()) return false;
        if (peakFd_ < 0) {
            peakFd_ = ::open((group_ + (v2_ ? "/memory.peak" : "/memory.max_usage_in_bytes")).c_str(),
                             O_RDWR | O_CLOEXEC);
            if (peakFd_ < 0) return false;
        }
        const std::string_view text = v2_ ? "reset" : "0";
        peakReset_ = ::pwrite(peakFd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        return peakReset_;
    }
    // The group's peak use since ResetPeak; nullopt when it was not set back.
    std::optional<uint64_t> GroupPeak() const {
        if (!peakReset_) return std::nullopt;
        char text[64];
        const ssize_t n = ::pread(peakFd_, text, sizeof text, 0);
        return n > 0 ? NumberText(std::string_view(text, static_cast<size_t>(n))) : std::nullopt;
    }
    ~Limit() {
        if (peakFd_ >= 0) ::close(peakFd_);
    }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

    // Puts the limit on; false (with the line saying why) when it cannot.
    bool Apply() {
        Line line;
        if (!extra_ || *extra_ < 0) {
            (line << "limit: no megabytes named (MIRVAK_LIMIT_MB or MIRVAK_LIMIT_AS_MB)").Write();
            return false;
        }
        const uint64_t extra = static_cast<uint64_t>(*extra_) * kMB;
        if (!group_.empty()) {
            const std::optional<uint64_t> use = GroupUse();
            if (!use) {
                (line << "limit: cannot read the use of the group " << group_).Write();
                return false;
            }
            // What the group holds of file cache the kernel reclaims before
            // the group runs out, which the program counts as room
            // (AvailableMemory): the limit is set to what it holds beside
            // that, plus the MB, so that the room is the MB alone.
            const uint64_t cache = std::min(*use, GroupFileCache());
            char digits[24];
            const uint64_t limit = *use - cache + extra;
            const std::string_view text(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, limit).ptr - digits));
            if (!WriteGroupFile(limitPath_, text)) {
                (line << "limit: cannot write the limit of the group " << group_ << " (root is needed)").Write();
                return false;
            }
            (line << "limit: group use ").MB(*use) << ", reclaimable file cache ";
            (line.MB(cache) << ", limit ").MB(limit).Write();
            return true;
        }
        const std::optional<uint64_t> size = testmemory::StatusBytes("VmSize:");
        rlimit now{};
        if (!size || ::getrlimit(RLIMIT_AS, &now) != 0) {
            (line << "limit: cannot read the process's size or its address-space limit").Write();
            return false;
        }
        const rlimit capped{static_cast<rlim_t>(*size + extra), now.rlim_max};
        if (::setrlimit(RLIMIT_AS, &capped) != 0) {
            (line << "limit: cannot set the address-space limit").Write();
            return false;
        }
        (line << "limit: address space ").MB(*size) << ", soft limit ";
        line.MB(*size + extra).Write();
        return true;
    }

    void Lift() {
        if (!group_.empty()) WriteGroupFile(limitPath_, noLimit_);
        if (addressSpace_) {
            rlimit now{};
            if (::getrlimit(RLIMIT_AS, &now) == 0) {
                now.rlim_cur = now.rlim_max;
                ::setrlimit(RLIMIT_AS, &now);
            }
        }
    }

private:
    std::string group_;
    bool v2_ = false;
    // Its files (cgroup v2's, or v1's), made before the limit is on.
    std::string usePath_, limitPath_;
    // Its peak's file, open from the first ResetPeak on, and whether the
    // last one set it back.
    int peakFd_ = -1;
    bool peakReset_ = false;
    const char* noLimit_ = "";
    bool addressSpace_ = false;
    std::optional<int64_t> extra_;
};

// ---------------------------------------------------------------- the files

struct Files {
    std::string folder;   // holds the three below
    bool ownFolder = false;
    std::string project;  // limit/limit.kvz (a project file is named after its folder)
    std::string other;    // other/other.kvz, merged
    std::string obj;      // small.obj, imported
    std::string bigger;   // bigger/bigger.kvz, twice the faces, opened
};

// Mesh 0's hardpoints and engine glows: the tool windows list them.
constexpr int kMesh0Hardpoints = 150;

// The project of `faces` faces over 50 meshes, with 100 bitmaps of 256 x 256
// (a quarter of the side in a smoke run), mesh 0 with 150 hardpoints and as
// many engine glows, the small project of two meshes and 200 faces in two
// of the same bitmaps, an OBJ file of as many, and a bigger project of
// twice the faces: made in the folder where missing; an empty string or
// why not.
std::string MakeFiles(Files& files, int32_t faces) {
    const int32_t side = BenchSide(256);
    files.project = files.folder + "/limit/limit.kvz";
    files.other = files.folder + "/other/other.kvz";
    files.obj = files.folder + "/small.obj";
    files.bigger = files.folder + "/bigger/bigger.kvz";
    // A project in a folder of its name, its file named after it, `change`
    // made to its model before the file is written again.
    const auto project = [&files](const std::string& name, const GeneratorOptions& options,
                                  const std::function<void(State&)>& change = nullptr) -> std::string {
        const std::string folder = files.folder + "/" + name;
        if (fs::exists(folder + "/" + name + ".kvz")) return {};
        State model;
        if (std::string why = GenerateProject(model, options,
                                              {.folder = folder, .startValues = true, .projectFile = name + ".kvz"});
            !why.empty() || !change)
            return why;
        change(model);
        std::string text;
        if (std::string why = FormatProjectFile(model, text); !why.empty()) return why;
        return WriteFileAtomically(folder, name + ".kvz", text);
    };
    const auto toolRows = [](State& model) {
        Mesh& mesh = model.Meshes.front();
        for (int i = 0; i < kMesh0Hardpoints; ++i) {
            const float at = static_cast<float>(i) * 0.25f;
            mesh.Hardpoints.push_back({i % 40, {at, -at, 1.0f}});
            EngineGlow glow;
            glow.InnerColor = {128, 255, 255, 255};
            glow.OuterColor = {255, 128, 128, 128};
            glow.Position = {-at, at, 2.0f};
            glow.Width = 2.0f;
            glow.Height = 3.0f;
            glow.Length = 3.0f;
            glow.Direction1 = {1, 0, 0};
            glow.Direction2 = {0, 1, 0};
            glow.Direction3 = {0, 0, 1};
            mesh.EngineGlows.push_back(glow);
        }
    };
    const GeneratorOptions small{.meshCount = 2, .faceCount = 200, .textureCount = 2, .textureSize = side};
    if (std::string why = project("limit", {.faceCount = faces, .textureSize = side}, toolRows); !why.empty())
        return why;
    if (std::string why = project("bigger", {.faceCount = faces * 2, .textureSize = side}); !why.empty())
        return why;
    if (std::string why = project("other", small); !why.empty()) return why;
    if (!fs::exists(files.obj)) {
        State model;
        if (std::string why = GenerateProject(model, small); !why.empty())
            return why;
        if (std::string why = WriteFileAtomically(files.folder, "small.obj", ModelObjText(model, "\n")); !why.empty())
            return why;
    }
    return {};
}

// ---------------------------------------------------------------- the editor

// The editor the actions drive, and how a user's input reaches it.
struct Sequence {
    RefresherBench& editor;
    const Files& files;
    // The dialogs of the action under way: each action answers its own.
    std::unique_ptr<ui::ScriptedDialogs> dialogs;

    frmmirvak& W() { return *editor.window; }
    frmgeometry& G() { return *W().geometryWindow; }
    State& S() { return editor.state; }
    const TintPageControls& Trans() { return W().textureWindow->trans; }

    // Events delivered until none is left (the paints the action asked for
    // among them), then the graphics driver done with the frame.
    void Settle() { editor.Settle(); }
    // A button of the display toolbar or the panel toolbar clicked.
    void Display(const char* key) { guitest::Click(W().dispbar->ButtonWidget(W().dispbar->IndexOf(key))); }
    void Panel(const char* key) { guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf(key))); }
    // A menu item clicked: its trigger delivered by the event loop, as the
    // menu delivers it.
    void Menu(QAction* item) { QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection); }
    void Command(const char* name) { Menu(W().Item(name)); }
    // A file dialog's answer, then the command that asks for it.
    void CommandWithFile(const char* name, const std::string& path) {
        dialogs->QueueOpenFile(guitest::Choice(path));
        Command(name);
    }
    // Text typed into a value box, then Return.
    void Type(ui::TextBox* box, const std::string& text) {
        guitest::FocusAndWait(box);
        box->SetText(text);
        guitest::Key(box, Qt::Key_Return);
    }
    // A key pressed in the view window, which previews the keys of its
    // focus, the box off the window that a click in the view focuses.
    void ViewKey(int key, Qt::KeyboardModifiers mods) {
        guitest::FocusAndWait(W().renderWindow->focustaker);
        guitest::Key(W().renderWindow->focustaker, key, mods);
    }
    // The left arrow of a horizontal scroll bar pressed, and released after
    // ms milliseconds (0: at once, a click).
    static void LeftArrow(ui::HScrollBar* bar, int ms) {
        const QPointF arrow(bar->height() / 2.0, bar->height() / 2.0);
        guitest::SendMouse(bar, QEvent::MouseButtonPress, arrow);
        if (ms > 0) guitest::RunEventsFor(ms);
        guitest::SendMouse(bar, QEvent::MouseButtonRelease, arrow);
    }
    // The LOD distance a little nearer than the view is now: the high LODs
    // of the meshes it is typed for go beyond it, and a zoom in by one step
    // of Shift+Up (0.9) brings them in.
    std::string JustNearerThanTheView() { return FormatValue(ViewDistance(S().ViewHalfExtent) * 0.95); }
};

// ---------------------------------------------------------------- the actions

struct Action {
    const char* name;
    void (*run)(Sequence&);
};

// The sequence: each a thing a user does, in the order done, from mesh 0
// selected and moved at the mesh level, as wire at the high LOD with the
// normals shown. Presses in the state they set ("again") and values the
// model holds already are among them: they change nothing. The question
// before open ("Continue?") is answered Yes: the unsaved edit is given up,
// and made again after it.
constexpr Action kActions[] = {
    {"Texture", [](Sequence& s) { s.Display("texture"); }},
    {"Texture again", [](Sequence& s) { s.Display("texture"); }},
    {"Wireframe", [](Sequence& s) { s.Display("wireframe"); }},
    {"Wireframe again", [](Sequence& s) { s.Display("wireframe"); }},
    {"Face", [](Sequence& s) { s.Display("face"); }},
    {"Face again", [](Sequence& s) { s.Display("face"); }},
    {"a click on face row 0", [](Sequence& s) { guitest::ClickRow(*s.G().facelist, 0); }},
    {"Vertex", [](Sequence& s) { s.Display("vertex"); }},
    {"Vertex again", [](Sequence& s) { s.Display("vertex"); }},
    {"Face from vertex", [](Sequence& s) { s.Display("face"); }},
    {"Low Level", [](Sequence& s) { s.Display("low level"); }},
    {"Low Level again", [](Sequence& s) { s.Display("low level"); }},
    {"High Level", [](Sequence& s) { s.Display("high level"); }},
    {"High Level again", [](Sequence& s) { s.Display("high level"); }},
    {"Hide Normals", [](Sequence& s) { s.Display("no norm"); }},
    {"Show Normals", [](Sequence& s) { s.Display("norm"); }},
    {"Mesh", [](Sequence& s) { s.Display("mesh"); }},
    {"Mesh again", [](Sequence& s) { s.Display("mesh"); }},
    {"Shift+End in meshlist", [](Sequence& s) { guitest::Key(s.G().meshlist, Qt::Key_End, Qt::ShiftModifier); }},
    {"Face, every mesh selected", [](Sequence& s) { s.Display("face"); }},
    {"a click on face row 0 of every mesh's", [](Sequence& s) { guitest::ClickRow(*s.G().facelist, 0); }},
    {"Shift+End in facelist", [](Sequence& s) { guitest::Key(s.G().facelist, Qt::Key_End, Qt::ShiftModifier); }},
    {"Texture, every face selected", [](Sequence& s) { s.Display("texture"); }},
    {"Vertex, every face selected", [](Sequence& s) { s.Display("vertex"); }},
    {"Wireframe at the vertex level", [](Sequence& s) { s.Display("wireframe"); }},
    {"Mesh from vertex", [](Sequence& s) { s.Display("mesh"); }},
    {"a click in the view",
     [](Sequence& s) {
         ViewControl& view = s.editor.View();
         guitest::ClickAt(&view, QPointF(view.width() / 2.0, view.height() / 2.0));
     }},
    {"a click on mesh row 1", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 1); }},
    {"Shift+End in meshlist again", [](Sequence& s) { guitest::Key(s.G().meshlist, Qt::Key_End, Qt::ShiftModifier); }},
    {"the LOD distance box: just nearer than the view",
     [](Sequence& s) { s.Type(s.G().meshloddisttext, s.JustNearerThanTheView()); }},
    {"the LOD distance box: the same again",
     [](Sequence& s) { s.Type(s.G().meshloddisttext, s.G().meshloddisttext->Text()); }},
    // On its round mark: the option takes a click on its mark and caption
    // alone, and the caption ends before the middle of the control.
    {"Pan",
     [](Sequence& s) {
         ui::OptionButton* pan = s.W().renderWindow->cameraop[1];
         guitest::ClickAt(pan, QPointF(6, pan->height() / 2.0));
     }},
    {"Shift+Up in the view: zoom in across the LOD distance",
     [](Sequence& s) { s.ViewKey(Qt::Key_Up, Qt::ShiftModifier); }},
    {"Shift+Up in the view: zoom in", [](Sequence& s) { s.ViewKey(Qt::Key_Up, Qt::ShiftModifier); }},
    {"Shift+Down in the view: zoom out", [](Sequence& s) { s.ViewKey(Qt::Key_Down, Qt::ShiftModifier); }},
    {"Shift+Down in the view: zoom out across the LOD distance",
     [](Sequence& s) { s.ViewKey(Qt::Key_Down, Qt::ShiftModifier); }},
    {"Shift+Up in the view: zoom in across it again", [](Sequence& s) { s.ViewKey(Qt::Key_Up, Qt::ShiftModifier); }},
    {"Shift+Up in the view: zoom in again", [](Sequence& s) { s.ViewKey(Qt::Key_Up, Qt::ShiftModifier); }},
    {"Shift+Down in the view: zoom out again", [](Sequence& s) { s.ViewKey(Qt::Key_Down, Qt::ShiftModifier); }},
    {"Shift+Down in the view: zoom out across it again", [](Sequence& s) { s.ViewKey(Qt::Key_Down, Qt::ShiftModifier); }},
    // The lists of the high LODs let go of, which the heap keeps free: the
    // open of the project itself then, and an edit again.
    {"File > open .KVZ of the project itself after the view's changes",
     [](Sequence& s) { s.CommandWithFile("kvzopenmenu", s.files.project); }},
    {"a click on mesh row 0 after the open", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 0); }},
    {"the X box: an edit after the open", [](Sequence& s) { s.Type(s.G().Xmeshtext, "30"); }},
    {"the Y box: a move", [](Sequence& s) { s.Type(s.G().Ymeshtext, "12"); }},
    {"the Z box: a move", [](Sequence& s) { s.Type(s.G().Zmeshtext, "-7"); }},
    {"the X box: a move back", [](Sequence& s) { s.Type(s.G().Xmeshtext, "25"); }},
    // Clicks in meshlist near the limit, each a selection of one mesh row:
    // their times against the same without giving the heap's memory back.
    {"a click on mesh row 2", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 2); }},
    {"a click on mesh row 3", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 3); }},
    {"a click on mesh row 4", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 4); }},
    {"a click on mesh row 5", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 5); }},
    {"a click on mesh row 6", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 6); }},
    {"a click on mesh row 7", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 7); }},
    {"a click on mesh row 8", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 8); }},
    {"a click on mesh row 9", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 9); }},
    {"a click on mesh row 0 again", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 0); }},
    {"the LOD distance box: 500", [](Sequence& s) { s.Type(s.G().meshloddisttext, "500"); }},
    {"Face before the texture panel", [](Sequence& s) { s.Display("face"); }},
    {"a click on face row 0 before the texture panel", [](Sequence& s) { guitest::ClickRow(*s.G().facelist, 0); }},
    {"Sub Texture", [](Sequence& s) { s.Panel("subtexture"); }},
    {"Sub Texture again", [](Sequence& s) { s.Panel("subtexture"); }},
    {"a texture chosen in the texture panel", [](Sequence& s) { guitest::ClickRow(*s.G().texturelist, 1); }},
    {"the texture assigned (double click)", [](Sequence& s) { guitest::DoubleClickRow(*s.G().texturelist, 1); }},
    {"Sub Geometry", [](Sequence& s) { s.Panel("subgeometry"); }},
    {"Mesh before the tool windows", [](Sequence& s) { s.Display("mesh"); }},
    {"the hitzone window to the front", [](Sequence& s) { s.Panel("hitzone"); }},
    {"the transformation window to the front", [](Sequence& s) { s.Panel("rotation"); }},
    {"the hardpoint window to the front", [](Sequence& s) { s.Panel("hardpoint"); }},
    {"the engine glow window to the front", [](Sequence& s) { s.Panel("engine glow"); }},
    {"the geometry window to the front", [](Sequence& s) { s.Panel("geometry"); }},
    {"Options > Front Faces", [](Sequence& s) { s.Menu(s.W().frontdrawingmenu); }},
    {"Options > All Faces", [](Sequence& s) { s.Menu(s.W().alldrawingmenu); }},
    {"Options > Antialiasing", [](Sequence& s) { s.Menu(s.W().aaonmenu); }},
    {"Options > Antialiasing again", [](Sequence& s) { s.Menu(s.W().aaonmenu); }},
    {"Options > a selection colour",
     [](Sequence& s) {
         s.dialogs->QueueColor(ui::RGB(10, 20, 200));
         s.Menu(s.W().ColorItems[PrimarySelectWireColor]);
     }},
    {"Texture before the transparency page", [](Sequence& s) { s.Display("texture"); }},
    {"the texture window to the front", [](Sequence& s) { s.Panel("texture"); }},
    {"Sub Transparency", [](Sequence& s) { s.Panel("subtransparency"); }},
    {"a texture chosen on the transparency page", [](Sequence& s) { guitest::ClickRow(*s.Trans().texturelist, 0); }},
    {"its entry focused", [](Sequence& s) { guitest::ClickRow(*s.Trans().colours[0], 0); }},
    {"the opacity bar's left arrow clicked", [](Sequence& s) { Sequence::LeftArrow(s.Trans().levelbar, 0); }},
    {"the opacity bar's left arrow held 0.8 s", [](Sequence& s) { Sequence::LeftArrow(s.Trans().levelbar, 800); }},
    {"an opacity typed into its box", [](Sequence& s) { s.Type(s.Trans().leveltext, "200"); }},
    {"the pointer over the picture",
     [](Sequence& s) {
         guitest::SendMouse(s.Trans().viewer, QEvent::MouseMove, QPointF(10.25, 10.25), Qt::NoButton);
     }},
    {"a click on the picture: an entry added",
     [](Sequence& s) { guitest::ClickAt(s.Trans().viewer, QPointF(10.25, 10.25)); }},
    {"Texture again after the pointer over the picture", [](Sequence& s) { s.Display("texture"); }},
    {"the geometry window to the front again", [](Sequence& s) { s.Panel("geometry"); }},
    {"Calculate > Vertex Normals", [](Sequence& s) { s.Command("vertexnormalmenu"); }},
    {"Fix > Quad2Tri", [](Sequence& s) { s.Command("quad2trimenu"); }},
    {"File > create .OPT (XWA)", [](Sequence& s) { s.Command("optxwacreatemenu"); }},
    {"File > create .OPT (XvT)", [](Sequence& s) { s.Command("optxvtcreatemenu"); }},
    {"File > import .OBJ", [](Sequence& s) { s.CommandWithFile("objimportmenu", s.files.obj); }},
    {"File > import .KVZ (merge)", [](Sequence& s) { s.CommandWithFile("kvzimportmenu", s.files.other); }},
    {"File > open .KVZ of a project of twice the faces",
     [](Sequence& s) { s.CommandWithFile("kvzopenmenu", s.files.bigger); }},
    {"Wireframe before the open", [](Sequence& s) { s.Display("wireframe"); }},
    {"File > open .KVZ of the project itself", [](Sequence& s) { s.CommandWithFile("kvzopenmenu", s.files.project); }},
    {"a click on mesh row 0", [](Sequence& s) { guitest::ClickRow(*s.G().meshlist, 0); }},
    {"the X box: an edit again", [](Sequence& s) { s.Type(s.G().Xmeshtext, "35"); }},
    {"File > create .OPT (XWA)", [](Sequence& s) { s.Command("optxwacreatemenu"); }},
    {"File > create .OPT (XvT)", [](Sequence& s) { s.Command("optxvtcreatemenu"); }},
};

// ---------------------------------------------------------------- the save

// Whether the project file at path reads back (as open reads it, with the
// bitmaps of its folder) into the records of `held`, as far as the file
// holds them: the records read, written as a project file's text, are the
// text of those held (a Single keeps 7 significant digits in the file, so
// that an edit's value of four decimals beyond 1000 reads back as another),
// and each texture's picture is the one held. "whole", or what differs
// first.
std::string SaveVerdict(const State& held, const std::string& path) {
    StagedProject staged;
    if (std::string why = StageProjectFile(path, PickCounters{}, BitmapsIn(fs::path(path).parent_path().string()), staged);
        !why.empty())
        return "differs: it does not read back: " + why;
    State read;
    read.Meshes = std::move(staged.Content.Meshes);
    read.MeshNames = std::move(staged.Content.MeshNames);
    read.Textures = std::move(staged.Content.Textures);
    std::string readText, heldText;
    if (std::string why = FormatProjectFile(read, readText); !why.empty()) return "differs: what it reads back: " + why;
    if (std::string why = FormatProjectFile(held, heldText); !why.empty()) return "differs: the model held: " + why;
    if (readText != heldText) {
        const std::vector<std::string> a = project_test::Lines(readText), b = project_test::Lines(heldText);
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return "differs: line " + std::to_string(i + 1) + " \"" + a[i] + "\" read back, \"" + b[i] +
                       "\" held";
        return "differs: " + std::to_string(a.size()) + " lines read back, " + std::to_string(b.size()) + " held";
    }
    model_snapshot::ModelSnapshot back = model_snapshot::SnapshotOf(read), ours = model_snapshot::SnapshotOf(held);
    // What the last OPT export wrote of each texture is no part of the file.
    for (model_snapshot::ModelSnapshot* snapshot : {&back, &ours})
        for (model_snapshot::TextureSnapshot& texture : snapshot->Textures) texture.Record.WriteState.clear();
    for (size_t t = 0; t < ours.Textures.size() && t < back.Textures.size(); ++t)
        if (!(back.Textures[t] == ours.Textures[t])) return "differs: the picture of texture " + std::to_string(t);
    return "whole";
}

// ---------------------------------------------------------------- the case

// The memory figures written at the end of an action's line (reading the
// system's files takes a little of the heap: what is read before a want of
// it is told).
void Figures(Line& line, const Limit& limit) {
    try {
        (line << "resident ").MB(testmemory::StatusBytes("VmRSS:")) << ", room ";
        (line.MB(AvailableMemory(0)) << ", heap free ").MB(HeapFreeForReuse());
        (line << ", heap in use ").MB(testmemory::HeapInUse());
        if (const std::optional<uint64_t> use = limit.GroupUse()) (line << ", group use ").MB(*use);
        if (const std::optional<uint64_t> peak = limit.GroupPeak()) (line << ", group peak ").MB(*peak);
    } catch (const std::bad_alloc&) {
        line << " (no memory to read more)";
    }
}

// The message boxes an action opened, the unsaved-changes question aside.
std::vector<const ui::ScriptedDialogs::Shown*> Warnings(const ui::ScriptedDialogs& dialogs) {
    std::vector<const ui::ScriptedDialogs::Shown*> warnings;
    for (const ui::ScriptedDialogs::Shown& shown : dialogs.History())
        if (shown.Kind == "MsgBox" && shown.Title != "Changes not saved") warnings.push_back(&shown);
    return warnings;
}

// Runs one action, its line written as it goes; true when it ran without a
// message.
bool RunAction(Sequence& s, Limit& limit, size_t index) {
    const Action& action = kActions[index];
    Line line;
    (line << "action " << static_cast<uint64_t>(index + 1) << " " << action.name << ": ").Write(false);
    QElapsedTimer clock;
    clock.start();
    const uint64_t giveBacks = HeapGiveBacks();
    const double givingBack = HeapGiveBackSeconds();
    try {
        s.dialogs = std::make_unique<ui::ScriptedDialogs>();
        ui::SetDialogs(s.dialogs.get());
        limit.ResetPeak();
        action.run(s);
        s.Settle();
    } catch (const std::bad_alloc&) {
        // Outside the editor's handlers: the input could not be made.
        (line << "not delivered: the case's own want of memory | warnings: 0 | ").Write();
        return false;
    }
    std::vector<const ui::ScriptedDialogs::Shown*> warnings;
    try {
        warnings = Warnings(*s.dialogs);
    } catch (const std::bad_alloc&) {
        (line << "no memory to read its warnings | warnings: ? | ").Write();
        return false;
    }
    const bool ran = warnings.empty();
    if (ran) {
        line << "ran";
    } else {
        const std::string& first = warnings.front()->Prompt;
        line << (first.find("was carried out") != std::string::npos ? "ran, told: " : "refused: ") << first;
        if (warnings.size() > 1) line << " ... last: " << warnings.back()->Prompt;
    }
    line << " | warnings: " << static_cast<uint64_t>(warnings.size()) << " | " << static_cast<uint64_t>(clock.elapsed())
         << " ms, given back " << HeapGiveBacks() - giveBacks << " times in "
         << static_cast<uint64_t>((HeapGiveBackSeconds() - givingBack) * 1000.0 + 0.5) << " ms, reserve "
         << (MemoryReserveHeld() ? "held" : "let go of") << ", ";
    Figures(line, limit);
    line.Write();
    return ran;
}

void BM_LimitSequence(benchmark::State& bs) {
    std::optional<ScopedHeapFreeIgnored> freeNotCounted;
    if (EnvSet("MIRVAK_LIMIT_FREE_NOT_COUNTED")) freeNotCounted.emplace();
    const int32_t faces = static_cast<int32_t>(EnvNumber("MIRVAK_LIMIT_FACES").value_or(BenchCount(100000)));
    Files files;
    if (const char* folder = std::getenv("MIRVAK_LIMIT_FOLDER"); folder && *folder) {
        files.folder = folder;
    } else {
        files.folder = MakeTempFolder("mirvak_bench_limit_sequence_");
        files.ownFolder = true;
    }
    struct Cleanup {
        const Files& files;
        ~Cleanup() {
            std::error_code ec;
            if (files.ownFolder) fs::remove_all(files.folder, ec);
        }
    } cleanup{files};
    if (std::string why = MakeFiles(files, faces); !why.empty()) return bs.SkipWithError(why.c_str());
    if (EnvSet("MIRVAK_LIMIT_MAKE_ONLY")) {
        (Line() << "made: " << files.folder).Write();
        for (auto _ : bs) {
        }
        return;
    }
    Limit limit;
    bs.SetLabel(std::to_string(faces) + " faces" + (freeNotCounted ? ", free memory not counted" : ""));

    for (auto _ : bs) {
        RefresherBench editor(0);
        Sequence s{editor, files, std::make_unique<ui::ScriptedDialogs>()};
        ui::SetDialogs(s.dialogs.get());
        // The start folder's default.bmp, which the OBJ import brings in.
        const int32_t side = BenchSide(64);
        if (std::string why = WriteFileAtomically(editor.folder, "default.bmp",
                                                  EncodeTextureBitmap(side, side, {},
                                                                      std::vector<uint8_t>(static_cast<size_t>(side) * side)));
            !why.empty())
            return bs.SkipWithError(why.c_str());
        // The main window active, as the user's is.
        guitest::ShowActive(&s.W());
        // The project opened, mesh 0 moved by its X box: an unsaved edit.
        s.CommandWithFile("kvzopenmenu", files.project);
        s.Settle();
        s.Panel("geometry");
        guitest::ClickRow(*s.G().meshlist, 0);
        s.Type(s.G().Xmeshtext, "25");
        s.Settle();
        if (!s.dialogs->MsgBoxPrompts().empty() || s.S().ModelChanged != kUnsavedChanges || s.S().MeshCount() == 0)
            return bs.SkipWithError("the project did not open, or its edit was not made");
        {
            Line line;
            (line << "start: " << static_cast<uint64_t>(faces) << " faces, size ").MB(testmemory::StatusBytes("VmSize:"))
                << ", ";
            Figures(line, limit);
            line.Write();
        }
        if (limit.Named() && !limit.Apply()) {
            ui::SetDialogs(&editor.dialogs);
            return bs.SkipWithError("the limit could not be set");
        }
        int messages = 0;
        const std::vector<bool> named = ActionsNamed(std::size(kActions));
        for (size_t i = 0; i < std::size(kActions); ++i)
            if (named[i]) messages += RunAction(s, limit, i) ? 0 : 1;
        limit.Lift();
        (Line() << "lifted").Write();

        // The save, and the file read back against the records held.
        State held;
        held.Meshes = s.S().Meshes;
        held.MeshNames = s.S().MeshNames;
        held.Textures = s.S().Textures;
        s.dialogs = std::make_unique<ui::ScriptedDialogs>();
        ui::SetDialogs(s.dialogs.get());
        s.Command("savekvzmenu");
        s.Settle();
        const std::vector<std::string> said = s.dialogs->MsgBoxPrompts();
        const std::string path = s.S().ProjectFolder + "/" + ProjectFileName(s.S().ProjectFolderName());
        std::string verdict;
        if (!said.empty()) verdict = "not written: " + said.front();
        else if (s.S().ModelChanged == kUnsavedChanges) verdict = "not written: the model is still marked unsaved";
        else verdict = SaveVerdict(held, path);
        (Line() << "save: " << verdict).Write();
        ui::SetDialogs(&editor.dialogs);
        bs.counters["actions"] = static_cast<double>(std::size(kActions));
        bs.counters["with_a_message"] = messages;
        // Without a limit every action runs without a message and the save
        // is whole: else the sequence itself is wrong.
        if (!limit.Named() && (messages > 0 || verdict != "whole"))
            bs.SkipWithError(messages > 0 ? "an action gave a message with no limit set" : ("the save " + verdict).c_str());
    }
}
BENCHMARK(BM_LimitSequence)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak::limit_sequence
