#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class VipStatus;
}

namespace kalvo::snapshot {

// Where the booth's curtain pictures come from besides the chooser: the catalogue of given
// pictures, the own VIP background picture and a picture read from the device.
class CurtainSources {
public:
    static constexpr const char* CATALOGUE = "snapshot/curtains.json";

    // Fetches the catalogue and starts one load per entry; every picture that arrives is appended
    // to the lists of its kinds. A catalogue that cannot be fetched or read offers nothing.
    static void loadCatalogue(std::shared_ptr<ArrayCollection> backgrounds,
                              std::shared_ptr<ArrayCollection> foregrounds);
    // The entries of catalogue text, each started with the two lists; none for text that is
    // not a JSON array.
    static void startEntries(std::string_view json, const std::shared_ptr<ArrayCollection>& backgrounds,
                             const std::shared_ptr<ArrayCollection>& foregrounds);

    // Appends the own VIP background picture to the backgrounds, when the own user has VIP
    // status and such a picture; silent on every failure.
    static void loadOwnVipBackground(std::shared_ptr<ArrayCollection> backgrounds);
    // The address of that picture; empty without VIP status or without a picture version.
    static std::string vipBackgroundUrl(int32_t profileId, const std::shared_ptr<VipStatus>& status,
                                        double bgPictureVersion);

    // Lets the user pick a picture on the device (the photo library where there is one, else a
    // local JPEG or PNG file off the phone) and hands it over as a removable curtain. Nothing
    // for a cancelled pick or a file that is not an offered picture.
    using Picked = std::function<void(const CurtainImagePtr& img)>;
    static void pickOwnPicture(Picked picked);
    // The curtain of picked bytes: removable, all else at the defaults; null for bytes that are
    // no picture or a picture not offered.
    static CurtainImagePtr ownPictureFromBytes(std::span<const uint8_t> bytes);
    static CurtainImagePtr ownPictureFromBitmap(platform::BitmapDataPtr picture);
};

}  // namespace kalvo::snapshot
