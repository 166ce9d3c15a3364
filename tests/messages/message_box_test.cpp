/*
 * Opens the warning, notice and question boxes and checks their texts, their answers and the state
 * they share. Where a test answers a box itself, it queues a handler with Expect before the call,
 * because the call returns only once the box is answered. Message n takes its texts from entries
 * 2n and 2n + 1 of textTable. Message 4 therefore uses entries 8 and 9, which SetMessageTitle and
 * SetMessageBody write while a ComposedMessage is held.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "messages/message_reporter.h"
#include "program_support/program_harness.h"

namespace {

using namespace harness;

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

TEST_F(MessageBoxes, EachKindShowsTheTwoTextsOfItsMessage) {
  struct Case {
    ULONG (*show)(HWND, USHORT);
    USHORT message;
    ULONG templateId;
  };
  const Case cases[] = {{ShowWarning, 5, IDD_WARNING_BOX}, {ShowNotice, 6, IDD_NOTICE_BOX},
                        {AskYesNo, 18, IDD_QUESTION_BOX}};
  for (const Case& c : cases) {
    dialogs().Clear();
    std::string button;
    dialogs().Expect(c.templateId, [&](HWND box) {
      button = ItemText(box, ID_BOX_WHOLE_BUTTON);
      PressEscape(box);
    });
    c.show(editor.frameWindow, c.message);
    ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{c.templateId});
    EXPECT_EQ(dialogs().shown[0].upper, textTable[2 * c.message]);
    EXPECT_EQ(dialogs().shown[0].lower, textTable[2 * c.message + 1]);
    EXPECT_TRUE(dialogs().messageShownWhileOpen[0]);
    EXPECT_EQ(editor.messageShown, 0u);
    if (c.templateId != IDD_QUESTION_BOX) {
      // Here 18 is an index into textTable. Message 18 of the question case has its texts at 36
      // and 37.
      EXPECT_EQ(button, textTable[18]);
    }
  }
}

TEST_F(MessageBoxes, AWarningClosesOnAnyKey) {
  dialogs().Expect(IDD_WARNING_BOX, [](HWND box) {
    // Sends a plain character, so the box must close on a key that is neither Escape nor Enter.
    WinSendMsg(box, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', 0));
  });
  EXPECT_EQ(ShowWarning(editor.frameWindow, 0), 1u);
  EXPECT_EQ(editor.messageShown, 0u);
}

TEST_F(MessageBoxes, AskYesNoAnswers) {
  struct Case {
    const char* name;
    std::function<void(HWND)> answer;
    ULONG result;
  };
  const Case cases[] = {
      {"Yes", [](HWND box) { PressButton(box, ID_BOX_YES); }, 1},
      {"No", [](HWND box) { PressButton(box, ID_BOX_NO); }, 0},
      {"Escape", [](HWND box) { PressEscape(box); }, 0},
  };
  for (const Case& c : cases) {
    dialogs().Clear();
    dialogs().Expect(IDD_QUESTION_BOX, c.answer);
    EXPECT_EQ(AskYesNo(editor.frameWindow, 21), c.result) << c.name;
    EXPECT_EQ(editor.messageShown, 0u) << c.name;
  }
}

TEST_F(MessageBoxes, MessageFourShowsTheComposedTexts) {
  {
    ComposedMessage hold;
    SetMessageTitle("A title");
    FormatMessageBody("%s %u", "value", 42u);
    ShowNotice(editor.frameWindow, 4);
  }
  ASSERT_EQ(dialogs().shown.size(), 1u);
  EXPECT_EQ(dialogs().shown[0].upper, "A title");
  EXPECT_EQ(dialogs().shown[0].lower, "value 42");
}

TEST_F(MessageBoxes, WorkTextsAreCutToTheirRoom) {
  const std::string longText(400, 'w');
  ComposedMessage hold;
  SetMessageTitle(longText.c_str());
  SetMessageBody(longText.c_str());
  // The room counts the terminating null, so one character less is kept.
  EXPECT_EQ(std::string(textTable[8]), longText.substr(0, kWorkTitleRoom - 1));
  EXPECT_EQ(std::string(textTable[9]), longText.substr(0, kWorkBodyRoom - 1));
}

TEST_F(MessageBoxes, OnlyOneThreadComposesMessageFourAtATime) {
  std::atomic<bool> otherComposing{false};
  std::thread other;
  {
    ComposedMessage hold;
    SetMessageTitle("first");
    other = std::thread([&] {
      ComposedMessage otherHold;
      // Set after the constructor of otherHold has returned, so true means that the other thread
      // has its turn.
      otherComposing = true;
      SetMessageTitle("second");
    });
    // The other thread waits for this one to finish.
    for (int i = 0; i < 50; ++i) std::this_thread::yield();
    DosSleep(20);
    EXPECT_FALSE(otherComposing.load());
    EXPECT_STREQ(textTable[8], "first");
  }
  // The join has to come after the block. Inside it, this thread would wait for the other while
  // still holding what the other waits for.
  other.join();
  EXPECT_TRUE(otherComposing.load());
  EXPECT_STREQ(textTable[8], "second");
}

}  // namespace
