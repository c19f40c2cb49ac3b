/*
 * Turns bitmap files into pictures and view textures for one view. PictureOf turns an 8-bit
 * palette bitmap into a 32-bit picture and keeps it in a process-wide table keyed by the bitmap's
 * address; a weak pointer there stops a later bitmap at a reused address from being taken for the
 * old one. TextureUploads::Load reads a file through its BitmapCache and makes its picture, or
 * falls back to the grey placeholder and notes the path in pending_. Upload then makes or keeps a
 * record's keyed and plain view textures, and held_ remembers what each handle was made from.
 * UploadAll moves handles between records, and ReportMissing tells each pending path once until it
 * loads again.
 */
#include "panels/gui/texture_uploads.h"

#include <QObject>
#include <algorithm>
#include <climits>
#include <unordered_set>

#include "model/colour_value.h"
#include "ui/dialogs.h"
#include "util/file_io.h"
#include "util/message_text.h"
#include "util/paths.h"
#include "view/control/view_control.h"

namespace mirvak {

namespace {

// The uploads live in a child object of the view, so they go with it.
class UploadsHolder : public QObject {
public:
    // The view becomes the QObject parent, so Qt deletes the holder, and the uploads in it, when
    // the view goes.
    explicit UploadsHolder(QObject* parent) : QObject(parent) {}
    TextureUploads uploads;
};

// TextureUploadsOf finds the holder by this object name among the view's direct children.
constexpr const char* kHolderName = "mirvak_texture_uploads";

// The pictures PictureOf made, by their bitmap, while the bitmap lives.
struct MadePicture {
    // The pointer is weak, so the table does not keep the bitmap alive. When it has expired, the
    // entry may be dropped, and comparing its lock with a live pointer tells a new bitmap at the
    // same address from the old one.
    std::weak_ptr<const Bitmap> source;
    QImage picture;
};
// Built on first use as a function-local static. It is keyed by raw address, and the weak pointer
// in each entry is what shows whether that address still means the same bitmap.
std::unordered_map<const Bitmap*, MadePicture>& MadePictures() {
    static std::unordered_map<const Bitmap*, MadePicture> made;
    return made;
}

}  // namespace

void DropPicturesOfGoneBitmaps() {
    auto& made = MadePictures();
    // erase returns the next iterator, so entries can be removed while walking the map.
    for (auto m = made.begin(); m != made.end();) m = m->second.source.expired() ? made.erase(m) : std::next(m);
}

size_t PicturesKept() { return MadePictures().size(); }

std::string PictureRefusedText(std::string_view fileName, std::string_view shortfall) {
    return "The bitmap " + Quoted(fileName) + " cannot be shown: " + std::string(shortfall) + ". Nothing was changed.";
}

QImage PictureMadeOf(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap) return QImage();
    auto& made = MadePictures();
    const auto it = made.find(bitmap.get());
    // The entry may belong to a bitmap that is gone and whose address has been reused; then the
    // lock is null or points elsewhere, and no picture is returned.
    if (it == made.end() || it->second.source.lock() != bitmap) return QImage();
    return it->second.picture;
}

QImage PictureOf(const std::shared_ptr<const Bitmap>& bitmap, std::string* why) {
    const auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return QImage();
    };
    if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) return fail("the bitmap has no pixels");
    // The widest picture of 32-bit pixels the toolkit makes: wider ones are
    // refused whatever the memory.
    if (bitmap->Width > (INT_MAX - 31) / 32) return fail("the bitmap is too large to show");
    // A picture made before is returned as a QImage copy, which shares its pixel data.
    if (QImage held = PictureMadeOf(bitmap); !held.isNull()) return held;
    auto& made = MadePictures();

    const size_t expected = static_cast<size_t>(bitmap->Width) * static_cast<size_t>(bitmap->Height);
    // Rows are read unpadded, so a 3 x 2 bitmap needs at least 6 index bytes; a shorter vector
    // would be read past its end.
    if (bitmap->Pixels.size() < expected) return fail("the bitmap lacks pixels");
    QImage picture(bitmap->Width, bitmap->Height, QImage::Format_RGB32);
    // Within the toolkit's bounds, a picture that could not be made is one
    // its memory could not be had for.
    if (picture.isNull()) return fail("there is not enough memory to show it");
    // Palette entries are stored blue, green, red, so red sits at 4i+2. The 256 colours are built
    // once, so each pixel costs one lookup.
    std::array<QRgb, 256> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = qRgb(bitmap->Palette[4 * i + 2], bitmap->Palette[4 * i + 1], bitmap->Palette[4 * i]);
    for (int32_t y = 0; y < bitmap->Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Bitmap rows run bottom-up. For a height of 4, picture row 0 reads bitmap row 3, starting
        // at byte 3 x Width.
        const uint8_t* indices =
            bitmap->Pixels.data() + static_cast<size_t>(bitmap->Height - 1 - y) * static_cast<size_t>(bitmap->Width);
        for (int32_t x = 0; x < bitmap->Width; ++x) line[x] = colours[indices[x]];
    }

    // Pictures of bitmaps that are gone are dropped now and then (and after
    // every upload of the model's textures).
    if (made.size() > 512) DropPicturesOfGoneBitmaps();
    // Any older entry at this address belonged to a bitmap that is gone, and it is overwritten
    // here.
    made[bitmap.get()] = MadePicture{bitmap, picture};
    return picture;
}

const QImage& PlaceholderPicture() {
    // Made once, on the first call (function-local static), and shared after that.
    static const QImage placeholder = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        const ColourBytes grey = BytesOfColourValue(kPlaceholderColour);
        image.fill(qRgb(grey.Red, grey.Green, grey.Blue));
        return image;
    }();
    return placeholder;
}

TextureUploads::Loaded TextureUploads::Load(const std::string& folder, const std::string& fileName) {
    Loaded loaded;
    const std::string path = InFolder(folder, fileName);
    // A name that is not a plain file name is refused before anything is read.
    if (!IsPlainFileName(fileName)) {
        loaded.error = Quoted(fileName) + " does not name a file in the project folder";
    } else {
        BitmapResult result = cache_.Load(path);
        if (result.bitmap) {
            loaded.picture = PictureOf(result.bitmap, &loaded.error);
            if (!loaded.picture.isNull()) {
                loaded.bitmap = std::move(result.bitmap);
                // Forgetting the path once it loads means a later failure of the same file is
                // reported again.
                told_.erase(path);
                return loaded;
            }
        } else {
            loaded.error = result.error;
        }
    }
    // Every failure ends here. The same path may be queued twice in one pass; ReportMissing
    // collapses duplicates through told_.
    loaded.picture = PlaceholderPicture();
    pending_.emplace_back(path, loaded.error);
    return loaded;
}

// True only when all of these hold: the handle still names a view texture; held_ says it was made
// here from this very bitmap (null for the placeholder); its pixel key is unchanged since Make;
// and the key matches, with all three tolerances equal to key.Tolerance.
bool TextureUploads::UpToDate(ViewControl& view, uint32_t handle, const std::shared_ptr<const Bitmap>& bitmap,
                              const ColourKey& key) const {
    const ViewTexture* texture = view.Texture(handle);
    const auto it = held_.find(handle);
    if (!texture || it == held_.end() || it->second.bitmap != bitmap) return false;
    // A pixel key other than the one Make stored means the texture's pixels were renewed
    // elsewhere, so it must be made again.
    if (!texture->HasPicture() || texture->Pixels().cacheKey() != it->second.pixelsKey) return false;
    const ViewImage& image = texture->Image();
    return image.KeyEnabled() == key.Enabled && image.KeyColor() == key.Colour &&
           image.ToleranceRed() == key.Tolerance && image.ToleranceGreen() == key.Tolerance &&
           image.ToleranceBlue() == key.Tolerance;
}

uint32_t TextureUploads::Make(ViewControl& view, uint32_t handle, const Loaded& loaded, const ColourKey& key) {
    ViewTexture& texture = view.NewTexture(handle);
    ViewImage& image = texture.Image();
    image.SetKeyColor(key.Colour);
    image.SetKeyTolerance(key.Tolerance, key.Tolerance, key.Tolerance);
    image.SetKeyEnabled(key.Enabled);
    texture.FromPicture(loaded.picture, 1.0f);
    // The handle the view returns is the one recorded and given back, so the record keeps whatever
    // handle the view settled on.
    held_[texture.Handle()] = Held{loaded.bitmap, texture.Pixels().cacheKey()};
    return texture.Handle();
}

bool TextureUploads::Upload(ViewControl& view, Texture& record, const std::string& folder, const ColourKey& key) {
    const Loaded loaded = Load(folder, record.FileName);
    // The keyed texture is handled first, then the plain one, which is always checked against an
    // empty key. On failure, both get the placeholder picture.
    if (!UpToDate(view, record.KeyedViewTexture, loaded.bitmap, key))
        record.KeyedViewTexture = Make(view, record.KeyedViewTexture, loaded, key);
    if (!UpToDate(view, record.PlainViewTexture, loaded.bitmap, ColourKey{}))
        record.PlainViewTexture = Make(view, record.PlainViewTexture, loaded, ColourKey{});
    return loaded.bitmap != nullptr;
}

bool TextureUploads::Holds(ViewControl& view, const Texture& record, const std::string& folder,
                           const ColourKey& key) const {
    if (!IsPlainFileName(record.FileName)) return false;
    // A null from the cache gives false, so a file never loaded here always sends Upload to load
    // it again.
    const std::shared_ptr<const Bitmap> bitmap = cache_.Unchanged(InFolder(folder, record.FileName));
    return bitmap && UpToDate(view, record.KeyedViewTexture, bitmap, key) &&
           UpToDate(view, record.PlainViewTexture, bitmap, ColourKey{});
}

QImage TextureUploads::HeldPicture(const Texture& record, const std::string& folder) const {
    const std::shared_ptr<const Bitmap>& own = record.Picture;
    if (!own) return QImage();
    if (QImage picture = PictureMadeOf(own); !picture.isNull()) return picture;
    if (!IsPlainFileName(record.FileName)) return QImage();
    const std::shared_ptr<const Bitmap> file = cache_.Unchanged(InFolder(folder, record.FileName));
    // A record bitmap equal field by field to the cached file's, though a separate object, may use
    // the picture made of the file's bitmap.
    if (!file || file->Width != own->Width || file->Height != own->Height || file->Palette != own->Palette ||
        file->Pixels != own->Pixels)
        return QImage();
    return PictureMadeOf(file);
}

int32_t TextureUploads::UploadAll(ViewControl& view, State& state) {
    // Handles any record still keeps; the rest of held_ that the view still has become spares.
    std::unordered_set<uint32_t> kept;
    for (const Texture& record : state.Textures) {
        if (record.KeyedViewTexture != 0) kept.insert(record.KeyedViewTexture);
        if (record.PlainViewTexture != 0) kept.insert(record.PlainViewTexture);
    }
    std::vector<uint32_t> spare;
    for (auto it = held_.begin(); it != held_.end();) {
        if (!view.Texture(it->first)) {
            it = held_.erase(it);
            continue;
        }
        if (!kept.count(it->first)) spare.push_back(it->first);
        ++it;
    }
    // Spares are handed out in ascending order. For example, with spares {7, 3} and a first record
    // lacking both textures, its keyed texture takes 3 and its plain one takes 7.
    std::sort(spare.begin(), spare.end());

    size_t next = 0;
    // Counts records, not view textures, whose bitmap could not be used.
    int32_t failed = 0;
    for (Texture& record : state.Textures) {
        if (record.KeyedViewTexture == 0 && next < spare.size()) record.KeyedViewTexture = spare[next++];
        if (record.PlainViewTexture == 0 && next < spare.size()) record.PlainViewTexture = spare[next++];
        if (!Upload(view, record, state.ProjectFolder)) ++failed;
    }
    // Spares no record took are released from the view and forgotten here, so held_ never names a
    // released handle.
    for (; next < spare.size(); ++next) {
        view.ReleaseTexture(spare[next]);
        held_.erase(spare[next]);
    }
    // The pictures of the bitmaps no record and no view texture holds now
    // (those of a project before) go with them.
    DropPicturesOfGoneBitmaps();
    return failed;
}

void TextureUploads::ReportMissing() {
    std::vector<std::pair<std::string, std::string>> fresh;
    // Paths already told, and repeats within this batch, fail the insert and are skipped.
    for (auto& [path, why] : pending_)
        if (told_.insert(path).second) fresh.emplace_back(path, why);
    // Cleared on every call, so each failure is considered once, whether told or not.
    pending_.clear();
    if (fresh.empty()) return;

    std::string text;
    if (fresh.size() == 1) {
        text = "The bitmap " + QuotedPath(FileTitleOf(fresh[0].first)) + " cannot be used: " + fresh[0].second +
               ".\n\nIt is drawn as a plain grey placeholder until the file can be read.";
    } else {
        text = "These bitmaps cannot be used and are drawn as plain grey placeholders until they can be read:\n";
        for (const auto& [path, why] : fresh) text += "\n" + QuotedPath(FileTitleOf(path)) + ": " + why;
    }
    ui::Warn(text, "Missing bitmap");
}

TextureUploads& TextureUploadsOf(ViewControl& view) {
    QObject* found = view.findChild<QObject*>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly);
    // dynamic_cast makes sure that a child of another type with the same name is not used. When
    // none is found, a new holder is made as the view's child.
    if (auto* holder = dynamic_cast<UploadsHolder*>(found)) return holder->uploads;
    auto* holder = new UploadsHolder(&view);
    holder->setObjectName(QString::fromLatin1(kHolderName));
    return holder->uploads;
}

}  // namespace mirvak
