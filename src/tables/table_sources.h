// Inputs the table reader reads through a decoder: a gzip stream inflated
// (one member or several, one after another), UTF-16 text made UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace ostrel::tables {

// The bytes of an input, decoded as they are read.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Decodes up to size bytes into out, reading more of in as needed;
  // returns how many, 0 at the end (or on a fault: error() then says what).
  virtual std::size_t Read(std::istream& in, char* out, std::size_t size) = 0;
  // Empty, or why the input cannot be read whole.
  const std::string& error() const { return error_; }
  // The bytes read from the input, for the progress bar.
  std::uint64_t rawBytes() const { return rawBytes_; }

 protected:
  std::string error_;
  std::uint64_t rawBytes_ = 0;
};

class GzipSource : public ByteSource {
 public:
  // first: the bytes already read from the stream, the gzip header first.
  explicit GzipSource(std::string first);
  ~GzipSource() override;
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  std::size_t Read(std::istream& in, char* out, std::size_t size) override;

 private:
  bool Refill(std::istream& in);

  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::string raw_;
  bool rawEnd_ = false;
  bool done_ = false;
};

// UTF-16 text, little- or big-endian, as UTF-8 (a byte order mark becomes
// UTF-8's; a lone surrogate becomes U+FFFD).
class Utf16Source : public ByteSource {
 public:
  // first: the bytes already read from the stream.
  Utf16Source(std::string first, bool bigEndian);
  std::size_t Read(std::istream& in, char* out, std::size_t size) override;

 private:
  void Decode(std::istream& in);

  std::string raw_;      // bytes read and not yet decoded (an odd one, a high surrogate)
  std::string decoded_;  // UTF-8 not yet handed out
  std::size_t given_ = 0;
  bool bigEndian_;
  bool rawEnd_ = false;
};

// Text that is not UTF-8 read as Windows-1252 (the ANSI code page of
// Western Windows): found at the first byte above 0x7F that does not start
// a valid UTF-8 sequence. A text whose first such sequence is valid UTF-8
// is UTF-8 from then on.
class TextCheck {
 public:
  enum class Verdict { kUndecided, kUtf8, kWindows1252 };

  // Looks at text[from, end) (only the bytes not looked at before) and,
  // once the text is found to be Windows-1252, rewrites them as UTF-8 in
  // place. atEnd: no more bytes follow (a sequence cut at the end is then
  // no UTF-8). Bytes before from must not change between calls, but may be
  // removed from the front: forget says how many were.
  void Check(std::string& text, std::size_t from, bool atEnd);
  void Forget(std::size_t removed) { pending_ = pending_ > removed ? pending_ - removed : 0; }
  Verdict verdict() const { return verdict_; }

 private:
  Verdict verdict_ = Verdict::kUndecided;
  std::size_t pending_ = 0;  // where a sequence cut by the block's end starts
  bool hasPending_ = false;
};

// Windows-1252 bytes as UTF-8 (the five bytes it leaves undefined as the
// control characters of their number, as browsers read them).
void Windows1252ToUtf8(std::string_view bytes, std::string& out);

// The decoder the first bytes of an input call for (a gzip stream, UTF-16
// text, by a byte order mark or by NUL bytes every other byte), taking
// them; null for plain bytes.
std::unique_ptr<ByteSource> SourceFor(std::string& first);

}  // namespace ostrel::tables
