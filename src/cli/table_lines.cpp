/*
 * LineReader cuts a stream into lines through one buffer that Fill grows by 64 KiB blocks, with
 * pos_ marking the first byte not yet handed out. Next returns single lines as views into that
 * buffer, while Take copies many lines at once into a caller's text. Fill first drops the bytes
 * already used, so a view from Next lasts only until the next call.
 */
#include "cli/table_lines.h"

#include <cstring>
#include <istream>

namespace ostrel::cli {

namespace {

constexpr std::size_t kReadBlock = 1 << 16;

}  // namespace

std::optional<std::string_view> LineReader::Next() {
  for (;;) {
    const std::size_t nl = buffer_.find('\n', pos_);
    if (nl != std::string::npos) {
      const std::string_view line(buffer_.data() + pos_, nl - pos_);
      pos_ = nl + 1;
      return line;
    }
    if (eof_) {
      if (pos_ < buffer_.size()) {
        const std::string_view line(buffer_.data() + pos_, buffer_.size() - pos_);
        pos_ = buffer_.size();
        return line;
      }
      return std::nullopt;
    }
    Fill();
  }
}

std::size_t LineReader::Take(std::string& text, std::vector<std::size_t>& ends,
                             std::size_t most) {
  std::size_t taken = 0;
  while (taken < most) {
    const char* const base = buffer_.data();
    const std::size_t size = buffer_.size();
    const std::size_t textAt = text.size();  // where buffer_[pos_] goes
    std::size_t at = pos_;
    while (taken < most) {
      const void* nl = std::memchr(base + at, '\n', size - at);
      if (nl == nullptr) break;
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
      // For example, with text 10 bytes long, pos_ at 100 and a '\n' at 104, the end stored is 14.
      ends.push_back(textAt + (end - pos_));
      at = end + 1;
      ++taken;
    }
    // Only whole lines are copied; a partial line stays in buffer_ until Fill completes it.
    text.append(base + pos_, at - pos_);
    pos_ = at;
    if (taken == most) break;
    if (eof_) {
      if (pos_ < size) {
        text.append(base + pos_, size - pos_);
        ends.push_back(text.size());
        text.push_back('\n');
        pos_ = size;
        ++taken;
      }
      break;
    }
    Fill();
  }
  return taken;
}

void LineReader::Fill() {
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kReadBlock);
  in_.read(buffer_.data() + old, kReadBlock);
  const std::size_t got = static_cast<std::size_t>(in_.gcount());
  buffer_.resize(old + got);
  bytes_ += got;
  // A short read also ends input.
  if (got == 0 || !in_) eof_ = true;
}

}  // namespace ostrel::cli
