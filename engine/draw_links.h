#pragma once

namespace engine {

// Paints the visible cross-references of the current topic whose topic does not exist
// (MissingTopicLinks of the help state) in the disabled-text colour, over the rows top..last
// that HelpDrawTopic has just printed from column left.
void DrawMissingLinks(int top, int last, int left);

}  // namespace engine
