/*
 * Builds the progress window: a frame filling the client area, holding a bar and a right-aligned
 * caption placed by scaling fixed design places in twips to the frame's present size. The frame is
 * set at its design size once, then refitted on each resize. Begin, Progress, SetText and End each
 * make their widget changes inside ui::PaintWhateverMemory. Begin and Progress then run pending
 * non-input events so the window repaints while the caller keeps working.
 */
#include "app/gui/frmstatusbar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "ui/application.h"
#include "ui/units.h"

namespace mirvak {

namespace {

struct Place {
    int left, top, width, height;
};
// The frame's children, at the frame's design size. The caption spans the
// bar's width.
constexpr Place kBarPlace{600, 990, 6975, 570};
constexpr Place kTextPlace{600, 285, 6975, 435};

// A design place scaled to the frame's present size, as the elastic frame
// keeps its children.
void PlaceScaled(QWidget* widget, const Place& p, int frameWidth, int frameHeight) {
    const auto scale = [](int value, int now, int design) {
        // Widened to long long so value * now cannot overflow int before the division, which
        // truncates: a bar 6975 wide in a frame 4027 wide gives 6975 * 4027 / 8055 = 3487.
        return static_cast<int>(static_cast<long long>(value) * now / design);
    };
    ui::SetBoundsTwips(widget, scale(p.left, frameWidth, frmstatusbar::kFrameDesignWidth),
                       scale(p.top, frameHeight, frmstatusbar::kFrameDesignHeight),
                       scale(p.width, frameWidth, frmstatusbar::kFrameDesignWidth),
                       scale(p.height, frameHeight, frmstatusbar::kFrameDesignHeight));
}

}  // namespace

// Clicks and keys are not processed here, so a long operation cannot be re-entered from the user's
// input while it runs.
void DoEventsWithoutInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

frmstatusbar::frmstatusbar(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmstatusbar"));
    SetCaption("Processing");
    SetControlBox(false);

    progressframe = new ui::Frame(this);
    progressframe->setObjectName(QStringLiteral("progressframe"));
    progressbar = new ui::ProgressBar(progressframe);
    progressbar->setObjectName(QStringLiteral("progressbar"));
    progressbar->setTextVisible(false);
    progresstext = new ui::Label(progressframe, "");
    progresstext->setObjectName(QStringLiteral("progresstext"));
    progresstext->SetAlignment(2);
    // A long mesh name leaves the caption's start and its counts readable.
    progresstext->SetElideMiddle(true);

    // At design size every scale factor is 1, so the first layout puts the children exactly at
    // their design places.
    ui::SetBoundsTwips(progressframe, 0, 0, kFrameDesignWidth, kFrameDesignHeight);
    LayoutFrame();
    resize(ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight));

    // Each resize of the form refits the frame and, through it, the bar and caption.
    Resize = [this] { Form_Resize(); };
}

void frmstatusbar::LayoutFrame() {
    const int w = ui::WidthTwips(progressframe);
    const int h = ui::HeightTwips(progressframe);
    PlaceScaled(progressbar, kBarPlace, w, h);
    PlaceScaled(progresstext, kTextPlace, w, h);
}

void frmstatusbar::Form_Resize() {
    // A negative scale size becomes 0, which scales every child place down to zero.
    ui::SetBoundsTwips(progressframe, 0, 0, std::max(0, ScaleWidth()), std::max(0, ScaleHeight()));
    LayoutFrame();
}

void frmstatusbar::Begin(int max, const std::string& caption) noexcept {
    ui::PaintWhateverMemory([&] {
        progressbar->SetMin(0);
        // A negative max gives the bar an empty range of 0 to 0.
        progressbar->SetMax(std::max(0, max));
        progressbar->SetValue(0);
        progresstext->SetCaption(caption);
        Show();
        BringToFront();
        DoEventsWithoutInput();
    });
}

void frmstatusbar::Progress(int value) noexcept {
    ui::PaintWhateverMemory([&] {
        // Out-of-range values are held at the ends: with Max 10, Progress(15) shows 10 and
        // Progress(-3) shows 0.
        progressbar->SetValue(std::clamp(value, progressbar->Min(), progressbar->Max()));
        DoEventsWithoutInput();
    });
}

void frmstatusbar::SetText(const std::string& caption) noexcept {
    ui::PaintWhateverMemory([&] { progresstext->SetCaption(caption); });
}

void frmstatusbar::End() noexcept {
    ui::PaintWhateverMemory([&] { Hide(); });
}

}  // namespace mirvak
