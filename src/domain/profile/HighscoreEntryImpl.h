#pragma once

#include "domain/profile/Friends.gen.h"

namespace kalvo {

// The client class of one row of a high-score list.
class HighscoreEntryImpl : public HighscoreEntry {
public:
    HighscoreEntryImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
