// Which contexts the view takes as drawing in software, from the renderer
// and vendor texts real drivers report.
#include <gtest/gtest.h>

#include "view/software_renderer.h"

namespace mirvak {
namespace {

TEST(SoftwareRenderer, RealDriversTextsTellSoftwareFromHardware) {
    struct Case {
        const char* renderer;
        const char* vendor;
        bool software;
    };
    const Case cases[] = {
        // Software rasterisers.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", true},
        {"llvmpipe (LLVM 11.0.1, 256 bits)", "Mesa/X.org", true},
        {"llvmpipe (LLVM 12.0.0, 128 bits)", "VMware, Inc.", true},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", "VMware, Inc.", true},
        {"LLVMPIPE (LLVM 10.0.0, 256 BITS)", "MESA", true},
        {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", "Mesa", true},
        {"softpipe", "Mesa", true},
        {"Gallium 0.4 on softpipe", "VMware, Inc.", true},
        {"Software Rasterizer", "Mesa Project", true},
        {"Mesa OffScreen", "Brian Paul", true},
        {"Mesa X11", "Brian Paul", true},
        {"Google SwiftShader", "Google Inc.", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         "Google Inc. (Google)", true},
        {"GDI Generic", "Microsoft Corporation", true},
        {"D3D12 (Microsoft Basic Render Driver)", "Microsoft Corporation", true},
        {"Apple Software Renderer", "Apple Inc.", true},
        // Hardware drivers, Mesa's among them (their texts hold "Mesa" or
        // "LLVM"), and the virtual machines' drivers that hand the drawing
        // to the host's.
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel", false},
        {"Mesa DRI Intel(R) HD Graphics 4000 (IVB GT2)", "Intel Open Source Technology Center", false},
        {"AMD Radeon RX 6800 XT (navi21, LLVM 15.0.7, DRM 3.49, 6.1.0-13-amd64)", "AMD", false},
        {"AMD RENOIR (LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", "AMD", false},
        {"Gallium 0.4 on AMD TAHITI (DRM 2.50.0 / 4.19.0, LLVM 7.0.1)", "X.Org", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", false},
        {"NV136", "nouveau", false},
        {"Mali-G52 (Panfrost)", "Panfrost", false},
        {"V3D 4.2", "Broadcom", false},
        {"SVGA3D; build: RELEASE; LLVM;", "VMware, Inc.", false},
        {"virgl (NVIDIA GeForce GTX 1080/PCIe/SSE2)", "Mesa", false},
        {"zink Vulkan 1.3(NVIDIA GeForce RTX 3060 (NVIDIA_PROPRIETARY))", "Mesa", false},
        {"AMD Radeon Pro 5500M OpenGL Engine", "ATI Technologies Inc.", false},
        {"Apple M1", "Apple", false},
        // Nothing reported.
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRenderer(c.renderer, c.vendor), c.software) << c.renderer << " / " << c.vendor;
}

// A mark is found in either text, wherever it stands, and whole: a text
// that holds only its start is no mark.
TEST(SoftwareRenderer, AMarkCountsInEitherTextAndWhole) {
    EXPECT_TRUE(IsSoftwareRenderer("", "llvmpipe"));
    EXPECT_TRUE(IsSoftwareRenderer("some llvmpipe", ""));
    EXPECT_FALSE(IsSoftwareRenderer("llvmpip", "softpip"));
    EXPECT_FALSE(IsSoftwareRenderer("Software", "Rasterizer"));
}

}  // namespace
}  // namespace mirvak
