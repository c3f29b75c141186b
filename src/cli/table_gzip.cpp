#include "cli/table_gzip.h"

#include <zlib.h>

#include <istream>

namespace ostrel::cli {

namespace {

constexpr std::size_t kRawBlock = 1 << 16;

}  // namespace

struct GzipSource::Stream {
  z_stream z{};
  bool open = false;
};

GzipSource::GzipSource(std::string first) : stream_(std::make_unique<Stream>()), raw_(std::move(first)) {
  rawBytes_ = raw_.size();
  // 16 + the window bits: a gzip header and trailer, not a bare deflate stream.
  stream_->open = inflateInit2(&stream_->z, 16 + MAX_WBITS) == Z_OK;
  if (!stream_->open) error_ = "cannot start reading the gzip stream";
  stream_->z.next_in = reinterpret_cast<Bytef*>(raw_.data());
  stream_->z.avail_in = static_cast<uInt>(raw_.size());
}

GzipSource::~GzipSource() {
  if (stream_->open) inflateEnd(&stream_->z);
}

// Reads the next compressed block once the last is used up; false at the
// end of the stream.
bool GzipSource::Refill(std::istream& in) {
  if (rawEnd_) return false;
  raw_.resize(kRawBlock);
  in.read(raw_.data(), static_cast<std::streamsize>(raw_.size()));
  raw_.resize(static_cast<std::size_t>(in.gcount()));
  rawBytes_ += raw_.size();
  if (raw_.empty() || !in) rawEnd_ = true;
  stream_->z.next_in = reinterpret_cast<Bytef*>(raw_.data());
  stream_->z.avail_in = static_cast<uInt>(raw_.size());
  return !raw_.empty();
}

std::size_t GzipSource::Read(std::istream& in, char* out, std::size_t size) {
  if (done_ || !error_.empty()) return 0;
  z_stream& z = stream_->z;
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(size);
  while (z.avail_out > 0) {
    if (z.avail_in == 0 && !Refill(in)) {
      // The input ends: whole only at the end of a member.
      if (z.total_in != 0) error_ = "the gzip stream ends before its end (a truncated file?)";
      done_ = true;
      break;
    }
    const int status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      // Another member may follow (files joined with cat).
      if (z.avail_in == 0 && !Refill(in)) {
        done_ = true;
        break;
      }
      inflateReset(&z);
      continue;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) {
      error_ = std::string("the gzip stream is damaged: ") + (z.msg ? z.msg : "cannot inflate it");
      break;
    }
  }
  return size - z.avail_out;
}

}  // namespace ostrel::cli
