#include "support/environment.h"

#include <stdlib.h>

namespace kivo::test {

// An empty value removes the variable in the C runtime's table.
void set_environment(const char* name, const char* value) { _putenv_s(name, value); }
void unset_environment(const char* name) { _putenv_s(name, ""); }

}  // namespace kivo::test
