#pragma once
#include <stdexcept>

namespace forms {

// Misuse of the forms service (an out-of-range property value, a refused colour setting);
// the caller may catch it, otherwise it ends the program.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
