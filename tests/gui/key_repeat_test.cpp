// A held key whose steps take longer than the key repeats: the auto-repeats
// that pile up behind a step are passed over, so at most one step follows
// the release, each step that runs still shows, and the box's value follows
// the key count of the steps that ran. The window system is played by the
// test: it posts the presses with their timestamps as a held key makes them,
// while each step (slowed down here) runs.
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <limits>

#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

// A key held from Press() until it is released (ms from Press, set once the
// test knows it), repeating every interval ms after a first delay of the
// same length, as the window system sends it: each press timestamped when it
// was made, and posted when the program next looks (Pump), however long it
// was busy.
class HeldKey {
public:
    HeldKey(QWidget* target, int key, int interval) : target_(target), key_(key), interval_(interval) {
        clock_.start();
    }
    int64_t Elapsed() const { return clock_.elapsed(); }
    bool Released() const { return released_; }
    int64_t ReleaseAt() const { return releaseAt_; }
    void ReleaseAt(int64_t at) {
        if (!released_) releaseAt_ = at;
    }

    void Press() {
        Post(QEvent::KeyPress, false, 0);
        next_ = interval_;
    }
    void Pump() {
        const int64_t now = Elapsed();
        for (; !released_ && next_ <= std::min(now, releaseAt_); next_ += interval_)
            Post(QEvent::KeyPress, true, next_);
        if (!released_ && now >= releaseAt_) {
            Post(QEvent::KeyRelease, false, releaseAt_);
            released_ = true;
        }
    }

private:
    void Post(QEvent::Type type, bool repeat, int64_t at) {
        auto* event = new QKeyEvent(type, key_, Qt::NoModifier, QString(), repeat);
        event->setTimestamp(static_cast<quint64>(kBase + at));
        QCoreApplication::postEvent(target_, event);
    }
    static constexpr int64_t kBase = 5000000;  // the window system's clock at Press
    QElapsedTimer clock_;
    QWidget* target_;
    int key_;
    int interval_;
    int64_t releaseAt_ = std::numeric_limits<int64_t>::max();
    int64_t next_ = 0;
    bool released_ = false;
};

class KeyRepeatTest : public GeometryWindowTest {};

TEST_F(KeyRepeatTest, AHeldPageUpStopsWithinOneStepOfItsReleaseAndEveryStepShows) {
    Level("mesh");
    SelectMeshes({0});
    ui::TextBox* box = g().Ymeshtext;
    Focus(box);
    const double start = ParseValue<double>(box->Text()).value();

    // Held for at least 400 ms and until the third step has begun (on a
    // busy machine a step takes longer), repeating every 15 ms; each step
    // takes 60 ms more.
    constexpr int64_t kLeastHeld = 400;
    constexpr size_t kLeastSteps = 3;
    HeldKey held(box, Qt::Key_PageUp, 15);
    std::vector<int64_t> stepsAt;
    const auto rebuild = h.window->CreateCallHook;
    h.window->CreateCallHook = [&](const std::optional<SceneRoom>& room) {
        stepsAt.push_back(held.Elapsed());
        if (stepsAt.size() == kLeastSteps) held.ReleaseAt(std::max(kLeastHeld, stepsAt.back() + 30));
        QThread::msleep(60);
        held.Pump();
        rebuild(room);
    };
    Recorded().clear();
    held.Press();
    while (!held.Released() || held.Elapsed() < held.ReleaseAt() + 1000) {
        ASSERT_LT(held.Elapsed(), 60000) << "the key did not step while it was held";
        held.Pump();
        QApplication::processEvents();
        QThread::msleep(1);
    }
    h.window->CreateCallHook = rebuild;

    const int64_t release = held.ReleaseAt();
    const auto afterRelease =
        std::count_if(stepsAt.begin(), stepsAt.end(), [release](int64_t at) { return at > release; });
    EXPECT_LE(afterRelease, 1) << "released at " << release << ", steps at " << ::testing::PrintToString(stepsAt);
    EXPECT_GE(stepsAt.size(), kLeastSteps);
    // Every step ran whole, each with its own repaint of the view after the
    // rebuild, and stepped by 1 (fewer than 50 key-down events ran).
    Calls expected;
    for (size_t i = 0; i < stepsAt.size(); ++i)
        expected.insert(expected.end(), {"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)",
                                         "CreateCall", "Draw"});
    Calls steps;
    for (const std::string& call : Recorded())
        if (call != "Draw" || (!steps.empty() && steps.back() == "CreateCall")) steps.push_back(call);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(box->Text(), FormatValue(start + static_cast<double>(stepsAt.size())));
    EXPECT_EQ(state().KeyRepeatCount, 0);
}

}  // namespace
}  // namespace mirvak
