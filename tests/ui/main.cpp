/*
 * Runs every UI test inside one QuorvelApplication, created after gtest has read its flags.
 */
#include <gtest/gtest.h>

#include "app/ui/error_report.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  quorvel::ui::QuorvelApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
