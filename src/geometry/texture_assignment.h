// Giving a bitmap to the selected faces in one flight-group slot, and taking
// the flight-group variants (slots 1 to 3) off them: the texture list's
// double click and "FG off" of the geometry window's texture sub-panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/bitmap.h"
#include "model/bitmap_file.h"
#include "model/state.h"
#include "util/refusal.h"

namespace mirvak {

// The flight-group slots of a face: 0 Red (the base texture), 1 Yellow,
// 2 Blue, 3 Green.
inline constexpr int32_t kFlightGroupSlotCount = 4;

// The bitmap the user chose in the texture list, read and checked before
// any slot changes. Refused, with the reason as a sentence for the user,
// when the name is not a plain file name (save would refuse it) or the file
// cannot be read as an 8-bit bitmap (missing, another kind of file,
// truncated, or its header declares more than a texture bitmap can hold);
// Picture is null then. Read through bitmaps, so a file that has not
// changed since it was last read there is not read again.
struct ChosenBitmap {
    std::shared_ptr<const Bitmap> Picture;
    RefusalText Refusal;
    bool WantOfMemory = false;  // refused for want of memory
};
ChosenBitmap ReadChosenBitmap(BitmapCache& bitmaps, const std::string& folder, const std::string& fileName,
                              const BitmapAdmission& admit = {});

// What AssignTexture did to Textures: whether it appended a record for the
// name (the last record now), and the indices, as they were before, of the
// records it removed, ascending.
struct TextureAssignment {
    bool Appended = false;
    std::vector<int32_t> RemovedTextures;
};

// Slot `slot` of every face of the selection walk at `lod` takes `name`,
// face by face in walk order:
//  - a slot that holds the name already stays as it is and releases
//    nothing, so the record keeps its transparency and illumination
//    entries;
//  - otherwise the slot's old name is released (TextureReleases: its record
//    goes when this slot was the last use in the model) and the slot takes
//    the name; when no record carries the name yet, one is appended with the
//    name and picture, empty colour-entry lists and no view textures (the
//    caller makes those).
// No selected face: nothing changes. A slot outside 0..3 changes nothing.
TextureAssignment AssignTexture(State& state, int32_t lod, int32_t slot, const std::string& name,
                                const std::shared_ptr<const Bitmap>& picture);

// What AssignTexture would change, read before it changes anything: the
// meshes of the faces whose slot would take the name (ascending), and
// whether a record would be appended for it (no record carries the name and
// some slot takes it).
struct AssignmentReach {
    std::vector<int32_t> Meshes;
    bool Appends = false;
};
AssignmentReach ReachOfAssignment(const State& state, int32_t lod, int32_t slot, const std::string& name);

// "FG off": slots 1, 2 and 3 of every face of the selection walk at `lod`
// become "BLANK"; slot 0 stays. No texture is released: a record whose only
// uses were these slots stays in Textures.
void ClearFlightGroupVariants(State& state, int32_t lod);

}  // namespace mirvak
