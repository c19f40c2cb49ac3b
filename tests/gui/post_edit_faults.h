// The faults the program reports of itself: those of a command that EndEdit
// tells (category "mirvak.postedit") and those the scene builder tells of a
// build ("mirvak.scene"), each handed to the sink of ui/program_faults.h
// whatever the logging rules say, and logged besides.
//
// Every window and view test runs under ProgramFaultsFailTests (made by
// gui_main.cpp before the first test): such a fault fails the test in which
// it is reported, naming it. A test of the faults themselves gathers them
// with a PostEditFaultLog, while it lives, and checks those it takes; they
// fail nothing then. The sinks nest: each hands the faults it does not keep
// to the one installed before it (a PostEditFaultLog those it gathered and
// no test took, when it ends), so that none is lost.
#pragma once

#include <gtest/gtest.h>
#include <QMessageLogContext>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/program_faults.h"

namespace mirvak::guitest {

// Whether a message is the log of a fault the program reports of itself
// (which its sink has had already).
inline bool IsProgramFault(const QMessageLogContext& context) {
    const std::string_view category = context.category ? context.category : "";
    return category == ui::ProgramFaultCategory(ui::ProgramFault::PostEdit) ||
           category == ui::ProgramFaultCategory(ui::ProgramFault::Scene);
}

// A fault handed on to a sink, or to the standard error without one.
inline void PassOnFault(ui::ProgramFaultSink sink, const char* category, std::string_view text) {
    if (sink)
        sink(category, text);
    else
        std::fprintf(stderr, "%s: %.*s\n", category, static_cast<int>(text.size()), text.data());
}

// The net of the test program, for its whole run: a fault the program
// reports of itself is a failure of the test under way.
class ProgramFaultsFailTests {
public:
    ProgramFaultsFailTests() : previous_(ui::SetProgramFaultSink(&Fail)) {}
    ~ProgramFaultsFailTests() { ui::SetProgramFaultSink(previous_); }
    ProgramFaultsFailTests(const ProgramFaultsFailTests&) = delete;
    ProgramFaultsFailTests& operator=(const ProgramFaultsFailTests&) = delete;

private:
    static void Fail(const char* category, std::string_view text) {
        ADD_FAILURE() << "the program reported a fault of itself: " << category << ": " << text;
    }

    ui::ProgramFaultSink previous_;
};

// The faults reported while one lives, gathered for the test to check;
// those it has not taken when it ends are handed on to the sink before it.
class PostEditFaultLog {
public:
    PostEditFaultLog() : previous_(ui::SetProgramFaultSink(&Gather)), outer_(current_) { current_ = this; }
    ~PostEditFaultLog() {
        current_ = outer_;
        ui::SetProgramFaultSink(previous_);
        for (const Gathered& fault : faults_) PassOnFault(previous_, fault.category, fault.text);
    }
    PostEditFaultLog(const PostEditFaultLog&) = delete;
    PostEditFaultLog& operator=(const PostEditFaultLog&) = delete;

    // The faults told since the last Take, and none from now on.
    std::vector<std::string> Take() {
        std::vector<std::string> faults;
        for (Gathered& fault : faults_) faults.push_back(std::move(fault.text));
        faults_.clear();
        return faults;
    }

private:
    struct Gathered {
        const char* category;  // the category's own name, which lives as long as the program
        std::string text;
    };

    static void Gather(const char* category, std::string_view text) {
        current_->faults_.push_back({category, std::string(text)});
    }

    inline static PostEditFaultLog* current_ = nullptr;
    ui::ProgramFaultSink previous_;
    PostEditFaultLog* outer_;
    std::vector<Gathered> faults_;
};

}  // namespace mirvak::guitest
