// Run settings for the length of a test: installed when made, and the previous ones back when
// it ends.
#pragma once

#include "compat/run_config.h"

namespace test_support {

class ScopedRunConfig {
 public:
  explicit ScopedRunConfig(const compat::RunConfig& config)
      : previous_(compat::CurrentRunConfig()) {
    compat::UseRunConfig(config);
  }
  ~ScopedRunConfig() { compat::UseRunConfig(previous_); }
  ScopedRunConfig(const ScopedRunConfig&) = delete;
  ScopedRunConfig& operator=(const ScopedRunConfig&) = delete;

 private:
  const compat::RunConfig previous_;
};

}  // namespace test_support
