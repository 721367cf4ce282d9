/*
 * Keeps one access code per runtime and stamps it on messages as a header.
 */
#include "core/rpc/KalvoAccessCode.h"

#include <memory>

#include "core/mapping/Mapping.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {
struct Holder {
    Text code;
};
Holder& holder() {
    return platform::perRuntime<Holder>();
}
}  // namespace

const Text& KalvoAccessCode::get() {
    return holder().code;
}

// The code is copied here first, since the next statement moves it away.
void KalvoAccessCode::set(Text code) {
    holder().code = code;
    Mapping::getInstance().setAc(std::move(code));
}

void KalvoAccessCode::stamp(platform::AbstractMessage& message) {
    const Text& code = get();
    // A null code adds no header; an empty one does.
    if (!code.isNull()) message.setHeader("ac", Value(code));
}

}  // namespace kalvo
