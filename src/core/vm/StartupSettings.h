#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/mapping/VideoLookupSettings.h"

namespace kalvo {

// The host names and domains start-up works with, by role. They are settings: the host reads
// them from its settings file; the defaults are the operator's production values.
struct StartupSettings {
    // The operator's seven domains, in this order: the production domain under its two top-level
    // domains, the fixes, staging and testing domains, and two further domains.
    std::string productionDomain = "kalvo.com";
    std::string productionDomainAlt = "kalvo.de";
    std::string fixesDomain = "kalvo-fixes.com";
    std::string stagingDomain = "kalvo-staging.com";
    std::string testingDomain = "kalvo-testing.com";
    std::vector<std::string> furtherDomains{"kalvo-cdn.com", "kalvoworld.com"};
    // Storage buckets of the file server and of the object repository.
    std::string fileServerBucketHost = "kalvo-files.s3.amazonaws.com";
    std::string objectRepositoryBucketHost = "kalvo-repository.s3.amazonaws.com";
    // Outside video services: a video player's host (both grants) and YouTube's page and image
    // hosts (the ordinary grant).
    std::string videoPlayerHost = "player.kalvo-video.com";
    std::vector<std::string> youtubeHosts{"www.youtube.com", "youtube.com", "s.ytimg.com", "i.ytimg.com"};
    // Where pasted video and photo links are looked up (hosts, keys, link domains).
    VideoLookupSettings videoLookups;
    // Avatar file hosts per environment: production (also photos), fixes content (also photos),
    // and the staging storage host for any other environment (avatars only).
    std::string productionAvatarHost = "avatars.kalvo.com";
    std::string fixesContentHost = "content.kalvo-fixes.com";
    std::string stagingStorageHost = "kalvo-staging.s3.amazonaws.com";
    // The web domain of an environment other than "production": the environment's name, then this.
    std::string environmentWebDomainSuffix = ".kalvo-env.com";
    // The web host of a main domain: this prefix and the domain.
    std::string webHostPrefix = "www.";
    // The base address of the public user-room pages (http or https); empty: "/rooms" on the
    // main domain's web host.
    std::string userRoomPageBase;
    // The hosting page's script functions that "callJS" action links may call (none by default).
    std::vector<std::string> allowedPageFunctions;
    // The operator's web host that counts the fatal errors of production clients.
    std::string errorCounterHost = "https://www.kalvo.com";
    // Plain-HTTP origins get cross-scripting grants only when this is on (test worlds).
    bool allowInsecureGrants = false;
    // Currency values shared with the server, which the shops read: fame points per coin, and
    // coins per dime.
    double coinsFamePoints = 1;
    double dimesValueFactor = 10;
    // Developer settings of the avatar renderer: reports on test animations, and the test
    // animation archive of an action by "animation-<female|male>-<action>-path".
    bool analyzeAnimations = false;
    std::map<std::string, std::string> animationTestPaths;

    // The environment's web domain as registration and single sign-on addresses use it.
    std::string webDomainFor(const std::string& environment) const {
        return environment == "production" ? productionDomain : environment + environmentWebDomainSuffix;
    }
    // The seven domains in their order.
    std::vector<std::string> operatorDomains() const {
        std::vector<std::string> all{productionDomain, productionDomainAlt, fixesDomain, stagingDomain, testingDomain};
        all.insert(all.end(), furtherDomains.begin(), furtherDomains.end());
        return all;
    }
};

}  // namespace kalvo
