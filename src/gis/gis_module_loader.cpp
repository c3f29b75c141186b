/*
 * Finds and opens the GIS module once per process and hands out its table. Load walks
 * GisModuleCandidates in order, skips files that don't exist and stops at the first that does: it
 * either gets a table that passes the ABI and null-entry checks or records an error. Once caches
 * that outcome in a function-local static, so a failed load is never retried and every later
 * LoadGisModule call throws the same message.
 */
#include "gis/gis_module.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "runtime/program_folders.h"

namespace ostrel::gis {

namespace {

struct Loaded {
  const GisModule* table = nullptr;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  std::string tried;
  for (const std::string& path : GisModuleCandidates()) {
    if (!tried.empty()) tried += ", ";
    tried += path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // Local: GDAL's symbols stay the module's own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves every symbol during dlopen, so a missing symbol fails here rather than at
    // the module's first call.
    if (handle == nullptr) {
      const char* why = dlerror();
      loaded.error = "cannot load the GIS module " + path + ": " + (why ? why : "unknown error");
      return loaded;
    }
    const auto entry = reinterpret_cast<GisModuleEntry>(dlsym(handle, kGisModuleEntry));
    const GisModule* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || table->abi != kGisModuleAbi || table->openWriter == nullptr ||
        table->importSurvey == nullptr || table->openSheet == nullptr ||
        table->openWorkbook == nullptr) {
      loaded.error = "the GIS module " + path + " does not belong to this program";
      return loaded;  // left loaded: unloading code that may have run is unsafe
    }
    loaded.table = table;
    return loaded;
  }
  loaded.error = "the GIS module (" OSTREL_GIS_MODULE_FILE ") is missing; looked for " + tried;
  return loaded;
}

const Loaded& Once() {
  static const Loaded loaded = Load();
  return loaded;
}

std::atomic<bool> loadedOnce{false};

}  // namespace

std::vector<std::string> GisModuleCandidates() {
  std::vector<std::string> paths;
  for (const std::string& folder :
       InstallFolders("../" OSTREL_GIS_MODULE_LIBDIR "/quorvel", {OSTREL_GIS_MODULE_INSTALLED_DIR}))
    paths.push_back(folder + "/" OSTREL_GIS_MODULE_FILE);
  return paths;
}

const GisModule& LoadGisModule() {
  const Loaded& loaded = Once();
  if (loaded.table == nullptr) throw Error(loaded.error);
  // Set only on success, so GisModuleLoaded stays false after a failed load.
  loadedOnce = true;
  return *loaded.table;
}

bool GisModuleLoaded() {
  return loadedOnce;
}

}  // namespace ostrel::gis
