#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Reading standard input must not flush standard output at every line; the
  // commands flush where a person at a terminal waits for an answer.
  std::cin.tie(nullptr);
  return ostrel::cli::RunCli(argc, argv, std::cin, std::cout, std::cerr);
}
