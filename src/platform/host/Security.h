#pragma once

#include <string>
#include <vector>

namespace kalvo::platform {

// The cross-scripting grants of the client: which origins' content may script it. Loaded code
// never runs here, so the grants are a record that loaders and tests consult. Grants for content
// loaded over plain connections are only recorded where the settings allow them.
class Security {
public:
    static Security& instance();  // of the current runtime

    void allowDomain(const std::string& host);
    void allowInsecureDomain(const std::string& host);
    bool allowed(const std::string& host) const;
    bool allowedInsecure(const std::string& host) const;
    const std::vector<std::string>& grants() const { return grants_; }
    const std::vector<std::string>& insecureGrants() const { return insecureGrants_; }

    // Off in production settings: plain-HTTP content gets no grant.
    bool insecureGrantsEnabled = false;

private:
    std::vector<std::string> grants_;
    std::vector<std::string> insecureGrants_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Security;
}  // namespace kalvo
