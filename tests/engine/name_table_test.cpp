#include "engine/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/names.h"

namespace {

// Names are equal exactly when lookup (SameName) takes them for equal: one id for both.
TEST(NameTableTest, OneIdForNamesEqualWithoutRegardToCase) {
  const std::string longName(40, 'q');  // kept outside the slot
  struct Case {
    std::string a, b;
  } cases[] = {
      {"Contents", "CONTENTS"},
      {"caf\x82", "CAF\x90"},  // é and É, a letter pair of the code page
      {"\x98", "Y"},           // ÿ is looked up as Y
      {"\xA6", "A"},           // ª as A
      {"\xD0", "\xD0"},        // ð stays
      {"\xD0", "\xD1"},        // ... and differs from Ð
      {"a ", "a"},             // a trailing blank counts
      {"", ""},
      {longName, std::string(40, 'Q')},
      {longName, std::string(39, 'q')},
      {"Topic 00001", "Topic 00002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.a + "' and '" + c.b + "'");
    engine::NameTable table;
    const int a = table.Intern(c.a);
    EXPECT_EQ(table.Find(c.a), a);
    const bool same = engine::SameName(c.a, c.b);
    EXPECT_EQ(table.Find(c.b) == a, same);
    EXPECT_EQ(table.Intern(c.b) == a, same);
    EXPECT_EQ(table.Size(), same ? 1 : 2);
  }
}

TEST(NameTableTest, GrowsAndKeepsEveryName) {
  engine::NameTable table;
  EXPECT_EQ(table.Find("x"), -1);
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i)
    names.push_back("Name " + std::to_string(i) + std::string(i % 30, 'x'));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table.Intern(names[i]), static_cast<int>(i));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table.Find(names[i]), static_cast<int>(i));
  EXPECT_EQ(table.Find("Name 5000"), -1);
}

}  // namespace
