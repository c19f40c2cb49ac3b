// The allocator's rows of the table of model/view_lists.h: what the
// allocator takes beside the pieces an estimate counts, a block at a time
// (its header and rounding) and over them all (its share of the room the
// work frees as it goes). Apart from the rest of the table for the readers,
// the writers and the lists' rows, which count their blocks with it; the
// values, and how they were found, are in model/view_lists.cpp with the
// table's other figures.
#pragma once

#include <cstdint>

namespace mirvak {

// The block the allocator's heap gives an allocation of `bytes` below its
// threshold for blocks of their own: its header and rounding. What each of
// many small chunks made one after the other takes (the rows of a list's
// texts).
uint64_t HeapBlockBytes(uint64_t bytes);

// The bytes an allocation of `bytes` takes from the system at most: its
// block with the rest of a free block it may take, a large block in whole
// pages; nothing for nothing (an empty list takes no block). What an
// estimate of a command's need counts for each list it makes.
uint64_t HeapBytes(uint64_t bytes);

// The bytes a block of `bytes` gives back at least when it is freed: what
// an estimate takes off for a list that a command replaces on the way.
uint64_t HeapBytesGivenBack(uint64_t bytes);

// The bytes freeing a block of `bytes` gives back to the system, so that a
// list of another size taken after it cannot take more: a block mapped on
// its own, whole; none of a block of the heap, which stays free there for
// the blocks that fit it (the heap keeps kHeapTopKept free at its top). What
// an estimate takes off for a list it replaces before it makes the next one,
// which need not fit where the first was.
uint64_t HeapBytesReturned(uint64_t bytes);

// What `after` bytes, taken once a block of `held` bytes is let go (the
// file a command has read), take beyond what that block gives back.
uint64_t BytesBeyondFreed(uint64_t after, uint64_t held);

// What a piece held apart (a long name, a picture) takes of the
// allocator beyond its bytes, as the records' estimate counts each
// (StagedModelBytes): its block's header and rounding, on average.
uint64_t HeapBytesPerPiece();

// bytes with what the allocator keeps beside the pieces an estimate counts.
// Each estimate takes it once over the pieces it counts: the records
// (StagedModelBytes), what the windows hold of them (ShownBytes) and a
// build's lists (SceneBuildBytes); not over the paint.
uint64_t WithAllocatorShare(uint64_t bytes);

}  // namespace mirvak
