/*
 * Gives a test a folder of its own and removes it with its contents when the object is destroyed.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace bl::test {

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "busline-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr)
    throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
  path_ = made;
}

TempDir::~TempDir() {
  // Errors are collected and dropped, because an exception leaving a destructor would end the
  // program.
  std::error_code ignored;
  // Tests make folders read-only; give write access back so they can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bl::test
