#pragma once
// RunSummary: the autopilot's one-line JSON summaries on their way to the output. Each line goes out when the next
// one is written; the last is held until the run has ended and the store has made its last commit, so that it can
// add `"saved": false` when the run's progress could not be saved. Main thread only.

#include <memory>
#include <ostream>
#include <string>

namespace bl::app {

class RunSummary {
 public:
  explicit RunSummary(std::ostream& out);
  ~RunSummary();
  RunSummary(const RunSummary&) = delete;
  RunSummary& operator=(const RunSummary&) = delete;

  // Where the pilots write their summaries.
  std::ostream& stream() { return stream_; }

  // Prints the held line (and any unfinished one); with `saved` false, a line that is a JSON object gets
  // `"saved": false` as its last member. Later calls print only what was written since.
  void finish(bool saved);

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace bl::app
