// A menu command delivered as a click on its item is, through the
// application's event loop, with one allocation failing on the way: for the
// tests that a command leaves the editor whole whichever allocation fails.
// A want of memory that the command lets out then meets what it meets in
// the program, the application's last guard (ui::Application::notify), and
// the paints and other events that follow the command run before the test
// looks at the windows.
//
//     const guitest::DeliveredCommand run = guitest::DeliverWithFailureAt(*window.Item("kvzopenmenu"), k, dialogs);
//     if (run.failureMet) EXPECT_FALSE(run.messages.empty());
//
// The failure is armed when the event that triggers the item is delivered,
// so that the k-th allocation of the command fails (k = 0: its first);
// with FailureArmed::UntilIdle it stays armed, once the command has
// returned, over the events that follow until the first of them to
// allocate meets it.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

#include "support/allocation_failure.h"
#include "ui/dialogs.h"

namespace mirvak::guitest {

enum class FailureArmed {
    OverTheCommand,  // met only inside the command the item runs
    UntilIdle,       // also in the events that follow it (paints, timers)
};

// What a delivery saw.
struct DeliveredCommand {
    bool failureMet = false;            // the armed allocation failed
    std::vector<std::string> messages;  // the prompts of the message boxes shown meanwhile, in order
    // The allocations the command made, when it returned without meeting
    // the failure: the points a test can have fail inside it are 0 to
    // commandAllocations - 1.
    std::size_t commandAllocations = 0;
};

// Processes the events the application has (posted, and those of the
// window system) until a pass finds none, at most `passes` passes.
inline void ProcessEventsUntilIdle(int passes = 200) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < passes; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

namespace detail {

// Triggers the item when the event loop delivers an event to it, the
// failure armed from there.
class TriggerOnDelivery : public QObject {
public:
    TriggerOnDelivery(QAction& item, std::size_t k, FailureArmed armed) : item_(item), k_(k), armed_(armed) {}

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        delivered = true;
        testalloc::FailAfter(k_);
        if (armed_ == FailureArmed::UntilIdle) {
            item_.trigger();
            allocations = testalloc::AllocationCount();
            return true;
        }
        const Disarm disarm;
        item_.trigger();
        allocations = testalloc::AllocationCount();
        return true;
    }

    bool delivered = false;
    std::size_t allocations = 0;

private:
    // Disarms also when the command lets a want of memory out.
    struct Disarm {
        ~Disarm() { testalloc::Disarm(); }
    };
    QAction& item_;
    std::size_t k_;
    FailureArmed armed_;
};

}  // namespace detail

// Delivers the item's trigger through the event loop with the k-th
// allocation from its delivery failing, processes events until idle and
// disarms. Events waiting before (a paint) come after the command, as a
// click's do.
inline DeliveredCommand DeliverWithFailureAt(QAction& item, std::size_t k, const ui::ScriptedDialogs& dialogs,
                                             FailureArmed armed = FailureArmed::OverTheCommand) {
    const std::size_t shownBefore = dialogs.History().size();
    detail::TriggerOnDelivery receiver(item, k, armed);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    ProcessEventsUntilIdle();
    DeliveredCommand run;
    run.failureMet = receiver.delivered && testalloc::FailureMet();
    testalloc::Disarm();
    EXPECT_TRUE(receiver.delivered) << "the event loop did not deliver the trigger";
    if (!run.failureMet) run.commandAllocations = receiver.allocations;
    // Past the posted event's delivery, nothing failed: its receiver goes.
    QCoreApplication::removePostedEvents(&receiver);
    const std::vector<ui::ScriptedDialogs::Shown>& history = dialogs.History();
    for (std::size_t i = shownBefore; i < history.size(); ++i)
        if (history[i].Kind == "MsgBox") run.messages.push_back(history[i].Prompt);
    return run;
}

}  // namespace mirvak::guitest
