#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class FlickrPhotoUrl : public Object {
public:
    Text type;
    Text url;
};

// A photo as the photo service's information answer describes it; the picture address needs
// farmId, server, id and secret.
class FlickrPhoto : public Object {
public:
    Text id;
    Text secret;
    int32_t server = 0;
    int32_t rotation = 0;
    Text originalFormat;
    Text ownerId;
    Text ownerName;
    Text title;
    Text description;
    int32_t farmId = 0;
    std::vector<std::shared_ptr<FlickrPhotoUrl>> urls;
};

// The photo service's refusal.
class FlickrError : public Object {
public:
    int32_t errorCode = -1;
    Text errorMessage;
};

}  // namespace kalvo
