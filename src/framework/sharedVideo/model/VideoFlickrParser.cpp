/*
 * Turns a photo link into a picture address in two steps around one web request. parseFlickrUrl()
 * takes the photo number out of the link and starts the request; when the answer is complete,
 * loaded() has it read into a FlickrPhoto, builds the picture address from that and dispatches the
 * event. The service domain, hosts and key come from the shared look-up settings, which are read
 * anew at each step. After dispose() both steps return at once.
 */
#include "framework/sharedVideo/model/VideoFlickrParser.h"

#include <pugixml.hpp>

#include "core/mapping/Mapping.h"
#include "framework/sharedVideo/events/KalvoFlickrEvent.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/util/ParseNumber.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Empty text is refused, so the empty segment after a trailing "/" does not count as a number.
bool decimalDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A missing attribute reads as empty text in pugixml, so it gets the fallback just like text that
// is not a number.
int32_t intAttribute(const pugi::xml_node& node, const char* name, int32_t fallback = 0) {
    const char* text = node.attribute(name).value();
    if (!text || !*text) return fallback;
    return platform::parseInteger<int32_t>(text).value_or(fallback);
}

}  // namespace

VideoFlickrParser::VideoFlickrParser()
    : loader_(std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()))) {}

VideoFlickrParser::~VideoFlickrParser() {
    listening_.clear();
}

// With the text "/photos/12@N01/00678/" after the domain, "photos" and "12@N01" are not all
// digits, "00678" gives "678" and the empty end is skipped. A later number replaces an earlier
// one, but a segment of zeros leaves the earlier one standing. A segment with a query attached,
// such as "678?a=1", does not match.
std::optional<std::string> VideoFlickrParser::photoId(std::string_view link, std::string_view serviceDomain) {
    if (serviceDomain.empty()) return std::nullopt;
    const std::size_t at = link.find(serviceDomain);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = link.substr(at + serviceDomain.size());
    std::optional<std::string> id;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (decimalDigits(segment)) {
            const std::size_t first = segment.find_first_not_of('0');
            if (first != std::string_view::npos) id = std::string(segment.substr(first));
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return id;
}

void VideoFlickrParser::parseFlickrUrl(const Text& link) {
    if (disposed_ || link.isNull()) return;
    const VideoLookupSettings& settings = Mapping::getInstance().videoLookups;
    // The return for a link without a number comes before the listener is cleared, so a request
    // already running carries on and can still be announced.
    const auto id = photoId(link.view(), settings.photoServiceDomain);
    // A link without a photo number gets no request: the service could only refuse it.
    if (!id) return;
    // The old subscription goes before the new one is added; with both in place one answer would
    // be announced twice.
    listening_.clear();
    listening_.push_back(loader_->addEventListener(Text(Event::COMPLETE), weakly(this, &VideoFlickrParser::loaded)));
    // The key travels only over https.
    loader_->load(platform::URLRequest("https://" + settings.photoApiHost + PATH +
                                       "?api_key=" + YoutubeVideoDataClient::percentEncoded(settings.photoApiKey) +
                                       "&method=flickr.photos.getInfo&photo_id=" + *id + "&secret=&"));
}

std::shared_ptr<FlickrPhoto> VideoFlickrParser::readAnswer(std::string_view xml, FlickrError& error) {
    // Outside data: no document type and no entity declarations are read.
    if (xml.find("<!DOCTYPE") != std::string_view::npos || xml.find("<!ENTITY") != std::string_view::npos) {
        error.errorCode = -1;
        return nullptr;
    }
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype)) {
        error.errorCode = -1;
        return nullptr;
    }
    const pugi::xml_node root = document.document_element();
    // Any "stat" other than "ok", a missing one included, counts as a refusal. The code and
    // message are taken from the root's first child; without a child the code is -1 and the
    // message stays null.
    if (std::string_view(root.attribute("stat").value()) != "ok") {
        const pugi::xml_node first = root.first_child();
        error.errorCode = first ? intAttribute(first, "code", -1) : -1;
        error.errorMessage = first ? Text(first.attribute("msg").value()) : Text();
        return nullptr;
    }
    // Missing elements do not stop the reading: pugixml returns null nodes whose text is empty, so
    // the text fields end up empty and the numbers 0.
    const pugi::xml_node node = root.child("photo");
    auto photo = std::make_shared<FlickrPhoto>();
    photo->id = Text(node.attribute("id").value());
    photo->secret = Text(node.attribute("secret").value());
    photo->server = intAttribute(node, "server");
    photo->rotation = intAttribute(node, "rotation");
    photo->originalFormat = Text(node.attribute("originalformat").value());
    photo->farmId = intAttribute(node, "farm");
    photo->ownerId = Text(node.child("owner").attribute("nsid").value());
    photo->ownerName = Text(node.child("owner").attribute("username").value());
    photo->title = Text(node.child("title").text().get());
    photo->description = Text(node.child("description").text().get());
    for (const pugi::xml_node& url : node.child("urls").children("url")) {
        auto entry = std::make_shared<FlickrPhotoUrl>();
        entry->type = Text(url.attribute("type").value());
        entry->url = Text(url.text().get());
        photo->urls.push_back(entry);
    }
    return photo;
}

namespace {

// The answer's text fields go into the picture's file name: every byte besides letters, digits
// and "-" is percent-encoded, so a "/", "?", "#", "." or space in them cannot add a folder, a
// query or a fragment, and a "_" cannot move the split between id and secret.
std::string fileNamePart(std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : field) {
        // The byte must be unsigned before it is shifted, or a value above 0x7F could index kHex
        // with a negative number. As an example, "_" is 0x5F and becomes "%5F".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string VideoFlickrParser::pictureUrl(const FlickrPhoto& photo, std::string_view fileDomain) {
    return "http://farm" + std::to_string(photo.farmId) + "." + std::string(fileDomain) + "/" +
           std::to_string(photo.server) + "/" + fileNamePart(photo.id.view()) + "_" +
           fileNamePart(photo.secret.view()) + "_d.jpg";
}

void VideoFlickrParser::loaded() {
    if (disposed_) return;
    FlickrError error;
    auto photo = readAnswer(loader_->bytes(), error);
    if (!photo) {
        Log::instance()
            .getLogger("com.kalvo.world2.sharedVideo.VideoFlickrParser")
            ->debug("photo information refused: {0} {1}", {Value(error.errorCode), Value(error.errorMessage)});
        return;
    }
    // Listeners receive an object with "success" set to true and "data" holding the picture
    // address under "url".
    auto data = makeObject();
    data->set(Text("url"), Value(Text(pictureUrl(*photo, Mapping::getInstance().videoLookups.photoFileDomain))));
    auto result = makeObject();
    result->set(Text("success"), Value(true));
    result->set(Text("data"), Value(data));
    dispatchEvent(std::make_shared<KalvoFlickrEvent>(result));
}

// The flag is set first, so a completion that still gets through while the request is being closed
// finds loaded() returning early.
void VideoFlickrParser::dispose() {
    disposed_ = true;
    listening_.clear();
    loader_->close();
}

}  // namespace kalvo
