// The lines of a table, read from a stream in blocks: one at a time for the
// first line, then as many as a batch takes at once.
#pragma once

#include <cstdint>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::tables {

class ByteSource;
class TextCheck;

class LineReader {
 public:
  // windows1252: text found not to be UTF-8 is read as Windows-1252
  // (else every byte passes as it is).
  explicit LineReader(std::istream& in, bool windows1252 = false);
  ~LineReader();

  // The next line without its '\n' (a '\r' before it is kept), or the next
  // record once the delimiter is set; nullopt at the end. A last line without a line end is still a line. The view is valid
  // until the next call.
  std::optional<std::string_view> Next();

  // Appends up to most lines to text, each with a '\n' after it (a last
  // line without one is given one), and the end of each in text (its '\n'
  // excluded) to ends; returns how many, 0 at the end. The lines whole in
  // the block read are appended at once.
  std::size_t Take(std::string& text, std::vector<std::size_t>& ends, std::size_t most);

  // The first block of the input, read if it is not yet (for a look at what
  // the input is before any line is taken). A gzip stream is inflated, and
  // UTF-16 text made UTF-8, from then on: the head is the first block of text.
  std::string_view Head();

  // Empty, or why the input could not be read to its end (a damaged or
  // truncated compressed stream).
  std::string error() const;

  // Passes over the blank lines (blanks and tabs only) at the head of what
  // is left to read.
  void SkipBlankLines();

  // The delimiter of the table, once the first line told it: a line end
  // inside a quoted field then belongs to the field, so a record may take
  // several lines.
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }

  std::uint64_t bytesRead() const;

  // Whether the input was found to be Windows-1252 text (not UTF-8), and
  // is read as UTF-8 from there on.
  bool windows1252() const;

 private:
  void Fill();
  std::size_t TakeRecords(std::string& text, std::vector<std::size_t>& ends, std::size_t most);
  std::size_t RecordEnd(std::size_t from);
  std::optional<std::string_view> NextRecord();
  std::size_t InputEnd() const;

  std::istream& in_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  std::uint64_t bytes_ = 0;
  char delimiter_ = 0;  // 0: not yet known
  std::unique_ptr<ByteSource> decoder_;  // for a compressed or UTF-16 input
  // The text's encoding, checked once the decoder is chosen.
  bool windows1252_;
  std::unique_ptr<TextCheck> check_;
  // Where a record's scan for its end stopped at the end of the block read,
  // as an offset from pos_, with the state it stopped in.
  std::size_t scanned_ = 0;
  bool inQuotes_ = false;
  bool fieldStart_ = true;
};

// Why the input, by its first block, is not a table that can be read:
// compressed, an archive or workbook, binary, UTF-16, or lines ended by a
// carriage return alone; empty when it looks like text.
std::string UnreadableInput(std::string_view head);

}  // namespace ostrel::tables
