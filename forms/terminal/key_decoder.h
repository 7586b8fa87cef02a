#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/core/input.h"
#include "forms/terminal/terminfo.h"

namespace forms {

// Turns the bytes a terminal sends into input events: typed characters (UTF-8), Alt+key as
// Esc before the key, key sequences (the terminfo entry's own first, then the xterm forms of
// CSI and SS3 sequences, read by their grammar so that an unknown one is dropped whole), mouse
// reports (SGR and X10) and the control strings terminals send as replies (dropped whole). An
// incomplete sequence is held back until more bytes come or the caller says that none will (Flush).
// No byte of a report or of an unknown sequence ever becomes a key.
class KeyDecoder {
 public:
  explicit KeyDecoder(const Terminfo& entry);

  void Feed(std::string_view bytes);
  // Bytes are held back: the caller waits a moment for the rest, then calls Flush.
  bool Pending() const { return !held_.empty(); }
  // Nothing more came in time: a lone Esc is the Esc key, a cut-off sequence is dropped.
  void Flush();
  std::optional<InputEvent> Next();

 private:
  size_t DecodeAt(std::string_view s, bool flushing);
  size_t DecodeEscape(std::string_view s, bool flushing);
  size_t DecodeAltPrefixed(std::string_view s, bool flushing);
  size_t DecodeUtf8(std::string_view s, bool flushing, bool alt);
  size_t DecodeCsi(std::string_view s, bool flushing);
  size_t DecodeString(std::string_view s, bool flushing);
  size_t DecodeSs3(std::string_view s, bool flushing);
  size_t DecodeX10(std::string_view s, bool flushing);
  size_t DecodeSgrMouse(std::string_view s, bool flushing);
  void InterpretCsi(std::string_view parameters, char final);
  void Mouse(int code, int x, int y, bool release);
  void Process(bool flushing);
  enum class Skip { None, Csi, Ss3, String };
  size_t SkipOverlong(Skip kind, size_t used);
  void Emit(const InputEvent& ev) { events_.push_back(ev); }

  std::vector<std::pair<std::string, InputEvent>> table_;  // terminfo key strings
  std::string held_;
  std::deque<InputEvent> events_;
  int heldButtons_ = 0;
  Skip skip_ = Skip::None;
};

// Decodes a whole byte string as if it arrived at once and nothing followed it (the entry
// point for tests and fuzzing: any bytes are allowed).
std::vector<InputEvent> DecodeKeys(const Terminfo& entry, std::string_view bytes);

}  // namespace forms
