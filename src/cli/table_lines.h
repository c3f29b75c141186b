// The lines of a table, read from a stream in blocks: one at a time for the
// first line, then as many as a batch takes at once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::cli {

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next line without its '\n' (a '\r' before it is kept); nullopt at the
  // end. A last line without a line end is still a line. The view is valid
  // until the next call.
  std::optional<std::string_view> Next();

  // Appends up to most lines to text, each with a '\n' after it (a last
  // line without one is given one), and the end of each in text (its '\n'
  // excluded) to ends; returns how many, 0 at the end. The lines whole in
  // the block read are appended at once.
  std::size_t Take(std::string& text, std::vector<std::size_t>& ends, std::size_t most);

  std::uint64_t bytesRead() const { return bytes_; }

 private:
  void Fill();

  std::istream& in_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  std::uint64_t bytes_ = 0;
};

}  // namespace ostrel::cli
