#include "tables/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include <zlib.h>

#include "gis/layer_formats.h"

namespace ostrel::tables {

namespace fs = std::filesystem;

namespace {

// The guarded paths live in fixed room, so the signal handler reads them
// without allocating; a slot is in use when its first byte is not zero.
constexpr int kSlots = 12;
constexpr std::size_t kPathRoom = 4096;
char guarded[kSlots][kPathRoom];
int guardedCount = 0;  // changed with the signals held
struct sigaction previousInt, previousTerm;

extern "C" void RemoveTemporariesAndExit(int sig) {
  for (int i = 0; i < kSlots; ++i)
    if (guarded[i][0] != '\0') unlink(guarded[i]);
  _exit(128 + sig);
}

void SetHandlers() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndExit;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

void RestoreHandlers() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

// Both signals held while the slots change, so the handler never sees
// half a path.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return pa.lexically_normal() == pb.lexically_normal();
}

std::string OutputIsInput(const std::vector<std::string>& inputs, const std::string& output) {
  if (output.empty() || output == "-") return "";
  for (const std::string& input : inputs) {
    if (input.empty() || input == "-" || !SameFile(input, output)) continue;
    if (input == output) return "the output '" + output + "' is the input: name another file";
    return "the output '" + output + "' is the input '" + input + "': name another file";
  }
  return "";
}

std::string MissingFolder(const std::string& path) { return gis::MissingFolder(path); }

std::string TemporaryName(const std::string& path) { return gis::TemporaryPath(path); }

void GuardGisTemporaries(const std::string& path) {
  const fs::path temporary(TemporaryName(path));
  GuardTemporary(temporary.string());
  // A Shapefile's sidecars, a GeoPackage's journal.
  for (const char* ext : {".shx", ".dbf", ".prj", ".cpg"}) {
    fs::path sidecar = temporary;
    GuardTemporary(sidecar.replace_extension(ext).string());
  }
  GuardTemporary(temporary.string() + "-journal");
  GuardTemporary(temporary.string() + "-wal");
}

void ReleaseGisTemporaries(const std::string& path) {
  const fs::path temporary(TemporaryName(path));
  ReleaseTemporary(temporary.string());
  for (const char* ext : {".shx", ".dbf", ".prj", ".cpg"}) {
    fs::path sidecar = temporary;
    ReleaseTemporary(sidecar.replace_extension(ext).string());
  }
  ReleaseTemporary(temporary.string() + "-journal");
  ReleaseTemporary(temporary.string() + "-wal");
}

bool GuardTemporary(const std::string& path) {
  if (path.empty() || path.size() >= kPathRoom) return false;
  SignalsHeld held;
  for (int i = 0; i < kSlots; ++i) {
    if (guarded[i][0] != '\0') continue;
    std::memcpy(guarded[i], path.c_str(), path.size() + 1);
    if (guardedCount++ == 0) SetHandlers();
    return true;
  }
  return false;
}

void ReleaseTemporary(const std::string& path) {
  SignalsHeld held;
  for (int i = 0; i < kSlots; ++i) {
    if (guarded[i][0] == '\0' || path != guarded[i]) continue;
    guarded[i][0] = '\0';
    if (--guardedCount == 0) RestoreHandlers();
    return;
  }
}

// gzip at the level of `gzip -6`, its default.
constexpr int kGzipLevel = 6;

// A stream buffer that deflates what is written into a gzip member on
// another stream, in blocks.
class GzipBuffer : public std::streambuf {
 public:
  explicit GzipBuffer(std::ostream& sink) : sink_(sink), in_(kBlock), out_(kBlock) {
    // 16 + the window bits: a gzip header and trailer.
    open_ = deflateInit2(&z_, kGzipLevel, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    setp(in_.data(), in_.data() + in_.size());
  }
  ~GzipBuffer() override {
    if (open_) deflateEnd(&z_);
  }
  GzipBuffer(const GzipBuffer&) = delete;
  GzipBuffer& operator=(const GzipBuffer&) = delete;

  // Deflates what is left and writes the trailer; false when a write failed.
  bool Finish() { return open_ && Deflate(Z_FINISH) && sink_.good(); }

 protected:
  int_type overflow(int_type c) override {
    if (!Deflate(Z_NO_FLUSH)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      if (pptr() == epptr() && !Deflate(Z_NO_FLUSH)) return done;
      const std::streamsize room = std::min<std::streamsize>(n - done, epptr() - pptr());
      std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
      pbump(static_cast<int>(room));
      done += room;
    }
    return done;
  }
  // A flush writes nothing on: the stream is whole only at its end.
  int sync() override { return open_ && sink_.good() ? 0 : -1; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  // Deflates the bytes put so far (flush: Z_NO_FLUSH or Z_FINISH) and
  // writes what comes out to the sink.
  bool Deflate(int flush) {
    if (!open_) return false;
    z_.next_in = reinterpret_cast<Bytef*>(pbase());
    z_.avail_in = static_cast<uInt>(pptr() - pbase());
    int status = Z_OK;
    do {
      z_.next_out = reinterpret_cast<Bytef*>(out_.data());
      z_.avail_out = static_cast<uInt>(out_.size());
      status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) return false;
      sink_.write(out_.data(), static_cast<std::streamsize>(out_.size() - z_.avail_out));
      if (!sink_) return false;
    } while (z_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    setp(in_.data(), in_.data() + in_.size());
    return true;
  }

  std::ostream& sink_;
  std::vector<char> in_, out_;
  z_stream z_{};
  bool open_ = false;
};

bool IsGzipPath(const std::string& path) {
  return path.size() > 3 && gis::Lower(path.substr(path.size() - 3)) == ".gz";
}

TextOutput::TextOutput() = default;

TextOutput::~TextOutput() {
  if (open_) Discard();
}

std::ostream& TextOutput::stream() { return gzipStream_ ? *gzipStream_ : file_; }

bool TextOutput::Open(const std::string& path, std::string& error) {
  error = MissingFolder(path);
  if (!error.empty()) return false;
  path_ = path;
  temporary_ = TemporaryName(path);
  GuardTemporary(temporary_);
  errno = 0;
  file_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!file_) {
    const int e = errno;
    ReleaseTemporary(temporary_);
    error = "cannot write '" + path + "'";
    if (e != 0) error += ": " + std::string(std::strerror(e));
    return false;
  }
  if (IsGzipPath(path)) {
    gzip_ = std::make_unique<GzipBuffer>(file_);
    gzipStream_ = std::make_unique<std::ostream>(gzip_.get());
  }
  open_ = true;
  return true;
}

bool TextOutput::Commit(std::string& error) {
  // A write that failed in the compressed stream failed in the file, whose
  // errno says why.
  if (gzip_ && (!*gzipStream_ || !gzip_->Finish())) file_.setstate(std::ios::badbit);
  const std::string why = StreamFailure(file_);
  errno = 0;
  if (why.empty()) file_.close();
  if (!why.empty() || file_.fail()) {
    const int e = errno;
    error = "cannot write '" + path_ + "': " +
            (!why.empty() ? why : e != 0 ? std::strerror(e) : "the file could not be closed");
    Discard();
    return false;
  }
  std::error_code ec;
  fs::rename(temporary_, path_, ec);
  if (ec) {
    error = "cannot write '" + path_ + "': " + ec.message();
    Discard();
    return false;
  }
  ReleaseTemporary(temporary_);
  open_ = false;
  return true;
}

void TextOutput::Discard() {
  if (file_.is_open()) file_.close();
  std::error_code ec;
  fs::remove(temporary_, ec);
  ReleaseTemporary(temporary_);
  open_ = false;
}

std::string StreamFailure(std::ostream& out) {
  // A stream already failed keeps the reason of its failed write in errno.
  if (out) {
    errno = 0;
    out.flush();
  }
  if (out) return "";
  const int e = errno;
  return e != 0 ? std::strerror(e) : "a write failed";
}

}  // namespace ostrel::tables
