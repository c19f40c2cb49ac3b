// Texture bitmaps as pictures, and the view textures made from them.
//
// Every view has one TextureUploads (TextureUploadsOf): the bitmap files
// decoded once and read again only when a file changes, the record of what
// each view texture holds, and the files the user has been told are
// missing.
//
// A bitmap that cannot be used (missing, unreadable, not an 8-bit bitmap, or
// named by something that is not a plain file name in the folder) shows as a
// plain grey placeholder wherever its picture is wanted, and the user is told
// once which file it is; told again only after the file was readable in
// between.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/bitmap.h"
#include "model/bitmap_file.h"
#include "model/state.h"

namespace mirvak {

class ViewControl;

// The picture of a decoded bitmap (top row first, 32-bit RGB), made once for
// each bitmap and shared after that. A null picture when there is none, and
// then in *why (when given) whether the bitmap is larger than a picture can
// be or the memory for its picture is wanting.
QImage PictureOf(const std::shared_ptr<const Bitmap>& bitmap, std::string* why = nullptr);

// A picture of the bitmap in fileName refused for want of room, in the
// words of the texture refusals: "The bitmap "x.bmp" cannot be shown: it
// needs about ... . Nothing was changed."
std::string PictureRefusedText(std::string_view fileName, std::string_view shortfall);

// The picture PictureOf made of the bitmap and keeps, without making one: a
// null picture when it made none.
QImage PictureMadeOf(const std::shared_ptr<const Bitmap>& bitmap);

// Drops the pictures of bitmaps that are gone; and how many pictures are
// kept.
void DropPicturesOfGoneBitmaps();
size_t PicturesKept();

// What stands in for a bitmap that cannot be used: plain grey, 64 x 64, of
// colour value kPlaceholderColour.
const QImage& PlaceholderPicture();
inline constexpr int32_t kPlaceholderColour = 0x808080;

// The colour key of a keyed view texture: with Enabled, every pixel whose
// red, green and blue each lie within Tolerance of Colour's (packed
// red * 65536 + green * 256 + blue) is taken out.
struct ColourKey {
    bool Enabled = false;
    int32_t Colour = 0;
    uint8_t Tolerance = 0;
};

class TextureUploads {
public:
    struct Loaded {
        std::shared_ptr<const Bitmap> bitmap;  // null when the file cannot be used
        QImage picture;                        // the placeholder then
        std::string error;
    };

    // The bitmap fileName in folder.
    Loaded Load(const std::string& folder, const std::string& fileName);

    // Both view textures of a record made afresh from its bitmap in folder:
    // the keyed one with key (by default key colour 0, tolerance 0 and
    // keying off), then the plain one, never keyed. A view texture that
    // holds exactly that already (the same unchanged file, uploaded here,
    // the same key, not renewed since) is kept as it is. The view textures
    // keep their handles, so display lists that bind them stay valid. False
    // when the bitmap could not be used (both then hold the placeholder,
    // the keyed one with the key all the same).
    bool Upload(ViewControl& view, Texture& record, const std::string& folder, const ColourKey& key = {});
    // Whether Upload of the record with key would keep both its view
    // textures as they are, making none: each holds exactly that of the
    // bitmap of the record's file as last read, the file unchanged since (a
    // look at its stamp; nothing is read). A bitmap that cannot be used is
    // read again by Upload: false.
    bool Holds(ViewControl& view, const Texture& record, const std::string& folder, const ColourKey& key) const;

    // The picture of the record's bitmap (Texture::Picture) made already,
    // without making one: its own, or that of its file in folder as last
    // read here when the two are the same bitmap (the file unchanged since
    // the record took it, the view textures made from that picture). A null
    // picture when neither is held.
    QImage HeldPicture(const Texture& record, const std::string& folder) const;

    // Upload for every record of the model, in record order. View textures
    // made here that no record keeps any longer (the records were removed or
    // replaced) go to the records that have none yet, and those left over
    // are freed, and so are the pictures of the bitmaps none holds now.
    // Returns the number of records whose bitmap could not be used.
    int32_t UploadAll(ViewControl& view, State& state);

    // Tells the user, in one message, of every file noted missing by Load
    // that has not been told before.
    void ReportMissing();

    // The bitmaps read for this view, each file read again only when it
    // changed: the texture list's preview and the texture pages' marks read
    // through them too.
    BitmapCache& Bitmaps() { return cache_; }

private:
    struct Held {
        std::shared_ptr<const Bitmap> bitmap;  // null: the placeholder
        int64_t pixelsKey = 0;                 // the view texture's pixels when made here
    };
    bool UpToDate(ViewControl& view, uint32_t handle, const std::shared_ptr<const Bitmap>& bitmap,
                  const ColourKey& key) const;
    uint32_t Make(ViewControl& view, uint32_t handle, const Loaded& loaded, const ColourKey& key);

    BitmapCache cache_;
    std::unordered_map<uint32_t, Held> held_;
    std::vector<std::pair<std::string, std::string>> pending_;  // path, reason
    std::set<std::string> told_;
};

// The uploads of a view, made with the view and gone with it.
TextureUploads& TextureUploadsOf(ViewControl& view);

}  // namespace mirvak
