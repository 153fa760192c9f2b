/*
 * Accepts or refuses an address by its shape alone: one "@" splits it, then each side is checked
 * character by character.
 */
#include "ads/EmailAddress.h"

namespace bl {

namespace {
// The domain flag drops "_", "+" and "%", which only the local part may contain.
bool isAddressChar(char c, bool domain) {
  const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (alnum || c == '.' || c == '-') return true;
  return !domain && (c == '_' || c == '+' || c == '%');
}
}  // namespace

bool isPlainEmailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  // The search for a dot comes first: for "a@" the domain is empty, and front() and back() must
  // not be called on it.
  if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.') return false;
  for (const char c : local) {
    if (!isAddressChar(c, false)) return false;
  }
  for (const char c : domain) {
    if (!isAddressChar(c, true)) return false;
  }
  return true;
}

}  // namespace bl
