// The tool's outputs written whole or not at all: an output that is one of
// the inputs refused before anything is opened, a text output written under
// a temporary name beside its target and renamed when complete, and the
// temporary files of a run removed when it is interrupted (SIGINT, SIGTERM).
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel::tables {

// True when a and b name the same file, whatever the spelling: the same
// device and inode when both exist (symbolic and hard links, ./ and ../),
// else the same path once made absolute and normal.
bool SameFile(const std::string& a, const std::string& b);

// The message refusing output when it is one of inputs ("-" and empty names
// skipped); empty when it is none of them.
std::string OutputIsInput(const std::vector<std::string>& inputs, const std::string& output);

// Why path cannot be created: its folder missing or not a folder, with the
// system's reason. Empty when the folder is there.
std::string MissingFolder(const std::string& path);

// The name a file is written under before it is renamed to path:
// DIR/STEM.tmp-PID.EXT, beside it so the rename stays on one file system.
std::string TemporaryName(const std::string& path);

// Files removed if the run is stopped by SIGINT or SIGTERM (the process then
// exits with 128 + the signal). The handler is set while one is registered.
// A fixed number of paths, each shorter than a fixed length: false when
// the path cannot be held (the caller goes on without the guard).
bool GuardTemporary(const std::string& path);
void ReleaseTemporary(const std::string& path);
// The temporary files of a GIS output written to path (gis/layer_writer.h
// writes them under TemporaryName, with a Shapefile's sidecars and a
// GeoPackage's journal beside).
void GuardGisTemporaries(const std::string& path);
void ReleaseGisTemporaries(const std::string& path);

class GzipBuffer;

// Whether a text output is written compressed with gzip: its name ends in
// .gz (any case).
bool IsGzipPath(const std::string& path);

// A text output: the stream writes into the temporary name (through gzip
// when the name ends in .gz), Commit() checks every write, closes and
// renames it over the target. Dropped without a Commit() (an error, an
// exception), the temporary file is removed and the target left as it was.
class TextOutput {
 public:
  TextOutput();
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // False with the message when the temporary file cannot be created.
  bool Open(const std::string& path, std::string& error);
  std::ostream& stream();
  // False with the message (the system's reason) when a write failed or
  // the rename did; the temporary file is then removed.
  bool Commit(std::string& error);

 private:
  void Discard();
  std::ofstream file_;
  std::unique_ptr<GzipBuffer> gzip_;  // between the stream and the file, for a .gz
  std::unique_ptr<std::ostream> gzipStream_;
  std::string path_, temporary_;
  bool open_ = false;
};

// The system's reason for the last failed write of out, flushed first: empty
// when every write went through.
std::string StreamFailure(std::ostream& out);

}  // namespace ostrel::tables
