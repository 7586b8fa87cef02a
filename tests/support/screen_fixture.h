#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "forms/core/application.h"
#include "forms/terminal/memory_backend.h"

namespace testing_support {

// A fresh forms service on an in-memory screen, 80 x 25 unless a test asks for another size.
class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { UseScreen(80, 25); }
  void TearDown() override { forms::App().Reset(); }
  void UseScreen(int width, int height) {
    forms::App().Reset();
    auto backend = std::make_unique<forms::MemoryBackend>(width, height);
    screen = backend.get();
    forms::App().SetBackend(std::move(backend));
  }
  // Loads a test form of type T and shows it.
  template <class T>
  T& ShowForm() {
    T& form = forms::App().Get<T>();
    form.Show();
    return form;
  }

  forms::MemoryBackend* screen = nullptr;
};

}  // namespace testing_support
