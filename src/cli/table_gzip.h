// A gzip stream read as the bytes it holds: the table reader inflates a
// compressed input (one member or several, one after another) as it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace ostrel::cli {

class GzipSource {
 public:
  // first: the bytes already read from the stream, the gzip header first.
  explicit GzipSource(std::string first);
  ~GzipSource();
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  // Inflates up to size bytes into out, reading more of in as needed;
  // returns how many, 0 at the end (or on a fault: error() then says what).
  std::size_t Read(std::istream& in, char* out, std::size_t size);

  // Empty, or why the compressed stream cannot be read whole.
  const std::string& error() const { return error_; }
  // The compressed bytes read, for the progress bar.
  std::uint64_t rawBytes() const { return rawBytes_; }

 private:
  bool Refill(std::istream& in);

  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::string raw_;
  bool rawEnd_ = false;
  bool done_ = false;
  std::string error_;
  std::uint64_t rawBytes_ = 0;
};

// Whether the bytes begin as a gzip stream does.
inline bool LooksGzipped(const std::string& bytes) {
  return bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B';
}

}  // namespace ostrel::cli
