#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "forms/files/file_services.h"

namespace testing_support {

// A fresh directory under /tmp for the files of one test, removed with everything in it at the
// end; the file table is emptied before and after.
class TempDirFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::CloseAll();
    char tmpl[] = "/tmp/vantrel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    forms::CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Writes bytes to dir_/name (directories made as needed) as a new file each time:
  // overwriting one in place makes ext4 flush it to disk on close. Returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Opens path under the lowest free file number; fails the test when it does not open.
  int OpenFile(const std::string& path) {
    const int num = forms::FreeFile();
    EXPECT_TRUE(forms::OpenForInput(num, path)) << path;
    return num;
  }

  std::string dir_;
};

}  // namespace testing_support
