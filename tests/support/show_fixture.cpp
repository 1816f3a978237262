#include "support/show_fixture.h"

#include <filesystem>

#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

}  // namespace

void ShowFixture::SetUpTestSuite() {
  Root() = test_support::TempPath("show");
  std::filesystem::create_directories(Root() + "/Data");
  const auto mp3 = test_support::EncodeTestMp3(172.0, 8000, 1);
  ASSERT_TRUE(test_support::WriteBytes(Root() + "/Data/Demo.mp3", mp3));
}

void ShowFixture::TearDownTestSuite() { std::filesystem::remove_all(Root()); }

const std::string& ShowFixture::DataRoot() { return Root(); }

void ShowFixture::SetUp() {
  DeviceFixture::SetUp();
  compat::bass_testing::ResetAll();
  compat::SetBaseDirectory(Root());
  compat::UseRunConfig(InProcessShowConfig());
  test_support::Script() = {};
}

void ShowFixture::TearDown() {
  compat::bass_testing::ResetAll();
  compat::SetBaseDirectory(originalBase);
  test_support::Script() = {};
  DeviceFixture::TearDown();
}

int ShowFixture::Run(const SceneFactories& factories) {
  ::testing::internal::CaptureStderr();
  const int status = RunDemo(factories);
  errors = ::testing::internal::GetCapturedStderr();
  return status;
}
