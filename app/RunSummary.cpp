/*
 * Characters reach the buffer singly, as it sets up no put area, so overflow() sees each newline:
 * it sends out the line held before and holds the new one. finish() empties both strings, and the
 * destructor calls it for whatever was written since.
 */
#include "app/RunSummary.h"

#include <streambuf>
#include <utility>

namespace bl::app {

class RunSummary::Buffer final : public std::streambuf {
 public:
  explicit Buffer(std::ostream& out) : out_(out) {}

  void finish(bool saved) {
    std::string last = std::move(held_);
    last += current_;
    held_.clear();
    current_.clear();
    if (last.empty()) return;
    if (!saved) {
      const std::size_t brace = last.rfind('}');
      // Anything but spaces and newlines after the last brace leaves the line alone; {"a": 1}
      // becomes {"a": 1, "saved": false}.
      if (brace != std::string::npos && last.find_first_not_of(" \n", brace + 1) == std::string::npos) {
        last.insert(brace, ", \"saved\": false");
      }
    }
    out_ << last;
    if (last.back() != '\n') out_ << '\n';
    out_.flush();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    current_ += traits_type::to_char_type(c);
    if (current_.back() == '\n') {
      if (!held_.empty()) {
        out_ << held_;
        out_.flush();
      }
      held_ = std::move(current_);
      // A moved-from string has no specified content, so it is emptied before the next line.
      current_.clear();
    }
    return c;
  }

 private:
  std::ostream& out_;
  std::string held_;     // the last complete line
  std::string current_;  // the line being written
};

RunSummary::RunSummary(std::ostream& out) : buffer_(std::make_unique<Buffer>(out)), stream_(buffer_.get()) {}

RunSummary::~RunSummary() { buffer_->finish(true); }

void RunSummary::finish(bool saved) { buffer_->finish(saved); }

}  // namespace bl::app
