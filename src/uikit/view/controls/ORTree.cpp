/*
 * Fills a tree with repository entries on demand. When the tree first asks for a folder's
 * children, the folder gets an empty collection and two remote calls go out, one for folders and
 * one for objects. Their answers add entries to that same collection later, each name being
 * checked as a URI and wrapped in a new FolderDescriptor, so that subfolders open the same way.
 * The descriptor keeps no state of its own; what has been listed is held in the folders.
 */
#include "uikit/view/controls/ORTree.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/Services.h"
#include "domain/content/SimpleUriValidator.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.ORTree");
}

// The names of an answer: texts, or references with a URI.
struct Listed {
    Text uri;
    bool hasContent = false;
};

// Accepts the reply bare or inside a ResultEvent, and as an Array or an ArrayCollection. Any other
// reply gives an empty list, and items that are neither text nor reference are dropped.
std::vector<Listed> listedIn(const Value& answer) {
    const auto event = answer.as<ResultEvent>();
    const Value reply = event ? event->result : answer;
    ValueList items;
    if (auto list = reply.as<Array>()) items = list->items();
    if (auto collection = reply.as<ArrayCollection>()) items = ValueList(collection->items());
    std::vector<Listed> out;
    for (const Value& item : items) {
        if (item.isText()) {
            // A bare name cannot tell whether there is content, so it counts as having none.
            out.push_back({item.asText(), false});
        } else if (auto ref = item.as<ObjectRef>()) {
            out.push_back({ref->uri(), ref->hasContent()});
        }
    }
    return out;
}

class RepositoryFolders : public ITreeDataDescriptor {
public:
    bool isBranch(const Value& node) const override {
        auto folder = node.as<FolderDescriptor>();
        // A folder is a branch even before it is listed or when it turns out empty.
        return folder && !folder->isObject();
    }
    Text labelOf(const Value& node) const override {
        auto folder = node.as<FolderDescriptor>();
        return folder ? folder->label() : Text("");
    }
    std::shared_ptr<ArrayCollection> getChildren(const Value& node) override {
        auto folder = node.as<FolderDescriptor>();
        if (!folder || folder->isObject()) return nullptr;
        if (!folder->children) {
            // Set before the calls go out: a second request while they are under way finds the
            // collection and does not ask again.
            folder->children = std::make_shared<ArrayCollection>();
            list(folder);
        }
        return folder->children;
    }

private:
    static void list(const FolderDescriptorPtr& folder) {
        const Text path = folder->objectRef ? folder->objectRef->uri() : Text();
        if (path.isNull() || path.empty()) return;
        try {
            auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
            auto repository =
                std::dynamic_pointer_cast<ObjectRepository>(rpc.getRemoteService(Text(Services::REPOSITORY)));
            // Caught below, so a missing service ends as a logged warning and an empty folder.
            if (!repository) throw Error(Text("no object repository"));
            // Folders above objects, however the answers arrive.
            auto folders = std::make_shared<std::size_t>(0);
            // The responders hold the folder weakly, so a call under way does not keep a discarded
            // folder alive.
            std::weak_ptr<FolderDescriptor> weak = folder;
            auto add = [weak, folders](bool objects) {
                return platform::weakly(weak, [folders, objects](FolderDescriptor* owner, const Value& answer) {
                    // unlink may have dropped the collection before the answer came.
                    if (!owner->children) return;
                    for (const Listed& entry : listedIn(answer)) {
                        if (!SimpleUriValidator::validate(entry.uri.view())) {
                            logger().warn("a listed name is no repository uri: {0}", {Value(entry.uri)});
                            continue;
                        }
                        auto child = std::make_shared<FolderDescriptor>(objects);
                        child->objectRef = std::make_shared<ObjectRefImpl>(entry.uri);
                        // Folders are marked as without content, and ObjectRefEditor relies on
                        // this to ignore a click on them.
                        child->objectRef->setHasContent(objects && entry.hasContent);
                        const Value v(std::static_pointer_cast<Object>(child));
                        if (objects) {
                            owner->children->addItem(v);
                        } else {
                            // The count is shared by both responders and gives the next folder's
                            // position. If three objects came first, two folders still go to 0 and
                            // 1, above them.
                            owner->children->addItemAt(v, (*folders)++);
                        }
                    }
                });
            };
            // Each call fails by itself; entries from the other one still arrive.
            auto failed = [path](const Value&) { logger().warn("listing {0} failed", {Value(path)}); };
            repository->listFolders(std::make_shared<Responder>(add(false), failed), path, 0, 0);
            repository->list(std::make_shared<Responder>(add(true), failed), path, 0, 0);
        } catch (const std::exception& e) {
            // The folder stays empty; opening it again does not ask twice.
            logger().warn("listing {0} failed: {1}", {Value(path), Value(Text(e.what()))});
        }
    }
};

}  // namespace

FolderDescriptor::FolderDescriptor(bool isObject) : isObject_(isObject) {}

// The last path segment, with trailing slashes ignored: "object:/a/b/" gives "b". The root
// "object:/" is cut to "object:", which has no slash left and is shown whole.
Text FolderDescriptor::label() const {
    if (!objectRef || objectRef->uri().isNull()) return Text("");
    std::string_view uri = objectRef->uri().view();
    while (uri.size() > 1 && uri.back() == '/') uri.remove_suffix(1);
    const auto slash = uri.rfind('/');
    return Text(std::string(slash == std::string_view::npos || slash + 1 >= uri.size() ? uri : uri.substr(slash + 1)));
}

void FolderDescriptor::unlink() {
    // Children hold their own children, so letting go here releases the whole listed subtree
    // unless something else holds it.
    objectRef.reset();
    children.reset();
    Object::unlink();
}

ORTree::ORTree() {
    setDataDescriptor(std::make_shared<RepositoryFolders>());
}

}  // namespace kalvo
