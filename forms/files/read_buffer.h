#pragma once
#include <cstddef>

namespace forms {

// Size of the read buffer each open file gets (a smaller file gets at least its own size, but
// never less than kMinReadBufferBytes). Tests use it to place line ends on a buffer boundary.
constexpr size_t kReadBufferBytes = size_t{1} << 20;
constexpr size_t kMinReadBufferBytes = size_t{1} << 16;

}  // namespace forms
