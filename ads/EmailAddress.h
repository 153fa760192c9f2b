#pragma once
// A plain e-mail address: local@domain.tld with letters, digits and ._%+- (the domain: letters, digits, . and -).
// Anything else (spaces, "?", "&", a second "@") could add headers or recipients to a mailto link, so it is refused.

#include <string_view>

namespace bl {

bool isPlainEmailAddress(std::string_view address);

}  // namespace bl
