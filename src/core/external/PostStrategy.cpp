/*
 * Turns a wall post into a map and hands it to the hosting page as an object, or to the desktop
 * web view as JSON text, then reports the attempt to analytics. startPosting drives this:
 * generatePostParameters builds the map, asking the virtual picture() which image to name, and
 * postArgument writes it as JSON for the web view. The caller's fields are read at the moment of
 * posting, so they must be set before startPosting.
 */
#include "core/external/PostStrategy.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/HostingPage.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// An empty quote returns the text untouched, a null one included. With a quote, a null text
// becomes the bare pair of quotes.
Text quoted(std::string_view quote, const Text& text) {
    if (quote.empty()) return text;
    std::string out(quote);
    if (!text.isNull()) out += text.view();
    out += quote;
    return Text(out);
}

// Declared ahead because jsonOfItems and jsonOf call each other: lists may hold maps and maps may
// hold lists.
nlohmann::json jsonOf(const Value& v, std::unordered_set<const Object*>& path);

nlohmann::json jsonOfItems(const ValueList& items, std::unordered_set<const Object*>& path) {
    nlohmann::json out = nlohmann::json::array();
    for (const Value& item : items) out.push_back(jsonOf(item, path));
    return out;
}

// Walks lists and maps without re-entering an object on the current path, so a map that holds
// itself cannot loop.
nlohmann::json jsonOf(const Value& v, std::unordered_set<const Object*>& path) {
    if (v.isText()) return v.asText().str();
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) {
        const double d = v.asNumber();
        // JSON has no NaN or infinity.
        if (!std::isfinite(d)) return nullptr;
        // Whole numbers below 2^53 go out as integers, so 3.0 is written as 3. The bound also
        // keeps the cast to int64_t in range.
        if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) return static_cast<int64_t>(d);
        return d;
    }
    if (!v.isObject()) return nullptr;
    const Object* object = v.asObject().get();
    if (!path.insert(object).second) return nullptr;
    nlohmann::json out;
    // Both list kinds are tested before the general case, which would write their members as a
    // JSON object.
    if (const auto* list = dynamic_cast<const ArrayCollection*>(object)) {
        out = jsonOfItems(list->items(), path);
    } else if (const auto* array = dynamic_cast<const Array*>(object)) {
        out = jsonOfItems(array->items(), path);
    } else {
        out = nlohmann::json::object();
        for (const auto& [name, value] : object->members().entries()) out[name.str()] = jsonOf(value, path);
    }
    // Leaving the path lets an object that appears twice side by side be written out both times.
    path.erase(object);
    return out;
}

}  // namespace

PostStrategy::PostStrategy(std::shared_ptr<WallPostType> postType, Text postIndex)
    : rawPostId_(std::move(postType)), postIndex_(std::move(postIndex)) {}

// Type abc with index 3 gives abc_3. Without a type the id starts empty, so index 3 alone gives
// _3.
Text PostStrategy::wallPostId() const {
    std::string id = rawPostId_ ? rawPostId_->val().str() : std::string();
    if (!postIndex_.isNull() && !postIndex_.empty()) id += "_" + postIndex_.str();
    return Text(id);
}

std::shared_ptr<Object> PostStrategy::generatePostParameters(const std::shared_ptr<Object>& parameters,
                                                             std::string_view quote) {
    // The loop writes through references into the caller's map, so a second quoted call on the
    // same map encloses its texts twice. Numbers, lists and nested maps are left as they are.
    if (parameters && !quote.empty())
        for (auto& [name, value] : parameters->members().entries())
            if (value.isText()) value = Value(quoted(quote, value.asText()));
    auto post = makeObject();
    post->set(Text("wallPostId"), Value(quoted(quote, wallPostId())));
    post->set(Text("picture"), Value(quoted(quote, picture())));
    post->set(Text("parameters"), Value(parameters ? parameters : makeObject()));
    post->set(Text("analyticsTrackingPath"), Value(quoted(quote, analyticsTrackingPath)));
    return post;
}

std::string PostStrategy::postArgument(const std::shared_ptr<Object>& postMap) {
    std::unordered_set<const Object*> path;
    // The replace handler puts a replacement character where a text is not valid UTF-8; the
    // default handler would throw.
    return jsonOf(Value(postMap), path).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

void PostStrategy::startPosting(const std::shared_ptr<Object>& parameters) {
    if (posts()) {
        if (HostingPage::current()) {
            // Built without a quote, so on this path the caller's map keeps its plain texts.
            const Value post(generatePostParameters(parameters));
            HostingPage::callQuietly(PAGE_FUNCTION, Args(&post, 1));
        } else if (auto bridge = FirebaseBridge::instance()) {
            // The argument is written from the plain texts; the caller's map is then quoted in
            // place, as callers of the web view's post expect of their map.
            const Value argument(Text(postArgument(generatePostParameters(parameters))));
            generatePostParameters(parameters, "\"");
            bridge->openVirality(Text(VIRALITY_PAGE), FixedFirebaseWebDimensions::VIRALITY(), Args(&argument, 1));
        }
    }
    track();
}

void PostStrategy::track() const {
    auto analytics = Contexts::get(contexts::Analytics)->as<IAnalytics>();
    analytics.trackPage(analyticsTrackPage);
    if (analyticsTrackGenlogAction)
        analytics.trackGenlog(analyticsTrackGenlogAction, analyticsTrackGenlogObject, analyticsTrackGenlogFunnelMeta);
}

PhotoMediaPostStrategy::PhotoMediaPostStrategy(std::shared_ptr<WallPostType> postType,
                                               std::shared_ptr<ISocialNetworkPhotoMediaController> controller,
                                               Text postIndex)
    : PostStrategy(std::move(postType), std::move(postIndex)), controller_(std::move(controller)) {}

// imageId stands in when the controller is gone, when the post has no type and when the controller
// has no id for it. The controller is held weakly, so a post may outlive it.
Text PhotoMediaPostStrategy::picture() const {
    auto controller = controller_.lock();
    if (!controller || !rawPostId()) return imageId;
    const Text id = controller->generatePhotoMediaId(rawPostId());
    return id.isNull() ? imageId : id;
}

}  // namespace kalvo
