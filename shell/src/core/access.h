#pragma once
// The access capability of the window `main` and the allow-list of shell-service calls resolved from
// it. Program commands are outside this check; every "plugin:" call goes through it.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zembrola {

struct AccessCapability {
  std::string identifier;   // "main-capability"
  std::string description;  // "Capability for the main window"
  bool local = true;        // applies to the page served from the embedded assets
  std::vector<std::string> windows;   // window-label patterns
  std::vector<std::string> webviews;  // web-view-label patterns
  std::vector<std::string> permissions;  // "service:name", in order
};

// One entry of the allow-list.
struct AllowedCommand {
  bool local = true;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::optional<int> scopeId;
};

// Where a call comes from, as the bridge establishes it (never as the page claims it).
struct CallOrigin {
  std::string windowLabel;
  std::string webviewLabel;
  bool local = false;  // the main frame shows the embedded origin
};

// Thrown while resolving when a compiled-in identifier or pattern is wrong.
struct AccessDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AccessAuthority {
 public:
  // Resolves the capability against the permission definitions the build carries.
  static AccessAuthority resolve(const AccessCapability& capability);

  // The entries under this exact wire name that apply to the call; empty when refused.
  std::vector<AllowedCommand> resolveAccess(const std::string& wire, const CallOrigin& origin) const;
  bool allows(const std::string& wire, const CallOrigin& origin) const {
    return !resolveAccess(wire, origin).empty();
  }

  const std::map<std::string, std::vector<AllowedCommand>>& allowedCommands() const { return allowed_; }
  const std::map<std::string, std::vector<AllowedCommand>>& deniedCommands() const { return denied_; }

 private:
  std::map<std::string, std::vector<AllowedCommand>> allowed_;
  std::map<std::string, std::vector<AllowedCommand>> denied_;
};

// The one capability of this build.
AccessCapability mainCapability();

// "Command <wire> not allowed by ACL".
std::string notAllowedText(const std::string& wire);

// Label patterns: '*' any run, '?' one character; everything else literal. Throws on an empty one.
bool labelMatches(const std::string& pattern, const std::string& label);

}  // namespace zembrola
