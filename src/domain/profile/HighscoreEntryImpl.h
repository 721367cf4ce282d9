#pragma once

#include <cstdint>

#include "domain/profile/Friends.gen.h"
#include "platform/value/Object.h"

namespace kalvo {

// The client class of one row of a high-score list.
class HighscoreEntryImpl : public HighscoreEntry {
public:
    HighscoreEntryImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether the row is the own profile's; never sent.
    bool isOwn() const { return isOwn_; }
    void setIsOwn(bool own) { isOwn_ = own; }

    // Marks each row of a list (an array or a collection; items of other classes are left
    // alone) as own exactly when its profile id is ownProfileId.
    static void markOwnRows(const Value& rows, int32_t ownProfileId);

private:
    bool isOwn_ = false;
};

}  // namespace kalvo
