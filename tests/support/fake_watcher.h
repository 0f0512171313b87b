// A panel's StatusNotifierWatcher on the test's session bus (Linux): owns
// the name org.kde.StatusNotifierWatcher and records the items registered.
// The test turns it with Process() on its own thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kivo::test {

class FakeWatcher {
 public:
  FakeWatcher();
  ~FakeWatcher();
  FakeWatcher(const FakeWatcher&) = delete;
  FakeWatcher& operator=(const FakeWatcher&) = delete;

  // Dispatches what arrived, without waiting.
  void Process();
  // Calls a method of a registered item ("Activate", ...) with two
  // integer arguments, without waiting for its answer.
  bool CallItem(const std::string& item, const char* method);

  // The connection (an sd_bus*), for property reads in tests.
  void* bus();

  std::vector<std::string> items;  // the names registered, in order

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kivo::test
