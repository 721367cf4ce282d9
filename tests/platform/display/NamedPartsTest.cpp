#include <gtest/gtest.h>

#include <string>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/ui/Named.h"

namespace kalvo::platform {
namespace {

using testing::allNamed;
using testing::named;

template <class T>
std::shared_ptr<T> part(DisplayObjectContainer& parent, const char* name) {
    auto p = std::make_shared<T>();
    p->setName(Text(name));
    parent.addChild(p);
    return p;
}

// view
// ├── list (Sprite)
// │   ├── row (Sprite) ── okButton (Sprite)
// │   └── okButton (Shape)
// └── footer (Sprite) ── okButton (Sprite)
TEST(NamedPartsTest, FindsTheNearestPartByNameOrPathAndSaysWhatIsMissing) {
    auto root = std::make_shared<Sprite>();
    Sprite& view = *root;
    view.setName(Text("view"));
    auto list = part<Sprite>(view, "list");
    auto row = part<Sprite>(*list, "row");
    auto deep = part<Sprite>(*row, "okButton");
    auto shape = part<Shape>(*list, "okButton");
    auto footer = part<Sprite>(view, "footer");
    auto footerButton = part<Sprite>(*footer, "okButton");

    // Nearest first: the list's own button before the one inside its row, any type.
    EXPECT_EQ(named(view, "okButton"), shape);
    EXPECT_EQ(named(view, "list/row/okButton"), deep);
    EXPECT_EQ(named(view, "footer/okButton"), footerButton);
    // The nearest of the asked type: a Shape is no container.
    EXPECT_EQ(allNamed<Sprite>(view, "okButton"), (std::vector<std::shared_ptr<Sprite>>{footerButton, deep}));
    EXPECT_EQ(allNamed(view, "okButton").size(), 3u);

    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {Case{"cancelButton", "no part named \"cancelButton\" below \"view\""},
                          Case{"footer/row", "no part named \"row\" below \"footer\""},
                          Case{"list/okButton", "the part named \"okButton\" is a"}}) {
        try {
            named<Sprite>(view, c.path);
            ADD_FAILURE() << c.path << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.path << ": " << e.what();
        }
    }
    EXPECT_THROW(named(DisplayObjectPtr(), "list"), std::runtime_error);
}

}  // namespace
}  // namespace kalvo::platform
