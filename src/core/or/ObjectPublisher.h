#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/or/ObjectStoreDescription.h"
#include "domain/services/IKalvoRPCManager.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class ResourceAttachmentImpl;
class ResourceRefImpl;

// Stores objects and files with one "store" request: builds the attachments from the
// descriptions (with every changed file reference found inside the objects), checks each name,
// waits until all bytes are at hand, sends, and ends every upload with the answer. It keeps
// itself alive until then; the caller keeps no handle.
class ObjectPublisher : public std::enable_shared_from_this<ObjectPublisher> {
public:
    using Descriptions = std::vector<std::shared_ptr<ObjectStoreDescription>>;

    // Throws Error ("object is null", "uri in ObjectStoreDescriptions starts with schema", an
    // InvalidUriError, or one of preparing an upload); uploads prepared before are rolled back.
    static void publish(const Descriptions& descriptions, std::shared_ptr<IKalvoRPCManager> manager,
                        std::shared_ptr<IResponder> responder = nullptr, bool enforceConsistencyCheck = false);

    // Fills "${name}" placeholders; placeholder values must be made of letters, digits, "_" and
    // "-" or the placeholder is left (and the name check fails).
    static std::string fillPlaceholders(std::string path, const Value& object, bool first,
                                        std::map<std::string, std::string>& remembered);

    ObjectPublisher(std::shared_ptr<IKalvoRPCManager> manager, std::shared_ptr<IResponder> responder,
                    bool enforceConsistencyCheck);

private:
    void build(const Descriptions& descriptions);
    std::shared_ptr<ResourceAttachmentImpl> package(const std::shared_ptr<ResourceRefImpl>& ref, const Text& path,
                                                    bool allowUpdate, bool randomize);
    void validate(const Text& uri) const;
    void onBytes();
    void onBytesFailed();
    void send();
    void finish(bool ok, const Value& event);
    void rollbackAll();

    std::shared_ptr<IKalvoRPCManager> manager_;
    std::shared_ptr<IResponder> responder_;
    bool enforceConsistencyCheck_;
    uint32_t waiting_ = 0;
    bool done_ = false;
    std::shared_ptr<Array> attachments_;
    std::vector<std::shared_ptr<ResourceRefImpl>> packaged_;
    std::unordered_set<const ResourceRefImpl*> packagedSet_;
    std::shared_ptr<ObjectPublisher> self_;  // kept while bytes load
    std::vector<Subscription> attachmentListeners_;
};

}  // namespace kalvo
