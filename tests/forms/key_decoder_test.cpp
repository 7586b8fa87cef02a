#include "forms/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminfo_samples.h"

namespace {

using forms::InputEvent;
using forms::InputKind;

// An event as a short word: "k38/2/0" is key code 38 with Ctrl and no character,
// "down1@9,4" a press of the left button at column 9, row 4.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const auto& ev : events) {
    if (!out.empty()) out += ' ';
    switch (ev.kind) {
      case InputKind::Key:
        out += "k" + std::to_string(ev.keyCode) + "/" + std::to_string(ev.shift) + "/" +
               std::to_string(ev.charCode);
        continue;
      case InputKind::MouseDown:
        out += "down";
        break;
      case InputKind::MouseUp:
        out += "up";
        break;
      case InputKind::MouseMove:
        out += "move";
        break;
      case InputKind::WheelUp:
        out += "wheelup";
        break;
      case InputKind::WheelDown:
        out += "wheeldown";
        break;
      case InputKind::Resize:
        out += "resize";
        break;
    }
    out += std::to_string(ev.button) + "@" + std::to_string(ev.x) + "," + std::to_string(ev.y);
    if (ev.shift) out += "/" + std::to_string(ev.shift);
  }
  return out;
}

const char* const kTerms[] = {"tmux-256color", "xterm-256color", "xterm", "screen-256color",
                              "linux"};

struct Case {
  const char* term;  // "*": every terminal of kTerms
  std::string bytes;
  const char* events;
};

// What each terminal type (or tmux, in a pane of that type) sends, and what it means.
const Case kCases[] = {
    // Typed characters and control keys.
    {"*", "a", "k65/0/97"},
    {"*", "A", "k65/1/65"},
    {"*", "7", "k55/0/55"},
    {"*", "\r", "k13/0/13"},
    {"*", "\t", "k9/0/9"},
    {"*", "\x7f", "k8/0/8"},
    {"*", "\x13", "k83/2/19"},  // Ctrl+S and Ctrl+Q are characters, not flow control
    {"*", "\x11", "k81/2/17"},
    {"*", "\xc3\xa9", "k130/0/130"},  // é is byte 130 of the code page
    {"*", "\xc9\x92x", "k88/0/120"},  // ɒ has no byte in the code page: it types nothing
    {"*", "\x1b", "k27/0/27"},
    {"*", "\x1b\x1b", "k27/0/27 k27/0/27"},
    // Alt: Esc and the key in one read.
    {"*",
     "\x1b"
     "c",
     "k67/4/0"},
    {"*",
     "\x1b"
     "E",
     "k69/5/0"},
    {"*", "\x1b\xc3\xa9", "k130/4/0"},
    {"*", "\x1b[", "k91/4/0"},
    {"*", "\x1bO", "k79/5/0"},
    {"tmux-256color", "\x1b\t", "k9/4/0"},
    {"linux", "\x1b\t", "k9/1/9"},  // the console's Shift+Tab
    // Cursor keys in both keypad modes, with and without modifiers.
    {"*", "\x1bOA", "k38/0/0"},
    {"*", "\x1b[A", "k38/0/0"},
    {"*", "\x1b[B", "k40/0/0"},
    {"*", "\x1bOD", "k37/0/0"},
    {"*", "\x1b[1;2A", "k38/1/0"},
    {"*", "\x1b[1;2B", "k40/1/0"},
    {"*", "\x1b[1;2D", "k37/1/0"},
    {"*", "\x1b[1;2H", "k36/1/0"},
    {"*", "\x1b[1;5H", "k36/2/0"},  // Ctrl+Home, Ctrl+End
    {"*", "\x1b[1;5F", "k35/2/0"},
    {"*", "\x1b\x1b[A", "k38/4/0"},
    {"*", "\x1b[1~", "k36/0/0"},
    {"*", "\x1b[4~", "k35/0/0"},
    {"*", "\x1bOH", "k36/0/0"},
    {"*", "\x1bOF", "k35/0/0"},
    {"*", "\x1b[H", "k36/0/0"},
    {"*", "\x1b[5~", "k33/0/0"},
    {"*", "\x1b[6~", "k34/0/0"},
    {"*", "\x1b[6;5~", "k34/2/0"},
    {"*", "\x1b[3~", "k46/0/0"},
    {"*", "\x1b[Z", "k9/1/9"},
    // The keypad in application mode.
    {"*", "\x1bOM", "k13/0/13"},
    {"*", "\x1bOp\x1bOy", "k48/0/48 k57/0/57"},
    {"*", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", "k43/0/43 k45/0/45 k42/0/42 k47/0/47 k46/0/46"},
    // Function keys, plain and modified.
    {"*", "\x1bOP", "k112/0/0"},
    {"*", "\x1b[15~", "k116/0/0"},
    {"*", "\x1b[24~", "k123/0/0"},
    {"*", "\x1b[1;2P", "k112/1/0"},  // Shift+F1
    {"*", "\x1b[1;2S", "k115/1/0"},  // Shift+F4
    {"*", "\x1b[1;5P", "k112/2/0"},  // Ctrl+F1
    {"*", "\x1b[1;3S", "k115/4/0"},  // Alt+F4
    {"*", "\x1b[1;7S", "k115/6/0"},  // Ctrl+Alt+F4
    {"*", "\x1b[15;3~", "k116/4/0"},
    {"*", "\x1bO2P", "k112/1/0"},
    {"linux", "\x1b[[A", "k112/0/0"},
    {"linux", "\x1b[[E", "k116/0/0"},
    {"linux", "\x1b[25~", "k112/1/0"},
    // Keys reported by their character with modifiers.
    {"*", "\x1b[27;5;97~", "k65/2/1"},
    {"*", "\x1b[97;3u", "k65/4/0"},
    // Unknown sequences vanish whole, and what follows them is read as usual.
    {"*", "\x1b[1;2X", ""},
    {"*", "\x1b[99~", ""},
    {"*", "\x1b[?1;2c", ""},
    {"*", "\x1b[>0;276;0c", ""},
    {"*", "\x1b[1;2;3;4A", ""},
    {"*", "\x1b[2A", ""},
    {"*", "\x1b[1 q", ""},
    {"*", "\x1b[I\x1b[O", ""},
    {"*", "\x1bOZ", ""},
    {"*", "\x1b[E\x1bOE", ""},
    {"*", "\x1b[1;99P", ""},
    {"*", "\x1b[12;3", ""},
    {"*", "\x1b[1;2Xc", "k67/0/99"},
    // A sequence longer than any key or report goes whole, however the reads split it.
    {"*", "\x1b[" + std::string(80, '1') + "~z", "k90/0/122"},
    {"*", "\x1b[<" + std::string(80, '2') + "Mz", "k90/0/122"},
    {"*", "\x1bO" + std::string(70, '3') + "Pz", "k90/0/122"},
    {"*", "\x1b[1\r", "k13/0/13"},
    {"*",
     "\xc2\x9b"
     "31m",
     "k51/0/51 k49/0/49 k77/0/109"},  // a C1 CSI types nothing itself
    {"*", "\x9b", ""},
    {"*", "\xff\xe2\x82", ""},
    // Control strings, as terminals send in reply to queries, go whole up to their end.
    {"*", "\x1b]11;rgb:0000/0000/0000\x07", ""},
    {"*", "\x1bP>|XTerm(367)\x1b\\", ""},
    {"*", "\x1b_a\x1b\\\x1b^b\x1b\\\x1bXc\x1b\\", ""},
    {"*",
     "\x1b]0;title\x07"
     "b",
     "k66/0/98"},
    {"*", "\x1b]0;t\x1b[A", "k38/0/0"},  // an Esc inside ends it and is read afresh
    {"*",
     "\x1b]" + std::string(5000, 'x') +
         "\x07"
         "b",
     "k66/0/98"},
    // The same two bytes alone, or never ended as a string, are Alt and a key.
    {"*", "\x1bP", "k80/5/0"},
    {"*", "\x1b]ab", "k93/4/0 k65/0/97 k66/0/98"},
    // Mouse reports: SGR and X10, never keys.
    {"*", "\x1b[<0;10;5M", "down1@9,4"},
    {"*", "\x1b[<0;10;5m", "up1@9,4"},
    {"*", "\x1b[<2;300;5M", "down2@299,4"},
    {"*", "\x1b[<32;11;5M", "move1@10,4"},
    {"*", "\x1b[<64;1;1M\x1b[<65;1;1M", "wheelup0@0,0 wheeldown0@0,0"},
    {"*", "\x1b[<20;1;1M", "down1@0,0/3"},
    {"*", "\x1b[<0;0;5M\x1b[<0;1M\x1b[<66;1;1M\x1b[<128;1;1M", ""},
    {"*", "\x1b[M !!\x1b[M#!!", "down1@0,0 up1@0,0"},
    {"*", "\x1b[M !!\x1b[M@\"!\x1b[M#cc", "down1@0,0 move1@1,0 up1@66,66"},
    {"*", "\x1b[M`!!\x1b[Ma!!", "wheelup0@0,0 wheeldown0@0,0"},
    {"*", "\x1b[M\"\xff\xff", "down2@222,222"},
    {"*", "\x1b[M !", ""},
};

TEST(KeyDecoderTest, BytesBecomeTheRightEventsUnderEveryTerminal) {
  for (const Case& c : kCases) {
    for (const char* term : kTerms) {
      if (std::string(c.term) != "*" && c.term != std::string(term)) continue;
      const forms::Terminfo& entry = testing_support::SampleTerminfo(term);
      ASSERT_FALSE(entry.strings.empty()) << term;
      EXPECT_EQ(Describe(forms::DecodeKeys(entry, c.bytes)), c.events)
          << term << ": " << testing::PrintToString(c.bytes);
    }
  }
}

// Bytes may arrive in any number of reads: one at a time they mean what they mean at once.
TEST(KeyDecoderTest, SplitReadsDecodeAlike) {
  for (const Case& c : kCases) {
    for (const char* term : kTerms) {
      if (std::string(c.term) != "*" && c.term != std::string(term)) continue;
      const forms::Terminfo& entry = testing_support::SampleTerminfo(term);
      forms::KeyDecoder decoder(entry);
      for (char b : c.bytes) decoder.Feed(std::string(1, b));
      decoder.Flush();
      std::vector<InputEvent> events;
      while (auto ev = decoder.Next()) events.push_back(*ev);
      EXPECT_EQ(Describe(events), c.events) << term << ": " << testing::PrintToString(c.bytes);
    }
  }
}

TEST(KeyDecoderTest, IncompleteSequencesWaitForTheirRest) {
  forms::KeyDecoder decoder(testing_support::SampleTerminfo("tmux-256color"));
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.Next());
  decoder.Feed("[1;5");
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("Hx");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Describe({*decoder.Next(), *decoder.Next()}), "k36/2/0 k88/0/120");
  // A report cut off by the Esc delay is dropped with its bytes, not typed.
  decoder.Feed("\x1b[<0;12");
  decoder.Flush();
  decoder.Feed("c");
  EXPECT_EQ(Describe({*decoder.Next()}), "k67/0/99");
  EXPECT_FALSE(decoder.Next());
}

// Whatever the bytes, decoding ends, and a byte of a sequence never surfaces as a typed key:
// keys that type a character come only from bytes outside escape sequences.
TEST(KeyDecoderTest, ArbitraryBytesGiveOnlyWellFormedEvents) {
  forms::KeyDecoder decoder(testing_support::SampleTerminfo("xterm-256color"));
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
  const std::string pieces[] = {"\x1b", "[", "O", "<", "M", ";", "1", "5", "~", "A", "\xc3"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int n = static_cast<int>(next() % 24);
    for (int i = 0; i < n; ++i)
      bytes += next() % 2 ? pieces[next() % 11] : std::string(1, static_cast<char>(next()));
    decoder.Feed(bytes);
    decoder.Flush();
    while (auto ev = decoder.Next()) {
      EXPECT_GE(ev->charCode, 0);
      EXPECT_LE(ev->charCode, 255);
      EXPECT_GE(ev->x, 0);
      EXPECT_GE(ev->y, 0);
    }
  }
}

TEST(TerminfoTest, ParametersExpandAsTerminfoSays) {
  struct Expansion {
    std::string capability;
    int p1, p2;
    std::string out;
  } cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 4, 79, "\x1b[5;80H"},
      {"\x1b[%i%p1%d;%p2%dH$<5>", 0, 0, "\x1b[1;1H"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 4, 0, "\x1b[34m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0,
       "\x1b[38;5;200m"},
      {"%p1%c\x1b[%p2%{1}%-%db", 'x', 5, "x\x1b[4b"},
      {"%p1%02d|%p1%x|%%|%'A'%c|%{300}%d", 7, 0, "07|7|%|A|300"},
      {"%?%p1%t%?%p2%tboth%eone%;%eneither%;", 1, 0, "one"},
      {"%p1%p2%*%d %p1%p2%m%d %p2%p2%/%d", 6, 0, "0 0 0"},
      {"%", 0, 0, ""},
      {"%d%d%+%-%c", 0, 0, "00\x80"},
      {"$<", 0, 0, "$<"},
      {"%?%t%e", 0, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(forms::ExpandCapability(c.capability, c.p1, c.p2), c.out)
        << testing::PrintToString(c.capability);
}

}  // namespace
