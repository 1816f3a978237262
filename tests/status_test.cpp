/*
 * Checks that StatusText turns each range of status codes into its message, and that
 * MakeSceneResult and IsFailure treat a scene result as failed when either of its two texts is
 * set. The cases are plain tables, so a new code range needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/status.h"
#include "scenes/scene.h"

namespace {

// Codes -2 through -42 all share the undocumented text, while -43 and below and every positive
// code fall to the fatal one; INT32_MIN and INT32_MAX check that the ends of the int range land
// there too.
TEST(StatusText, MapsEveryCodeRange) {
  const std::string undocumented = "Errors currently undocumented, sorry ;)\n";
  const std::string fatalUndocumented = "Fatal undocumented error.\n";
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {0, "No error occured.\n"},  {-1, "Fatal error.\n"},     {-2, undocumented},
      {-5, undocumented},          {-24, undocumented},         {-42, undocumented},
      {-43, fatalUndocumented},    {1, fatalUndocumented},      {INT32_MIN, fatalUndocumented},
      {INT32_MAX, fatalUndocumented},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusText(c.code), c.text) << "code " << c.code;
}

TEST(SceneResult, IsFailureWhenEitherTextIsSet) {
  EXPECT_FALSE(IsFailure(MakeSceneResult(nullptr, nullptr)));
  EXPECT_TRUE(IsFailure(MakeSceneResult("text", nullptr)));
  EXPECT_TRUE(IsFailure(MakeSceneResult(nullptr, "caption")));
  EXPECT_TRUE(IsFailure(MakeSceneResult("text", "caption")));
}

// The pointers are compared by address, so MakeSceneResult must store the caller's strings as
// given rather than copy them.
TEST(SceneResult, KeepsBothPointersUnchanged) {
  static const char text[] = "Scene not initialized.";
  static const char caption[] = "Stekelz (Scene)";
  const SceneResult result = MakeSceneResult(text, caption);
  EXPECT_EQ(result.text, text);
  EXPECT_EQ(result.caption, caption);
}

}  // namespace
