#pragma once
// A broken property is a finding: say which one and abort, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rlwt::fuzz {

inline void Require(bool holds, const std::string& property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property.c_str());
  std::abort();
}

}  // namespace rlwt::fuzz
