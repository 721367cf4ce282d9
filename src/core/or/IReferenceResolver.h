#pragma once

#include <memory>

#include "platform/value/Responder.h"
#include "platform/value/Text.h"

namespace kalvo {

// Turns repository names ("object:/...", "resource:/...") into the public URLs their content is
// fetched from. `result` receives the URL as bare text, `fault` no value; the answer never comes
// during the call itself.
class IReferenceResolver {
public:
    virtual ~IReferenceResolver() = default;
    // True when the answer comes from names already known, false when it waits for the server.
    virtual bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) = 0;
    // Forgets a resolved or failed name; a name being asked is left alone.
    virtual void invalidate(const Text& uri) = 0;
};

}  // namespace kalvo
