// Argument vectors turned into the one command line that CreateProcess takes,
// quoted so that the C runtime of the child splits it back into the same
// arguments. Any thread.
#pragma once

#include <string>
#include <vector>

namespace kivo::port::win32 {

std::wstring command_line(const std::vector<std::string>& argv);

// Starts argv (argv[0] found on PATH when it has no folder) with the given
// standard handles (nullptr: none) and creation flags; false if it could not
// be started. The caller closes the process handle it gets.
bool create_process(const std::vector<std::string>& argv, const std::string& working_dir, void* std_in,
                    void* std_out, void* std_err, unsigned long flags, void*& process);

}  // namespace kivo::port::win32
