// libFuzzer target: any bytes as what a terminal sends, decoded under one of the real
// terminfo entries the tests carry (the first byte picks it). Decoding must end, give only
// well-formed events, and give the same events whether the bytes come at once or one by one.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "forms/terminal/key_decoder.h"
#include "tests/forms/terminfo_samples.h"

namespace {

bool Same(const forms::InputEvent& a, const forms::InputEvent& b) {
  return a.kind == b.kind && a.keyCode == b.keyCode && a.charCode == b.charCode &&
         a.shift == b.shift && a.button == b.button && a.x == b.x && a.y == b.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& samples = testing_support::TerminfoSamples();
  const forms::Terminfo& entry = samples[data[0] % samples.size()].entry;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<forms::InputEvent> whole = forms::DecodeKeys(entry, bytes);
  forms::KeyDecoder decoder(entry);
  for (char b : bytes) decoder.Feed(std::string_view(&b, 1));
  decoder.Flush();
  std::vector<forms::InputEvent> split;
  while (auto ev = decoder.Next()) split.push_back(*ev);

  if (whole.size() != split.size()) std::abort();
  for (size_t i = 0; i < whole.size(); ++i) {
    const forms::InputEvent& ev = whole[i];
    if (!Same(ev, split[i])) std::abort();
    if (ev.charCode < 0 || ev.charCode > 255 || ev.x < 0 || ev.y < 0) std::abort();
    if (ev.kind == forms::InputKind::Key && ev.keyCode <= 0 && ev.charCode == 0) std::abort();
  }
  return 0;
}
