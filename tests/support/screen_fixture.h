#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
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

  // Cells x0 .. x1 - 1 of screen row y as text, after a repaint.
  std::string Cells(int y, int x0, int x1) {
    forms::App().Repaint();
    std::string out;
    for (int x = x0; x < x1; ++x) forms::AppendUtf8(out, screen->Screen().At(x, y).ch);
    return out;
  }
  // A region of the screen as it shows after a repaint: its rows joined by "\n", for
  // comparing a whole picture with a string literal.
  std::string Region(int left, int top, int width, int height) {
    std::string out;
    for (int y = top; y < top + height; ++y) {
      if (y > top) out += '\n';
      out += Cells(y, left, left + width);
    }
    return out;
  }
  // The foreground colours of a region, a hex digit a cell, rows joined by "\n".
  std::string Colours(int left, int top, int width, int height) {
    forms::App().Repaint();
    std::string out;
    for (int y = top; y < top + height; ++y) {
      if (y > top) out += '\n';
      for (int x = left; x < left + width; ++x)
        out += "0123456789abcdef"[screen->Screen().At(x, y).fg & 15];
    }
    return out;
  }

  forms::MemoryBackend* screen = nullptr;
};

}  // namespace testing_support
