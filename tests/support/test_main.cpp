#include <gtest/gtest.h>
#include <windows.h>

#include "document/recovery_files.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test programs that start the editor inside them and end without its
  // clean exit leave their recovery copies beside them; the next one would
  // start with the question about them. Copies of live processes stay.
  discardCopies(orphanedCopies());
  return RUN_ALL_TESTS();
}
