// Inputs the table reader reads through a decoder: a gzip stream inflated
// (one member or several, one after another), UTF-16 text made UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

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

// The decoder the first bytes of an input call for (a gzip stream, UTF-16
// text, by a byte order mark or by NUL bytes every other byte), taking
// them; null for plain bytes.
std::unique_ptr<ByteSource> SourceFor(std::string& first);

}  // namespace ostrel::tables
