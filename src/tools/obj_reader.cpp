#include "tools/obj_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "model/value_text.h"
#include "tools/polygon_split.h"
#include "util/byte_order_mark.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

// What each byte is to the tokens: part of one (a "#" starting one starts
// a comment), a blank or a line end between them, or a backslash, which may
// continue a line.
enum ByteKind : uint8_t { kTokenByte, kHash, kBlank, kLineEnd, kBackslash };
constexpr std::array<uint8_t, 256> kByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    kinds['#'] = kHash;
    kinds[' '] = kinds['\t'] = kBlank;
    kinds['\r'] = kinds['\n'] = kLineEnd;
    kinds['\\'] = kBackslash;
    return kinds;
}();

// Hands out the tokens of the file with the line each starts on: of its
// text held whole, or of its blocks of whole lines (LineBlocks), in which
// no token and no look past a token reaches beyond its line end.
class ObjWords {
public:
    explicit ObjWords(std::string_view text) : p_(WithoutByteOrderMark(text).data()), end_(text.data() + text.size()) {}
    explicit ObjWords(LineBlocks& blocks) : blocks_(&blocks) {}

    // The next token; false at the end of the file. Inlined into its
    // callers: it runs once per token of files of millions of tokens.
    [[gnu::always_inline]] bool GetWord(std::string_view& word) {
        while (p_ < end_ && Kind() == kBlank) ++p_;
        if ((p_ == end_ || Kind() != kTokenByte) && !SkipToWord()) return false;
        const char* start = p_;
        while (p_ < end_ && Kind() <= kHash) ++p_;
        if (p_ < end_ && *p_ == '\\') ScanPastBackslashes();
        word = std::string_view(start, static_cast<size_t>(p_ - start));
        wordLine_ = line_;
        return true;
    }

    // The line of the last token handed out (1 before the first).
    int32_t Line() const { return wordLine_; }

private:
    uint8_t Kind() const { return kByteKinds[static_cast<uint8_t>(*p_)]; }

    // Passes over blanks, line ends (counting them), comments and
    // backslashes that continue a line up to the next token; false at the
    // end of the file.
    bool SkipToWord() {
        do {
            for (; p_ < end_; ++p_) {
                const uint8_t kind = Kind();
                if (kind == kLineEnd) {
                    if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
                    ++line_;
                } else if (kind == kHash) {
                    while (p_ + 1 < end_ && p_[1] != '\r' && p_[1] != '\n') ++p_;
                } else if (kind == kTokenByte || (kind == kBackslash && !IsContinuation())) {
                    return true;
                }
            }
        } while (NextBlock());
        return false;
    }

    bool NextBlock() { return blocks_ && blocks_->Next(p_, end_); }

    // Goes on through a token from the backslash at p_ unless it continues
    // the line.
    void ScanPastBackslashes() {
        while (p_ < end_ && (Kind() <= kHash || (Kind() == kBackslash && !IsContinuation()))) ++p_;
    }

    // The backslash at p_ has nothing but blanks and tabs after it on its
    // line: it continues the line (long face lines are written so). It
    // separates tokens like a blank, and the line end after it counts like
    // any other.
    bool IsContinuation() const {
        const char* q = p_ + 1;
        while (q < end_ && (*q == ' ' || *q == '\t')) ++q;
        return q == end_ || *q == '\r' || *q == '\n';
    }

    LineBlocks* blocks_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    int32_t line_ = 1;
    int32_t wordLine_ = 1;
};

// A face's first three tokens are its corners (refused when one cannot start
// a corner); every following token that starts with "1".."9" or "-" is
// another.
constexpr int kFirstCorners = 3;
// The most corners a face of the model has: a statement of more is split
// (PolygonSplitter).
constexpr int64_t kFaceCorners = 4;
bool CanStartCorner(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '/'; }
bool StartsFurtherCorner(char c) { return (c >= '1' && c <= '9') || c == '-'; }

// A corner as its token names it: 0-based list positions, -1 for none.
struct CornerRef {
    int32_t Vertex = -1;
    int32_t TexCoord = -1;
    int32_t Normal = -1;
};

struct ListName {
    const char* One;
    const char* Many;
};
constexpr ListName kVertices{"vertex", "vertices"};
constexpr ListName kTexCoords{"texture coordinate", "texture coordinates"};
constexpr ListName kNormals{"normal", "normals"};

class ObjReader {
public:
    ObjReader(std::string_view text, int32_t firstMesh, StagedMeshImport& out, const MeshFileCounts* counts)
        : words_(text), firstMesh_(firstMesh), out_(out), counts_(counts) {
        if (!counts) return;
        vertices_.reserve(static_cast<size_t>(counts->Vertices));
        texCoords_.reserve(static_cast<size_t>(counts->TexCoords));
        normals_.reserve(static_cast<size_t>(counts->Normals));
    }

    // What those lists take, reserved to counts: an entry of each list at
    // its size.
    static int64_t ListBytes(const MeshFileCounts& counts) {
        return static_cast<int64_t>(sizeof(decltype(vertices_)::value_type)) * counts.Vertices +
               static_cast<int64_t>(sizeof(decltype(texCoords_)::value_type)) * counts.TexCoords +
               static_cast<int64_t>(sizeof(decltype(normals_)::value_type)) * counts.Normals;
    }

    void Read() {
        std::string_view word;
        bool more = words_.GetWord(word);
        while (more) {
            if (word == "f") {
                more = ReadFace(word);
                continue;
            }
            if (word == "v") {
                const float x = Number("v"), y = Number("v"), z = Number("v");
                vertices_.push_back({x, y, z});
            } else if (word == "vt") {
                const float u = Number("vt"), v = Number("vt");
                texCoords_.push_back({u, v});
                out_.HasTextureCoordinates = true;
            } else if (word == "vn") {
                const float i = Number("vn"), j = Number("vn"), k = Number("vn");
                normals_.push_back({i, j, k});
            } else if (word == "g") {
                NewMesh(words_.Line());
            }
            more = words_.GetWord(word);
        }
    }

private:
    float Number(const char* statement) {
        std::string_view word;
        if (!words_.GetWord(word))
            RefuseMeshFile(words_.Line(), std::string("the file ends inside a \"") + statement + "\" statement");
        if (const auto value = ParseValue<float>(word)) return *value;
        if (ParseValue<double>(word)) RefuseMeshFile(words_.Line(), Quoted(word) + " is beyond the range of a Single");
        RefuseMeshFile(words_.Line(), Quoted(word) + " is not a number");
    }

    void NewMesh(int32_t line) {
        const int64_t row = int64_t{firstMesh_} + static_cast<int64_t>(out_.Meshes.size()) + 1;
        if (row > INT32_MAX) RefuseMeshFile(line, "the model cannot hold that many meshes");
        if (!AddImportMesh(out_, "MESH " + FormatValue(static_cast<int32_t>(row)), mesh_, counts_))
            RefuseMeshFile(line, std::string(kPickNamesRunOut));
    }

    // The list position an index text names: required (the vertex) or -1 for
    // none (empty or 0); negative counts back from the last entry read.
    int32_t Index(std::string_view text, std::string_view token, size_t count, const ListName& list, bool required) {
        if (text.empty()) {
            if (required) RefuseMeshFile(words_.Line(), "the corner " + Quoted(token) + " names no " + list.One);
            return -1;
        }
        const auto value = ParseValue<int32_t>(text);
        if (!value)
            RefuseMeshFile(words_.Line(),
                           "the corner " + Quoted(token) + " holds " + Quoted(text) + ", which is not a number");
        if (*value == 0) {
            if (required)
                RefuseMeshFile(words_.Line(), "the corner " + Quoted(token) + " names " + list.One + " 0; " +
                                                  list.Many + " count from 1");
            return -1;
        }
        const auto n = static_cast<int64_t>(count);
        const int64_t at = *value > 0 ? int64_t{*value} - 1 : n + *value;
        if (at < 0 || at >= n)
            RefuseMeshFile(words_.Line(),
                           "the corner " + Quoted(token) + " names " + list.One + " " + FormatValue(*value) + ", but " +
                               (n == 1 ? std::string("1 ") + list.One + " is"
                                       : FormatValue(static_cast<int32_t>(n)) + " " + list.Many + " are") +
                               " read by then");
        return static_cast<int32_t>(at);
    }

    CornerRef Corner(std::string_view token) {
        const size_t slash1 = token.find('/');
        const size_t slash2 = slash1 == std::string_view::npos ? slash1 : token.find('/', slash1 + 1);
        const std::string_view vertexText = token.substr(0, slash1);
        std::string_view texText, normalText;
        if (slash1 != std::string_view::npos) texText = token.substr(slash1 + 1, slash2 - slash1 - 1);
        if (slash2 != std::string_view::npos) normalText = token.substr(slash2 + 1);
        CornerRef corner;
        corner.Vertex = Index(vertexText, token, vertices_.size(), kVertices, true);
        corner.TexCoord = Index(texText, token, texCoords_.size(), kTexCoords, false);
        corner.Normal = Index(normalText, token, normals_.size(), kNormals, false);
        return corner;
    }

    // Reads the corners of one face and adds it (split when it has more than
    // four); leaves the token after the face in word. False when the file
    // ends there.
    bool ReadFace(std::string_view& word) {
        faceLine_ = words_.Line();
        corners_.clear();
        for (int k = 0; k < kFirstCorners; ++k) {
            if (!words_.GetWord(word))
                RefuseMeshFile(words_.Line(), "the file ends inside a face; a face needs at least three corners");
            if (!CanStartCorner(word[0]))
                RefuseMeshFile(words_.Line(),
                               "a face needs at least three corners, and " + Quoted(word) + " is not one");
            corners_.push_back(Corner(word));
        }
        bool more;
        for (;;) {
            more = words_.GetWord(word);
            if (!more || !StartsFurtherCorner(word[0])) break;
            corners_.push_back(Corner(word));
        }

        const size_t n = corners_.size();
        if (static_cast<int64_t>(n) <= kFaceCorners) {
            AddFace({corners_[0], corners_[1], corners_[2], n > 3 ? corners_[3] : CornerRef{}}, static_cast<int>(n));
        } else {
            positions_.clear();
            for (const CornerRef& corner : corners_)
                positions_.push_back(vertices_[static_cast<size_t>(corner.Vertex)]);
            if (!splitter_.Split(positions_)) out_.FanSplitLines.push_back(faceLine_);
            for (const PolygonFace& face : splitter_.Faces()) {
                std::array<CornerRef, 4> refs;
                for (int k = 0; k < face.Count; ++k)
                    refs[static_cast<size_t>(k)] = corners_[static_cast<size_t>(face.Corners[static_cast<size_t>(k)])];
                AddFace(refs, face.Count);
            }
        }
        return more;
    }

    void AddFace(const std::array<CornerRef, 4>& refs, int count) {
        if (mesh_ < 0) NewMesh(faceLine_);
        Face* face = AddImportFace(out_, mesh_);
        if (!face) RefuseMeshFile(faceLine_, std::string(kPickNamesRunOut));
        for (int k = 0; k < 4; ++k) {
            FaceVertex& corner = face->Vertices[static_cast<size_t>(k)];
            if (!NextImportVertexName(out_, &corner.PickName)) RefuseMeshFile(faceLine_, std::string(kPickNamesRunOut));
            if (k == 3 && count == 3) {
                corner.Position = face->Vertices[0].Position;
                continue;
            }
            const CornerRef& ref = refs[static_cast<size_t>(k)];
            corner.Position = vertices_[static_cast<size_t>(ref.Vertex)];
            if (ref.TexCoord >= 0) {
                corner.U = texCoords_[static_cast<size_t>(ref.TexCoord)][0];
                corner.V = texCoords_[static_cast<size_t>(ref.TexCoord)][1];
            }
            if (ref.Normal >= 0) {
                const Vector3& n = normals_[static_cast<size_t>(ref.Normal)];
                corner.Normal = {-n.X, -n.Y, -n.Z};
            }
        }
    }

    ObjWords words_;
    int32_t firstMesh_;
    StagedMeshImport& out_;
    const MeshFileCounts* counts_;
    int32_t mesh_ = -1;  // the staged mesh faces go to
    int32_t faceLine_ = 0;
    std::vector<Vector3> vertices_;
    std::vector<std::array<float, 2>> texCoords_;
    std::vector<Vector3> normals_;
    std::vector<CornerRef> corners_;
    std::vector<Vector3> positions_;
    PolygonSplitter splitter_;
};

}  // namespace

MeshFileError ReadObjFile(std::string_view text, int32_t firstMesh, PickCounters start, StagedMeshImport& staged,
                          const MeshFileCounts* counts) {
    return ReadMeshFile(start, staged, [&] { ObjReader(text, firstMesh, staged, counts).Read(); });
}

namespace {

// The count of the tokens words hands out, of a file of fileBytes.
MeshFileCounts CountObjWords(ObjWords& words, uint64_t fileBytes, const MeshCountRoom& room) {
    MeshFileCounts counts;
    counts.FileBytes = static_cast<int64_t>(fileBytes);
    const auto newMesh = [&] { return room.AddMesh(counts, false); };
    std::string_view word;
    bool more = words.GetWord(word);
    while (more) {
        if (word == "f") {
            int64_t corners = 0;
            while (corners < kFirstCorners && (more = words.GetWord(word))) ++corners;
            while (more && (more = words.GetWord(word)) && StartsFurtherCorner(word[0])) ++corners;
            // Faces before the first "g" make a mesh of their own.
            if (counts.Meshes == 0 && !newMesh()) break;
            counts.LargestPolygon = std::max(counts.LargestPolygon, corners);
            room.AddFaces(counts, counts.Meshes - 1, corners <= kFaceCorners ? 1 : corners - 2);
            continue;
        }
        if (word == "v")
            ++counts.Vertices;
        else if (word == "vt")
            ++counts.TexCoords;
        else if (word == "vn")
            ++counts.Normals;
        else if (word == "g" && !newMesh())
            break;
        more = words.GetWord(word);
    }
    return counts;
}

}  // namespace

MeshFileCounts CountObjFile(std::string_view text, const MeshCountRoom& room) {
    ObjWords words(text);
    return CountObjWords(words, text.size(), room);
}

MeshFileCounts CountObjFile(LineBlocks& blocks, uint64_t fileBytes, const MeshCountRoom& room) {
    ObjWords words(blocks);
    return CountObjWords(words, fileBytes, room);
}

int64_t ObjReadBytes(const MeshFileCounts& counts) {
    const int64_t split =
        counts.LargestPolygon > kFaceCorners ? PolygonSplitter::WorkingBytes(counts.LargestPolygon) : 0;
    return ObjReader::ListBytes(counts) + split;
}

}  // namespace mirvak
