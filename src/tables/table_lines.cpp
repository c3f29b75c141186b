#include "tables/table_lines.h"

#include <cstring>
#include <istream>

#include "tables/table_sources.h"

namespace ostrel::tables {

namespace {

constexpr std::size_t kReadBlock = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in, bool windows1252) : in_(in), windows1252_(windows1252) {}
LineReader::~LineReader() = default;

std::uint64_t LineReader::bytesRead() const { return decoder_ ? decoder_->rawBytes() : bytes_; }

bool LineReader::windows1252() const {
  return check_ && check_->verdict() == TextCheck::Verdict::kWindows1252;
}

std::string LineReader::error() const { return decoder_ ? decoder_->error() : std::string(); }

std::optional<std::string_view> LineReader::Next() {
  if (delimiter_ != 0) return NextRecord();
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
    // A block with a quote in it is read record by record (a quoted field
    // may hold line ends); a block without one, the common case, by lines.
    if (delimiter_ != 0 && (scanned_ != 0 || std::memchr(base + pos_, '"', size - pos_) != nullptr))
      return taken + TakeRecords(text, ends, most - taken);
    const std::size_t textAt = text.size();  // where buffer_[pos_] goes
    std::size_t at = pos_;
    while (taken < most) {
      const void* nl = std::memchr(base + at, '\n', size - at);
      if (nl == nullptr) break;
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
      ends.push_back(textAt + (end - pos_));
      at = end + 1;
      ++taken;
    }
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

std::size_t LineReader::TakeRecords(std::string& text, std::vector<std::size_t>& ends,
                                    std::size_t most) {
  std::size_t taken = 0;
  while (taken < most) {
    const std::size_t end = RecordEnd(pos_);
    if (end == std::string::npos && !eof_) {
      Fill();
      continue;
    }
    // A record, or the rest of the input (a last line without a line end, or
    // a quote never closed: the row then fails on it).
    const std::size_t stop = end == std::string::npos ? InputEnd() : end;
    if (end == std::string::npos && pos_ == buffer_.size()) break;
    text.append(buffer_.data() + pos_, stop - pos_);
    ends.push_back(text.size());
    text.push_back('\n');
    pos_ = end == std::string::npos ? buffer_.size() : end + 1;
    scanned_ = 0;
    inQuotes_ = false;
    fieldStart_ = true;
    ++taken;
  }
  return taken;
}

// The '\n' that ends the record starting at from, or npos when the block
// read ends first (the scan then resumes where it stopped).
std::size_t LineReader::RecordEnd(std::size_t from) {
  const char* const b = buffer_.data();
  const std::size_t size = buffer_.size();
  std::size_t i = from + scanned_;
  bool quoted = inQuotes_, start = fieldStart_;
  while (i < size) {
    const char c = b[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 == size && !eof_) break;  // a doubled quote may be cut by the block's end
        if (i + 1 < size && b[i + 1] == '"') {
          i += 2;
          continue;
        }
        quoted = false;
      }
      ++i;
      continue;
    }
    if (c == '\n') return i;
    if (c == '"' && start) quoted = true;
    start = c == delimiter_;
    ++i;
  }
  scanned_ = i - from;
  inQuotes_ = quoted;
  fieldStart_ = start;
  return std::string::npos;
}

// The end of the last record of the input: the end of the input, less the
// line end that closes the file (a record in a quote never closed runs to
// the end, and that line end is the file's, not the field's).
std::size_t LineReader::InputEnd() const {
  std::size_t end = buffer_.size();
  if (end > pos_ && buffer_[end - 1] == '\n') --end;
  return end;
}

std::optional<std::string_view> LineReader::NextRecord() {
  for (;;) {
    const std::size_t end = RecordEnd(pos_);
    if (end == std::string::npos && !eof_) {
      Fill();
      continue;
    }
    const std::size_t stop = end == std::string::npos ? InputEnd() : end;
    if (end == std::string::npos && pos_ == buffer_.size()) return std::nullopt;
    const std::string_view record(buffer_.data() + pos_, stop - pos_);
    pos_ = end == std::string::npos ? buffer_.size() : end + 1;
    scanned_ = 0;
    inQuotes_ = false;
    fieldStart_ = true;
    return record;
  }
}

void LineReader::SkipBlankLines() {
  for (;;) {
    std::size_t nl = buffer_.find('\n', pos_);
    while (nl == std::string::npos && !eof_) {
      Fill();
      nl = buffer_.find('\n', pos_);
    }
    const std::size_t end = nl == std::string::npos ? buffer_.size() : nl;
    for (std::size_t i = pos_; i < end; ++i) {
      const char c = buffer_[i];
      if (c != ' ' && c != '\t' && !(c == '\r' && i + 1 == end)) return;
    }
    pos_ = nl == std::string::npos ? end : nl + 1;
    if (nl == std::string::npos) return;
  }
}

std::string_view LineReader::Head() {
  if (pos_ == buffer_.size() && !eof_ && bytes_ == 0) {
    Fill();
    decoder_ = SourceFor(buffer_);
    if (windows1252_) check_ = std::make_unique<TextCheck>();
    if (decoder_) {
      buffer_.clear();
      pos_ = 0;
      eof_ = false;
      Fill();
    } else if (check_) {
      check_->Check(buffer_, 0, eof_);
    }
  }
  return std::string_view(buffer_).substr(pos_);
}

std::string UnreadableInput(std::string_view head) {
  const auto startsWith = [&head](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
  if (startsWith("\x1F\x8B"))  // gzip within gzip
    return "the input is compressed twice with gzip: decompress it first";
  if (startsWith("PK\x03\x04") || startsWith("PK\x05\x06"))
    return "the input is a zip archive: a workbook is read from a file named .xlsx or .ods "
           "(--input FILE.xlsx); unzip any other first";
  if (head.find('\0') != std::string_view::npos)
    return "the input holds NUL bytes: it is a binary file, not a text table";
  if (head.find('\n') == std::string_view::npos && head.find('\r') != std::string_view::npos)
    return "the input's lines end in a carriage return alone: change them to line feeds "
           "first (tr '\\r' '\\n' < FILE)";
  return {};
}

void LineReader::Fill() {
  buffer_.erase(0, pos_);
  if (check_) check_->Forget(pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kReadBlock);
  std::size_t got = 0;
  if (decoder_) {
    got = decoder_->Read(in_, buffer_.data() + old, kReadBlock);
  } else {
    in_.read(buffer_.data() + old, kReadBlock);
    got = static_cast<std::size_t>(in_.gcount());
  }
  buffer_.resize(old + got);
  bytes_ += got;
  if (got == 0 || (!decoder_ && !in_)) eof_ = true;
  if (check_) check_->Check(buffer_, old, eof_);
}

}  // namespace ostrel::tables
