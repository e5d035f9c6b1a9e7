/*
 * Runs a callback in a forked child and carries its result back over a pipe, optionally after the
 * child sheds Linux capabilities. RunInChild forks, and the child's RunChild runs fn and writes
 * one report before _exit: a kReturned or kThrew byte, then text. The parent reads to end of file,
 * reaps the child, and returns the text or throws std::runtime_error. The two wrappers run
 * DropCapabilities inside the child before fn, and MountSmallDisk is called from inside such a
 * child.
 */
#include "tests/support/privileges.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace rlwt::test {

namespace {

// The first byte of the child's report says how fn ended; the rest is its text.
constexpr char kReturned = 'R';
constexpr char kThrew = 'T';

// Reads errno when it is called, so it must be built right after the failing call, before anything
// else can change errno.
std::runtime_error SystemFailure(const std::string& action) {
  return std::runtime_error(action + ": " + std::strerror(errno));
}

// Loops because write may take only part of the bytes. EINTR retries; any other error or a zero
// write gives up silently, which leaves the parent a short report.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

// Reads until end of file, which comes only once every write end of the pipe is closed. EINTR
// retries; other errors return what was read so far.
std::string ReadAll(int fd) {
  std::string bytes;
  std::array<char, 4096> chunk;
  for (;;) {
    const ssize_t count = ::read(fd, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return bytes;
    bytes.append(chunk.data(), static_cast<std::size_t>(count));
  }
}

// The tag byte means even an empty result from fn gives a non-empty report, so RunInChild can take
// an empty report to mean the child ended before writing.
[[noreturn]] void RunChild(int reportFd, const std::function<std::string()>& fn) {
  std::string report;
  try {
    report = kReturned + fn();
  } catch (const std::exception& failure) {
    report = kThrew + std::string(failure.what());
  } catch (...) {
    report = kThrew + std::string("unknown exception");
  }
  WriteAll(reportFd, report);
  ::_exit(0);  // no exit handlers: they belong to the test process
}

constexpr std::uint64_t CapabilityBit(int capability) { return std::uint64_t{1} << capability; }

// Clears the capabilities whose CapabilityBit is set in dropped.
void DropCapabilities(std::uint64_t dropped) {
  // Version 3 takes two 32-bit words per set, and pid 0 in the header names the caller.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data{};
  if (::syscall(SYS_capget, &header, data.data()) != 0) throw SystemFailure("capget");
  for (std::size_t word = 0; word < data.size(); ++word) {
    // Word 0 takes the low 32 bits of dropped and word 1 the high ones; the complement keeps every
    // capability not named. Clearing permitted as well means the child cannot raise them again.
    const auto kept = ~static_cast<std::uint32_t>(dropped >> (32 * word));
    data[word].effective &= kept;
    data[word].permitted &= kept;
    data[word].inheritable &= kept;
  }
  if (::syscall(SYS_capset, &header, data.data()) != 0) throw SystemFailure("capset");
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& fn) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw SystemFailure("pipe");
  // Output still buffered would be written twice, once by each process.
  std::fflush(nullptr);
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0) throw SystemFailure("fork");
  if (child == 0) {
    ::close(pipeFds[0]);
    RunChild(pipeFds[1], fn);
  }
  ::close(pipeFds[1]);
  // The write end is closed first, or ReadAll would never see end of file. Reading comes before
  // waitpid because a child whose report exceeds the pipe's buffer blocks in write until someone
  // reads.
  const std::string report = ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal, any exit status other than RunChild's _exit(0), or a report that never reached the
  // pipe all end here.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
    throw std::runtime_error("the test's child process died (wait status " +
                             std::to_string(status) + ")");
  }
  if (report.front() == kThrew) throw std::runtime_error("in the child: " + report.substr(1));
  return report.substr(1);
}

std::string RunWithoutPrivileges(const std::function<std::string()>& fn) {
  return RunInChild([&fn] {
    DropCapabilities(~std::uint64_t{0});
    return fn();
  });
}

std::string RunWithoutAccessOverride(const std::function<std::string()>& fn) {
  return RunInChild([&fn] {
    DropCapabilities(CapabilityBit(CAP_DAC_OVERRIDE) | CapabilityBit(CAP_DAC_READ_SEARCH));
    return fn();
  });
}

void MountSmallDisk(const std::string& folder, std::size_t bytes) {
  const std::string hint = " (the test needs root with CAP_SYS_ADMIN to mount a tmpfs)";
  // Called inside RunInChild, the new mount table ends with the child process.
  if (::unshare(CLONE_NEWNS) != 0) throw SystemFailure("unshare(CLONE_NEWNS)" + hint);
  // Keep the mount from spreading back to the test's own mount table.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    throw SystemFailure("making mounts private" + hint);
  }
  // tmpfs reads size in bytes, so MountSmallDisk(folder, 4096) passes size=4096.
  const std::string options = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    throw SystemFailure("mount -t tmpfs -o " + options + " " + folder + hint);
  }
}

}  // namespace rlwt::test
