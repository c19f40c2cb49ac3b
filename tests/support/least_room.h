// The least room a command asks for, found by trying rooms: what the tests
// and benchmarks of the memory estimates compare with what a command takes.
#pragma once

#include <cstdint>
#include <functional>

#include "util/memory_room.h"

namespace testmemory {

// The least room, to within step bytes and never below it, at which
// accepts() holds with AvailableMemory() giving that room
// (ScopedAvailableMemory): from 1 MiB the room doubles until accepts()
// holds, then the range between the last room refused and the first
// accepted halves down to step. (In a room that suffices the command runs
// whole, which takes longer than a refusal: the doubling tries one such.)
// 2^40 when accepts() holds in no room up to that.
inline uint64_t LeastRoom(const std::function<bool()>& accepts, uint64_t step = uint64_t{256} << 10) {
    const auto acceptsIn = [&accepts](uint64_t room) {
        mirvak::ScopedAvailableMemory given(room);
        return accepts();
    };
    constexpr uint64_t kMost = uint64_t{1} << 40;
    uint64_t refused = 0, accepted = uint64_t{1} << 20;
    while (!acceptsIn(accepted)) {
        if (accepted >= kMost) return kMost;
        refused = accepted;
        accepted *= 2;
    }
    while (accepted - refused > step) {
        const uint64_t mid = refused + (accepted - refused) / 2;
        (acceptsIn(mid) ? accepted : refused) = mid;
    }
    return accepted;
}

}  // namespace testmemory
