// The handlers of the window benchmarks measured in parts: their own steps,
// with their refreshers, or whole.
#pragma once

#include <functional>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "refresher_bench.h"
#include "view/gui/cxxx.h"

namespace mirvak {

// What of a handler's path a benchmark measures:
//  - Own: the handler's own steps (rows decoded, flags, lists set, the edit,
//    the bounds pass and the rounding where it has them), with the main
//    window's refreshers, the view controller and the scene rebuild taken
//    out of its path;
//  - Refreshers: with the refreshers it calls, without the scene rebuild;
//  - Whole: everything, the scene rebuild of the whole model included.
enum class HandlerPart { Own, Refreshers, Whole };

inline const char* PartName(HandlerPart part) {
    return part == HandlerPart::Own ? "own" : part == HandlerPart::Refreshers ? "refreshers" : "whole";
}

// Runs a handler with what the part leaves out taken out of its path.
inline void RunPart(frmmirvak& window, HandlerPart part, const std::function<void()>& handler) {
    const auto scene = window.CreateCallHook;
    CXXX* view = window.ViewController;
    std::unique_ptr<Refreshers> refreshers;
    if (part != HandlerPart::Whole) window.CreateCallHook = [](const std::optional<SceneRoom>&) {};
    if (part == HandlerPart::Own) {
        window.ViewController = nullptr;
        refreshers = std::move(window.refreshers);
    }
    handler();
    if (refreshers) window.refreshers = std::move(refreshers);
    window.ViewController = view;
    window.CreateCallHook = scene;
}

}  // namespace mirvak
