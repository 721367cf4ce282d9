#pragma once

#include <memory>
#include <vector>

#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

class MyProfileInfoImpl;

// The own profile as every module sees it: reads go to the profile, a fixed set of writes pass
// on, the others fail with "access denied", and the access code reads empty. The profile's change
// events are raised again, as copies, by the view itself, so observers attach to the view.
class ReadOnlyMyProfileInfo : public EventDispatcher,
                              public ReadOnlyMyProfileInfoAccess,
                              public IMyProfileInfoExtended {
protected:
    struct Key {
        explicit Key() = default;
    };

public:
    // The event types raised again by the view.
    static const std::vector<const char*>& reraisedEvents();

    ReadOnlyMyProfileInfo(Key, std::shared_ptr<MyProfileInfoImpl> profile);
    // Throws Error when profile is none: a view needs an installed own profile.
    static std::shared_ptr<ReadOnlyMyProfileInfo> create(std::shared_ptr<MyProfileInfoImpl> profile);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MyProfileInfoImpl>& profile() const { return profile_; }

    const Text& ac() const override;
    void setAc(Text) override {}
    // Privileges are tested through the signed-on user's hasPrivilege.
    const std::shared_ptr<ArrayCollection>& intrinsicPrivileges() const override;
    void setIntrinsicPrivileges(std::shared_ptr<ArrayCollection>) override { refuseWrite(); }
    // A new read-only wrapper at every read.
    const std::shared_ptr<LinkInfo>& linkInfo() const override;
    void setLinkInfo(std::shared_ptr<LinkInfo>) override { refuseWrite(); }
    int32_t muteTime() const override;
    void setMuteTime(int32_t value) override;
    int32_t roomSlotCount() const override;
    void setRoomSlotCount(int32_t value) override;
    const std::shared_ptr<AvatarDescription>& avatarDescription() const override;
    void setAvatarDescription(std::shared_ptr<AvatarDescription> value) override;
    // Writing the value read does nothing; another is refused.
    const std::shared_ptr<NameVisibility>& nameVisibility() const override;
    void setNameVisibility(std::shared_ptr<NameVisibility> value) override;
    int32_t styleSlotCount() const override;
    void setStyleSlotCount(int32_t value) override;
    int32_t energy() const override;
    void setEnergy(int32_t value) override;

    // The extras read through; the correction cannot be written here.
    std::shared_ptr<IBaseProfileInfo> baseProfileInfo() override;
    int32_t getVipExpiryInMinutes() const override;
    int32_t getGoldVipExpiryInMinutes() const override;
    int32_t kalvoFriendsCount() const override;
    int32_t pendingDimesDelta() const override;
    void setPendingDimesDelta(int32_t) override { refuseWrite(); }

protected:
    template <class View>
    static std::shared_ptr<View> attach(std::shared_ptr<View> view);

private:
    void changed(const char* property, Value oldValue, Value newValue);

    std::shared_ptr<MyProfileInfoImpl> profile_;
    std::vector<Subscription> reraising_;
    mutable std::shared_ptr<LinkInfo> linkInfo_;
};

// A read-only own profile that is also a data member of a context, named "profileInfo".
class ReadOnlyMyProfilInfoProxy : public ReadOnlyMyProfileInfo, public IProxy {
public:
    static constexpr std::string_view NAME = "profileInfo";

    ReadOnlyMyProfilInfoProxy(Key key, std::shared_ptr<MyProfileInfoImpl> profile)
        : ReadOnlyMyProfileInfo(key, std::move(profile)) {}
    static std::shared_ptr<ReadOnlyMyProfilInfoProxy> create(std::shared_ptr<MyProfileInfoImpl> profile);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) override { facade_ = std::move(facade); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

private:
    std::shared_ptr<IContextFacade> facade_;
};

// The own profile's links as the read-only profile hands them out: reads go to the links, a
// write fails with "access denied".
class ReadOnlyMyLinkInfo : public LinkInfo {
public:
    explicit ReadOnlyMyLinkInfo(std::shared_ptr<LinkInfo> links) : links_(std::move(links)) {}

    const Text& partnerProfileLink() const override;
    void setPartnerProfileLink(Text) override;
    // The own links' further fields, when the wrapped links carry them.
    Text clientWindowUrl() const;
    Text vanityLink() const;

private:
    std::shared_ptr<LinkInfo> links_;
};

}  // namespace kalvo
