#pragma once
// Tests run as root, and root passes every permission check and may mount. These helpers
// run a piece of a test in a forked child: one that obeys permission bits, or one with its
// own mount table, so nothing it does outlives it.
#include <cstddef>
#include <functional>
#include <string>

namespace rlwt::test {

// Runs fn in a forked child and returns the text fn returned. Assertions made in the child
// are lost, so fn returns what the test should check. When fn throws or the child dies,
// this throws std::runtime_error saying why.
std::string RunInChild(const std::function<std::string()>& fn);

// RunInChild with every capability dropped: the child stays uid 0 and owner of the files
// the test made, but a read-only file or folder now refuses it as it would any owner.
std::string RunWithoutPrivileges(const std::function<std::string()>& fn);

// RunInChild without the capabilities that pass over permission bits (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH): read-only files and folders refuse the child, but it may still give
// files away and change any file's mode, and its writes leave setuid and setgid bits alone.
std::string RunWithoutAccessOverride(const std::function<std::string()>& fn);

// Inside RunInChild: gives the child its own mount table and mounts a tmpfs of the given
// size on folder, a disk that is easy to fill. Throws std::runtime_error when refused.
void MountSmallDisk(const std::string& folder, std::size_t bytes);

}  // namespace rlwt::test
