#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {

class ISocialNetworkPhotoMediaController;
class TrackUserActionType;
class WallPostType;

// One prepared wall post: a story about the user for the user's own wall in the hosting social
// network. The caller fills in the picture and the tracking fields and calls startPosting once;
// the post goes to the hosting page, else to the desktop web view, else nowhere, and the attempt
// is tracked in analytics in every case.
class PostStrategy : public Object {
public:
    // The page function and the web view's virality page that take a post.
    static constexpr const char* PAGE_FUNCTION = "Kalvo.Virality.postToOwnWall";
    static constexpr const char* VIRALITY_PAGE = "postToOwnWall";

    PostStrategy(std::shared_ptr<WallPostType> postType, Text postIndex = Text());

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<WallPostType>& rawPostId() const { return rawPostId_; }
    const Text& postIndex() const { return postIndex_; }
    // The type's value, followed by "_" and the index when the index is a non-empty text.
    Text wallPostId() const;

    Text imageId;
    Text analyticsTrackPage;
    Text analyticsTrackingPath;
    std::shared_ptr<TrackUserActionType> analyticsTrackGenlogAction;  // null: no user action is tracked
    Text analyticsTrackGenlogObject;
    Text analyticsTrackGenlogFunnelMeta;

    // The post map: "wallPostId", "picture", "parameters" and "analyticsTrackingPath". With a
    // quote, each text of the caller's map is enclosed in it in that map itself, and so are the
    // map's own texts; "parameters" is the caller's map, or a new empty one.
    std::shared_ptr<Object> generatePostParameters(const std::shared_ptr<Object>& parameters,
                                                   std::string_view quote = {});
    // Hands the post on and tracks it; the outcome is the page's or the web view's business.
    virtual void startPosting(const std::shared_ptr<Object>& parameters = nullptr);

    // The web view's argument: the post map of the plain texts as JSON, every text escaped and
    // every character beyond ASCII written as an escape, so no value can end the text early in
    // the page's script. Lists and maps of the caller's map keep their shape; a map met again
    // inside itself is written as null.
    static std::string postArgument(const std::shared_ptr<Object>& postMap);

protected:
    // What "picture" holds.
    virtual Text picture() const { return imageId; }
    // Whether this kind of post is handed to a page or web view at all.
    virtual bool posts() const { return true; }

private:
    void track() const;

    std::shared_ptr<WallPostType> rawPostId_;
    Text postIndex_;
};

// For networks whose wall takes no picture: the post goes without one.
class NoPhotoPostStrategy : public PostStrategy {
public:
    using PostStrategy::PostStrategy;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    Text picture() const override { return Text(""); }
};

// For networks without wall posts: nothing is handed on, but the attempt is still tracked, as
// for a client with neither a page nor a web view.
class NoPostStrategy : public PostStrategy {
public:
    using PostStrategy::PostStrategy;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    bool posts() const override { return false; }
};

// For networks that post pictures registered with them: the picture is the id the controller
// keeps for the post type, else the caller's imageId.
class PhotoMediaPostStrategy : public PostStrategy {
public:
    PhotoMediaPostStrategy(std::shared_ptr<WallPostType> postType,
                           std::shared_ptr<ISocialNetworkPhotoMediaController> controller, Text postIndex = Text());
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    Text picture() const override;

private:
    std::weak_ptr<ISocialNetworkPhotoMediaController> controller_;
};

}  // namespace kalvo
