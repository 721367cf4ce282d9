#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mapping/VideoLookupSettings.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/Value.h"

namespace kalvo {

namespace platform {
class LocalStore;
}

struct DomainMapping {
    std::string label;
    uint32_t data;
};

struct WorldMapping {
    int32_t id;
    std::string label;
    uint32_t domain;
    std::string_view worldType;  // a WorldType value; empty for the worlds without a type
};

struct TagMapping {
    std::string label;
    std::string data;
};

// The client's process-wide settings, run-time values and fixed tables, one set per runtime.
// The tables hold the operator's own rows; partner-edition rows are configuration that the
// host appends.
class Mapping {
public:
    Mapping();
    static Mapping& getInstance();  // of the current runtime, made on first use

    // --- settings of the environment and the session
    Text mainDomain;
    // The production main domain (a setting): the clients whose mainDomain it is count their
    // fatal errors at errorCounterHost (a web address without a path).
    Text productionDomain;
    // The fixes domain (a setting): first rooms there come from the same template list as in production.
    Text fixesDomain;
    Text errorCounterHost;
    // The operator's web host of the main domain (the policy pages live there).
    Text webHost;
    // The base address of the public user-room pages ("<base>/id/<owner>/<slot>"), a setting;
    // by default "/rooms" on the web host.
    Text userRoomPageBase;
    // The mail domain the server gives accounts imported from the Dorvas partner network; such
    // accounts see the Dorvas panel before their session starts.
    Text dorvasPlaceholderMailDomain{"@dorvas.kalvo-import.com"};
    // The support link of the Peltoris partner edition.
    Text peltorisSupportUrl{"mailto:support@peltoris.com"};
    Text supportUrl;
    bool isHttps = false;
    Text registrationUrl;
    Text ssoFirebaseUrl;
    std::vector<std::string> allowedDomains;
    // The hosting page's script functions that "callJS" action links may call; a setting of the
    // deployment, empty unless set.
    std::vector<std::string> allowedPageFunctions;
    Text scriptBasePath;
    std::string resourceBasePath;
    Text runtimeVersion{"unset"};
    Text scriptsVersion{"unknown"};
    Text assignedUCT;
    Value dmzApplicationDomain;
    std::shared_ptr<platform::LocalStore> rainbowCookie;  // the store "somewhereover"
    uint32_t randomChatColor = 0;
    bool restartInProgress = false;
    std::vector<int32_t> productiveErrorUsers;
    // Hosts, keys and link domains of the video and photo look-ups.
    VideoLookupSettings videoLookups;
    static constexpr std::string_view repositorySku = "OBJECTFROMREPOSITORY";

    // --- developer settings of the avatar renderer
    bool analyzeAnimations = false;
    Text animationMaleStillPath, animationMaleIdle1Path, animationMaleIdle2Path, animationMaleWalkPath,
        animationMaleSitPath, animationMaleLiePath, animationMaleDancePath, animationMaleWavePath;
    Text animationFemaleStillPath, animationFemaleIdle1Path, animationFemaleIdle2Path, animationFemaleWalkPath,
        animationFemaleSitPath, animationFemaleLiePath, animationFemaleDancePath, animationFemaleWavePath;
    // The test path of an avatar action ("still", "walk", "sit", "lie", "dance", "idle1", "idle2",
    // "wave") for a female or another avatar; null for an action without one.
    Text animationTestPath(bool female, std::string_view action) const;
    // False for an action without a test path.
    bool setAnimationTestPath(bool female, std::string_view action, Text path);
    static constexpr std::array<std::string_view, 8> animationActions{"still", "walk",  "sit",   "lie",
                                                                      "dance", "idle1", "idle2", "wave"};

    // --- secrets: kept out of every log line and trace while they are set
    const Text& ac() const { return ac_; }
    void setAc(Text value);
    const Text& signOnToken() const { return signOnToken_; }
    void setSignOnToken(Text value);
    const Text& secret() const { return secret_; }
    void setSecret(Text value);
    // Once sign-on has sent them, the token and secret are not kept any longer.
    void clearSignOnSecrets();

    // --- watched settings: a change dispatches a MappingChangeEvent on staticEventDispatcher
    const Text& ssoAvatarTemplateName() const { return ssoAvatarTemplateName_; }
    void setSsoAvatarTemplateName(Text value);
    bool socialNetworkFriendInfosLoaded() const { return socialNetworkFriendInfosLoaded_; }
    void setSocialNetworkFriendInfosLoaded(bool value);
    bool modalDialogRequestsObjectHide() const { return modalDialogRequestsObjectHide_; }
    void setModalDialogRequestsObjectHide(bool value);
    bool dialogRequestsVideoHide() const { return dialogRequestsVideoHide_; }
    void setDialogRequestsVideoHide(bool value);
    EventDispatcher& staticEventDispatcher() { return *dispatcher_; }

    // --- tables
    std::vector<DomainMapping> domainMappings;
    std::vector<WorldMapping> worldMappings;
    std::vector<TagMapping> caftagMappings;
    std::vector<TagMapping> cafftagDeviceMappings;  // device locale code -> affiliate tag
    std::vector<TagMapping> affiliate2ProxyDomain;  // affiliate tag -> domain suffix
    static constexpr std::array<std::string_view, 13> languages{"de", "en", "fr", "es", "it", "cn", "gr",
                                                                "pl", "pt", "ru", "tr", "sv", "lt"};
    static const std::vector<std::pair<std::string_view, std::string_view>>& languageLocaleMapping();
    static constexpr std::array<uint32_t, 10> chatColors{0x993300, 0xFF6600, 0x006600, 0x009900, 0x660066,
                                                         0x9933CC, 0x990000, 0xFF3333, 0x003366, 0x3366FF};

    // --- lookups over the tables
    std::optional<uint32_t> domainIdForLabel(std::string_view label) const;
    std::optional<std::string> labelForDomainId(uint32_t domainId) const;
    // An affiliate tag: "kalvo_" removed, "us" read as "en", then looked up by label.
    std::optional<uint32_t> domainIdForAffiliate(std::string_view affiliateTag) const;
    // World 0 stands for the user's current domain.
    std::optional<uint32_t> domainOfWorld(int32_t worldId, uint32_t currentDomain) const;
    const WorldMapping* world(int32_t worldId) const;
    std::optional<std::string> affiliateForDeviceLocale(std::string_view localeCode) const;
    // A language without an entry is used as the locale itself.
    static std::string localeForLanguage(std::string_view language);

    // The installed application's version for log records: empty unless the client runs as an
    // installed application and the version is set and not "unset".
    Text runtimeVersionForLogs(bool installedApplication) const;

private:
    void changed(std::string_view property, Value oldValue, Value newValue);

    Text ac_, signOnToken_, secret_;
    Text ssoAvatarTemplateName_;
    bool socialNetworkFriendInfosLoaded_ = false;
    bool modalDialogRequestsObjectHide_ = false;
    bool dialogRequestsVideoHide_ = false;
    std::shared_ptr<EventDispatcher> dispatcher_;
};

}  // namespace kalvo
