// Progress of long runs on the error stream: a bar for a run that knows its
// share done ("ostrel grid: [#####   ] 12%"), and the rows of a table
// converted, with a bar when the input's size is known.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

namespace ostrel::tables {

// A bar redrawn when the percentage changes and wiped at the end.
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

// The rows of a table converted, "ostrel: 120000 rows", or with the share of
// the input read, "ostrel: [#########     ]  31%  120000 rows"; redrawn at
// most five times a second and wiped at the end.
class TableProgress {
 public:
  // on: the error stream is a terminal; totalBytes: the input's size, 0
  // when unknown.
  TableProgress(std::ostream& err, bool on, std::uint64_t totalBytes)
      : err_(err), on_(on), total_(totalBytes), start_(Clock::now()), last_(start_) {}

  void Update(std::uint64_t rows, std::uint64_t bytes) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    shown_ = true;
    char line[160];
    if (total_ > 0) {
      const double share = std::min(1.0, double(bytes) / double(total_));
      const int filled = static_cast<int>(share * 30);
      std::snprintf(line, sizeof line, "\rostrel: [%.*s%.*s] %3d%%  %llu rows", filled,
                    "##############################", 30 - filled,
                    "                              ", static_cast<int>(share * 100),
                    static_cast<unsigned long long>(rows));
    } else {
      std::snprintf(line, sizeof line, "\rostrel: %llu rows", static_cast<unsigned long long>(rows));
    }
    err_ << line << std::flush;
  }

  void Clear() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool on_;
  std::uint64_t total_;
  Clock::time_point start_, last_;
  bool shown_ = false;
};

}  // namespace ostrel::tables
