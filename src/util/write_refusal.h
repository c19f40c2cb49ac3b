// Why a write did not happen, as the writers of one file hand it over:
// empty when it did. A want of memory is told in the fixed words NoMemory,
// which are held without taking any memory, so that the refusal can be
// handed over however little is left. Compares with a text and turns into
// a string.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace mirvak {

template <const char* NoMemory>
class WriteRefusal {
public:
    WriteRefusal() = default;
    WriteRefusal(std::string reason) : reason_(std::move(reason)) {}
    static WriteRefusal WantOfMemory() noexcept {
        WriteRefusal refusal;
        refusal.wantOfMemory_ = true;
        return refusal;
    }

    bool empty() const noexcept { return !wantOfMemory_ && reason_.empty(); }
    bool IsWantOfMemory() const noexcept { return wantOfMemory_; }
    // The reason (a write error names the file), or NoMemory.
    std::string_view Text() const noexcept { return wantOfMemory_ ? std::string_view(NoMemory) : reason_; }
    operator std::string() const { return std::string(Text()); }
    friend bool operator==(const WriteRefusal& refusal, std::string_view text) { return refusal.Text() == text; }

private:
    std::string reason_;
    bool wantOfMemory_ = false;
};

}  // namespace mirvak
