#pragma once

#include <cstdint>
#include <memory>

#include "domain/content/DictionaryCollection.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"
#include "platform/value/Object.h"

namespace kalvo {

// One suggested user of the matches sub-view. Its profile id is also a member of the object, so
// the keyed lists find it by "profileId".
class MatchesItemWrapper : public UserStreamBarItemWrapper {
public:
    explicit MatchesItemWrapper(uint32_t profileId);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The matches as the view and its mediator read them: the pool in the server's order and the
// shown matches, top row first. A profile id is at most once in the two lists together.
class MatchesData {
public:
    virtual ~MatchesData() = default;
    virtual const std::shared_ptr<DictionaryCollection>& matchesCollection() const = 0;
    virtual const std::shared_ptr<DictionaryCollection>& shownMatchesCollection() const = 0;
};

class MatchesDataMutable : public Object, public MatchesData {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<DictionaryCollection>& matchesCollection() const override { return matches_; }
    const std::shared_ptr<DictionaryCollection>& shownMatchesCollection() const override { return shown_; }

private:
    std::shared_ptr<DictionaryCollection> matches_ = std::make_shared<DictionaryCollection>(Text("profileId"));
    std::shared_ptr<DictionaryCollection> shown_ = std::make_shared<DictionaryCollection>(Text("profileId"));
};

// The friends sub-view's data; the view lists the own friend list itself.
class FriendListDataMutable : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
