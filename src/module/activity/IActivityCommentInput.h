#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IProduct;

// What the user typed into a stream's comment box: the text and the emotigram chosen for it.
// Both stay as typed until the comment is posted.
class IActivityCommentInput {
public:
    virtual ~IActivityCommentInput() = default;
    virtual Text message() const = 0;
    virtual void setMessage(Text message) = 0;
    virtual std::shared_ptr<IProduct> emotigramProduct() const = 0;
    virtual void setEmotigramProduct(std::shared_ptr<IProduct> product) = 0;
};

}  // namespace kalvo
