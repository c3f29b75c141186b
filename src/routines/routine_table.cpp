/*
 * Builds one table of routines by joining each family's entries in a fixed order, and finds a
 * routine in it by name.
 */
#include "routines/routine_table.h"

namespace ostrel::routines {

const std::vector<Routine>& AllRoutines() {
  // The lambda runs once, on the first call. The static then holds the table for the rest of the
  // run, so pointers returned by FindRoutine stay valid.
  static const std::vector<Routine> all = [] {
    std::vector<Routine> routines;
    // One line per family of routines.
    for (auto family : {AngleRoutines,
                        MilitaryRoutines,
                        ProjectionRoutines,
                        GridRoutines,
                        TownshipModelRoutines,
                        TownshipRoutines}) {
      for (Routine& r : family()) routines.push_back(std::move(r));
    }
    return routines;
  }();
  return all;
}

const Routine* FindRoutine(std::string_view name) {
  // This is a linear scan. If two families used the same name, the first in family order would
  // win. An unknown name gives nullptr.
  for (const Routine& r : AllRoutines())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace ostrel::routines
