// A bar on the terminal for long runs: "ostrel grid: [#####   ] 12%",
// redrawn when the percentage changes and wiped at the end.
#pragma once

#include <ostream>
#include <string>

namespace ostrel::cli {

class ProgressBar {
 public:
  // name: the words before the bar; on: the stream is a terminal.
  ProgressBar(std::ostream& err, bool on, std::string name)
      : err_(err), on_(on), name_(std::move(name)) {}
  void Show(double share) {
    if (!on_) return;
    const int percent = static_cast<int>(share * 100.0);
    if (percent == last_) return;
    last_ = percent;
    const int filled = percent * 40 / 100;
    err_ << "\r" << name_ << ": [" << std::string(filled, '#') << std::string(40 - filled, ' ')
         << "] " << percent << "%" << std::flush;
  }
  void Clear() {
    if (on_ && last_ >= 0) err_ << "\r" << std::string(name_.size() + 50, ' ') << "\r" << std::flush;
    last_ = -1;
  }

 private:
  std::ostream& err_;
  bool on_;
  std::string name_;
  int last_ = -1;
};

}  // namespace ostrel::cli
