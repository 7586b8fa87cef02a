#pragma once
#include <string>

namespace engine {

// The texts the engine shows, each in a message box titled "Help".
inline const std::string kMsgNoMemory = "Insufficient memory to display Help.";
inline const std::string kMsgNoTopicGiven = "A Help topic must be supplied";
inline const std::string kMsgRegisterFirst =
    "You must call the HelpRegister procedure before calling HelpShowTopic.";
inline const std::string kMsgSearchNeedsFile =
    "Help Search can only be used after registering a valid Help file.";
inline const std::string kMsgNoEndMarker = "No topic end marker found.";

inline std::string MsgFileNotFound(const std::string& path) {
  return "Help file " + path + " not found.";
}
inline std::string MsgNotValid(const std::string& name) {
  return name + " is not a valid Help file.";
}
inline std::string MsgTopicNotFound(const std::string& name) {
  return "Help topic '" + name + "' not found.";
}
inline std::string MsgReadError(const std::string& path) {
  return "Help file " + path + " could not be read.";
}
inline std::string MsgTooManyTopics(const std::string& path) {
  return "Help file " + path + " holds more than 32767 topics; only the first 32767 are listed.";
}

// Shows text in a message box titled "Help" with an OK button.
void HelpMessage(const std::string& text);

}  // namespace engine
