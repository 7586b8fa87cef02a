#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/names.h"
#include "forms/core/list_box.h"
#include "tests/dialog/dialog_fixture.h"

namespace {

using SearchOrderTest = testing_support::DialogFixture;

// The Search list and --list --sorted share one order: the names as lookup folds them, the
// newest first among equal ones. ÿ (0x98) is looked up as Y, so it sorts among the Ys.
TEST_F(SearchOrderTest, TheSearchListSortsAsLookupFoldsNames) {
  const std::vector<std::string> names = {"Contents",
                                          "Yc",
                                          "\x98"
                                          "b",
                                          "Ya",
                                          "yA",
                                          "\xD0",
                                          "\xD1"};
  Start(testing_support::HelpText({".TOPIC:", "Contents", "x", ".TOPIC:", "Yc", ".TOPIC:",
                                   "\x98"
                                   "b",
                                   ".TOPIC:", "Ya", ".TOPIC:", "yA", ".TOPIC:", "\xD0",
                                   ".TOPIC:", "\xD1"}));
  std::vector<std::string> want;
  for (int k : forms::SortedOrder(names, engine::NameCapitals())) want.push_back(names[k]);
  EXPECT_EQ(want, (std::vector<std::string>{"Contents", "yA", "Ya",
                                            "\x98"
                                            "b",
                                            "Yc", "\xD0", "\xD1"}));
  std::vector<std::string> shown;
  WhileOpen([&] {
    const forms::ListBox& list = Dialog().lstSearch;
    for (int i = 0; i < list.ListCount(); ++i) shown.push_back(list.List(i));
  });
  engine::HelpSearch();
  EXPECT_EQ(shown, want);
}

}  // namespace
