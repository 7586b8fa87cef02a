/*
 * Gathers the texts the engine shows the user: fixed sentences for fixed failures, and small
 * builders that splice a path, topic name or searched words into their sentence. HelpMessage puts
 * each of them on screen.
 */
#pragma once
#include <string>

namespace engine {

// The texts the engine shows, each in a message box titled "Help".
inline const std::string kMsgNoMemory = "Insufficient memory to display Help.";
inline const std::string kMsgNoTopicGiven = "A Help topic must be supplied";
inline const std::string kMsgRegisterFirst =
    "You must call the HelpRegister procedure before calling HelpShowTopic.";
// HelpSearch shows this when no file is open and registering the last file name again fails or was
// never possible.
inline const std::string kMsgSearchNeedsFile =
    "Help Search can only be used after registering a valid Help file.";
inline const std::string kMsgNoEndMarker = "No topic end marker found.";
inline const std::string kMsgClipboardTooLarge =
    "The text is on Vantrel's clipboard, but the terminal's clipboard received nothing: the "
    "text is too large for it. Select a smaller part and copy again.";
inline const std::string kMsgTopicTooLargeToCopy =
    "This topic is too large for the copy box (more than 16 MB of text). vantrel --print writes "
    "it to standard output.";

// HelpRegister passes the completed path, so a relative name still shows in full.
inline std::string MsgFileNotFound(const std::string& path) {
  return "Help file " + path + " not found.";
}
// HelpRegister passes the name as the caller gave it, not the completed path.
inline std::string MsgNotValid(const std::string& name) {
  return name + " is not a valid Help file.";
}
inline std::string MsgTopicNotFound(const std::string& name) {
  return "Help topic '" + name + "' not found.";
}
inline std::string MsgTextNotFound(const std::string& words) {
  return "Text '" + words + "' not found.";
}
inline std::string MsgReadError(const std::string& path) {
  return "Help file " + path + " could not be read.";
}
// What registration cut off a file that goes past the format's limits.
inline std::string MsgFileCut(const std::string& path, bool tooManyTopics, bool longTopics) {
  // With both flags set the text reads "Help file P holds more than 32767 topics; only the first
  // 32767 are listed, and has topics of more than 32767 lines; only their first 32767 are shown.";
  // with neither it is just "Help file P.", which HelpRegister never asks for.
  std::string text = "Help file " + path;
  if (tooManyTopics) text += " holds more than 32767 topics; only the first 32767 are listed";
  if (tooManyTopics && longTopics) text += ", and";
  if (longTopics) text += " has topics of more than 32767 lines; only their first 32767 are shown";
  return text + ".";
}
// HelpShowTopic shows this at most once per registration, through LongLinesReported.
inline std::string MsgLongLines(const std::string& path) {
  return "Help file " + path + " has lines of more than 32767 characters; they are cut there.";
}

// Shows text in a message box titled "Help" with an OK button.
void HelpMessage(const std::string& text);

}  // namespace engine
