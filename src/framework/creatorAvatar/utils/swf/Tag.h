#pragma once

#include <cstdint>
#include <vector>

#include "platform/swf/SwfFile.h"

namespace kalvo {

class Movie;

// One tag of a movie: its code, its body exactly as read (or as rewritten), and the header form
// it came with. Tags the movie does not understand are only ever written back unchanged.
class Tag {
public:
    explicit Tag(platform::SwfTag tag) : tag_(std::move(tag)) {}
    virtual ~Tag() = default;
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag&) = delete;

    uint16_t tagType() const noexcept { return tag_.tagType; }
    uint32_t tagLength() const noexcept { return tag_.tagLength(); }
    const std::vector<uint8_t>& data() const noexcept { return tag_.data; }
    bool longHeader() const noexcept { return tag_.longHeader; }
    const platform::SwfTag& swfTag() const noexcept { return tag_; }
    // The movie the tag belongs to; none once the movie is disposed or gone.
    Movie* movie() const noexcept { return movie_; }

    // Header and body: the short header only when the tag was read with one and its body is
    // still below 63 bytes.
    void appendToByteArray(std::vector<uint8_t>& out) const { platform::appendSwfTag(tag_, out); }

protected:
    void setData(std::vector<uint8_t> data) { tag_.data = std::move(data); }

private:
    friend class Movie;
    platform::SwfTag tag_;
    Movie* movie_ = nullptr;  // set and cleared by the owning movie
};

}  // namespace kalvo
