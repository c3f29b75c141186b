#include "tables/table_sources.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <string_view>

namespace ostrel::tables {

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

Utf16Source::Utf16Source(std::string first, bool bigEndian)
    : raw_(std::move(first)), bigEndian_(bigEndian) {
  rawBytes_ = raw_.size();
}

namespace {

void PutUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

// Reads the next block and decodes every whole unit of it into decoded_;
// a unit cut by the block's end, or a high surrogate whose low one is not
// read yet, waits in raw_.
void Utf16Source::Decode(std::istream& in) {
  if (!rawEnd_) {
    const std::size_t old = raw_.size();
    raw_.resize(old + kRawBlock);
    in.read(raw_.data() + old, static_cast<std::streamsize>(kRawBlock));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    raw_.resize(old + got);
    rawBytes_ += got;
    if (got == 0 || !in) rawEnd_ = true;
  }
  const auto unit = [this](std::size_t at) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(raw_[at]), b = static_cast<unsigned char>(raw_[at + 1]);
    return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t at = 0;
  while (at + 2 <= raw_.size()) {
    const std::uint32_t u = unit(at);
    if (u >= 0xD800 && u < 0xDC00) {
      if (at + 4 > raw_.size() && !rawEnd_) break;  // its low half not read yet
      const std::uint32_t low = at + 4 <= raw_.size() ? unit(at + 2) : 0;
      if (low >= 0xDC00 && low < 0xE000) {
        PutUtf8(decoded_, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        at += 4;
        continue;
      }
    }
    PutUtf8(decoded_, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    at += 2;
  }
  raw_.erase(0, at);
  if (rawEnd_ && !raw_.empty()) {  // an odd byte at the end
    PutUtf8(decoded_, 0xFFFD);
    raw_.clear();
  }
}

std::size_t Utf16Source::Read(std::istream& in, char* out, std::size_t size) {
  while (decoded_.size() - given_ < size && !rawEnd_) {
    decoded_.erase(0, given_);
    given_ = 0;
    Decode(in);
  }
  if (rawEnd_ && !raw_.empty()) Decode(in);
  const std::size_t n = std::min(size, decoded_.size() - given_);
  std::memcpy(out, decoded_.data() + given_, n);
  given_ += n;
  return n;
}

namespace {

// The length of the UTF-8 sequence at text[at] (a byte above 0x7F), 0 when
// it is no valid sequence, or -1 when the text ends inside it.
int Utf8Length(std::string_view text, std::size_t at) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = b(at);
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;  // no surrogates
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (int k = 1; k < length; ++k) {
    if (at + k >= text.size()) return -1;
    const unsigned char c = b(at + k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// The first byte above 0x7F at or after from, or npos; 32 bytes at a time
// (a table of plain ASCII is looked at whole, so the look is cheap).
std::size_t FindHighByte(std::string_view text, std::size_t from) {
  std::size_t i = from;
  for (; i + 32 <= text.size(); i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, text.data() + i, 32);
    if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0) break;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
  return std::string_view::npos;
}

}  // namespace

void Windows1252ToUtf8(std::string_view bytes, std::string& out) {
  // 0x80 to 0x9F; the rest of the high half is Latin-1's.
  static constexpr std::uint16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  out.reserve(out.size() + bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      PutUtf8(out, c < 0xA0 ? kHigh[c - 0x80] : c);
    }
  }
}

void TextCheck::Check(std::string& text, std::size_t from, bool atEnd) {
  if (verdict_ == Verdict::kUtf8) return;
  if (verdict_ == Verdict::kWindows1252) {
    std::string tail;
    Windows1252ToUtf8(std::string_view(text).substr(from), tail);
    text.replace(from, std::string::npos, tail);
    return;
  }
  std::size_t at = hasPending_ ? std::min(pending_, from) : from;
  hasPending_ = false;
  at = FindHighByte(text, at);
  if (at == std::string::npos) return;
  const int length = Utf8Length(text, at);
  if (length == -1 && !atEnd) {  // cut by the block's end: looked at again with the next
    pending_ = at;
    hasPending_ = true;
    return;
  }
  if (length > 0) {
    verdict_ = Verdict::kUtf8;
    return;
  }
  // Every byte before at is ASCII, the same in both.
  verdict_ = Verdict::kWindows1252;
  Check(text, at, atEnd);
}

namespace {

// Whether the first bytes read as UTF-16 text without a byte order mark: up
// to sixteen units, each a character of the first 256 (a NUL byte at
// zeroHalf, 0 or 1, of every unit, and none in the other).
bool LooksUtf16(const std::string& first, int zeroHalf) {
  const std::size_t units = std::min<std::size_t>(16, first.size() / 2);
  if (units < 2) return false;
  for (std::size_t i = 0; i < units; ++i)
    if (first[2 * i + zeroHalf] != '\0' || first[2 * i + 1 - zeroHalf] == '\0') return false;
  return true;
}

}  // namespace

std::unique_ptr<ByteSource> SourceFor(std::string& first) {
  const auto startsWith = [&first](std::string_view magic) {
    return std::string_view(first).substr(0, magic.size()) == magic;
  };
  if (startsWith("\x1F\x8B")) return std::make_unique<GzipSource>(std::move(first));
  if (startsWith("\xFF\xFE") || LooksUtf16(first, 1))
    return std::make_unique<Utf16Source>(std::move(first), false);
  if (startsWith("\xFE\xFF") || LooksUtf16(first, 0))
    return std::make_unique<Utf16Source>(std::move(first), true);
  return nullptr;
}

}  // namespace ostrel::tables
