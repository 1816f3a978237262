/*
 * Tests the compat Win32 layer through its own Windows-style calls. The file tests write a small
 * file under a temporary root and point the layer's base directory there. They then open
 * backslashed relative paths, read the file in pieces, and check that missing paths, directories,
 * null paths and invalid handles are refused. The window tests register a class whose procedure
 * logs every message into one shared list. They then check queue order, peeking without removal,
 * per-window named properties, and that a class cannot be unregistered while a window still uses
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/run_config.h"
#include "compat/win32/win32.h"
#include "compat/win32/win32_testing.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a nine-byte file, Data/Sub/Bytes.bin, under a fresh root that is made the base
// directory for relative paths.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root + "/Data/Sub");
    std::ofstream(root + "/Data/Sub/Bytes.bin", std::ios::binary) << "EMV123456";
    compat::SetBaseDirectory(root);
  }
  void TearDown() override {
    // originalBase is read when the fixture is constructed, before SetUp changes it, so putting it
    // back here leaves later tests with the base they started with.
    compat::SetBaseDirectory(originalBase);
    fs::remove_all(root);
  }

  static HANDLE Open(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  const std::string root = test_support::TempPath("files");
  const std::string originalBase = compat::BaseDirectory();
};

TEST_F(FileTest, WindowsPathsAreFoundNextToTheProgram) {
  // The relative path with backslashes is found under root, the base set in SetUp, as
  // Data/Sub/Bytes.bin.
  HANDLE file = Open("Data\\Sub\\Bytes.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char bytes[4] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, bytes, 3, &read, nullptr));
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(std::string(bytes, 3), "EMV");
  // Past the end a read succeeds with what is left.
  char rest[16] = {};
  // The file holds 9 bytes ("EMV123456") and 3 are already read, so a request for 16 yields the
  // remaining 6.
  ASSERT_TRUE(ReadFile(file, rest, sizeof(rest), &read, nullptr));
  EXPECT_EQ(read, 6u);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, WhatIsNotAnOpenableFileIsRefused) {
  EXPECT_EQ(Open("Data\\Missing.bin"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open("Data\\Sub"), INVALID_HANDLE_VALUE);  // a directory
  EXPECT_EQ(Open(nullptr), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  // read starts at 7, so the check below shows that the failing call sets it to zero rather than
  // leaving it alone.
  DWORD read = 7;
  char byte;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &read, nullptr));
  EXPECT_EQ(read, 0u);
}

TEST(ResolvePath, TurnsBackslashesAndKeepsAbsolutePaths) {
  // This test sets no base of its own, so the expected path is built from whatever base is
  // current.
  const std::string base = compat::BaseDirectory();
  EXPECT_EQ(compat::ResolvePath("Data\\Demo.mp3"), base + "/Data/Demo.mp3");
  EXPECT_EQ(compat::ResolvePath("/tmp/x.bin"), "/tmp/x.bin");
}

// A window whose procedure records what reaches it.
std::vector<UINT>& Received() {
  // The procedure is a plain function with no context of its own, so it records into this
  // function-local list, which each WindowTest clears in SetUp.
  static std::vector<UINT> received;
  return received;
}

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Received().push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Received().clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = "Recorder";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    // Creating the window delivers WM_CREATE to RecordingProcedure straight away, which is why the
    // first test finds it already recorded.
    window = CreateWindowExA(0, "Recorder", "title", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(IsWindow(window));
  }
  void TearDown() override {
    // The window goes before its class, because a class still in use cannot be unregistered.
    DestroyWindow(window);
    UnregisterClassA("Recorder", nullptr);
  }
  HWND window = nullptr;
};

TEST_F(WindowTest, MessagesArriveInOrderAndPeekingLeavesThemQueued) {
  EXPECT_EQ(Received(), std::vector<UINT>{WM_CREATE});
  // Posted messages wait in the queue and do not reach the procedure until they are dispatched
  // below.
  PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageA(window, WM_SETCURSOR, 0, 0);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);  // still first
  // The queue is drained one message at a time; each message reaches RecordingProcedure only
  // through DispatchMessageA, in the order it was posted.
  while (PeekMessageA(&message, window, 0, 0, PM_NOREMOVE)) {
    GetMessageA(&message, window, 0, 0);
    DispatchMessageA(&message);
  }
  EXPECT_EQ(Received(), (std::vector<UINT>{WM_CREATE, WM_KEYDOWN, WM_SETCURSOR}));
}

TEST_F(WindowTest, PropertiesAreKeptPerNameUntilRemoved) {
  int owner = 0;
  EXPECT_EQ(GetPropA(window, "classPtr"), nullptr);
  ASSERT_TRUE(SetPropA(window, "classPtr", &owner));
  EXPECT_EQ(GetPropA(window, "classPtr"), &owner);
  EXPECT_EQ(GetPropA(window, "other"), nullptr);
  EXPECT_EQ(RemovePropA(window, "classPtr"), &owner);
  EXPECT_EQ(GetPropA(window, "classPtr"), nullptr);
}

TEST_F(WindowTest, AClassInUseCannotBeUnregistered) {
  EXPECT_FALSE(UnregisterClassA("Recorder", nullptr));
  WNDCLASSA again{};
  again.lpfnWndProc = RecordingProcedure;
  again.lpszClassName = "Recorder";
  // Registering the same class name a second time fails while the first registration stands.
  EXPECT_FALSE(RegisterClassA(&again));
  ASSERT_TRUE(DestroyWindow(window));
  // Destroying the window delivers WM_DESTROY to the procedure, so it is the last message
  // recorded.
  EXPECT_EQ(Received().back(), WM_DESTROY);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(UnregisterClassA("Recorder", nullptr));
  ASSERT_TRUE(RegisterClassA(&again));  // for TearDown
}

}  // namespace
