#include "io/account_access.h"

namespace kestrum {

// Windows grants by access control lists, which a run's own user reads best: the check says
// nothing of other users there.
bool running_as_superuser() {
  return false;
}

std::optional<Account> owner_of(const std::string&) {
  return std::nullopt;
}

AccessVerdict access_of(const Account&, const std::string&, Access) {
  return {};
}

}  // namespace kestrum
