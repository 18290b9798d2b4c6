// A disk in front of the real one while it lives: it records every call the
// file layer makes, fails the ones `fault` says, and, with `swaps` off,
// answers a swap as a file system that cannot swap does (EINVAL).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "legacy/disk.h"

namespace wdtest {

class TestDisk : public legacy::Disk {
public:
    using Step = legacy::Step;
    enum class Call { Open, Write, Fsync, Rename, Exchange, Unlink, FlushFolder, Lock, Chmod };
    struct Record {
        Call call;
        Step step;
        std::filesystem::path file;  // for a rename or a swap, the name it replaces
        std::filesystem::path from;  // for a rename or a swap
    };

    // 0 lets the call happen; an errno fails it. It may also end the process.
    std::function<int(Call, Step, const std::filesystem::path &)> fault;
    bool swaps = true;
    std::vector<Record> calls;

    TestDisk() { legacy::testing::setDisk(this); }
    ~TestDisk() override { legacy::testing::setDisk(nullptr); }
    TestDisk(const TestDisk &) = delete;
    TestDisk &operator=(const TestDisk &) = delete;

    int open(Step step, const std::filesystem::path &file, int flags, mode_t mode, int &fd) override
    {
        fd = -1;
        const int err = before(Call::Open, step, file);
        return err ? err : Disk::open(step, file, flags, mode, fd);
    }
    int write(Step step, int fd, std::string_view bytes, const std::filesystem::path &file) override
    {
        const int err = before(Call::Write, step, file);
        return err ? err : Disk::write(step, fd, bytes, file);
    }
    int fsync(Step step, int fd, const std::filesystem::path &file) override
    {
        const int err = before(Call::Fsync, step, file);
        return err ? err : Disk::fsync(step, fd, file);
    }
    int rename(Step step, const std::filesystem::path &from, const std::filesystem::path &to) override
    {
        const int err = before(Call::Rename, step, to, from);
        return err ? err : Disk::rename(step, from, to);
    }
    int exchange(Step step, const std::filesystem::path &from, const std::filesystem::path &to) override
    {
        int err = before(Call::Exchange, step, to, from);
        if (err == 0 && !swaps)
            err = EINVAL;
        return err ? err : Disk::exchange(step, from, to);
    }
    int unlink(Step step, const std::filesystem::path &file) override
    {
        const int err = before(Call::Unlink, step, file);
        return err ? err : Disk::unlink(step, file);
    }
    int flushFolder(Step step, const std::filesystem::path &folder) override
    {
        const int err = before(Call::FlushFolder, step, folder);
        return err ? err : Disk::flushFolder(step, folder);
    }
    int lock(Step step, int fd, int operation, const std::filesystem::path &file) override
    {
        const int err = before(Call::Lock, step, file);
        return err ? err : Disk::lock(step, fd, operation, file);
    }
    int chmod(Step step, int fd, mode_t mode, const std::filesystem::path &file) override
    {
        const int err = before(Call::Chmod, step, file);
        return err ? err : Disk::chmod(step, fd, mode, file);
    }

private:
    int before(Call call, Step step, const std::filesystem::path &file, const std::filesystem::path &from = {})
    {
        calls.push_back({call, step, file, from});
        return fault ? fault(call, step, file) : 0;
    }
};

}  // namespace wdtest
