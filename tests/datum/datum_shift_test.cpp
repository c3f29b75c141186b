// The NAD27 <-> NAD83 shift against PROJ running EPSG operation 1312 from
// its own database with the same grid, its round trip, the points the grid
// does not cover, and a grid that cannot be found.
#include <gtest/gtest.h>
#include <proj.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "datum/datum_shift.h"

namespace ostrel {
namespace {

// Folder holding the test copy of the grid; it goes to DatumShift::Make and, ahead of the system
// folder, to PROJ's search path, so both read the same file.
const std::string kDataDir = OSTREL_TEST_DATA_DIR;

// EXPECT_TRUE, not ASSERT_TRUE, because gtest's fatal assertions need a void function; on failure
// the test goes on with the default-constructed shift and fails later.
DatumShift Make(ShiftDirection direction) {
  DatumShift shift;
  std::string error;
  EXPECT_TRUE(DatumShift::Make(direction, {kDataDir}, shift, error)) << error;
  return shift;
}

// EPSG operation 1312 (NAD27 to NAD83, Canada, NTv1) as PROJ builds it from
// its database, reading the grid from our data folder. Latitude first, as
// the EPSG geographic systems order their axes.
class Epsg1312 {
 public:
  // Logging is silenced and network access turned off so PROJ cannot fetch the grid from
  // elsewhere; if the operation cannot be built, operation_ stays null and ready() reports it.
  Epsg1312() {
    context_ = proj_context_create();
    proj_log_level(context_, PJ_LOG_NONE);
    proj_context_set_enable_network(context_, 0);
    const char* paths[] = {kDataDir.c_str(), "/usr/share/proj"};
    proj_context_set_search_paths(context_, 2, paths);
    operation_ = proj_create(context_, "urn:ogc:def:coordinateOperation:EPSG::1312");
  }
  // The operation is destroyed before the context it was created in.
  ~Epsg1312() {
    proj_destroy(operation_);
    proj_context_destroy(context_);
  }
  bool ready() const { return operation_ != nullptr; }
  // PROJ marks a failed transformation with HUGE_VAL, so a HUGE_VAL or non-finite output returns
  // false and leaves both arguments as they were.
  bool Forward(double& latitude, double& longitude) const {
    const PJ_COORD out = proj_trans(operation_, PJ_FWD, proj_coord(latitude, longitude, 0, 0));
    if (out.v[0] == HUGE_VAL || !std::isfinite(out.v[0]) || !std::isfinite(out.v[1])) return false;
    latitude = out.v[0];
    longitude = out.v[1];
    return true;
  }

 private:
  PJ_CONTEXT* context_ = nullptr;
  PJ* operation_ = nullptr;
};

struct Point {
  double latitude, longitude;
};

// Points across the country, the same ones every run.
std::vector<Point> PointsAcrossCanada(std::size_t count) {
  // Fixed seed 27 and a fixed box, 41.7 to 83.0 north and 141.0 to 52.6 west, so the same count
  // always gives the same points.
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> latitude(41.7, 83.0), longitude(-141.0, -52.6);
  std::vector<Point> points(count);
  // A braced list evaluates left to right, so each point draws its latitude before its longitude
  // on every compiler.
  for (Point& p : points) p = {latitude(random), longitude(random)};
  return points;
}

TEST(DatumShift, WorkedExampleAt51North114West) {
  // cs2cs EPSG:4267 EPSG:4269 with this grid: 51.000057533 -114.000986764.
  double lat = 51.0, lon = -114.0;
  ASSERT_TRUE(Make(ShiftDirection::Nad27ToNad83).Shift(lat, lon));
  EXPECT_NEAR(lat, 51.000057533, 5e-10);
  EXPECT_NEAR(lon, -114.000986764, 5e-10);
  // About 6 m north and 69 m west on the ground.
  EXPECT_NEAR((lat - 51.0) * 111250, 6.4, 0.1);
  // The shift of -0.000986764 degrees times 111320 times cos 51 (0.6293) is about -69.13, inside
  // 0.2 of -69.3; the line above gives 0.000057533 times 111250, about 6.40.
  EXPECT_NEAR((lon + 114.0) * 111320 * std::cos(51.0 * M_PI / 180), -69.3, 0.2);
}

TEST(DatumShift, SameAsPROJsEpsgOperation1312AcrossCanada) {
  const Epsg1312 oracle;
  ASSERT_TRUE(oracle.ready());
  const DatumShift shift = Make(ShiftDirection::Nad27ToNad83);
  const std::vector<Point> points = PointsAcrossCanada(4000);
  std::size_t inside = 0;
  double largest = 0;
  for (const Point& p : points) {
    SCOPED_TRACE(std::to_string(p.latitude) + " " + std::to_string(p.longitude));
    double lat = p.latitude, lon = p.longitude;
    double wantLat = p.latitude, wantLon = p.longitude;
    const bool ours = shift.Shift(lat, lon);
    const bool theirs = oracle.Forward(wantLat, wantLon);
    // Both must agree on whether each point is covered, stopping at the first disagreement; only
    // covered points have their values compared, to 1e-9 degrees.
    ASSERT_EQ(ours, theirs);
    if (!ours) continue;
    ++inside;
    EXPECT_NEAR(lat, wantLat, 1e-9);
    EXPECT_NEAR(lon, wantLon, 1e-9);
    largest = std::max(largest, std::hypot(lat - p.latitude, lon - p.longitude));
  }
  // Most of the box is covered, and the shift is real there.
  EXPECT_GT(inside, points.size() * 6 / 10);
  // More than 2400 of the 4000 points must be covered, and the largest move must exceed 1e-4
  // degrees, so a shift that left points unchanged cannot pass.
  EXPECT_GT(largest, 1e-4);
}

// Every point the forward shift accepts must be accepted by the reverse shift and come back within
// 1e-8 degrees; rejected points are skipped, but more than 1000 of the 3000 must be checked.
TEST(DatumShift, RoundTripNad27ToNad83AndBack) {
  const DatumShift forward = Make(ShiftDirection::Nad27ToNad83);
  const DatumShift back = Make(ShiftDirection::Nad83ToNad27);
  std::size_t checked = 0;
  for (const Point& p : PointsAcrossCanada(3000)) {
    double lat = p.latitude, lon = p.longitude;
    if (!forward.Shift(lat, lon)) continue;
    ASSERT_TRUE(back.Shift(lat, lon)) << p.latitude << " " << p.longitude;
    EXPECT_NEAR(lat, p.latitude, 1e-8);
    EXPECT_NEAR(lon, p.longitude, 1e-8);
    ++checked;
  }
  EXPECT_GT(checked, 1000u);
}

// The last point is the worked example mirrored to east longitude; for each, Shift must return
// false and leave both values exactly as given.
TEST(DatumShift, PointsOutsideTheGridAreNotShiftedNorPassedThrough) {
  const DatumShift shift = Make(ShiftDirection::Nad27ToNad83);
  const Point outside[] = {{30.0, -100.0}, {10.0, 10.0}, {84.5, -70.0}, {51.0, 114.0}};
  for (const Point& p : outside) {
    double lat = p.latitude, lon = p.longitude;
    EXPECT_FALSE(shift.Shift(lat, lon)) << p.latitude << " " << p.longitude;
    EXPECT_EQ(lat, p.latitude);
    EXPECT_EQ(lon, p.longitude);
  }
  EXPECT_STREQ(kOutsideShiftGrid, "outside the NAD27/NAD83 shift grid");
}

// The array form returns how many points it shifted, 3 here since only 30 north 100 west is off
// the grid, sets ok to 1 or 0 for each, and must match four single calls exactly.
TEST(DatumShift, ManyPointsAtOnceAsOneByOne) {
  const DatumShift shift = Make(ShiftDirection::Nad83ToNad27);
  std::vector<double> lat = {51.0, 30.0, 60.0, 49.5};
  std::vector<double> lon = {-114.0, -100.0, -100.0, -123.2};
  std::vector<unsigned char> ok(lat.size());
  const std::vector<double> lat0 = lat, lon0 = lon;
  EXPECT_EQ(shift.Shift(lat.data(), lon.data(), ok.data(), lat.size()), 3u);
  for (std::size_t i = 0; i < lat.size(); ++i) {
    double a = lat0[i], b = lon0[i];
    EXPECT_EQ(ok[i] == 1, shift.Shift(a, b));
    EXPECT_EQ(lat[i], a);
    EXPECT_EQ(lon[i], b);
  }
  EXPECT_EQ(ok[1], 0);
  EXPECT_EQ(lat[1], 30.0);
}

// Four threads shift their own copies of the 2000 points through one shared const DatumShift, and
// each result must equal the single-threaded one exactly; return values are ignored because a
// rejected point stays unchanged in both runs.
TEST(DatumShift, SeveralThreadsAtOnceGiveTheSameResults) {
  const DatumShift shift = Make(ShiftDirection::Nad27ToNad83);
  const std::vector<Point> points = PointsAcrossCanada(2000);
  std::vector<Point> alone = points;
  for (Point& p : alone) shift.Shift(p.latitude, p.longitude);
  std::vector<std::vector<Point>> byThread(4, points);
  std::vector<std::thread> threads;
  for (auto& mine : byThread)
    threads.emplace_back([&shift, &mine] {
      for (Point& p : mine) shift.Shift(p.latitude, p.longitude);
    });
  for (std::thread& t : threads) t.join();
  for (const auto& mine : byThread)
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(mine[i].latitude, alone[i].latitude);
      ASSERT_EQ(mine[i].longitude, alone[i].longitude);
    }
}

TEST(DatumShift, NotesNameTheDirectionAndTheGrid) {
  EXPECT_EQ(Make(ShiftDirection::Nad27ToNad83).note(), "shifted NAD27 -> NAD83 (NTv1 grid)");
  EXPECT_EQ(Make(ShiftDirection::Nad83ToNad27).note(), "shifted NAD83 -> NAD27 (NTv1 grid)");
  // folder() is the folder the grid was found in, here the only one offered.
  EXPECT_EQ(Make(ShiftDirection::Nad27ToNad83).folder(), kDataDir);
}

// The folder name carries the process id so concurrent runs do not share it; the message must list
// the folders in the order given, comma separated, and name the overriding variable.
TEST(DatumShift, MissingGridNamesEveryFolderLookedIn) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("ostrel-no-grid-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  DatumShift shift;
  std::string error;
  EXPECT_FALSE(DatumShift::Make(ShiftDirection::Nad27ToNad83,
                                {empty.string(), "/nonexistent/quorvel"}, shift, error));
  EXPECT_EQ(error, "the NAD27/NAD83 shift grid ca_nrc_ntv1_can.tif was not found; looked in " +
                       empty.string() + ", /nonexistent/quorvel (OSTREL_DATA_DIR names another folder)");
  // A file of the grid's name that is no grid is refused when opened.
  { std::FILE* f = std::fopen((empty / DatumShift::kGridName).c_str(), "w"); std::fputs("not a grid", f); std::fclose(f); }
  error.clear();
  // A file named kGridName holding plain text is found by the search but fails when opened, and
  // the message must name its folder.
  EXPECT_FALSE(DatumShift::Make(ShiftDirection::Nad27ToNad83, {empty.string()}, shift, error));
  EXPECT_NE(error.find("could not be opened"), std::string::npos) << error;
  EXPECT_NE(error.find(empty.string()), std::string::npos) << error;
  std::filesystem::remove_all(empty);
}

TEST(DatumShift, TheVariableNamesTheOnlyFolderSearched) {
  const char* before = std::getenv("OSTREL_DATA_DIR");
  // setenv may invalidate the pointer getenv returned, so its text is copied first.
  const std::string saved = before ? before : "";
  setenv("OSTREL_DATA_DIR", "/nonexistent/grids", 1);
  // With the variable set, its folder alone is the search list, whether it exists or not.
  EXPECT_EQ(DatumShift::GridFolders(), std::vector<std::string>{"/nonexistent/grids"});
  unsetenv("OSTREL_DATA_DIR");
  const std::vector<std::string> folders = DatumShift::GridFolders();
  // Restored before any fatal assertion, so an early return cannot leave the variable changed.
  if (before) setenv("OSTREL_DATA_DIR", saved.c_str(), 1);
  // The program's own folder first, the installed one among the rest.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders[0], std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_NE(std::find(folders.begin(), folders.end(), "/usr/share/quorvel"), folders.end());
  DatumShift shift;
  std::string error;
  // This form of Make searches the default folder list itself.
  EXPECT_TRUE(DatumShift::Make(ShiftDirection::Nad27ToNad83, shift, error)) << error;
}

}  // namespace
}  // namespace ostrel
