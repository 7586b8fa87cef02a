#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Reads a help file's bytes once, block by block, and reports its marker lines and topic
// names with the line counts between them, by the text-file line rule. Ordinary lines
// are only counted, never copied: the scan skips them 16 to 64 bytes at a time.
class TopicScanner {
 public:
  // At each marker line, with the number of lines since the last name line (or the start
  // of the file). Returning false stops the scan.
  std::function<bool(int64_t lines)> onMarker;
  // With the line after a marker line and the 1-based position of the byte after it.
  std::function<void(std::string&& name, int64_t nextPos)> onName;
  // When set, also with every other line that a check of the file has to look at: one that
  // holds a byte below 32 other than a tab (a marker, a lone LF, a NUL) or above 127, starts
  // with ".", or could be wider than notableLength columns once its tabs are expanded (a tab
  // adds 3 at the most). The line is as the line rule reads it; cut tells that it was longer
  // than the format allows. Other lines are only counted, though one that runs across two
  // blocks may be handed over as well. Lines are handed over in file order, a few at a time
  // once the scan has gone past them, always before the next marker line is reported.
  std::function<void(std::string_view line, bool cut)> onLine;
  size_t notableLength = 78;

  // The 1-based number in the file of the line that the running callback reports.
  int64_t LineNumber() const { return lineNumber_; }
  // In onName: the marker line was the last line of the file, so the topic has no name line
  // (LineNumber() is then the marker line's).
  bool NameMissing() const { return nameMissing_; }
  // The line ends (CR bytes) read so far.
  int64_t LinesEnded() const { return lineEnds_; }

  // The next bytes of the file, which must follow the ones fed before. False once stopped
  // or once a Ctrl+Z has ended the file.
  bool Feed(std::string_view block);
  // At the end of the file; returns the number of lines since the last name line.
  int64_t Finish();

 private:
  enum class Mode { Scan, Marker, Name, AfterMarker, AfterName, AfterLine };
  size_t ScanFor(const uint8_t* p, size_t n, size_t i);
  size_t ScanNotable(const uint8_t* p, size_t n, size_t i);
  size_t WalkLines(const uint8_t* p, size_t n, size_t i);
  bool TakeTopic(const uint8_t* p, size_t n, size_t& i);
  size_t Collect(const uint8_t* p, size_t n, size_t i, bool& ended);
  bool LineDone(int64_t nextPos);
  // Hands the collected line that is no marker line to onLine.
  void HandOver();
  uint8_t Before(const uint8_t* p, size_t i, size_t back) const;

  Mode mode_ = Mode::Scan;
  bool stopped_ = false;
  bool atEnd_ = false;     // a Ctrl+Z ended the file
  int64_t base_ = 0;       // 0-based offset of the block being fed
  int64_t lineEnds_ = 0;   // CR bytes seen: each one ends a line
  int64_t bodyStart_ = 0;  // lineEnds_ after the last name line
  int64_t markerAt_ = 0;   // lineEnds_ before the line being collected
  int64_t lineNumber_ = 0;
  std::string line_;
  bool cut_ = false;  // line_ was cut at the longest line the format allows
  bool nameMissing_ = false;
  int64_t nameFrom_ = 0;  // 1-based position where the name line being collected starts
  // The last two bytes before the current block; the file starts as if after a line end.
  uint8_t prev1_ = '\n', prev2_ = '\r';
};

// Chooses the widest scan the processor has that steps no more than bytes at a time: 64 bytes
// (AVX-512, the check's scan only), 32 (AVX2) or 16; returns the width chosen. The default is
// the widest there is. Tests run each.
int UseScanWidth(int bytes);
// Chooses the 32-byte scan where the processor has it, or the 16-byte one; returns whether the
// 32-byte scan is in use.
bool UseWideScan(bool on);

// True for a line that opens a topic: ".TOPIC:" with nothing after it but blanks.
bool IsMarkerLine(std::string_view line);

}  // namespace engine
