#include <filesystem>
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// A failure that ends help, raised from any input that shows a topic, ends the program: the
// help window is unloaded and nothing loads it again, so the event loop finds no form left.
class FailurePathsTest : public HelpFixture {};

TEST_F(FailurePathsTest, AReadFailureFromAnyRouteEndsTheProgram) {
  struct Case {
    const char* route;
    void (*input)(forms::MemoryBackend&);
  } cases[] = {
      {"Tab, Enter",
       [](forms::MemoryBackend& m) {
         m.Key(forms::key::Tab, forms::key::Tab), m.Key(forms::key::Enter, '\r');
       }},
      {"C", [](forms::MemoryBackend& m) { m.Char('c'); }},
      {"Alt+C", [](forms::MemoryBackend& m) { m.Key('C', 0, forms::shift::Alt); }},
      {"B", [](forms::MemoryBackend& m) { m.Char('b'); }},
      {"S, Enter", [](forms::MemoryBackend& m) { m.Char('s'), m.Key(forms::key::Enter, '\r'); }},
      {"T, Enter", [](forms::MemoryBackend& m) { m.Char('t'), m.Key(forms::key::Enter, '\r'); }},
      {"click on a reference", [](forms::MemoryBackend& m) { m.Click(6, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    // Contents is longer than the read buffer, so that every topic is read from the file
    // again and finds it empty.
    std::string bytes =
        HelpText({".TOPIC:", "Alpha", "alpha text", ".TOPIC:", "Contents", "See {Alpha}."});
    for (int i = 0; i < 30000; ++i) bytes += std::string(78, 'x') + "\r\n";
    Start(bytes);
    engine::HelpShowTopic("Alpha");
    engine::HelpShowTopic("Contents");
    std::filesystem::resize_file(dir + "/Vantrel.HLP", 0);
    c.input(*screen);
    screen->Char('c');  // input that would follow must not bring the window back
    Run();
    EXPECT_EQ(LastMessage(), "Help file " + Tail() + "Vantrel.HLP could not be read.");
    EXPECT_FALSE(forms::App().AnyLoaded());
    EXPECT_FALSE(window::HelpMainLoaded());
    EXPECT_EQ(engine::State().HelpFileNum, 0);
    Restart();
  }
}

}  // namespace
