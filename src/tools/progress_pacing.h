// When a long operation shows its next step in the "Processing" window.
// Showing a step lets the window system present the main window anew, all of
// it: the view's OpenGL window inside makes the whole main window one
// surface, which software OpenGL presents in tens of milliseconds on a
// large screen. The steps follow about 30 times a second, but never closer
// than nine times the time the last one took to show, so that showing them
// takes at most a tenth of the run however slow the presenting is.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace mirvak {

class ProgressPacing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{33};

    // Whether a step reached at now is shown; the last step always is.
    bool Due(Clock::time_point now, bool last) const { return last || !shown_ || now - *shown_ >= wait_; }

    // A step (or the window itself) was shown from start to end.
    void Shown(Clock::time_point start, Clock::time_point end) {
        shown_ = end;
        wait_ = std::max<Clock::duration>(kInterval, (end - start) * 9);
    }

private:
    std::optional<Clock::time_point> shown_;
    Clock::duration wait_ = kInterval;
};

}  // namespace mirvak
