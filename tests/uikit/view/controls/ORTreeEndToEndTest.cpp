/*
 * Expands folders in an ORTree and checks the rows that come back from a repository in the test
 * world, with real remote calls in between. The fixture fills the repository and starts the
 * connection; the test then opens nodes, waits for the row count to change, and compares a text
 * picture of the tree. Answers arrive asynchronously, so a row check after a first opening has to
 * follow a wait. The world also counts calls, which shows when the tree asked again and when it
 * used what it had.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/content/References.gen.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/RepositoryService.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/ORTree.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::RepositoryService;

// The picker tree against the test world's repository, listing through a real remote-call
// manager.
class ORTreeEndToEndTest : public RPCManagerTest {
protected:
    // The type bridges and the alias are registered before start(). Objects that arrive under
    // ObjectRef's alias are then built as ObjectRefImpl.
    ORTreeEndToEndTest() : repository(world, "s1.kalvo.test") {
        registerClientTypeBridges(TypeBridges::of(runtime));
        runtime.classes().registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        start();
        // "object:/Other/Thing" lies outside Catalog, so a listing that ignored its folder would
        // show up as an extra row.
        for (const char* uri : {"object:/Catalog/Shoes/Boot", "object:/Catalog/Hats/Red", "object:/Catalog/Scarf",
                                "object:/Catalog/Hats/Felt/Grey", "object:/Other/Thing"})
            repository.put(uri, "AMF");
    }
    // The tree finds a node by the object inside the Value, so a new wrapper around the same
    // folder pointer is enough. The call returns before the listing has arrived.
    Value open(const FolderDescriptorPtr& folder) {
        const Value node(std::static_pointer_cast<Object>(folder));
        tree->expandItem(node, true);
        return node;
    }
    // Each row of the tree: its depth, its label, and "/" for a folder.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const Value& v : tree->dataProvider()->items()) {
            auto entry = v.as<FolderDescriptor>();
            out.push_back(std::to_string(tree->depthOf(v)) + " " + entry->label().str() +
                          (entry->isObject() ? "" : "/"));
        }
        return out;
    }

    RepositoryService repository;
    std::shared_ptr<ORTree> tree = std::make_shared<ORTree>();
};

TEST_F(ORTreeEndToEndTest, OpeningAFolderListsItsFoldersThenItsObjects) {
    auto root = std::make_shared<FolderDescriptor>(false);
    root->objectRef = std::make_shared<ObjectRefImpl>(Text("object:/Catalog"));
    tree->setTreeData(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(root))}));
    EXPECT_EQ(rows(), std::vector<std::string>{"0 Catalog/"});
    open(root);
    // Four rows are the root, the folders Hats and Shoes, and the object Scarf. Boot, Red and Grey
    // lie deeper and stay out.
    ASSERT_TRUE(wait([&] { return tree->dataProvider()->length() == 4; }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"0 Catalog/", "1 Hats/", "1 Shoes/", "1 Scarf"}));
    auto scarf = tree->dataProvider()->getItemAt(3).as<FolderDescriptor>();
    EXPECT_EQ(scarf->objectRef->uri(), Text("object:/Catalog/Scarf"));
    EXPECT_TRUE(scarf->objectRef->hasContent());

    open(tree->dataProvider()->getItemAt(1).as<FolderDescriptor>());
    // Hats adds the folder Felt and the object Red, 4 + 2 = 6. Grey is inside Felt, which is still
    // closed.
    ASSERT_TRUE(wait([&] { return tree->dataProvider()->length() == 6; }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"0 Catalog/", "1 Hats/", "2 Felt/", "2 Red", "1 Shoes/", "1 Scarf"}));
    // Two folders were opened, and each cost one call for its folders and one for its objects.
    EXPECT_EQ(world.callCount("ObjectRepository", "listFolders"), 2);
    EXPECT_EQ(world.callCount("ObjectRepository", "list"), 2);

    tree->expandItem(Value(std::static_pointer_cast<Object>(root)), false);
    EXPECT_EQ(rows(), std::vector<std::string>{"0 Catalog/"});
    // There is no wait here: the children are kept, and Hats is still open below the root, so all
    // six rows return at once.
    open(root);
    EXPECT_EQ(rows().size(), 6u) << "opened again without asking again";
    EXPECT_EQ(world.callCount("ObjectRepository", "list"), 2);
    // Nothing in flight at the end.
    loop->runUntil([] { return false; }, 200);
}

}  // namespace
}  // namespace kalvo::rpctest
