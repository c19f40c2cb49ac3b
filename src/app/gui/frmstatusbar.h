// The "Processing" window: the progress window that long operations show
// while they run. It has no close box; the operation that shows it hides it.
//
// A long operation calls Begin, then Progress between its steps (which lets
// paint and resize events run, but keeps the user's input away from the
// model until the operation ends), and End when done. The window only
// shows how far the operation is: a want of memory in it stops none, it
// shows what it can, and the last guard shows the windows again once the
// operation is done (taking this window down when End found no memory).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace mirvak {

class frmstatusbar : public ui::Form {
    Q_OBJECT
public:
    // Design layout in twips.
    static constexpr int kDesignWidth = 8190;
    static constexpr int kDesignHeight = 1845;
    static constexpr int kFrameDesignWidth = 8055;
    static constexpr int kFrameDesignHeight = 1845;

    explicit frmstatusbar(QWidget* parent = nullptr);

    // Sets progressbar's Max, its Value to 0 and progresstext's caption,
    // then shows the window in front of the others.
    void Begin(int max, const std::string& caption) noexcept;
    // Sets progressbar's Value (kept within 0..Max) and lets pending
    // non-input events run.
    void Progress(int value) noexcept;
    void SetText(const std::string& caption) noexcept;
    void End() noexcept;

    // Handlers.
    void Form_Resize();

    ui::Frame* progressframe;
    ui::ProgressBar* progressbar;
    ui::Label* progresstext;

private:
    void LayoutFrame();
};

// Lets pending events other than the user's input run (paints, resizes,
// timers), so a window stays drawn while a long operation runs.
void DoEventsWithoutInput();

}  // namespace mirvak
