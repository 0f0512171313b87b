// Setting and clearing environment variables in tests (the platform's own
// call lives in support/posix or support/win32). Main thread only.
#pragma once

namespace kivo::test {

void set_environment(const char* name, const char* value);
void unset_environment(const char* name);

}  // namespace kivo::test
