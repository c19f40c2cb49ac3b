// The modes of the editor (selection level, current LOD, render and normals
// modes, the tool window in front, the panel in front of the geometry and
// texture windows). Each mode holds one of a fixed list of exact lower-case
// texts. A mode value is written as one of the named constants below or as a
// string literal, which the compiler checks against the mode's list: a
// misspelt mode does not compile. Values compare as their texts do. No text
// read at run time becomes a mode value: the toolbar handlers compare their
// buttons' keys as strings and write the constants.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mirvak {

template <class List>
class ModeValue {
public:
    // The empty text: the mode before start-up sets it.
    constexpr ModeValue() = default;
    // A literal that is not one of the mode's texts stops the compiler here.
    consteval ModeValue(const char* text) : index_(IndexOf(text)) {}

    constexpr std::string_view Text() const { return List::kTexts[index_]; }

    friend constexpr bool operator==(ModeValue, ModeValue) = default;

    // For test output.
    template <class Stream>
    friend Stream& operator<<(Stream& out, ModeValue value) {
        out << '"' << value.Text() << '"';
        return out;
    }

private:
    static consteval int IndexOf(const char* text) {
        const std::string_view wanted(text);
        for (size_t i = 0; i < List::kTexts.size(); ++i)
            if (List::kTexts[i] == wanted) return static_cast<int>(i);
        throw "not a value of this mode";
    }

    int index_ = 0;
};

struct SelectionLevelTexts {
    static constexpr std::array<std::string_view, 4> kTexts{"", "mesh", "face", "vertex"};
};
struct CurrentLODTexts {
    static constexpr std::array<std::string_view, 3> kTexts{"", "high", "low"};
};
struct RenderModeTexts {
    static constexpr std::array<std::string_view, 3> kTexts{"", "wire", "texture"};
};
struct NormalsModeTexts {
    static constexpr std::array<std::string_view, 3> kTexts{"", "show", "hide"};
};
struct ToolWindowTexts {
    static constexpr std::array<std::string_view, 7> kTexts{"",         "geometry",  "texture",    "hitzone",
                                                            "rotation", "hardpoint", "engine glow"};
};
struct GeometryPanelTexts {
    static constexpr std::array<std::string_view, 4> kTexts{"", "geometry", "texture", "face"};
};
struct TexturePanelTexts {
    static constexpr std::array<std::string_view, 3> kTexts{"", "transparency", "illumination"};
};

using SelectionLevelValue = ModeValue<SelectionLevelTexts>;
using CurrentLODValue = ModeValue<CurrentLODTexts>;
using RenderModeValue = ModeValue<RenderModeTexts>;
using NormalsModeValue = ModeValue<NormalsModeTexts>;
using ToolWindowValue = ModeValue<ToolWindowTexts>;
using GeometryPanelValue = ModeValue<GeometryPanelTexts>;
using TexturePanelValue = ModeValue<TexturePanelTexts>;

inline constexpr SelectionLevelValue kMeshLevel{"mesh"};
inline constexpr SelectionLevelValue kFaceLevel{"face"};
inline constexpr SelectionLevelValue kVertexLevel{"vertex"};

inline constexpr CurrentLODValue kHighLOD{"high"};
inline constexpr CurrentLODValue kLowLOD{"low"};

inline constexpr RenderModeValue kWireRender{"wire"};
inline constexpr RenderModeValue kTextureRender{"texture"};

inline constexpr NormalsModeValue kShowNormals{"show"};
inline constexpr NormalsModeValue kHideNormals{"hide"};

inline constexpr ToolWindowValue kGeometryTool{"geometry"};
inline constexpr ToolWindowValue kTextureTool{"texture"};
inline constexpr ToolWindowValue kHitzoneTool{"hitzone"};
inline constexpr ToolWindowValue kRotationTool{"rotation"};
inline constexpr ToolWindowValue kHardpointTool{"hardpoint"};
inline constexpr ToolWindowValue kEngineGlowTool{"engine glow"};

// The geometry window's panels; "face" is the value from start-up until the
// first panel choice, and draws as the geometry panel.
inline constexpr GeometryPanelValue kGeometrySubpanel{"geometry"};
inline constexpr GeometryPanelValue kTextureSubpanel{"texture"};
inline constexpr GeometryPanelValue kStartSubpanel{"face"};

inline constexpr TexturePanelValue kTransparencyPanel{"transparency"};
inline constexpr TexturePanelValue kIlluminationPanel{"illumination"};

}  // namespace mirvak
