// A pipe (FIFO) the program must never open. A thread watches it: once a
// reader has it open, or waits in its open, the thread opens the writing
// end (which the system allows only then) and closes it again, so the
// reader's open returns and its read ends, and the watch says it was
// opened. A program that opens it is seen, and a test of that fails
// instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace wdtest {

class PipeWatch {
public:
    explicit PipeWatch(std::filesystem::path fifo) : fifo_(std::move(fifo))
    {
        if (::mkfifo(fifo_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipe " + fifo_.string());
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                letReaderGo();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~PipeWatch()
    {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    // Whether anything opened it for reading so far.
    bool opened()
    {
        letReaderGo();
        return opened_.load();
    }

private:
    void letReaderGo()
    {
        // ENXIO while nobody has it open for reading.
        const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            opened_ = true;
            ::close(fd);
        }
    }

    std::filesystem::path fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

}  // namespace wdtest
