// One batch of the paint: what it lets the graphics driver sort between two
// waits for it, the most a frame holds of the driver's working memory at
// once. The estimates read it as PaintBatchBytes (model/view_lists.h), where
// how it was chosen is told; it is here, below the model, because the
// reserves the program keeps beside every need (util/memory_room.h:
// kMemoryReserve, kWorkReserve) are made of it.
#pragma once

#include <cstdint>

namespace mirvak {

inline constexpr uint64_t kPaintBatchBytes = uint64_t{16} << 20;

}  // namespace mirvak
