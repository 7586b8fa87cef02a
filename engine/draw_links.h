#pragma once
#include "forms/core/picture_box.h"

namespace engine {

// Paints the part of the current topic's line `line` that starts at column `column` (from 1)
// and is `length` bytes long, as far as it lies in the view (top line top, first column left)
// and in the line's text, in colour over what HelpDrawTopic printed there.
void PaintTopicSpan(forms::PictureBox& pct, int line, int column, int length, int top, int left,
                    int colour);

// Paints the visible cross-references of the current topic whose topic does not exist
// (MissingTopicLinks of the help state) in the disabled-text colour, over the rows top..last
// that HelpDrawTopic has just printed from column left.
void DrawMissingLinks(forms::PictureBox& pct, int top, int last, int left);

}  // namespace engine
