// libFuzzer target: any bytes as a help file, then start-up, every topic (up to eight),
// Tab and Shift+Tab, Enter, a mouse release and the scroll keys, on the in-memory screen; then a
// Find of a few bytes of the input, and F3 and Shift+F3 over its hits.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "forms/terminal/memory_backend.h"
#include "window/help_main_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One directory for the whole run, removed when the fuzzer exits.
  static char tmpl[] = "/tmp/vantrel-fuzz-XXXXXX";
  static const std::string dir = [] {
    if (mkdtemp(tmpl) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(tmpl); });
    return std::string(tmpl) + "/";
  }();
  if (FILE* f = std::fopen((dir + "Vantrel.HLP").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  forms::App().Reset();
  forms::App().SetBackend(std::make_unique<forms::MemoryBackend>(80, 25));
  engine::State() = engine::HelpState{};
  forms::CloseAll();
  engine::HelpStartup(dir);
  const engine::HelpState& s = engine::State();
  int topics = static_cast<int>(s.TopicNames.size()) - 1;
  for (int t = 1; t <= topics && t <= 8 && window::HelpMainLoaded(); ++t) {
    engine::HelpShowTopic(s.TopicNames[t]);
    for (int k = 0; k < 4 && window::HelpMainLoaded(); ++k) window::SelectLink(k & 1);
    if (window::HelpMainLoaded()) window::BackgroundKeyPress('\r');
    if (!window::HelpMainLoaded()) break;
    window::BackgroundMouseUp(1, 0, static_cast<int>(size % 78), static_cast<int>(size % 20));
    window::BackgroundKeyUp(35, 2);
    window::BackgroundKeyUp(34, 0);
    forms::App().Repaint();
  }
  if (window::HelpMainLoaded() && size > 0) {
    const size_t at = size / 2, length = 1 + size % 3;
    const std::string words(reinterpret_cast<const char*>(data) + at, std::min(length, size - at));
    engine::HelpFindText(words, nullptr, nullptr);
    for (int k = 0; k < 4 && window::HelpMainLoaded(); ++k) engine::HelpFindNext(k & 1);
  }
  forms::App().Reset();
  forms::CloseAll();
  return 0;
}
