/*
 * Builds the text of the model check. A head line flags too many meshes. Per-mesh findings cover
 * hitzone size, face normals and faces that use default.bmp, and one line is added for each
 * texture with a bad size. Closing lines flag too many textures, clockwise faces and software
 * mode. CheckModel walks every face once to collect findings and totals, then fits the lines into
 * maxLength characters: it always keeps the head and closing, prefers texture lines, and replaces
 * whatever is cut with a count line. FaceCountText separately counts triangles and quads over
 * every LOD.
 */
#include "tools/error_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "model/list_rows.h"
#include "model/value_text.h"
#include "tools/calculators.h"

namespace mirvak {

namespace {

constexpr int32_t kMaxMeshes = 45;
constexpr int32_t kMaxTextures = 100;
constexpr const char* kDefaultTexture = "default.bmp";

// To the given number of decimals, to the nearest with ties to even, as the
// rounding pass rounds (kept in Double).
double RoundDecimals(float value, double scale) { return std::nearbyint(static_cast<double>(value) * scale) / scale; }

int Sign(float x) { return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0); }

void AppendLine(std::string& text, std::string_view line) {
    text += "* ";
    text += line;
    text += "\r\n";
}

enum class FindingKind : uint8_t { Hitzone, Normal, DefaultTexture };

struct Finding {
    FindingKind Kind;
    int32_t Mesh;
    int32_t LOD;
    int32_t Face;
};

// A mesh index outside MeshNames, including a negative one, which the cast to size_t makes huge,
// gives an empty name.
const std::string& MeshNameOf(const State& state, int32_t mesh) {
    static const std::string none;
    return static_cast<size_t>(mesh) < state.MeshNames.size() ? state.MeshNames[static_cast<size_t>(mesh)] : none;
}

void AppendFinding(std::string& text, const State& state, const Finding& finding) {
    text += "* ";
    text += MeshNameOf(state, finding.Mesh);
    if (finding.Kind == FindingKind::Hitzone) {
        text += " has wrong hitzone dimensions.\r\n";
        return;
    }
    // LOD and face indices are shown counted from 1, so LOD index 0, face index 4 reads "LOD 1,
    // Face 5".
    text += ", LOD ";
    text += FormatValue(finding.LOD + 1);
    text += ", Face ";
    text += FormatValue(finding.Face + 1);
    text += finding.Kind == FindingKind::Normal ? " normal does not correspond to orientation of face.\r\n"
                                                : " uses default.bmp\r\n";
}

std::string NotShownLine(size_t count) {
    std::string line;
    AppendLine(line, FormatValue(static_cast<int32_t>(count)) + " more findings are not shown.");
    return line;
}

// A face counts as inverted when, on any axis where both values are nonzero, the normal and the
// direction from the LOD center to the face center have opposite signs. For example, a normal of
// (0,0,1) with the face center lower in Z than the LOD center is inverted.
bool FaceIsInverted(const Vector3& n, const Vector3& faceCenter, const Vector3& lodCenter) {
    const float nc[3] = {n.X, n.Y, n.Z};
    const float dc[3] = {faceCenter.X - lodCenter.X, faceCenter.Y - lodCenter.Y, faceCenter.Z - lodCenter.Z};
    for (int i = 0; i < 3; ++i) {
        const int a = Sign(nc[i]), b = Sign(dc[i]);
        if (a != 0 && b != 0 && a != b) return true;
    }
    return false;
}

// Components are rounded to four decimals before the dot product, and only a positive result
// matches. A stored (0,0,-1) against a computed (0,0,1) gives -1, and perpendicular vectors give
// 0; both are findings.
bool NormalMatches(const Vector3& n, const Vector3& stored) {
    constexpr double k = 10000.0;
    const double dot = RoundDecimals(n.X, k) * RoundDecimals(stored.X, k) +
                       RoundDecimals(n.Y, k) * RoundDecimals(stored.Y, k) +
                       RoundDecimals(n.Z, k) * RoundDecimals(stored.Z, k);
    return dot > 0.0;
}

bool HitzoneMatches(const Mesh& mesh) {
    if (mesh.LODs.empty()) return true;  // nothing to compare with
    const MeshLOD& l0 = mesh.LODs[0];
    const float span[3] = {mesh.HitzoneSpan.X, mesh.HitzoneSpan.Y, mesh.HitzoneSpan.Z};
    const float extent[3] = {l0.BoundsMax.X - l0.BoundsMin.X, l0.BoundsMax.Y - l0.BoundsMin.Y,
                             l0.BoundsMax.Z - l0.BoundsMin.Z};
    // Each axis of the hitzone span is compared with the extent of LOD 0's bounding box at one
    // decimal, so 2.04 and 1.96 both round to 2.0 and match.
    for (int i = 0; i < 3; ++i)
        if (RoundDecimals(span[i], 10.0) != RoundDecimals(extent[i], 10.0)) return false;
    return true;
}

std::string TextureLine(int32_t index, TextureSize size) {
    const char* text = nullptr;
    // Only the first rule that fails is reported, so a 4 x 512 texture gets only the less-than-8
    // line. The power-of-2 test clears the lowest set bit: 48 & 47 is 32, not zero, so 48 fails.
    if (size.Width < 8 || size.Height < 8)
        text = " contains dimension(s) that is less than 8 pixels in size.";
    else if (size.Width > 256 || size.Height > 256)
        text = " contains dimension(s) that is greater than 256 pixels in size.";
    else if ((size.Width & (size.Width - 1)) != 0 || (size.Height & (size.Height - 1)) != 0)
        text = " contains dimension(s) that is not a power of 2.";
    std::string line;
    if (text) AppendLine(line, TextureLabel(index) + text);
    return line;
}

}  // namespace

ErrorCheckReport CheckModel(const State& state, const TextureSizeOf& textureSize, int32_t maxLength) {
    // With no meshes the check stops here with a single line and no beep.
    if (state.MeshCount() == 0) return {"* No model is loaded.", false};

    std::string head;
    if (state.MeshCount() > kMaxMeshes) AppendLine(head, "There are too many meshes in the model.");

    std::vector<Finding> findings;
    int64_t faceTotal = 0;
    int64_t inverted = 0;
    bool softwareZero = false;
    for (int32_t m = 0; m < state.MeshCount(); ++m) {
        const Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        if (!HitzoneMatches(mesh)) findings.push_back({FindingKind::Hitzone, m, 0, 0});
        for (int32_t l = 0; l < mesh.LODCount(); ++l) {
            const MeshLOD& lod = mesh.LODs[static_cast<size_t>(l)];
            for (int32_t f = 0; f < lod.FaceCount(); ++f) {
                const Face& face = lod.Faces[static_cast<size_t>(f)];
                ++faceTotal;
                const Vector3 zero;
                // One face whose two software vectors both equal a default Vector3 is enough for
                // the software-mode line, which is added only once.
                if (face.SoftwareVector1 == zero && face.SoftwareVector2 == zero) softwareZero = true;
                const Vector3 n = ComputeFaceNormal(face);
                if (FaceIsInverted(n, face.Center, lod.Center)) ++inverted;
                if (!NormalMatches(n, face.Normal)) findings.push_back({FindingKind::Normal, m, l, f});
                if (std::find(face.TextureNames.begin(), face.TextureNames.end(), kDefaultTexture) !=
                    face.TextureNames.end())
                    findings.push_back({FindingKind::DefaultTexture, m, l, f});
            }
        }
    }

    std::vector<std::string> textureLines;
    for (int32_t t = 0; t < state.TextureCount(); ++t) {
        std::string line = TextureLine(t, textureSize ? textureSize(t) : TextureSize{});
        if (!line.empty()) textureLines.push_back(std::move(line));
    }
    std::string closing;
    if (state.TextureCount() > kMaxTextures) AppendLine(closing, "There are too many textures in the model.");
    // The clockwise line needs at least three in four faces inverted; the faceTotal > 0 test keeps
    // the division from dividing by zero.
    if (faceTotal > 0 && static_cast<double>(inverted) / static_cast<double>(faceTotal) >= 0.75)
        AppendLine(closing, "The faces in this model appear to be in clockwise order.");
    if (softwareZero) AppendLine(closing, "This model will not work in software mode.");

    // The head and closing lines always show; the texture lines next; the
    // per-mesh lines fill what is left, cut at a line end.
    const size_t limit = static_cast<size_t>(std::max(maxLength, 0));
    const size_t fixed = head.size() + closing.size();
    size_t textureLength = 0;
    for (const std::string& line : textureLines) textureLength += line.size();
    const size_t room = limit > fixed ? limit - fixed : 0;

    std::string body;
    std::vector<size_t> bodyEnds;  // the length of body after each line
    bool allFit = textureLength <= room;
    // Findings are formatted only until the first one that overflows the room. That finding stays
    // in body and bodyEnds, and the loop stops.
    for (size_t i = 0; allFit && i < findings.size(); ++i) {
        AppendFinding(body, state, findings[i]);
        bodyEnds.push_back(body.size());
        if (textureLength + body.size() > room) allFit = false;
    }

    size_t texturesShown = textureLines.size();
    std::string note;
    if (!allFit) {
        // The note is sized for the largest count it could state, so the real note, which has no
        // more digits, always fits the reserve.
        const size_t reserve = NotShownLine(findings.size() + textureLines.size()).size();
        size_t left = room > reserve ? room - reserve : 0;
        size_t used = 0;
        texturesShown = 0;
        while (texturesShown < textureLines.size() && used + textureLines[texturesShown].size() <= left)
            used += textureLines[texturesShown++].size();
        left -= used;
        const size_t bodyShown =
            static_cast<size_t>(std::upper_bound(bodyEnds.begin(), bodyEnds.end(), left) - bodyEnds.begin());
        body.resize(bodyShown ? bodyEnds[bodyShown - 1] : 0);
        note = NotShownLine((findings.size() - bodyShown) + (textureLines.size() - texturesShown));
    }

    ErrorCheckReport report;
    report.Text.reserve(head.size() + body.size() + note.size() + textureLength + closing.size());
    report.Text += head;
    report.Text += body;
    report.Text += note;
    for (size_t t = 0; t < texturesShown; ++t) report.Text += textureLines[t];
    report.Text += closing;
    // Beep is set only when there is nothing at all to report.
    if (report.Text.empty()) {
        report.Text = "* No errors found :-)";
        report.Beep = true;
    }
    return report;
}

std::string FaceCountText(const State& state) {
    int32_t triangles = 0, quads = 0;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces) ++(face.IsTriangle() ? triangles : quads);
    // The total is summed in double, so it cannot overflow int32_t even when the two counts
    // together exceed its range.
    return "Tris: " + FormatValue(triangles) + "\nQuads: " + FormatValue(quads) +
           "\nTotal: " + FormatValue(static_cast<double>(triangles) + static_cast<double>(quads));
}

}  // namespace mirvak
