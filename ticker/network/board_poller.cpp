#include "ticker/network/board_poller.h"

#include <chrono>

struct BoardPoller::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Work> queue;  // posted, not started
  std::deque<Done> done;   // finished, not taken
  bool stop = false;
  uint64_t posted = 0;                // under the mutex
  std::atomic<uint64_t> finished{0};  // written under the mutex, read anywhere
};

BoardPoller::BoardPoller() : shared_(std::make_shared<Shared>()) {
  thread_ = std::thread([shared = shared_] {
    std::unique_lock lock(shared->mutex);
    for (;;) {
      shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
      if (shared->stop) return;
      Work work = std::move(shared->queue.front());
      shared->queue.pop_front();
      lock.unlock();
      Done done = work();
      work = nullptr;  // what it holds goes on this thread, outside the lock
      lock.lock();
      if (done) shared->done.push_back(std::move(done));
      ++shared->finished;
      shared->idle.notify_all();
    }
  });
}

BoardPoller::~BoardPoller() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->posted -= shared_->queue.size();  // work not started is dropped
    shared_->queue.clear();
  }
  shared_->wake.notify_all();
  // Work that hangs on the share would hold the program at its exit.
  if (WaitIdle(0.5))
    thread_.join();
  else
    thread_.detach();
}

void BoardPoller::Post(Work work) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(std::move(work));
    ++shared_->posted;
  }
  shared_->wake.notify_all();
}

size_t BoardPoller::TakeDone() {
  std::deque<Done> done;
  {
    std::lock_guard lock(shared_->mutex);
    done.swap(shared_->done);
  }
  for (Done& step : done) step();
  return done.size();
}

bool BoardPoller::Busy() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->posted != shared_->finished;
}

uint64_t BoardPoller::Finished() const { return shared_->finished; }

bool BoardPoller::WaitIdle(double seconds) {
  std::unique_lock lock(shared_->mutex);
  return shared_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                [&] { return shared_->posted == shared_->finished; });
}
