#include "domain/profile/HighscoreEntryImpl.h"

namespace kalvo {

const ClassInfo& HighscoreEntryImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::HighscoreEntryImpl",
        .alias = HighscoreEntry::ALIAS,
        .base = &HighscoreEntry::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<HighscoreEntryImpl>()); },
    });
    return info;
}

}  // namespace kalvo
