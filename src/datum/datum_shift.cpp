#include "datum/datum_shift.h"

#include <dlfcn.h>
#include <proj.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/program_folders.h"

namespace ostrel {

namespace {

// The grid shift alone, in radians, longitude first: PROJ's unit steps
// around it would cost more than the scaling done here.
constexpr const char* kOperation = "+proj=hgridshift +grids=ca_nrc_ntv1_can.tif";
constexpr double kRadians = std::numbers::pi / 180;
constexpr double kDegrees = 180 / std::numbers::pi;

// PROJ is loaded on the first shift asked for, so that a run without one
// does not pay for loading it and the libraries it needs.
struct ProjApi {
  decltype(&proj_context_create) context_create = nullptr;
  decltype(&proj_context_destroy) context_destroy = nullptr;
  decltype(&proj_log_level) log_level = nullptr;
  decltype(&proj_log_func) log_func = nullptr;
  decltype(&proj_context_set_enable_network) set_enable_network = nullptr;
  decltype(&proj_context_set_search_paths) set_search_paths = nullptr;
  decltype(&proj_create) create = nullptr;
  decltype(&proj_destroy) destroy = nullptr;
  decltype(&proj_context_errno) context_errno = nullptr;
  decltype(&proj_context_errno_string) context_errno_string = nullptr;
  decltype(&proj_errno) errno_of = nullptr;
  decltype(&proj_errno_reset) errno_reset = nullptr;
  decltype(&proj_trans) trans = nullptr;
  decltype(&proj_trans_generic) trans_generic = nullptr;
  std::string error;  // why PROJ could not be loaded, or empty
};

const ProjApi& Proj() {
  static ProjApi api;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    void* library = dlopen(OSTREL_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      api.error = std::string("PROJ (") + OSTREL_PROJ_LIBRARY + ") could not be loaded" +
                  (why ? std::string(": ") + why : std::string());
      return;
    }
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      if (!function) complete = false;
    };
    bind(api.context_create, "proj_context_create");
    bind(api.context_destroy, "proj_context_destroy");
    bind(api.log_level, "proj_log_level");
    bind(api.log_func, "proj_log_func");
    bind(api.set_enable_network, "proj_context_set_enable_network");
    bind(api.set_search_paths, "proj_context_set_search_paths");
    bind(api.create, "proj_create");
    bind(api.destroy, "proj_destroy");
    bind(api.context_errno, "proj_context_errno");
    bind(api.context_errno_string, "proj_context_errno_string");
    bind(api.errno_of, "proj_errno");
    bind(api.errno_reset, "proj_errno_reset");
    bind(api.trans, "proj_trans");
    bind(api.trans_generic, "proj_trans_generic");
    if (!complete) api.error = std::string(OSTREL_PROJ_LIBRARY) + " lacks a function of PROJ's";
  });
  return api;
}

PJ_COORD Coordinate(double x, double y) {
  PJ_COORD c;
  c.v[0] = x;
  c.v[1] = y;
  c.v[2] = 0;
  c.v[3] = 0;
  return c;
}

struct ContextDeleter {
  void operator()(PJ_CONTEXT* c) const { Proj().context_destroy(c); }
};
struct PjDeleter {
  void operator()(PJ* p) const { Proj().destroy(p); }
};

// A PROJ context and the operation made in it. The context is declared
// first so that it is destroyed last.
struct Transform {
  std::unique_ptr<PJ_CONTEXT, ContextDeleter> context;
  std::unique_ptr<PJ, PjDeleter> operation;
};

// A context that reads grids from the one folder given, never from the
// network, and prints nothing.
bool MakeTransform(const std::string& folder, Transform& t, std::string& error) {
  const ProjApi& proj = Proj();
  if (!proj.error.empty()) {
    error = proj.error;
    return false;
  }
  t.context.reset(proj.context_create());
  if (!t.context) {
    error = "PROJ could not make a context";
    return false;
  }
  PJ_CONTEXT* c = t.context.get();
  proj.log_level(c, PJ_LOG_NONE);
  proj.log_func(c, nullptr, [](void*, int, const char*) {});
  proj.set_enable_network(c, 0);
  const char* paths[] = {folder.c_str()};
  proj.set_search_paths(c, 1, paths);
  t.operation.reset(proj.create(c, kOperation));
  if (!t.operation) {
    error = std::string("the NAD27/NAD83 shift grid ") + DatumShift::kGridName + " in " + folder +
            " could not be opened: " + proj.context_errno_string(c, proj.context_errno(c));
    return false;
  }
  return true;
}

// This thread's operation reading the grid of the given folder, made on the
// first use. A thread keeps one per folder it was asked for (in practice one).
PJ* ThreadOperation(const std::string& folder) {
  thread_local std::vector<std::pair<std::string, Transform>> made;
  for (auto& [f, t] : made)
    if (f == folder) return t.operation.get();
  Transform t;
  std::string error;
  if (!MakeTransform(folder, t, error)) return nullptr;
  made.emplace_back(folder, std::move(t));
  return made.back().second.operation.get();
}

}  // namespace

std::vector<std::string> DatumShift::GridFolders() {
  if (const char* own = std::getenv("OSTREL_DATA_DIR"); own && *own) return {own};
  // Beside the program and in ../share/quorvel from it, the installed data
  // folder, the system's, and the source tree's for a build run in place.
#ifdef OSTREL_INSTALLED_DATA_DIR
  constexpr std::string_view installed = OSTREL_INSTALLED_DATA_DIR;
#else
  constexpr std::string_view installed;
#endif
#ifdef OSTREL_SOURCE_DATA_DIR
  constexpr std::string_view source = OSTREL_SOURCE_DATA_DIR;
#else
  constexpr std::string_view source;
#endif
  return InstallFolders("../share/quorvel", {installed, "/usr/share/quorvel", source});
}

bool DatumShift::Make(ShiftDirection direction, DatumShift& shift, std::string& error) {
  return Make(direction, GridFolders(), shift, error);
}

bool DatumShift::Make(ShiftDirection direction, const std::vector<std::string>& folders,
                      DatumShift& shift, std::string& error) {
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / kGridName, ec)) continue;
    Transform t;
    if (!MakeTransform(folder, t, error)) return false;
    // PROJ reads the grid on first use: a point in the middle of its area
    // shows that it is a grid that works.
    const ProjApi& proj = Proj();
    const PJ_COORD probe =
        proj.trans(t.operation.get(), PJ_FWD, Coordinate(-100 * kRadians, 55 * kRadians));
    if (!std::isfinite(probe.xy.x) || probe.xy.x == HUGE_VAL || probe.xy.x == -100 * kRadians) {
      error = std::string("the NAD27/NAD83 shift grid ") + kGridName + " in " + folder +
              " could not be opened: " +
              proj.context_errno_string(t.context.get(), proj.errno_of(t.operation.get()));
      return false;
    }
    DatumShift s;
    s.direction_ = direction;
    s.folder_ = folder;
    s.note_ = direction == ShiftDirection::Nad27ToNad83 ? "shifted NAD27 -> NAD83 (NTv1 grid)"
                                                        : "shifted NAD83 -> NAD27 (NTv1 grid)";
    shift = std::move(s);
    return true;
  }
  error = std::string("the NAD27/NAD83 shift grid ") + kGridName + " was not found; looked in ";
  if (folders.empty()) error += "no folder";
  for (std::size_t i = 0; i < folders.size(); ++i) error += (i ? ", " : "") + folders[i];
  error += " (OSTREL_DATA_DIR names another folder)";
  return false;
}

bool DatumShift::Shift(double& latitude, double& longitude) const {
  PJ* operation = folder_.empty() ? nullptr : ThreadOperation(folder_);
  if (!operation) return false;
  const PJ_DIRECTION sense = direction_ == ShiftDirection::Nad27ToNad83 ? PJ_FWD : PJ_INV;
  const ProjApi& proj = Proj();
  const PJ_COORD out = proj.trans(operation, sense, Coordinate(longitude * kRadians, latitude * kRadians));
  proj.errno_reset(operation);
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) || out.xy.x == HUGE_VAL ||
      out.xy.y == HUGE_VAL)
    return false;
  longitude = out.xy.x * kDegrees;
  latitude = out.xy.y * kDegrees;
  return true;
}

std::size_t DatumShift::Shift(double* latitude, double* longitude, unsigned char* ok,
                              std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) ok[i] = 0;
  PJ* operation = folder_.empty() ? nullptr : ThreadOperation(folder_);
  if (!operation || count == 0) return 0;
  // PROJ shifts in place; a point it cannot shift comes back as HUGE_VAL,
  // so the inputs are kept to restore those.
  std::vector<double> x(count), y(count);
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = longitude[i] * kRadians;
    y[i] = latitude[i] * kRadians;
  }
  const PJ_DIRECTION sense = direction_ == ShiftDirection::Nad27ToNad83 ? PJ_FWD : PJ_INV;
  const ProjApi& proj = Proj();
  proj.errno_reset(operation);
  proj.trans_generic(operation, sense, x.data(), sizeof(double), count, y.data(), sizeof(double),
                     count, nullptr, 0, 0, nullptr, 0, 0);
  proj.errno_reset(operation);
  std::size_t shifted = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (x[i] == HUGE_VAL || y[i] == HUGE_VAL || !std::isfinite(x[i]) || !std::isfinite(y[i]))
      continue;
    longitude[i] = x[i] * kDegrees;
    latitude[i] = y[i] * kDegrees;
    ok[i] = 1;
    ++shifted;
  }
  return shifted;
}

}  // namespace ostrel
