// The allocation-failure harness beside the GL driver: failures armed over
// the view's paints, a context's first ones included (where the driver
// compiles its programs through LLVM on the thread under test), land on no
// allocation of the driver's and on no other thread's.
#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/allocation_failure.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// The file of the GL driver's (its dispatch, Mesa's drivers, LLVM) that
// holds a frame's code, or "(no file)" for code no file holds (the shaders
// the driver compiled); empty for any other code.
std::string DriverFileOf(const void* returnAddress) {
    Dl_info info{};
    if (dladdr(static_cast<const char*>(returnAddress) - 1, &info) == 0 || !info.dli_fname) return "(no file)";
    const char* slash = std::strrchr(info.dli_fname, '/');
    const std::string name = slash ? slash + 1 : info.dli_fname;
    for (const char* driver : {"libGL", "libEGL", "libglapi", "libgallium", "libLLVM", "_dri."})
        if (name.find(driver) != std::string::npos) return name;
    return {};
}

// The view moved into a window of its own, and back at the end: drawn
// there, it draws in a context made anew, where the driver compiles its
// programs again.
class NewContext {
public:
    explicit NewContext(ViewHarness& h) : view_(h.View()), home_(view_.parentWidget()), place_(view_.geometry()) {
        elsewhere_.resize(view_.size());
        elsewhere_.show();
    }
    ~NewContext() {
        view_.setParent(home_);
        view_.setGeometry(place_);
        view_.show();
    }
    NewContext(const NewContext&) = delete;
    NewContext& operator=(const NewContext&) = delete;

    void Paint() {
        view_.setParent(&elsewhere_);
        view_.show();
        view_.grabFramebuffer();
    }

private:
    ViewControl& view_;
    QWidget* home_;
    QRect place_;
    QWidget elsewhere_;
};

// At points spread over the allocations the failed-allocation runs may fail
// (Reach::ProgramCode) in a new context's paint, where the driver's own lie
// beside and beneath the program's (the driver calling templates the
// program instantiated): each failure made lands on this thread, with no
// frame of the driver's on its stack.
TEST(AllocationFailureInTheView, NoFailureLandsInTheDriverOrAnotherThread) {
    ViewHarness h;
    ShipTextures(h);
    h.state.RenderMode = "texture";
    h.Load({MeshOf({Square(-9, -9, 0, 3, 2001), Square(-2, -2, 1, 4, 2002)}, 1001),
            MeshOf({Square(6, 6, 0, 3, 2003)}, 1002)});
    h.Grab();
    std::vector<size_t> places;
    {
        NewContext other(h);
        testalloc::ResetCount();
        testalloc::NoteProgramAllocations(testalloc::Reach::ProgramCode);
        other.Paint();
        places = testalloc::ProgramAllocations();
    }
    ASSERT_FALSE(places.empty());
    constexpr size_t kRuns = 12;
    testalloc::ForgetFailuresMade();
    for (size_t run = 0; run < kRuns; ++run) {
        NewContext other(h);
        const testalloc::ScopedFailure failure(places[run * (places.size() - 1) / (kRuns - 1)], false,
                                               testalloc::Reach::ProgramCode);
        try {
            other.Paint();
        } catch (const std::bad_alloc&) {
        }
    }
    h.Grab();
    const std::vector<testalloc::FailureMade> made = testalloc::FailuresMade();
    EXPECT_GE(made.size(), kRuns / 2);
    for (const testalloc::FailureMade& failure : made) {
        EXPECT_EQ(failure.thread, static_cast<long>(::gettid()));
        for (const void* frame : failure.stack) EXPECT_EQ(DriverFileOf(frame), "");
    }
}

}  // namespace
}  // namespace mirvak
