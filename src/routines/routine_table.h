// The routines the ostrel tool can call, and the adapter that turns a library
// routine of the usual shape (text inputs, then text outputs, status last)
// into one table entry.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "geodesy/conventions.h"

namespace ostrel::routines {

struct Routine {
  std::string name;
  std::vector<std::string> inputs;   // names, for the usage text
  std::vector<std::string> outputs;  // names, in the order printed
  // Takes exactly inputs.size() texts, returns outputs.size() texts. May
  // raise ParseError.
  std::function<std::vector<std::string>(const std::vector<std::string>&)> call;
};

namespace detail {

template <typename T>
constexpr bool kIsInput = std::is_same_v<T, const std::string&> || std::is_same_v<T, int> ||
                          std::is_same_v<T, double>;
template <typename T>
constexpr bool kIsOutput = std::is_same_v<T, std::string&> || std::is_same_v<T, int&> ||
                           std::is_same_v<T, double&>;

template <typename T>
void ReadInput(std::decay_t<T>& slot, const std::string& text) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, std::string>) slot = text;
  else if constexpr (std::is_same_v<V, int>) slot = ReadWhole(text);
  else slot = ReadReal(text);
}

template <typename T>
std::string WriteOutput(const std::decay_t<T>& slot) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, std::string>) return slot;
  else if constexpr (std::is_same_v<V, int>) return std::to_string(slot);
  else return WriteFixed(slot, 9, 0);
}

}  // namespace detail

// Builds an entry for fn(inputs..., outputs...): inputs are const std::string&,
// int or double; outputs are std::string&, int& or double&, printed in order.
// Integer outputs (statuses) start at 0.
template <typename... Args>
Routine Adapt(std::string name, void (*fn)(Args...), std::vector<std::string> inputs,
              std::vector<std::string> outputs) {
  static_assert(((detail::kIsInput<Args> || detail::kIsOutput<Args>) && ...),
                "parameters must be texts, whole or real numbers");
  Routine routine{std::move(name), std::move(inputs), std::move(outputs), {}};
  routine.call = [fn](const std::vector<std::string>& in) {
    std::tuple<std::decay_t<Args>...> slots{};
    std::vector<std::string> out;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::size_t next = 0;
      ((detail::kIsInput<Args>
            ? (detail::ReadInput<Args>(std::get<I>(slots), in.at(next++)), void())
            : void()),
       ...);
      std::apply(fn, slots);
      ((detail::kIsOutput<Args> ? out.push_back(detail::WriteOutput<Args>(std::get<I>(slots)))
                                : void()),
       ...);
    }(std::index_sequence_for<Args...>{});
    return out;
  };
  return routine;
}

// The families of routines, one function each; AllRoutines joins them.
std::vector<Routine> AngleRoutines();
std::vector<Routine> MilitaryRoutines();
std::vector<Routine> ProjectionRoutines();
std::vector<Routine> GridRoutines();
std::vector<Routine> TownshipModelRoutines();
std::vector<Routine> TownshipRoutines();
const std::vector<Routine>& AllRoutines();
const Routine* FindRoutine(std::string_view name);

}  // namespace ostrel::routines
