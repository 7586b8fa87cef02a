#pragma once
#include "forms/core/picture_box.h"

namespace engine {

// Draws the find mark (FindLine, FindColumn, FindLength) into the view of the topic from line
// top to line last, left column left, in the link colour: the part of the match in view.
void DrawFindMark(forms::PictureBox& pct, int top, int last, int left);

}  // namespace engine
