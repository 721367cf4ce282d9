/*
 * Turns the numbered reward entries of an object into one label per line. setRewards throws away
 * the old labels, reads entries until the first gap, formats them with split and line, and hides
 * the box when nothing was listed. The owning bubble reads that visibility to decide on its
 * divider.
 */
#include "framework/bubbles/HLORewardsBox.h"

#include <string>

#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// Keeps empty pieces, so "a::b" gives three parts, and returns the whole text as one part when
// there is no colon; the result is never empty.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(':'); at != std::string::npos; at = text.find(':', from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// "fi:water:3" reads "3 x water", "sku:BOX" reads "BOX", "coins:50" reads "50 coins"; a random
// reward "rr:25%:..." puts its chance in front.
std::string line(const std::string& entry) {
    auto parts = split(entry);
    std::string chance;
    // More than two parts are required so that one is left after the erase: "rr:25%:fi:water:3"
    // keeps "25% " and goes on as fi, water, 3, which reads "25% 3 x water".
    if (parts.size() > 2 && (parts[0] == "rr" || parts[0] == "RR" || parts[0] == "Rr" || parts[0] == "rR")) {
        chance = parts[1] + " ";
        parts.erase(parts.begin(), parts.begin() + 2);
    }
    if (parts.size() >= 3 && parts[0] == "fi") return chance + parts[2] + " x " + parts[1];
    if (parts.size() >= 2 && parts[0] == "sku") return chance + parts[1];
    if (parts.size() >= 2) return chance + parts[1] + " " + parts[0];
    return chance + entry;
}

}  // namespace

HLORewardsBox::HLORewardsBox() {
    setName(Text("givesItemBox"));
    setVisible(false);
    setIncludeInLayout(false);
}

HLORewardsBox::~HLORewardsBox() = default;

void HLORewardsBox::setRewards(std::shared_ptr<Object> rewards) {
    rewards_ = std::move(rewards);
    for (auto& label : labels_) removeChild(label);
    labels_.clear();
    if (rewards_) {
        for (int n = 1;; ++n) {
            const Value* v = rewards_->members().find("server.reward" + std::to_string(n));
            // Numbering starts at 1 and must have no gaps: with reward1 and reward3 set, just the
            // first is listed. An empty entry ends the list too.
            if (!v || v->isNullish()) break;
            const std::string entry = platform::coerceText(*v).str();
            if (entry.empty()) break;
            auto label = std::make_shared<platform::Label>();
            label->setText(Text(line(entry)));
            addChild(label);
            labels_.push_back(label);
        }
    }
    const bool any = !labels_.empty();
    setVisible(any);
    setIncludeInLayout(any);
    invalidateSize();
}

std::vector<Text> HLORewardsBox::lines() const {
    std::vector<Text> out;
    for (const auto& label : labels_) out.push_back(label->text());
    return out;
}

}  // namespace kalvo
