#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

// A read that failed after the file was opened (an I/O error, a directory, a vanished file).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longest line the help file format allows; the rest of a longer line is skipped.
constexpr size_t kMaxLineBytes = 32767;
// Largest 1-based file position the format can record; bytes past it are treated as absent.
constexpr int64_t kMaxFilePos = 2147483647;

// The lowest file number from 1 up that is not in use.
int FreeFile();

// Opens path for reading under file number num (which must be free). Both "\" and "/"
// separate directories; a path that does not exist as written is resolved one component
// at a time without regard to case. Only regular files open. Returns false on any failure.
bool OpenForInput(int num, const std::string& path);

bool IsOpen(int num);
void Close(int num);
void CloseAll();

// True when no byte is left or the next byte is Ctrl+Z (code 26).
bool Eof(int num);

// Reads one line by the text-file line rule: a CR ends the line and an LF right after it
// belongs to the line end; a lone LF is an ordinary character; NUL bytes are dropped;
// Ctrl+Z ends the file; a last line without CR ends at the end of the file. The line is
// cut at kMaxLineBytes (and *cut set when cut is given). Returns false (and an empty line) at
// the end of the file. Throws FileError when the operating system reports a read error.
bool LineInput(int num, std::string& line, bool* cut = nullptr);

// Appends bytes of a line to line as the line rule keeps them: NUL bytes dropped, the line cut
// at kMaxLineBytes. Returns true when a byte was cut off. Runs of NUL bytes are skipped at
// memory speed.
bool AppendLineBytes(std::string& line, std::string_view bytes);

// The first byte at or after p that is not NUL, or end.
const char* SkipNuls(const char* p, const char* end);

// The length of the open file in bytes, as it is now.
int64_t FileLength(int num);

// The 1-based position of the next byte to be read.
int64_t Seek(int num);
// Sets the position of the next byte to be read (1-based).
void Seek(int num, int64_t pos);

// The next raw bytes of the file from the current position, as many as one buffer holds
// (never empty unless at the end of the file). Nothing is filtered, and a Ctrl+Z does not
// stop it: a scan of the whole file looks for that itself. The view stays valid until the
// next call on this file number. Advances the position.
std::string_view ReadBlock(int num);

// ReadBlock for one pass over a large file, without copying: the bytes are shown where the
// system keeps them (a window of up to kViewBytes of the file mapped into memory) where it
// allows, else read as ReadBlock does. The view stays valid until the next call on this file
// number or Close. Should another program cut the file short meanwhile, the bytes it no longer
// has show as NUL bytes and FileChanged turns true.
constexpr int64_t kViewBytes = int64_t{2} << 20;
std::string_view ViewBlock(int num);
bool FileChanged(int num);

// Where the installed manual belongs: share/vantrel/Vantrel.HLP beside the bin/ directory that
// holds the running program (symbolic links followed), so that any install prefix and the
// Debian package find their own; "" when the program's own path is unknown.
std::string InstalledManualLocation();
// InstalledManualLocation() when a regular file is there, else "".
std::string InstalledManualPath();
// The path of dataFromBin/Vantrel.HLP from the directory of program, with "." and ".."
// components worked out ("/usr/bin/vantrel" gives "/usr/share/vantrel/Vantrel.HLP");
// "" when program holds no "/".
std::string ManualBesideProgram(const std::string& program, const std::string& dataFromBin);

// The current directory in the form the help engine shows it ("/home/x").
std::string CurrentDirectory();

// The name completed the way the help engine records it: a name that holds no separator
// gets the current directory and sep in front (sep is not doubled when the directory
// already ends with it); any other name stays as it is.
std::string CompleteName(const std::string& name, const std::string& currentDirectory, char sep);

// The path as it exists on disk: "\" turned into "/", and each component that does not
// exist as written matched without regard to case. Returns the input (with "/" separators)
// when nothing matches.
std::string ResolvePath(const std::string& path);

}  // namespace forms
