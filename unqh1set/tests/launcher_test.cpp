/*
 * Tests RunLauncher against a fake system that records every call in order, checking exit codes,
 * message text and caption, and which steps run when the library is missing, lacks the dialog
 * export, or is complete. A second test checks that the message texts are stored in code page 932.
 */
#include "unqh1set/launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace unqh1set {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each override appends its name to calls, so a case can compare the exact order of steps
// RunLauncher took.
class FakeLauncherSystem : public LauncherSystem {
 public:
  // Both default to true, which is the success path until a case clears one.
  bool dllPresent = true;
  bool exportPresent = true;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, std::string>> messages;

  bool LoadDll() override {
    calls.push_back("load");
    return dllPresent;
  }
  bool FindDialogExport() override {
    calls.push_back("find");
    return exportPresent;
  }
  void CallDialog() override { calls.push_back("call"); }
  void UnloadDll() override { calls.push_back("unload"); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    calls.push_back("message");
    messages.emplace_back(text, caption);
  }
};

TEST(Launcher, EachOutcomeHasItsExitCodeAndMessage) {
  struct Case {
    bool dll, exported;
    int exitCode;
    // For an old library, "message" comes before "unload", so the box is shown while the library
    // is still loaded.
    std::vector<std::string> calls;
    const char* text;  // null: no message
  } cases[] = {
      {false, false, -1, {"load", "message"}, kMissingDllText},
      {true, false, -2, {"load", "find", "message", "unload"}, kOldDllText},
      {true, true, 0, {"load", "find", "call"}, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh fake per case keeps one case's calls and messages out of the next.
    FakeLauncherSystem system;
    system.dllPresent = c.dll;
    system.exportPresent = c.exported;
    EXPECT_EQ(RunLauncher(system), c.exitCode);
    EXPECT_EQ(system.calls, c.calls);
    if (c.text) {
      ASSERT_EQ(system.messages.size(), 1u);
      EXPECT_EQ(system.messages[0].first, c.text);
      // rfind starting at 0 checks only a prefix: the caption must begin with "Unqh1set".
      EXPECT_EQ(system.messages[0].second.rfind("Unqh1set", 0), 0u);
    } else {
      EXPECT_THAT(system.messages, IsEmpty());
    }
  }
}

TEST(Launcher, TextsAreHeldInCodePage932) {
  // "がないようです" and "以前のようです" in Shift-JIS bytes.
  EXPECT_NE(std::string(kMissingDllText).find("\x82\xAA\x82\xC8\x82\xA2\x82\xE6\x82\xA4\x82\xC5\x82\xB7"),
            std::string::npos);
  // The same prefix check: the text begins with the plain ASCII library name.
  EXPECT_EQ(std::string(kMissingDllText).rfind("Unqh1.dll", 0), 0u);
  EXPECT_NE(std::string(kOldDllText).find("0.02 Build 14 \x88\xC8\x91\x4F\x82\xCC\x82\xE6\x82\xA4\x82\xC5\x82\xB7"),
            std::string::npos);
}

}  // namespace
}  // namespace unqh1set
