/*
 * Requests one video's details over HTTPS and turns the outcome into a success or fault event.
 * getVideoData builds the request and subscribes to the loader; either loaded or failed then fills
 * a fresh VideoData, and both end in announce, which picks the event by isRestricted. A fault also
 * leads to a log record for selected users. The token, request base and loader belong to the
 * latest request, so a second getVideoData replaces the first. The client must be owned by a
 * shared_ptr, since announce calls shared_from_this.
 */
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Log.gen.h"
#include "domain/services/Services.gen.h"
#include "framework/sharedVideo/events/YoutubeVideoDataFaultEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataSuccessEvent.h"
#include "framework/sharedVideo/model/VideoData.h"
#include "framework/sharedVideo/model/YoutubeRestrictedCodes.h"
#include "framework/sharedVideo/model/YoutubeVideoDataParser.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {

namespace {

// A region label reads as a short code ("DE"); anything else (an address) is withheld from logs.
bool regionLabel(const Text& label) {
    // "DE" passes; "de" fails on its case, and a label of four or more characters fails on its
    // length.
    if (label.isNull() || label.empty() || label.size() > 3) return false;
    return std::all_of(label.view().begin(), label.view().end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

YoutubeVideoDataClient::YoutubeVideoDataClient(bool checkDuration) : checkDuration_(checkDuration) {}

YoutubeVideoDataClient::~YoutubeVideoDataClient() {
    listening_.clear();
}

std::string YoutubeVideoDataClient::percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that c >> 4 stays within 0 to 15 and is a valid index into hex. "&"
    // (0x26) becomes "%26", and a two-byte UTF-8 letter such as C3 A4 becomes "%C3%A4".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

void YoutubeVideoDataClient::getVideoData(Text videoId, Value token, bool) {
    token_ = std::move(token);
    const VideoLookupSettings& settings = Mapping::getInstance().videoLookups;
    // Ends in "&id=" because the base is used twice: the encoded id completes it for the request,
    // and the parser later appends the id from the answer to form the video's url.
    requestBase_ = "https://" + settings.videoDataHost + PATH +
                   "?part=contentDetails,snippet&key=" + percentEncoded(settings.videoDataKey) + "&id=";
    const std::string id = videoId.isNull() ? std::string() : videoId.str();
    // Drops the subscriptions to an earlier loader, so a late answer to the previous request is
    // not announced with the new token.
    stopListening();
    loader_ = std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    listening_.push_back(
        loader_->addEventListener(Text(Event::COMPLETE), weakly(this, &YoutubeVideoDataClient::loaded)));
    listening_.push_back(
        loader_->addEventListener(Text(IOErrorEvent::IO_ERROR), weakly(this, &YoutubeVideoDataClient::failed)));
    loader_->load(platform::URLRequest(requestBase_ + percentEncoded(id)));
}

void YoutubeVideoDataClient::stopListening() {
    listening_.clear();
}

void YoutubeVideoDataClient::loaded() {
    // Unsubscribing first keeps each request to one announcement, whichever of the two handlers
    // runs.
    stopListening();
    auto data = std::make_shared<VideoData>();
    // With exceptions switched off, malformed JSON gives a discarded value, which is reported as
    // UNKNOWN like a failed request.
    const nlohmann::json answer = nlohmann::json::parse(loader_->bytes(), nullptr, false);
    if (answer.is_discarded()) {
        data->isRestricted = true;
        data->restrictionCode = Text(YoutubeRestrictedCodes::UNKNOWN);
    } else {
        YoutubeVideoDataParser::parse(answer, *data, requestBase_, checkDuration_,
                                      Mapping::getInstance().videoLookups.maxUncheckedDurationSeconds);
    }
    announce(data);
}

// No answer is read here, so the VideoData carries only the restriction and its code, without an
// id.
void YoutubeVideoDataClient::failed() {
    stopListening();
    auto data = std::make_shared<VideoData>();
    data->isRestricted = true;
    data->restrictionCode = Text(YoutubeRestrictedCodes::UNKNOWN);
    announce(data);
}

void YoutubeVideoDataClient::announce(const std::shared_ptr<VideoData>& data) {
    // A listener may drop the client: keep it alive through the announcement.
    auto self = shared_from_this();
    if (!data->isRestricted) {
        dispatchEvent(std::make_shared<YoutubeVideoDataSuccessEvent>(data, token_));
        return;
    }
    // Listeners hear of the fault before the record is built, and they receive only the code, not
    // the video's data. The record is an extra that can be skipped without changing what they see.
    dispatchEvent(std::make_shared<YoutubeVideoDataFaultEvent>(data->restrictionCode));
    sendRestrictedRecord(*data);
}

// Writes the record only for a signed-in user whose profile id is in productiveErrorUsers; for
// others it returns without logging.
void YoutubeVideoDataClient::sendRestrictedRecord(const VideoData& data) const {
    const Mapping& mapping = Mapping::getInstance();
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    if (!user) return;
    const int32_t profileId = user->profileId();
    const auto& debugUsers = mapping.productiveErrorUsers;
    if (std::find(debugUsers.begin(), debugUsers.end(), profileId) == debugUsers.end()) return;
    const std::string shortMessage = "YoutubeVideoDataClient::VideoData.isRestricted";
    std::string text = shortMessage + "\nclass: " + toString().str();
    const Text& version = mapping.runtimeVersion;
    // The version line is left out when the version is null, empty or the placeholder "unset".
    if (!version.isNull() && !version.empty() && version != "unset") text += "\n" + version.str();
    // The user's network address stays out of the record.
    text += "\nprofileId: " + std::to_string(profileId);
    text += "\nDataClient restrict: " + (regionLabel(restriction) ? restriction.str() : std::string("withheld"));
    // The id is missing when the request failed or the answer was refused before its id was read.
    text += "\nyoutube id: " + (data.id.isNull() ? std::string() : data.id.str());
    // Needs no null check: the paths that set isRestricted set a code with it.
    text += "\nrestrictionCode: " + data.restrictionCode.str();
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text(shortMessage));
    record->setMessage(Text(text));
    record->setFaultCode(Text("Error.YoutubePlayer.VideoIsRestricted"));
    record->setLogSeverity(LogSeverity::Warning);
    // Without the mail service the record is dropped. The responder is fire-and-forget, so nothing
    // here waits for a reply.
    if (auto email = remoteService<EmailService>(EmailService::NAME))
        email->log(std::make_shared<FireAndForgetResponder>(), record);
}

}  // namespace kalvo
