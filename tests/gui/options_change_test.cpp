// The Options menu's items with options.dat: a change of an option is kept,
// in effect and in the file, or, when the file cannot be written (a
// read-only file or start folder, a full disk, a want of memory at any point
// of the click), the option stays as it was, the file too, and one message
// says why. Run through the main window as failed_allocation_runs.h runs
// commands, over the small project it opens.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/options_file.h"
#include "core/file_test_util.h"
#include "failed_allocation_runs.h"
#include "ui/dialogs.h"
#include "util/memory_room.h"
#include "util/message_text.h"
#include "view/gui/cxxx.h"

namespace mirvak::failruns {
namespace {

std::string OptionsBytesIn(const std::string& folder) {
    std::ifstream in(OptionsFilePath(folder), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A change of one option as the user gives it: the options in effect
// before, the item clicked (with the colour dialog's answer for a colour),
// and the options it leaves.
struct OptionClick {
    const char* name;
    std::function<QAction*(frmmirvak&)> item;
    std::optional<int> colour;
    std::function<void(Options&)> before;
    std::function<void(Options&)> after;
};

// One of each kind: a colour, each of the two face items, antialiasing
// either way.
std::vector<OptionClick> OptionClicks() {
    return {
        {"the primary selection's wire colour", [](frmmirvak& w) { return w.ColorItems[PrimarySelectWireColor]; },
         ui::RGB(10, 20, 200), [](Options&) {},
         [](Options& o) {
             o.Colors[PrimarySelectWireColor] = {10, 20, 200};
         }},
        {"Front Faces", [](frmmirvak& w) { return w.frontdrawingmenu; }, std::nullopt, [](Options&) {},
         [](Options& o) { o.Faces = FaceDrawing::FrontFaces; }},
        {"All Faces", [](frmmirvak& w) { return w.alldrawingmenu; }, std::nullopt,
         [](Options& o) { o.Faces = FaceDrawing::FrontFaces; }, [](Options& o) { o.Faces = FaceDrawing::AllFaces; }},
        {"Antialiasing On", [](frmmirvak& w) { return w.aaonmenu; }, std::nullopt, [](Options&) {},
         [](Options& o) { o.AntialiasingOn = false; }},
        {"Antialiasing On when off", [](frmmirvak& w) { return w.aaonmenu; }, std::nullopt,
         [](Options& o) { o.AntialiasingOn = false; }, [](Options& o) { o.AntialiasingOn = true; }},
    };
}

class OptionChangeRuns : public FailedAllocationRuns {
protected:
    void SetUp() override {
        FailedAllocationRuns::SetUp();
        const auto build = W().CreateCallHook;
        W().CreateCallHook = [this, build](const std::optional<SceneRoom>& room) {
            ++sceneBuilds;
            build(room);
        };
    }
    void TearDown() override {
        // A folder made read-only is made writable again, so that it can go.
        fs::permissions(start, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(OptionsFilePath(start), fs::perms::owner_write, fs::perm_options::add);
        FailedAllocationRuns::TearDown();
    }

    // What the user does before the click: the options in effect and in
    // the file as before it, the first mesh selected (so that the view draws
    // the selection colour), the colour dialog's answer queued.
    Command ClickOf(const OptionClick& click, const Options& before) {
        return {[this, click, before] {
                    W().PutOptionsInEffect(before);
                    ASSERT_EQ(WriteOptions(start, before), "");
                    W().propbar->Press("geometry");
                    W().propbar->Press("subgeometry");
                    W().dispbar->Press("mesh");
                    guitest::ClickRow(*G().meshlist, 0);
                    h.controller->CreateCall();
                    if (click.colour) Dialogs().QueueColor(click.colour);
                },
                [this, click] { PostTrigger(click.item(W())); }};
    }

    static Options Before(const OptionClick& click) {
        Options options = DefaultOptions();
        click.before(options);
        return options;
    }
    static Options After(const OptionClick& click) {
        Options options = Before(click);
        click.after(options);
        return options;
    }

    // What does not agree after a click: the option in effect and the file,
    // the file and the options before or after, the scene, the mark.
    std::vector<std::string> OptionDisagreements(const Options& before, const Options& after) {
        std::vector<std::string> found = OptionsApart(before, after);
        for (const std::string& line : Disagreements()) found.push_back(line);
        return found;
    }
    // The same but for the windows: the menu items, the options in effect
    // and options.dat; the files beside it, the mark, the toolkit.
    std::vector<std::string> OptionsApart(const Options& before, const Options& after) {
        std::vector<std::string> found;
        const Options shown = W().CurrentOptions();
        const std::string file = OptionsBytesIn(start);
        if (file != OptionsFileText(shown)) found.push_back("options.dat does not hold the options in effect");
        if (W().alldrawingmenu->isChecked() != (shown.Faces == FaceDrawing::AllFaces) ||
            W().frontdrawingmenu->isChecked() != (shown.Faces == FaceDrawing::FrontFaces) ||
            W().aaonmenu->isChecked() != shown.AntialiasingOn)
            found.push_back("the menu's marks do not show the options in effect");
        if (shown != before && shown != after) found.push_back("the options are neither those before nor after");
        if (EntriesIn(start) != entries) found.push_back("a file was left beside options.dat");
        if (S().ModelChanged != kNoUnsavedChanges) found.push_back("the unsaved mark is set");
        if (warnings.Count() > 0) found.push_back("the toolkit warned: " + warnings.Text());
        return found;
    }

    int sceneBuilds = 0;
    size_t entries = 0;
};

bool SaysTheFileAndMemory(const std::string& told) {
    return told.find("options.dat") != std::string::npos && told.find("not changed") != std::string::npos &&
           told.find("not enough memory") != std::string::npos && told.find("save your work") != std::string::npos;
}

// Each kind of option with an allocation failing at every point of the
// click, the rebuild and the paints after it included: the options in
// effect are those options.dat holds, before or after the click; a click
// that changed nothing told one message naming the file and the want of
// memory and rebuilt nothing, and the click again changes the option; one
// that changed it told at most the want of memory of what came after.
TEST_F(OptionChangeRuns, AnOptionAndTheFileAgreeWhereverMemoryRunsOut) {
    for (const OptionClick& click : OptionClicks()) {
        SCOPED_TRACE(click.name);
        const Options before = Before(click), after = After(click);
        const Command command = ClickOf(click, before);
        RunOnce(command, std::nullopt);  // what the toolkit does once
        Open();
        command.prepare();
        Idle();
        entries = EntriesIn(start);
        const QImage frameBefore = h.Grab();
        sceneBuilds = 0;
        const Delivered clean = CleanRun(command.post);
        // The clean run: written, in effect, rebuilt once, drawn, no message.
        ASSERT_EQ(W().CurrentOptions(), after);
        EXPECT_EQ(OptionsBytesIn(start), OptionsFileText(after));
        EXPECT_EQ(sceneBuilds, 1);
        EXPECT_TRUE(clean.told.empty());
        EXPECT_GT(PixelsApart(frameBefore, h.Grab()), kPixelsApart) << "the view does not show the option";
        {
            const std::vector<std::string> found = OptionDisagreements(before, after);
            ASSERT_TRUE(found.empty()) << "the clean run: " << found.front();
        }

        int faults = 0;
        size_t kept = 0, changed = 0;
        for (size_t k : PointsOf(clean, 300)) {
            if (faults >= 5) break;
            Open();
            command.prepare();
            Idle();
            sceneBuilds = 0;
            const Delivered ran = Deliver(command.post, k);
            std::vector<std::string> found = OptionDisagreements(before, after);
            const bool asBefore = W().CurrentOptions() == before;
            if (ran.told.size() != (ran.met ? 1u : 0u))
                found.push_back(std::to_string(ran.told.size()) + " messages" + (ran.met ? "" : " without a failure"));
            if (asBefore) {
                ++kept;
                if (!ran.met) found.push_back("the option did not change without a failure");
                if (ran.told.size() == 1 && !SaysTheFileAndMemory(ran.told.front()))
                    found.push_back("the message does not say why: " + ran.told.front());
                command.prepare();
                Idle();
                const Delivered again = Deliver(command.post, std::nullopt);
                if (W().CurrentOptions() != after || OptionsBytesIn(start) != OptionsFileText(after))
                    found.push_back("the click again did not change the option");
                if (!again.told.empty()) found.push_back("the click again told: " + again.told.front());
            } else {
                ++changed;
            }
            if (!found.empty()) {
                ++faults;
                std::string text;
                for (const std::string& line : found) text += "\n  " + line;
                ADD_FAILURE() << "the run failing allocation " << k << " of " << clean.allocations
                              << (ran.met ? "" : " (not met)") << ":" << text;
            }
        }
        EXPECT_GT(kept, 0u) << "no run met the failure before the file was written";
        std::printf("[ runs     ] %s: %zu allocations, %zu of the program's: %zu kept the option, %zu changed it\n",
                    click.name, clean.allocations, clean.programAllocations.size(), kept, changed);
    }
}

// Each kind of option at a room that holds the change only once the count
// has walked the lists the scene would build (the test above runs at the
// system's room, whose count only reads it), with an allocation failing at
// each point of the click: the menu items, the options in effect and
// options.dat agree, before or after the click. A click that failed before
// its change told one message naming the file and the want of memory, and
// the windows show the model. (One that failed after it is shown again in
// that room, whose count a scene built afresh after the failure may exceed:
// its view is not read.)
TEST_F(OptionChangeRuns, AnOptionAndTheFileAgreeWhereverMemoryRunsOutAtTheRoomCounted) {
    for (const OptionClick& click : OptionClicks()) {
        SCOPED_TRACE(click.name);
        const Options before = Before(click), after = After(click);
        const Command command = ClickOf(click, before);
        // The click alone at a room, the preparing clicks with room for
        // them.
        const auto deliverAt = [&](uint64_t room, std::optional<size_t> failing, bool clean = false) {
            Open();
            command.prepare();
            Idle();
            entries = EntriesIn(start);
            ScopedAvailableMemory given(room);
            return clean ? CleanRun(command.post) : Deliver(command.post, failing);
        };
        deliverAt(0, std::nullopt);  // refused: its need
        const uint64_t room = h.controller->LastSceneNeed();
        deliverAt(room, std::nullopt);  // what the toolkit does once
        const Delivered clean = deliverAt(room, std::nullopt, true);
        ASSERT_EQ(W().CurrentOptions(), after);
        size_t kept = 0;
        for (size_t failing : PointsOf(clean, 300)) {
            const Delivered ran = deliverAt(room, failing);
            const std::string run = "the run failing allocation " + std::to_string(failing) + " of " +
                                    std::to_string(clean.allocations) + (ran.met ? "" : " (not met)");
            for (const std::string& line : OptionsApart(before, after)) ADD_FAILURE() << run << ": " << line;
            EXPECT_LE(ran.told.size(), 1u) << run;
            if (W().CurrentOptions() == after) continue;
            ++kept;
            EXPECT_TRUE(ran.met) << run;
            ASSERT_EQ(ran.told.size(), 1u) << run;
            EXPECT_TRUE(SaysTheFileAndMemory(ran.told.front())) << run << ": " << ran.told.front();
            for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
        }
        EXPECT_GT(kept, 0u) << "no run met the failure before the option changed";
        std::printf("[ runs     ] %s: %zu allocations at the room counted, %zu kept the option\n", click.name,
                    clean.allocations, kept);
    }
}

// The same with no memory at all from the failing allocation on, the
// message's own included: the option and the file still agree, and the
// user is told why, in a box or, where none can open, on the standard
// error.
TEST_F(OptionChangeRuns, AnOptionAndTheFileAgreeWithTheHeapFull) {
    for (const OptionClick& click : OptionClicks()) {
        SCOPED_TRACE(click.name);
        const Options before = Before(click), after = After(click);
        const Command command = ClickOf(click, before);
        RunOnce(command, std::nullopt);
        Open();
        command.prepare();
        Idle();
        entries = EntriesIn(start);
        const Delivered clean = CleanRun(command.post);
        ASSERT_EQ(W().CurrentOptions(), after);
        int faults = 0;
        for (size_t k : PointsOf(clean, 40)) {
            if (faults >= 3) break;
            const Delivered ran = RunOnce(command, k, Heap::StaysFull);
            std::vector<std::string> found = OptionDisagreements(before, after);
            std::string told = ran.standardError;
            for (const std::string& prompt : ran.told) told += prompt;
            if (W().CurrentOptions() == before) {
                if (told.find("options.dat") == std::string::npos ||
                    told.find("not enough memory") == std::string::npos)
                    found.push_back("the option was not changed without saying why");
            } else if (ran.met && told.find(ui::kWantOfMemoryAfterChangeMessage) == std::string::npos) {
                found.push_back("nothing told of the want of memory after the option was changed");
            }
            if (!found.empty()) {
                ++faults;
                std::string text;
                for (const std::string& line : found) text += "\n  " + line;
                ADD_FAILURE() << "the run failing allocation " << k << " and all after it:" << text;
            }
        }
    }
}

// A mark the toolkit flipped and left so (its flip comes before the
// handler, which a want of memory may never reach) puts no option in
// effect: the scene is drawn, and the next change written, with the options
// in effect; the next change of an option, refused or not, and the windows
// shown again after a want of memory write the marks back from them.
TEST_F(OptionChangeRuns, AMarkLeftFlippedPutsNoOptionInEffect) {
    const Options before = DefaultOptions();
    ASSERT_TRUE(before.AntialiasingOn);
    Open();
    W().PutOptionsInEffect(before);
    ASSERT_EQ(WriteOptions(start, before), "");
    Idle();
    const QImage drawn = h.Grab();

    W().aaonmenu->setChecked(false);
    h.controller->CreateCall();
    Idle();
    EXPECT_EQ(W().CurrentOptions(), before);
    EXPECT_EQ(PixelsApart(drawn, h.Grab()), 0) << "the view draws the flipped mark";
    ShowModelAgain(W());
    EXPECT_TRUE(W().aaonmenu->isChecked()) << "the windows shown again keep the flipped mark";

    // Refused for want of room: the marks as the options in effect, already
    // while the warning is up.
    W().aaonmenu->setChecked(false);
    W().frontdrawingmenu->setChecked(true);
    const size_t toldBefore = Dialogs().History().size();
    std::vector<bool> marksAtWarning;
    messageWatch = [&](const std::string&) {
        marksAtWarning = {W().aaonmenu->isChecked(), W().alldrawingmenu->isChecked(),
                          W().frontdrawingmenu->isChecked()};
    };
    {
        ScopedAvailableMemory none(0);
        PostTrigger(W().frontdrawingmenu);
        Idle();
    }
    messageWatch = nullptr;
    EXPECT_EQ(Dialogs().History().size(), toldBefore + 1) << "one warning";
    EXPECT_EQ(marksAtWarning, (std::vector<bool>{true, true, false})) << "antialiasing, all faces, front faces";
    EXPECT_EQ(W().CurrentOptions(), before);
    EXPECT_EQ(OptionsBytesIn(start), OptionsFileText(before));
    EXPECT_TRUE(W().aaonmenu->isChecked());
    EXPECT_TRUE(W().alldrawingmenu->isChecked());
    EXPECT_FALSE(W().frontdrawingmenu->isChecked());

    // Kept: the file holds the option changed and antialiasing as in effect.
    W().aaonmenu->setChecked(false);
    PostTrigger(W().frontdrawingmenu);
    Idle();
    Options after = before;
    after.Faces = FaceDrawing::FrontFaces;
    EXPECT_EQ(W().CurrentOptions(), after);
    EXPECT_EQ(OptionsBytesIn(start), OptionsFileText(after));
    EXPECT_TRUE(W().aaonmenu->isChecked());
}

// A file that cannot be written: the option, the file and the view as they
// were, nothing rebuilt, one message naming the file with the reason; the
// same click once the file can be written again changes the option.
TEST_F(OptionChangeRuns, AnOptionTheFileCannotTakeIsNotChanged) {
    struct Refusal {
        const char* name;
        std::function<bool()> block;  // false: it does not block whoever runs the test
        const char* reason;
        std::function<void()> unblock;
    };
    std::optional<file_test::FileSizeLimit> fullDisk;
    const Refusal refusals[] = {
        {"a read-only options.dat",
         [&] {
             fs::permissions(OptionsFilePath(start),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return true;
         },
         "read-only", [&] { fs::permissions(OptionsFilePath(start), fs::perms::owner_write, fs::perm_options::add); }},
        {"a full disk",
         [&] {
             fullDisk.emplace(10);
             return true;
         },
         "File too large", [&] { fullDisk.reset(); }},
        {"a read-only start folder",
         [&] {
             fs::permissions(start, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             // Whoever may write into it all the same (root) is not blocked.
             return ::access(start.c_str(), W_OK) != 0;
         },
         "Permission denied", [&] { fs::permissions(start, fs::perms::owner_write, fs::perm_options::add); }},
    };
    for (const Refusal& refusal : refusals) {
        for (const OptionClick& click : OptionClicks()) {
            SCOPED_TRACE(std::string(refusal.name) + ", " + click.name);
            const Options before = Before(click), after = After(click);
            const Command command = ClickOf(click, before);
            Open();
            command.prepare();
            Idle();
            entries = EntriesIn(start);
            if (!refusal.block()) {
                refusal.unblock();
                std::printf("[ skipped  ] %s: the folder can be written all the same\n", refusal.name);
                break;
            }
            sceneBuilds = 0;
            const QImage frameBefore = h.Grab();
            const Delivered ran = Deliver(command.post, std::nullopt);
            EXPECT_EQ(W().CurrentOptions(), before);
            EXPECT_EQ(OptionsBytesIn(start), OptionsFileText(before));
            EXPECT_EQ(sceneBuilds, 0);
            EXPECT_LE(PixelsApart(frameBefore, h.Grab()), kPixelsApart);
            ASSERT_EQ(ran.told.size(), 1u);
            const std::string& told = ran.told.front();
            EXPECT_NE(told.find("not changed"), std::string::npos) << told;
            EXPECT_NE(told.find(QuotedPath(OptionsFilePath(start))), std::string::npos) << told;
            EXPECT_NE(told.find(refusal.reason), std::string::npos) << told;
            for (const std::string& line : OptionDisagreements(before, after)) ADD_FAILURE() << line;

            refusal.unblock();
            command.prepare();
            Idle();
            const Delivered again = Deliver(command.post, std::nullopt);
            EXPECT_TRUE(again.told.empty());
            EXPECT_EQ(W().CurrentOptions(), after);
            EXPECT_EQ(OptionsBytesIn(start), OptionsFileText(after));
        }
    }
}

}  // namespace
}  // namespace mirvak::failruns
