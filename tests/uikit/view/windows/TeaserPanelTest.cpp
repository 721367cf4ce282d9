/*
 * Checks the teaser panel on a test stage, from resource bundle to screen. The tests register a
 * bundle named "teasers" with the shared ResourceManager, give a panel that bundle name and a
 * resource name, and let the stage validate before reading its parts. The first test covers a
 * teaser with a picture and one without; the second swaps the bundle under a living panel and then
 * clicks on it. Setup order matters: the bundle is registered before the panel is pointed at it,
 * and validation comes before the expectations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/windows/TeaserPanel.h"

namespace kalvo {
namespace {

using platform::ResourceBundle;
using platform::ResourceManager;

// Takes the entries by value so that each Value can be moved into the bundle. The bundle name is
// fixed, so two calls with the same locale address the same locale and name pair.
void addBundle(const char* locale, std::vector<std::pair<const char*, Value>> entries) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text("teasers"));
    for (auto& [key, value] : entries) b->set(Text(key), std::move(value));
    ResourceManager::getInstance().addResourceBundle(b);
}

TEST(TeaserPanel, ShowsTheBundlesHeadlineTextAndPictureOfItsResourceName) {
    testing::UITestStage ui;
    addBundle("en_US", {{"teaser_mail_Headline", Value(Text("By mail"))},
                        {"teaser_mail_Text", Value(Text("Tip: visitors bring fame."))},
                        {"teaser_net_Headline", Value(Text("By network"))},
                        {"teaser_net_Text", Value(Text("Find them."))},
                        {"teaser_net_Image", Value(Text("teasers/net.png"))}});
    struct Case {
        const char* name;
        const char* headline;
        const char* text;
        bool picture;
    };
    // No teaser_mail_Image entry exists, so the "mail" panel must hide its picture, while "net"
    // must show the one it names.
    const Case cases[] = {{"mail", "By mail", "Tip: visitors bring fame.", false},
                          {"net", "By network", "Find them.", true}};
    for (const Case& c : cases) {
        auto teaser = ui.add(std::make_shared<TeaserPanel>());
        teaser->setResourceBundleName(Text("teasers"));
        teaser->setResourceName(Text(c.name));
        teaser->setHeaderSize(14);
        teaser->setWidth(392);
        ui.validate();
        EXPECT_EQ(teaser->headline()->text().str(), c.headline) << c.name;
        EXPECT_EQ(teaser->text()->text().str(), c.text) << c.name;
        EXPECT_EQ(teaser->headline()->getStyleNumber("fontSize"), 14) << c.name;
        EXPECT_EQ(teaser->image()->visible(), c.picture) << c.name;
        if (c.picture) {
            EXPECT_EQ(teaser->image()->source().asText().str(), "teasers/net.png");
        }
        EXPECT_TRUE(teaser->useHandCursor());
        EXPECT_GT(teaser->height(), teaser->headline()->height()) << "the text sits below the headline";
    }
}

TEST(TeaserPanel, TakesTheTextsAgainWhenTheLocaleChangesAndIsClickedAsAWhole) {
    testing::UITestStage ui;
    addBundle("en_US", {{"teaser_mail_Headline", Value(Text("By mail"))}, {"teaser_mail_Text", Value(Text("Tip"))}});
    auto teaser = ui.add(std::make_shared<TeaserPanel>());
    teaser->setResourceBundleName(Text("teasers"));
    teaser->setResourceName(Text("mail"));
    teaser->setWidth(300);
    ui.validate();
    // Same locale, bundle name and keys as before with new values; the panel itself is not
    // touched.
    addBundle("en_US",
              {{"teaser_mail_Headline", Value(Text("Per E-Mail"))}, {"teaser_mail_Text", Value(Text("Tipp"))}});
    ResourceManager::getInstance().update();
    ui.validate();
    EXPECT_EQ(teaser->headline()->text().str(), "Per E-Mail");
    EXPECT_EQ(teaser->text()->text().str(), "Tipp");

    int clicks = 0;
    auto heard = teaser->addEventListener(Text(platform::MouseEvent::CLICK), [&](Event& e) {
        ++clicks;
        EXPECT_EQ(e.target(), teaser.get()) << "the parts take no clicks of their own";
    });
    const auto& text = teaser->text();
    // A point 2 units in from the left edge of the text and halfway down, turned into stage
    // coordinates for the click. It lies over a child, yet the event's target must be the panel.
    const auto at = text->localToGlobal({2, text->height() / 2});
    ui.click(at.x, at.y);
    // The count also proves that the listener ran; without it the target check inside could be
    // skipped unnoticed.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kalvo
