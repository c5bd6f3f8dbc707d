// A few threads for work that can run beside the frame, such as pictures
// decoded again from their files while the frame is being drawn. The threads
// start with the first job and stay; the pool's end runs what is queued and
// joins them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::detail {

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads) : size_(threads == 0 ? 1 : threads) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    ~WorkerPool()
    {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void run(std::function<void()> job)
    {
        {
            std::lock_guard guard(lock_);
            jobs_.push_back(std::move(job));
            if (threads_.size() < size_ && jobs_.size() > idle_)
                threads_.emplace_back([this] { work(); });
        }
        changed_.notify_one();
    }

private:
    void work()
    {
        std::unique_lock guard(lock_);
        for (;;) {
            ++idle_;
            changed_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty())
                return; // stopping, with nothing left to run
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            guard.unlock();
            job();
            guard.lock();
        }
    }

    const unsigned size_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    unsigned idle_ = 0; // threads waiting for a job
    bool stopping_ = false;
};

} // namespace plat::detail
