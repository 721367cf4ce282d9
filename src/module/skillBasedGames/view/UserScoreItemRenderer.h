#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IBaseProfileInfo;
class IBubble;
class IUserScoreHost;
class ProfileImage;
class UserScore;
namespace platform {
class Label;
}

// One tile of a skill game's score strip, 75 x 95: a user's profile picture with the score, or
// for a placeholder the invite picture. Pointing at another user's tile shows name, sex and age;
// a click opens that user's profile, a placeholder's click the invitation of friends.
class UserScoreItemRenderer : public platform::UIComponent, public IListItemRenderer {
public:
    static constexpr double WIDTH = 75;
    static constexpr double HEIGHT = 95;
    static constexpr double PICTURE_SIZE = 55;

    // The host tells the own user and opens tool tips, profiles and the invitation.
    explicit UserScoreItemRenderer(std::weak_ptr<IUserScoreHost> host = {});
    ~UserScoreItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    void setData(const Value& item) override;

    bool isOwn() const { return isOwn_; }
    bool isDummy() const { return isDummy_; }
    const std::shared_ptr<IBaseProfileInfo>& profile() const { return profile_; }
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }
    Text scoreText() const;
    // One flag for every tile: set by the strip from the page's connect function.
    static bool isFBConnectAvailable();
    static void setIsFBConnectAvailable(bool v);

    // What the pointer and a click do (public so tests can act as the pointer).
    void pointed();
    void left();
    void clicked();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    std::shared_ptr<UserScore> entry() const;
    void lookUp(uint32_t profileId);
    void showProfile(const std::shared_ptr<IBaseProfileInfo>& info);
    void removeBubble();
    uint32_t ownProfileId() const;

    std::weak_ptr<IUserScoreHost> host_;
    Value data_;
    bool isOwn_ = false;
    bool isDummy_ = true;
    std::shared_ptr<IBaseProfileInfo> profile_;
    std::shared_ptr<IBubble> bubble_;
    std::shared_ptr<ProfileImage> profileImage_;
    std::shared_ptr<platform::Label> badge_;
    std::shared_ptr<platform::Label> line_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
