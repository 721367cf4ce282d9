#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "callproxy/Features.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The controller of the social network Facebook, member of "com.kalvo.facebook::FacebookController".
// Whether the network can be used is asked of the hosting page once ("fb_connectStatus" could be
// called); whether the user is connected is asked anew each time (its answer).
class FacebookController final : public ControllerMediator, public IFacebookController {
public:
    static constexpr const char* NAME = "FacebookController";
    static constexpr const char* CANVAS_PARAMETER = "fcp";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IFacebookController::desc};
    }
    // Registers with SocialNetworkUtils.
    void initialize() override;
    void dispose() override {}

    bool isConnectAvailable() override;
    Text identifier() override { return Text("facebook"); }
    Text internalAbbr() override { return Text("FB"); }
    std::shared_ptr<ClassObject> iconClass() override;
    std::shared_ptr<ClassObject> iconLargeClass() override;
    std::shared_ptr<PostStrategy> getPostStrategy(std::shared_ptr<WallPostType> postKind,
                                                  Text postIndex = Text()) override;

    bool isFacebookConnected() override;
    // The eight texts go to the page unchanged, only when the network is available.
    void postToOwnFeed(Text text1, Text text2, Text text3, Text text4, Text text5, Text text6, Text text7,
                       Text text8) override;
    void postToOwnFeedDirect(Text text1, Text text2, Text text3, Text text4, Text text5, Text text6, Text text7,
                             Text text8) override;
    bool isFacebookCanvas() override;
    void giftUsers();

private:
    void postToPage(std::string_view function, const std::array<Value, 8>& texts);

    bool connectAvailable_ = false;
    bool connectKnown_ = false;
};

// The base of the networks that post pictures registered with them: a table of picture ids per
// platform and post type, present from initialize to dispose, read under the platform key (the
// main domain up to its first ".", else "kalvo").
class SocialNetworkPhotoMediaController : public ControllerMediator, public ISocialNetworkPhotoMediaController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    Text groupId() override { return groupId_; }
    void setGroupId(Text groupId) { groupId_ = std::move(groupId); }
    // Nothing sets it.
    Text userId() override { return Text(); }
    Text generatePhotoMediaId(std::shared_ptr<WallPostType> postKind) override;
    void addPhotoMediaId(Text platform, Text postKind, Text photoId) override;
    const Text& platformKey() const { return platformKey_; }

private:
    using Table = std::map<std::string, std::map<std::string, Text>>;

    Text groupId_;
    Text platformKey_;
    std::unique_ptr<Table> table_;
};

// What tells one partner network's controller from another.
struct SocialNetworkDescription {
    enum class Post { Plain, NoPhoto, NoPost, PhotoMedia };

    std::string_view qualifiedName;
    std::string_view memberName;
    features::Switch feature;
    std::string_view identifier;
    std::string_view internalAbbr;
    const ClassInfo& (*icon)();  // null: no icon
    const ClassInfo& (*iconLarge)();
    Post post;
    bool answersPhotoMedia;  // also lists ISocialNetworkPhotoMediaController
};

// A partner network's controller: always available, registering itself at initialize.
template <class Base, const SocialNetworkDescription& D>
class PartnerNetworkController final : public Base, public ISocialNetworkController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(D.memberName); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;

    bool isConnectAvailable() override { return true; }
    Text identifier() override { return Text(D.identifier); }
    Text internalAbbr() override { return Text(D.internalAbbr); }
    std::shared_ptr<ClassObject> iconClass() override;
    std::shared_ptr<ClassObject> iconLargeClass() override;
    std::shared_ptr<PostStrategy> getPostStrategy(std::shared_ptr<WallPostType> postKind,
                                                  Text postIndex = Text()) override;
};

extern const SocialNetworkDescription kimbelNetwork;
extern const SocialNetworkDescription ulmaroskNetwork;
extern const SocialNetworkDescription peltorisNetwork;
extern const SocialNetworkDescription hanvoltNetwork;
extern const SocialNetworkDescription wexaNetwork;
extern const SocialNetworkDescription sorvatNetwork;
extern const SocialNetworkDescription jaspNetwork;

using KimbelController = PartnerNetworkController<SocialNetworkPhotoMediaController, kimbelNetwork>;
using UlmaroskController = PartnerNetworkController<SocialNetworkPhotoMediaController, ulmaroskNetwork>;
using PeltorisController = PartnerNetworkController<ControllerMediator, peltorisNetwork>;
using HanvoltController = PartnerNetworkController<ControllerMediator, hanvoltNetwork>;
using WexaController = PartnerNetworkController<SocialNetworkPhotoMediaController, wexaNetwork>;
using SorvatController = PartnerNetworkController<SocialNetworkPhotoMediaController, sorvatNetwork>;
using JaspController = PartnerNetworkController<ControllerMediator, jaspNetwork>;

}  // namespace kalvo
