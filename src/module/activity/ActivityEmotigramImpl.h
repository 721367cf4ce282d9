#pragma once

#include <cstdint>

#include "domain/profile/Friends.gen.h"

namespace kalvo {

// The client class of the emotigram attached to an entry of the activity stream. Its size reads
// within the bounds the stream shows it in; the stored values stay as received, go out again
// unchanged and feed the checksum.
class ActivityEmotigramImpl : public ActivityEmotigram {
public:
    static constexpr int32_t MIN_SIZE = 80;
    static constexpr int32_t MAX_WIDTH = 170;
    static constexpr int32_t MAX_HEIGHT = 140;

    ActivityEmotigramImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A stored size of 0 or less shows the largest; any other is kept within the bounds.
    int32_t width() const override { return bounded(storedWidth(), MAX_WIDTH); }
    int32_t height() const override { return bounded(storedHeight(), MAX_HEIGHT); }
    int32_t storedWidth() const { return ActivityEmotigram::width(); }
    int32_t storedHeight() const { return ActivityEmotigram::height(); }

private:
    static int32_t bounded(int32_t stored, int32_t largest) {
        if (stored <= 0) return largest;
        return stored < MIN_SIZE ? MIN_SIZE : (stored > largest ? largest : stored);
    }
};

}  // namespace kalvo
