// What the GIS writers and the import share in their use of GDAL: its
// failures and messages, collected rather than printed, and the settings of
// a temporary GeoPackage.
#pragma once

#include <string>

#include <cpl_conv.h>
#include <cpl_error.h>

#include "gis/layer_formats.h"

namespace ostrel::gis {

// Whether GDAL's last call failed (an error, not a warning).
inline bool GdalFailed() {
  return CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal;
}

// What, with GDAL's last message after it when it has one.
inline std::string WithGdalMessage(const std::string& what) {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? what + ": " + message : what;
}

// Collects GDAL's messages instead of printing them, while it lives; Raise
// throws Error with the last of them.
class QuietGdalErrors {
 public:
  QuietGdalErrors() : pusher_(CPLQuietErrorHandler) { CPLErrorReset(); }
  [[noreturn]] static void Raise(const std::string& what) { throw Error(WithGdalMessage(what)); }

 private:
  CPLErrorHandlerPusher pusher_;
};

// A temporary file that becomes the output only when complete needs
// neither a journal nor a flush to disk after every transaction; GDAL reads
// these at several points while writing, so they hold for the writer's life
// (on the thread that writes). Rows are appended, so a page once written is
// seldom read again: a small page cache (16 MB) writes as fast as a large
// one, and memory no longer grows with the file up to the cache's size.
class TemporarySqliteSettings {
 public:
  TemporarySqliteSettings() {
    CPLSetThreadLocalConfigOption("OGR_SQLITE_SYNCHRONOUS", "OFF");
    CPLSetThreadLocalConfigOption("OGR_SQLITE_JOURNAL", "OFF");
    CPLSetThreadLocalConfigOption("OGR_SQLITE_CACHE", "16");
  }
  ~TemporarySqliteSettings() {
    CPLSetThreadLocalConfigOption("OGR_SQLITE_SYNCHRONOUS", nullptr);
    CPLSetThreadLocalConfigOption("OGR_SQLITE_JOURNAL", nullptr);
    CPLSetThreadLocalConfigOption("OGR_SQLITE_CACHE", nullptr);
  }
  TemporarySqliteSettings(const TemporarySqliteSettings&) = delete;
  TemporarySqliteSettings& operator=(const TemporarySqliteSettings&) = delete;
};

}  // namespace ostrel::gis
